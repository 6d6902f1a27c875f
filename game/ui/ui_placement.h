#pragma once
// Where a box of the interface goes so that it covers nothing the player needs: the rectangles
// the HUD shows, a box put beside another on the first side where it fits, and the shift that
// keeps a group of boxes on the screen and off the HUD. Rectangles are in the canvas's world
// space (what RectTransform::GetWorldCorners gives), y up.

#include <span>
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"

namespace eng {
class GameObject;
}

namespace vorn {

class UIPlacement {
 public:
  static bool Overlap(const eng::Rect& a, const eng::Rect& b);
  static float OverlapArea(const eng::Rect& a, const eng::Rect& b);
  static eng::Rect Union(const eng::Rect& a, const eng::Rect& b);
  static eng::Rect WorldRect(eng::RectTransform* r);
  // The root canvas's rectangle: the whole screen.
  static eng::Rect ScreenRect(const eng::GameObject* onCanvas);

  // Lower-left corner of a box of `size` beside `around`, `gap` away: the side towards the
  // middle of `bounds` first, then the other side, below, above; on each side moved along it
  // into `bounds`. The first side where the box lies in `bounds` and clear of `avoid` wins;
  // when none does, the one covering the least (off the screen counts), moved onto the screen.
  static eng::Vec2 Beside(eng::Vec2 size, const eng::Rect& around, std::span<const eng::Rect> avoid,
                          const eng::Rect& bounds, float gap);

  // The smallest move of `box` into `bounds` and then vertically off every rectangle of
  // `avoid` it overlaps (down from those in the upper half of `bounds`, up from the others),
  // staying in `bounds`.
  static eng::Vec2 Nudge(const eng::Rect& box, std::span<const eng::Rect> avoid, const eng::Rect& bounds);

  // The rectangles of every image shown under these objects (active, not faded out).
  static std::vector<eng::Rect> ShownRects(std::span<eng::GameObject* const> roots);
  // The HUD's: the top bar, its buttons, the spawn button and the ability bar.
  static std::vector<eng::Rect> HudRects();
};

}  // namespace vorn
