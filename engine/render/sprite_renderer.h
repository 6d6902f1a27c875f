#pragma once
// Draws a sprite as a flat quad in the object's xy plane (seen from -z, like a quad mesh), in
// the transparent pass ordered by sortingOrder and then by distance. Unlit.

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

class SpriteRenderer final : public Renderer {
  ENG_COMPONENT(SpriteRenderer)

 public:
  Sprite sprite;
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;

  RendererKind kind() const override { return RendererKind::Sprite; }
  // nullptr shows nothing.
  void SetSprite(const Sprite* s) { sprite = s ? *s : Sprite{}; }

  void VisitFields(FieldVisitor& v) override {
    v("sprite", sprite)("color", color)("flipX", flipX)("flipY", flipY);
    Renderer::VisitFields(v);
  }

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;
};

}  // namespace eng
