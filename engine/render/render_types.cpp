/*
 * Connects the render component classes to their names in data files, and hooks materials into the
 * asset loader and the resource folders.
 */
#include "engine/render/render_types.h"

#include "engine/assets/assets.h"
#include "engine/assets/resources.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

namespace eng {

void RegisterRenderTypes() {
  // Files refer to components by these strings, so renaming a class must leave its string alone.
  RegisterType<Camera>("Camera");
  RegisterType<Light>("Light");
  RegisterType<MeshRenderer>("MeshRenderer");
  RegisterType<LineRenderer>("LineRenderer");
  RegisterType<TrailRenderer>("TrailRenderer");
  RegisterType<ParticleSystem>("ParticleSystem");
  RegisterType<SpriteRenderer>("SpriteRenderer");
  RegisterType<Animator>("Animator");
  Assets::RegisterLoader<Material>(&Material::LoadAsset);
  // The callback discards what Find returns; the folder hook just passes a path.
  Resources::RegisterAssetFolder("materials", [](const std::string& path) { Material::Find(path); });
}

}  // namespace eng
