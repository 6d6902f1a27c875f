#pragma once
// Base of the drawn elements (Image, Text): colour, and whether the element takes pointer hits.

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace eng {

class Canvas;
class RectTransform;

class Graphic : public Component {
  ENG_COMPONENT_BASE(Graphic)

 public:
  Color color;
  // Off: pointers pass through this element (it never counts as "over the interface").
  bool raycastTarget = true;

  void VisitFields(FieldVisitor& v) override { v("color", color)("raycastTarget", raycastTarget); }

  // Added when missing.
  RectTransform* rectTransform() const;
  // The root canvas above this element, or nullptr (then it is neither drawn nor hit).
  Canvas* canvas() const;
  // color with its alpha multiplied by the enclosing canvas groups.
  Color drawColor() const;

  // Takes pointer hits at all: enabled on an active object, raycastTarget on, and every
  // enclosing canvas group blocking, none of them at alpha 0 (what does not show is not hit).
  // Says nothing about the point.
  bool IsRaycastable() const;
  // Screen pixels (origin bottom-left) inside this element's rectangle.
  bool ContainsScreenPoint(Vec2 screen) const;
};

}  // namespace eng
