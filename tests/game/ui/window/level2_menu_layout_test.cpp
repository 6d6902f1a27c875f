// level2's build ring as a player meets it, under the real renderer: a click on each cell of
// each terrace opens the ring there, and every button of it lies wholly on the screen, clear of
// the others, of every plate and button of the HUD, of the cell being built on and of every
// cell of the other terraces; on each terrace's first cell, hovering each button shows
// the tower's tooltip wholly on the screen, clear of the HUD and of the whole terrace. Set
// VORN_SHOT_DIR to a folder to keep a PNG of each terrace's open ring with the first button's
// tooltip (level2_build_menu_<terrace>.png) for looking at. Skips without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_types.h"
#include "engine/backend/gl/gl_render_device.h"
#include "engine/backend/glfw/glfw_window.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "game/paths/a_star.h"
#include "game/paths/build_platform.h"
#include "game/register_types.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_hud.h"
#include "game/ui/ui_tower_info_tooltip.h"
#include "tests/support/game_window_fixture.h"
#include "tests/support/test_world.h"

namespace vorn {
namespace {

struct ScreenRect {
  float x0, y0, x1, y1;
  bool Overlaps(const ScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool OnScreen(float w, float h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
  void Add(eng::Vec2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
};

std::ostream& operator<<(std::ostream& o, const ScreenRect& r) {
  return o << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

ScreenRect OnScreen(eng::RectTransform* r) {
  eng::Canvas::ForceUpdateCanvases();
  const auto c = r->GetWorldCorners();
  eng::Canvas* canvas = eng::Canvas::RootCanvasOf(r->gameObject());
  const eng::Vec2 a = canvas->WorldToScreenPoint(c[0]), b = canvas->WorldToScreenPoint(c[2]);
  return ScreenRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

class Level2MenuLayoutTest : public test::GameWindowTest {
 protected:
  Level2MenuLayoutTest() : GameWindowTest("level2 menu layout") {}

  // The screen rectangle of cells of the terrace: all of them, or only `node`'s.
  static ScreenRect Cells(BuildPlatform* terrace, int node = -1) {
    const float half = 0.5f * AStar::GetGridSize();
    ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const NodeTD& n : terrace->nodeGraph)
      if (node < 0 || n.ID == node)
        for (float dx : {-half, half})
          for (float dz : {-half, half}) r.Add(Screen(n.pos + eng::Vec3(dx, 0, dz)));
    return r;
  }
};

TEST_F(Level2MenuLayoutTest, TheRingOnEveryCellStaysOnScreenClearOfTheHudAndTheOtherTerraces) {
  // The pointer starts mid-screen: at a corner the camera would scroll away from the framing.
  eng::Input::InjectMousePosition(eng::Vec2(kWidth / 2.0f, kHeight / 2.0f));
  eng::Scene& s = UseLevel("level2");
  ASSERT_TRUE(UIBuildButton::instance && UIControl::UsePieMenuForBuild()) << "level2 builds from a ring";
  ASSERT_TRUE(UIHUD::instance);
  const char* shotDir = std::getenv("VORN_SHOT_DIR");

  ASSERT_TRUE(UITowerInfoTooltip::instance);
  eng::GameObject* tipObj = UITowerInfoTooltip::instance->gameObject();
  eng::CanvasGroup* tipShown = tipObj->GetComponent<eng::CanvasGroup>();
  ASSERT_TRUE(tipShown);

  // Every plate and button the HUD shows (the top bar, the spawn button, the right-hand buttons).
  std::vector<ScreenRect> hud;
  std::vector<std::string> hudNames;
  for (eng::Image* img : UIHUD::instance->gameObject()->GetComponentsInChildren<eng::Image>()) {
    hud.push_back(OnScreen(eng::RectTransform::Of(img->gameObject())));
    hudNames.push_back(img->gameObject()->name());
  }
  ASSERT_GT(hud.size(), 5u) << "the HUD shows its plates";
  auto expectClearOfHud = [&](const ScreenRect& r, const std::string& what) {
    for (std::size_t h = 0; h < hud.size(); ++h)
      EXPECT_FALSE(r.Overlaps(hud[h])) << what << " at " << r << " covers the HUD's " << hudNames[h];
  };

  const std::vector<BuildPlatform*> terraces = s.FindObjectsOfType<BuildPlatform>();
  ASSERT_FALSE(terraces.empty());
  for (BuildPlatform* terrace : terraces) {
    const std::string name = terrace->gameObject()->name();
    std::vector<ScreenRect> others;
    for (BuildPlatform* o : terraces)
      if (o != terrace)
        for (const NodeTD& n : o->nodeGraph) others.push_back(Cells(o, n.ID));
    // Every free cell (the crossbow standing on one would be selected); the first is opened
    // last, for its tooltips below.
    std::vector<int> cells;
    for (const NodeTD& n : terrace->nodeGraph)
      if (!n.GetTower()) cells.insert(n.ID == 0 ? cells.end() : cells.begin(), n.ID);
    ASSERT_FALSE(cells.empty());
    std::vector<ScreenRect> shown;
    std::vector<UIButton*> buttons;
    for (const int node : cells) {
      SCOPED_TRACE(name + " cell " + std::to_string(node));
      const eng::Vec3 spot = eng::Camera::main()->WorldToScreenPoint(terrace->GetNode(node)->pos);
      Click(eng::Vec2(spot.x, spot.y));
      ASSERT_TRUE(UIBuildButton::IsActive()) << "a click on the terrace opens the ring";
      world_->StepSeconds(0.3);  // the fade in
      shown.clear();
      buttons.clear();
      for (UIButton& b : UIBuildButton::instance->buildButtons)
        if (b.rootObj && b.rootObj->activeInHierarchy()) {
          shown.push_back(OnScreen(b.rectT.get()));
          buttons.push_back(&b);
        }
      EXPECT_FALSE(shown.empty());
      const ScreenRect cell = Cells(terrace, node);
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const ScreenRect& r = shown[i];
        const std::string what = "button " + std::to_string(i);
        EXPECT_TRUE(r.OnScreen(kWidth, kHeight)) << what << " at " << r << " leaves the screen";
        expectClearOfHud(r, what);
        EXPECT_FALSE(r.Overlaps(cell)) << what << " at " << r << " covers the cell built on, " << cell;
        for (const ScreenRect& o : others)
          EXPECT_FALSE(r.Overlaps(o)) << what << " at " << r << " covers another terrace's cell " << o;
        for (std::size_t j = i + 1; j < shown.size(); ++j)
          EXPECT_FALSE(r.Overlaps(shown[j])) << "buttons " << i << " and " << j << " overlap";
      }
      if (node != cells.back()) {
        UIBuildButton::Hide(true);
        world_->StepFrames(2);
      }
    }
    SCOPED_TRACE(name);
    const ScreenRect whole = Cells(terrace);
    // The tooltip of each button, as the pointer rests on it.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      eng::Input::InjectMousePosition(Centre(buttons[i]->rectT.get()));
      world_->StepFrames(2);
      ASSERT_GT(tipShown->alpha, 0) << "hovering button " << i << " shows its tooltip";
      const ScreenRect tip = OnScreen(eng::RectTransform::Of(tipObj));
      const std::string what = "the tooltip of button " + std::to_string(i);
      EXPECT_TRUE(tip.OnScreen(kWidth, kHeight)) << what << " at " << tip << " leaves the screen";
      expectClearOfHud(tip, what);
      EXPECT_FALSE(tip.Overlaps(whole)) << what << " at " << tip << " covers the terrace, " << whole;
      for (const ScreenRect& o : others)
        EXPECT_FALSE(tip.Overlaps(o)) << what << " at " << tip << " covers another terrace's cell " << o;
      EXPECT_FALSE(tip.Overlaps(shown[i])) << what << " at " << tip << " covers its button";
      if (i == 0 && shotDir) {
        device_->Render(s, window_->framebufferWidth(), window_->framebufferHeight());
        EXPECT_TRUE(device_->SaveScreenshot(std::string(shotDir) + "/level2_build_menu_" + name + ".png"));
      }
    }
    UIBuildButton::Hide(true);
    world_->StepFrames(2);
    ASSERT_FALSE(UIBuildButton::IsActive());
  }
}

}  // namespace
}  // namespace vorn
