#pragma once
// Layout groups place the active children of their object (those with a RectTransform, in
// sibling order) inside the object's rectangle minus the padding. They run when the canvas
// updates (Canvas::UpdateCanvas); a disabled group leaves the children where they are.
// Placed children are anchored to the group's top-left corner; their size is kept unless the
// group controls it.

#include <span>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace eng {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  void VisitFields(FieldVisitor& v) { v("left", left)("right", right)("top", top)("bottom", bottom); }
};

class LayoutGroup : public Component {
  ENG_COMPONENT_BASE(LayoutGroup)

 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void VisitFields(FieldVisitor& v) override { v("padding", padding)("childAlignment", childAlignment); }

  // Places the children now.
  virtual void SetLayout() = 0;

  // Active children with a RectTransform, in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;

 protected:
  // Puts `c` at (x, y) from the group's top-left corner (y downwards) with size (w, h).
  void PlaceChild(RectTransform* c, float x, float y, float w, float h) const;
  // The group's rectangle size minus the padding.
  Vec2 ContentSize() const;
};

// Row (horizontal) or column (vertical) of children separated by `spacing`. With
// childControlWidth/Height the group sets the child's size: along the row the children share
// the space equally, across it they fill the content.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;

  void VisitFields(FieldVisitor& v) override {
    LayoutGroup::VisitFields(v);
    v("spacing", spacing)("childControlWidth", childControlWidth)("childControlHeight", childControlHeight);
  }

 protected:
  void LayOut(bool vertical) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENG_COMPONENT(HorizontalLayoutGroup)

 public:
  void SetLayout() override { LayOut(false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENG_COMPONENT(VerticalLayoutGroup)

 public:
  void SetLayout() override { LayOut(true); }
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
std::span<const char* const> EnumNames(GridCorner*);
std::span<const char* const> EnumNames(GridAxis*);
std::span<const char* const> EnumNames(GridConstraint*);

// Cells of cellSize filled from startCorner along startAxis. Flexible fits as many cells along
// the start axis as the content allows (at least one).
class GridLayoutGroup final : public LayoutGroup {
  ENG_COMPONENT(GridLayoutGroup)

 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  void VisitFields(FieldVisitor& v) override {
    LayoutGroup::VisitFields(v);
    v("cellSize", cellSize)("spacing", spacing)("startCorner", startCorner)("startAxis", startAxis)(
        "constraint", constraint)("constraintCount", constraintCount);
  }
  void SetLayout() override;
};

}  // namespace eng
