// Every level's bottom bars as a player first sees them, under the real renderer: the ability
// buttons, the build bar's buttons (always shown, or the row opened on a spot) and the
// clear-selection button lie, at 1366 x 768, 800 x 480 and 1920 x 1080,
// wholly on the screen, clear of one another and of every plate and button of the HUD (the spawn
// button, the next-wave row). Set VORN_SHOT_DIR to keep bottom_<level>.png for looking at.
// Skips without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/paths/build_platform.h"
#include "game/ui/ui_ability_button.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_hud.h"
#include "game/ui/ui_next_wave.h"
#include "tests/support/game_window_fixture.h"

namespace vorn {
namespace {

struct Box {
  std::string what;
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box OnScreen(const std::string& what, eng::RectTransform* r) {
  eng::Canvas::ForceUpdateCanvases();
  const auto c = r->GetWorldCorners();
  eng::Canvas* canvas = eng::Canvas::RootCanvasOf(r->gameObject());
  const eng::Vec2 a = canvas->WorldToScreenPoint(c[0]), b = canvas->WorldToScreenPoint(c[2]);
  return Box{what, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::ostream& operator<<(std::ostream& o, const Box& b) {
  return o << b.what << " (" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

class BottomBarsTest : public test::GameWindowTest, public ::testing::WithParamInterface<const char*> {
 protected:
  BottomBarsTest() : GameWindowTest("bottom bars") {}
};

TEST_P(BottomBarsTest, TheBarsLieOnTheScreenClearOfEachOtherAndTheHud) {
  const std::string level = GetParam();
  eng::Scene& s = UseLevel(level);
  ASSERT_TRUE(UIHUD::instance);
  // A row opened on a spot counts as much as a permanent bar: opened on the first free cell
  // (not in the tutorials, whose steps decide what a click does).
  const bool rowOnSpot = UIControl::UsePointNBuildMode() && !UIControl::UsePieMenuForBuild() &&
                         level != "level1" && level != "level3";
  if (rowOnSpot)
    for (BuildPlatform* p : s.FindObjectsOfType<BuildPlatform>()) {
      if (p->nodeGraph.empty() || p->nodeGraph[0].GetTower()) continue;
      Click(Screen(p->nodeGraph[0].pos));
      ASSERT_TRUE(UIBuildButton::IsActive()) << "a click on a terrace opens the build row";
      world_->StepSeconds(0.3);
      break;
    }
  // The canvas is 1366 wide at any size: a phone's 800 x 480 and a 1920 x 1080 screen too.
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{kWidth, kHeight}, Size{800, 480}, Size{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    eng::Input::SetScreenSize(size.w, size.h);
    world_->StepFrames(2);
    std::vector<Box> bars;
    if (UIAbilityButton* bar = UIAbilityButton::instance.get();
        bar && bar->gameObject()->activeInHierarchy()) {
      for (UIButton& b : bar->abilityButtons)
        if (b.rootObj->activeInHierarchy())
          bars.push_back(OnScreen("ability " + b.rootObj->name(), b.rectT.get()));
      // The clear-selection button is shown while an ability waits for its target.
      if (bar->buttonClearSelect.rectT)
        bars.push_back(OnScreen("clear selection", bar->buttonClearSelect.rectT.get()));
    }
    const bool buildBar = UIBuildButton::instance && (!UIControl::UsePointNBuildMode() || rowOnSpot);
    if (buildBar)
      for (UIButton& b : UIBuildButton::instance->buildButtons)
        if (b.rootObj->activeInHierarchy())
          bars.push_back(OnScreen("build " + b.rootObj->name(), b.rectT.get()));
    if (level == "level4" || level == "level7") {
      ASSERT_GE(bars.size(), 15u) << "many towers and abilities";
    }

    std::vector<Box> hud;
    for (eng::Image* img : UIHUD::instance->gameObject()->GetComponentsInChildren<eng::Image>(true))
      hud.push_back(OnScreen("HUD " + img->gameObject()->name(), eng::RectTransform::Of(img->gameObject())));
    for (std::size_t i = 0; i < bars.size(); ++i) {
      const Box& b = bars[i];
      EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= size.w && b.y1 <= size.h) << b << " leaves the screen";
      for (std::size_t j = i + 1; j < bars.size(); ++j)
        EXPECT_FALSE(b.Overlaps(bars[j])) << b << " covers " << bars[j];
      for (const Box& h : hud) EXPECT_FALSE(b.Overlaps(h)) << b << " covers " << h;
    }
  }
  eng::Input::SetScreenSize(kWidth, kHeight);
  world_->StepFrames(2);
  Shot("bottom_" + level + ".png");
}

INSTANTIATE_TEST_SUITE_P(Levels, BottomBarsTest,
                         ::testing::Values("level1", "level2", "level3", "level4", "level5", "level6",
                                           "level7"));

}  // namespace
}  // namespace vorn
