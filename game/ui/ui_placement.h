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

  // Centres of `count` boxes of `size`, `gap` apart, in rows from `bottom` up between `left`
  // and `right`: as many to a row as fit (at least one), each row centred or from the left.
  static std::vector<eng::Vec2> Rows(int count, eng::Vec2 size, float gap, float left, float right,
                                     float bottom, bool centred);
  // Top edge of those rows (`bottom` for none).
  static float RowsTop(int count, eng::Vec2 size, float gap, float left, float right, float bottom);

  // The bottom of the screen: the ability bar from the left and the build row in the middle of
  // `band` (left and right edges, bottom line). Both on one line when they fit, else the build
  // row at the bottom (wrapped as needed) and the ability bar in rows above it. The build
  // positions are for `buildsShown` of the `builds` the row can hold; the ability bar stays
  // where it is whatever the row shows.
  struct BottomLayout {
    std::vector<eng::Vec2> build, ability;  // centres
    float abilityTop = 0;                   // top edge of the ability bar's rows
  };
  static BottomLayout Bottom(int abilities, eng::Vec2 abilitySize, int builds, int buildsShown,
                             eng::Vec2 buildSize, const eng::Rect& band, float gap);
  // Lays the level's ability bar and build row (unless it is a ring) out with Bottom, clear of
  // the HUD's spawn button and next-wave row. Run every frame by both bars (it is cheap, and
  // the screen's rectangle is only known once the canvas has been laid out).
  static void ArrangeBottomBars();

  // The rectangles of every image shown under these objects (active, not faded out).
  static std::vector<eng::Rect> ShownRects(std::span<eng::GameObject* const> roots);
  // The HUD's: the top bar, its buttons, the spawn button and the ability bar.
  static std::vector<eng::Rect> HudRects();
};

}  // namespace vorn
