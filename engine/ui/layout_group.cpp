/*
 * Positions and sizes a container's children in a row, a column or a grid. Each layout collects
 * the children, takes the container's size less padding, works out sizes and a starting point from
 * the alignment, and hands every child to PlaceChild. Until then coordinates run from the
 * container's top-left corner with y downwards; PlaceChild turns them into anchored positions.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"

namespace eng {

std::span<const char* const> EnumNames(GridCorner*) {
  static const char* const n[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
  return n;
}
std::span<const char* const> EnumNames(GridAxis*) {
  static const char* const n[] = {"Horizontal", "Vertical"};
  return n;
}
std::span<const char* const> EnumNames(GridConstraint*) {
  static const char* const n[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
  return n;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* c : transform()->children()) {
    // Inactive children take no cell and leave no gap; the rest keep their sibling order.
    if (!c->gameObject()->activeSelf()) continue;
    if (auto* r = c->gameObject()->GetComponent<RectTransform>()) out.push_back(r);
  }
  return out;
}

Vec2 LayoutGroup::ContentSize() const {
  const Vec2 s = RectTransform::Of(gameObject())->size();
  return Vec2(s.x - static_cast<float>(padding.left + padding.right),
              s.y - static_cast<float>(padding.top + padding.bottom));
}

// Pins the child to the parent's top-left corner and places its pivot, flipping y to point up. For
// x 10, y 20, size 100 by 40 and a centred pivot, the position is (60, -40).
void LayoutGroup::PlaceChild(RectTransform* c, float x, float y, float w, float h) const {
  const Vec2 pivot = c->pivot();
  const Vec2 at(x + w * pivot.x, -(y + h * (1 - pivot.y)));
  // Placed so already: only its position against the parent's rectangle is written again.
  if (!c->Holds(Vec2(0, 1), Vec2(0, 1), Vec2(w, h), at)) {
    c->SetAnchors(Vec2(0, 1), Vec2(0, 1));
    c->SetSizeDelta(Vec2(w, h));
  }
  c->SetAnchoredPosition(at);
}

void HorizontalOrVerticalLayoutGroup::LayOut(bool vertical) const {
  const std::vector<RectTransform*> kids = LayoutChildren();
  if (kids.empty()) return;
  const int main = vertical ? 1 : 0, cross = 1 - main;
  const Vec2 content = ContentSize();
  const bool controlMain = vertical ? childControlHeight : childControlWidth;
  const bool controlCross = vertical ? childControlWidth : childControlHeight;
  const float n = static_cast<float>(kids.size());
  // An equal share of the main axis once the gaps are taken out: 320 wide, spacing 10 and 3
  // children give (320 - 20) / 3 = 100.
  const float shared = (content[main] - spacing * (n - 1)) / n;

  std::vector<Vec2> sizes;
  float total = spacing * (n - 1);
  for (RectTransform* k : kids) {
    Vec2 s = k->size();
    if (controlMain) s[main] = std::max(0.0f, shared);
    if (controlCross) s[cross] = content[cross];
    sizes.push_back(s);
    total += s[main];
  }
  // Alignment factors measured from the top-left corner.
  const float alignX = HorizontalAlignment(childAlignment), alignY = VerticalAlignmentFromTop(childAlignment);
  const Vec2 align(alignX, alignY);
  const Vec2 start(static_cast<float>(padding.left), static_cast<float>(padding.top));
  // The space left over is split by the alignment factor: content 400, total 320 and factor 0.5
  // shift the start by 40. When the children overflow, the shift is negative.
  float pos = start[main] + (content[main] - total) * align[main];
  for (std::size_t i = 0; i < kids.size(); ++i) {
    Vec2 at;
    at[main] = pos;
    at[cross] = start[cross] + (content[cross] - sizes[i][cross]) * align[cross];
    PlaceChild(kids[i], at.x, at.y, sizes[i].x, sizes[i].y);
    pos += sizes[i][main] + spacing;
  }
}

void GridLayoutGroup::SetLayout() {
  const std::vector<RectTransform*> kids = LayoutChildren();
  if (kids.empty()) return;
  const int n = static_cast<int>(kids.size());
  const Vec2 content = ContentSize();
  // n cells need n * cell + (n - 1) * gap, so adding one gap to the space allows a plain division:
  // (320 + 10) / (100 + 10) = 3. The 0.001 keeps float rounding from losing a cell that fits
  // exactly, and at least one is given.
  auto fit = [](float space, float cell, float gap) {
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
  };
  const int count = std::max(1, constraintCount);
  int cols, rows;
  if (constraint == GridConstraint::FixedColumnCount) {
    cols = count;
    // Rounds up, so a part-filled last row counts: 7 children in 3 columns need 3 rows.
    rows = (n + cols - 1) / cols;
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = count;
    cols = (n + rows - 1) / rows;
  } else if (startAxis == GridAxis::Horizontal) {
    cols = fit(content.x, cellSize.x, spacing.x);
    rows = (n + cols - 1) / cols;
  } else {
    rows = fit(content.y, cellSize.y, spacing.y);
    cols = (n + rows - 1) / rows;
  }
  // Cells actually used.
  const int usedCols = std::clamp(startAxis == GridAxis::Horizontal ? cols : (n + rows - 1) / rows, 1, n);
  // Counting used cells keeps the alignment true to what is filled. Down the vertical axis, 4
  // children with 3 fixed columns make 2 rows, which fill 2 columns, not 3.
  const int usedRows = std::clamp(startAxis == GridAxis::Horizontal ? (n + cols - 1) / cols : rows, 1, n);
  const Vec2 required(usedCols * cellSize.x + (usedCols - 1) * spacing.x,
                      usedRows * cellSize.y + (usedRows - 1) * spacing.y);
  const Vec2 start(padding.left + (content.x - required.x) * HorizontalAlignment(childAlignment),
                   padding.top + (content.y - required.y) * VerticalAlignmentFromTop(childAlignment));
  const bool flipX = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  const bool flipY = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == GridAxis::Horizontal) {
      x = i % cols;
      y = i / cols;
    } else {
      x = i / rows;
      y = i % rows;
    }
    // Mirrors within the used cells, so the first child lands in the chosen corner of the aligned
    // block: of 3 columns, 0 becomes 2.
    if (flipX) x = usedCols - 1 - x;
    if (flipY) y = usedRows - 1 - y;
    PlaceChild(kids[i], start.x + (cellSize.x + spacing.x) * x, start.y + (cellSize.y + spacing.y) * y,
               cellSize.x, cellSize.y);
  }
}

}  // namespace eng
