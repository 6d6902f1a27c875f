// Placing a box beside another where it covers nothing listed, and moving a group of boxes
// onto the screen and off the HUD.

#include "game/ui/ui_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn::test {
namespace {

const eng::Rect kScreen{0, 0, 1000, 600};

TEST(UIPlacement, ABoxGoesOnTheFirstSideWhereItFitsClearOfWhatItAvoids) {
  const eng::Vec2 size(300, 120);
  const eng::Rect topBar{0, 560, 1000, 40};
  struct Case {
    const char* what;
    eng::Rect around;
    std::vector<eng::Rect> avoid;
    eng::Vec2 at;
  } cases[] = {
      // Ring centre left of the middle: right first, centred beside it.
      {"right of a ring on the left", {100, 200, 200, 200}, {}, {310, 240}},
      {"left of a ring on the right", {700, 200, 200, 200}, {}, {390, 240}},
      // No room right of it: the other side.
      {"the right is off the screen", {450, 200, 420, 200}, {}, {140, 240}},
      // Something to keep clear on the right.
      {"the right holds a terrace, the left is off the screen",
       {100, 200, 200, 200},
       {{350, 250, 50, 50}},
       {50, 70}},
      // Neither side fits: below, moved along into the screen.
      {"wide ring, below it", {50, 300, 900, 200}, {}, {350, 170}},
      // Near the bottom: above.
      {"below is off the screen", {50, 60, 900, 200}, {}, {350, 270}},
      {"the right reaches under the top bar", {100, 420, 200, 170}, {topBar}, {50, 290}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const eng::Vec2 at = UIPlacement::Beside(size, c.around, c.avoid, kScreen, 10);
    EXPECT_NEAR(at.x, c.at.x, 1e-3f);
    EXPECT_NEAR(at.y, c.at.y, 1e-3f);
  }
}

TEST(UIPlacement, WithNoFreeSideTheBoxGoesWhereItCoversLeast) {
  // A ring filling the screen but for a strip below it: the box overlaps the least there.
  const eng::Vec2 at = UIPlacement::Beside({300, 120}, {0, 100, 1000, 500}, {}, kScreen, 10);
  EXPECT_NEAR(at.x, 350, 1e-3f);
  EXPECT_NEAR(at.y, 0, 1e-3f) << "below, moved up onto the screen";
}

TEST(UIPlacement, AGroupMovesOntoTheScreenAndOffTheHud) {
  const std::vector<eng::Rect> hud = {{0, 560, 1000, 40}, {800, 0, 200, 80}};
  struct Case {
    const char* what;
    eng::Rect box;
    eng::Vec2 shift;
  } cases[] = {
      {"clear already", {300, 200, 200, 200}, {0, 0}},
      {"under the top bar", {300, 400, 200, 200}, {0, -40}},
      {"over the bottom-right button", {700, 50, 200, 200}, {0, 30}},
      {"off the left edge", {-50, 200, 200, 200}, {50, 0}},
      {"off the top, then under the bar", {300, 500, 200, 200}, {0, -140}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const eng::Vec2 s = UIPlacement::Nudge(c.box, hud, kScreen);
    EXPECT_NEAR(s.x, c.shift.x, 1e-3f);
    EXPECT_NEAR(s.y, c.shift.y, 1e-3f);
  }
}

}  // namespace
}  // namespace vorn::test
