#pragma once
// Base of everything the render device draws. Holds the material (shared vs. own instance)
// and keeps a list of the renderers that are enabled on active objects, so the device does not
// search the scene every frame.

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace eng {

enum class RendererKind { Mesh, Line, Trail, Particles, Sprite };

class Renderer : public Component {
  ENG_COMPONENT_BASE(Renderer)

 public:
  Renderer() = default;
  // A copy shares the original's material, instance or not; its own material() makes a new one.
  Renderer(const Renderer& o);
  ~Renderer() override;

  virtual RendererKind kind() const = 0;

  // The material every renderer using it sees; changing it changes them all.
  Material* sharedMaterial() const { return material_.get(); }
  const std::shared_ptr<Material>& sharedMaterialPtr() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy, made on first use from the shared one and named
  // "<name> (Instance)"; later calls return the same copy.
  Material* material();
  // Gives the renderer `m` (shared with whoever else holds it); a later material() copies it.
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
  bool hasMaterialInstance() const { return ownsInstance_; }
  // The material to draw with: the renderer's, or the kind's default when it has none.
  const Material& drawMaterial() const;

  bool castShadows = true;
  bool receiveShadows = true;
  int sortingOrder = 0;  // transparent and sprite order: higher draws later

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void VisitFields(FieldVisitor& v) override {
    v("material", material_)("castShadows", castShadows)("receiveShadows", receiveShadows)("sortingOrder",
                                                                                           sortingOrder);
  }

  // Renderers enabled on active objects, in no particular order.
  static const std::vector<Renderer*>& Active();

 protected:
  // Drawn when no material is set (also the source of a first material() copy).
  virtual std::shared_ptr<Material> DefaultMaterial() const;

 private:
  void Unlist();
  std::shared_ptr<Material> material_;
  bool ownsInstance_ = false;
  int listIndex_ = -1;
};

}  // namespace eng
