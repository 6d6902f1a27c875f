#pragma once
// Draws a mesh with the object's transform: a built-in shape chosen by `mesh`, or a mesh given
// in code. Renderers with the same mesh and an equal material are drawn in one instanced call.

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace eng {

class MeshRenderer final : public Renderer {
  ENG_COMPONENT(MeshRenderer)

 public:
  PrimitiveType mesh = PrimitiveType::Cube;

  RendererKind kind() const override { return RendererKind::Mesh; }
  // The custom mesh when one was given, else the built-in shape.
  std::shared_ptr<const Mesh> GetMesh() const;
  void SetMesh(std::shared_ptr<const Mesh> m) { custom_ = std::move(m); }
  bool hasCustomMesh() const { return custom_ != nullptr; }
  // The same without sharing ownership, for per-frame use.
  const Mesh* meshPointer() const { return custom_ ? custom_.get() : Mesh::Primitive(mesh).get(); }
  // Axis-aligned box around the transformed mesh.
  Bounds worldBounds() const;

  void VisitFields(FieldVisitor& v) override {
    v("mesh", mesh);
    Renderer::VisitFields(v);
  }

 private:
  std::shared_ptr<const Mesh> custom_;
};

}  // namespace eng
