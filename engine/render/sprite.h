#pragma once
// A picture cut from a texture: the texture path, the rectangle in texture pixels (origin
// bottom-left; a zero size means the whole texture), the pixels per world unit and the pivot
// (0..1 within the rectangle). A sprite with no texture is "none" and draws nothing.

#include <string>

#include "engine/math/math.h"
#include "engine/scene/fields.h"

namespace eng {

struct Sprite {
  std::string name;
  std::string texture;
  Vec4 rect{0, 0, 0, 0};  // x, y, width, height
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};

  bool empty() const { return texture.empty(); }
  bool operator==(const Sprite&) const = default;
  void VisitFields(FieldVisitor& v) {
    v("name", name)("texture", texture)("rect", rect)("pixelsPerUnit", pixelsPerUnit)("pivot", pivot);
  }
};

}  // namespace eng
