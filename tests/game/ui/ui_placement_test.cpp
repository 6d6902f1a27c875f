// Placing a box beside another where it covers nothing listed, moving a group of boxes onto
// the screen and off the HUD, and laying the ability bar and build row along the bottom.

#include "game/ui/ui_placement.h"

#include <gtest/gtest.h>

#include <string>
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

TEST(UIPlacement, TheBottomBarsNeverOverlapAndStayInTheirBandForAnyCount) {
  const eng::Vec2 ability(70, 70), build(66, 66);
  constexpr float kGap = 8;
  // The band left of the spawn button on a 1366-wide canvas at 16:9 and on a phone's 5:3
  // (the canvas is 1366 wide at any screen size), and a narrow one that forces wrapping.
  for (const eng::Rect band :
       {eng::Rect{16, 16, 1000, 752}, eng::Rect{16, 16, 1000, 804}, eng::Rect{16, 16, 300, 752}})
    for (int abilities = 0; abilities <= 9; ++abilities)
      for (int builds = 0; builds <= 14; ++builds) {
        SCOPED_TRACE(std::to_string(band.width) + " wide, " + std::to_string(abilities) + " abilities, " +
                     std::to_string(builds) + " towers");
        const int shown = builds / 2 + 1 > builds ? builds : builds / 2 + 1;
        for (const int count : {builds, shown}) {
          const UIPlacement::BottomLayout l =
              UIPlacement::Bottom(abilities, ability, builds, count, build, band, kGap);
          ASSERT_EQ(l.ability.size(), static_cast<std::size_t>(abilities));
          ASSERT_EQ(l.build.size(), static_cast<std::size_t>(count));
          std::vector<eng::Rect> boxes;
          for (const eng::Vec2 c : l.ability) boxes.push_back({c.x - 35, c.y - 35, 70, 70});
          for (const eng::Vec2 c : l.build) boxes.push_back({c.x - 33, c.y - 33, 66, 66});
          for (std::size_t i = 0; i < boxes.size(); ++i) {
            const eng::Rect& b = boxes[i];
            EXPECT_GE(b.x, band.x - 1e-3f) << i;
            EXPECT_LE(b.x + b.width, band.x + band.width + 1e-3f) << i;
            EXPECT_GE(b.y, band.y - 1e-3f) << i;
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
              EXPECT_FALSE(UIPlacement::Overlap(b, boxes[j])) << i << ", " << j;
          }
          for (const eng::Vec2 c : l.ability) EXPECT_LE(c.y + 35, l.abilityTop + 1e-3f);
          if (abilities > 0 && builds > 0) {
            // The ability bar does not move with the number of towers a spot offers.
            const UIPlacement::BottomLayout all =
                UIPlacement::Bottom(abilities, ability, builds, builds, build, band, kGap);
            EXPECT_EQ(l.ability.front().y, all.ability.front().y);
          }
        }
      }
  // Seven abilities and ten towers at 1366 x 768: the ability bar in one row above the build
  // row, both single rows.
  const UIPlacement::BottomLayout l =
      UIPlacement::Bottom(7, ability, 10, 10, build, {16, 16, 1000, 752}, kGap);
  EXPECT_EQ(l.build.front().y, l.build.back().y);
  EXPECT_EQ(l.ability.front().y, l.ability.back().y);
  EXPECT_GT(l.ability.front().y, l.build.front().y + 66);
}

}  // namespace
}  // namespace vorn::test
