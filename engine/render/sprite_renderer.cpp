/*
 * Supplies one unlit, transparent default material, built on first use and shared by sprites
 * without their own.
 */
#include "engine/render/sprite_renderer.h"

namespace eng {

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() const {
  static const auto def = [] {
    auto m = std::make_shared<Material>("Default-Sprite");
    m->lit = false;
    m->blend = BlendMode::Transparent;
    return m;
  }();
  return def;
}

}  // namespace eng
