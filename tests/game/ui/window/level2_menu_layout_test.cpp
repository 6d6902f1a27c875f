// level2's build ring as a player meets it, under the real renderer: a click on each terrace
// opens the ring there, and every button of it lies wholly on the screen, clear of the others
// and of every plate and button of the HUD. Set VORN_SHOT_DIR to a folder to keep a PNG of each
// terrace's open ring (level2_build_menu_<terrace>.png) for looking at. Skips without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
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
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "game/paths/build_platform.h"
#include "game/register_types.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_hud.h"
#include "tests/support/game_window_fixture.h"
#include "tests/support/test_world.h"

namespace vorn {
namespace {

struct ScreenRect {
  float x0, y0, x1, y1;
  bool Overlaps(const ScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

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
};

TEST_F(Level2MenuLayoutTest, TheRingOnEveryTerraceStaysOnScreenAndClearOfTheHud) {
  // The pointer starts mid-screen: at a corner the camera would scroll away from the framing.
  eng::Input::InjectMousePosition(eng::Vec2(kWidth / 2.0f, kHeight / 2.0f));
  eng::Scene& s = UseLevel("level2");
  ASSERT_TRUE(UIBuildButton::instance && UIControl::UsePieMenuForBuild()) << "level2 builds from a ring";
  ASSERT_TRUE(UIHUD::instance);
  const char* shotDir = std::getenv("VORN_SHOT_DIR");

  // Every plate and button the HUD shows (the top bar, the spawn button, the right-hand buttons).
  std::vector<ScreenRect> hud;
  std::vector<std::string> hudNames;
  for (eng::Image* img : UIHUD::instance->gameObject()->GetComponentsInChildren<eng::Image>()) {
    hud.push_back(OnScreen(eng::RectTransform::Of(img->gameObject())));
    hudNames.push_back(img->gameObject()->name());
  }
  ASSERT_GT(hud.size(), 5u) << "the HUD shows its plates";

  const std::vector<BuildPlatform*> terraces = s.FindObjectsOfType<BuildPlatform>();
  ASSERT_FALSE(terraces.empty());
  for (BuildPlatform* terrace : terraces) {
    const std::string name = terrace->gameObject()->name();
    SCOPED_TRACE(name);
    const eng::Vec3 spot = eng::Camera::main()->WorldToScreenPoint(terrace->GetNode(0)->pos);
    Click(eng::Vec2(spot.x, spot.y));
    ASSERT_TRUE(UIBuildButton::IsActive()) << "a click on the terrace opens the ring";
    world_->StepSeconds(0.5);  // the fade in
    std::vector<ScreenRect> shown;
    for (UIButton& b : UIBuildButton::instance->buildButtons)
      if (b.rootObj && b.rootObj->activeInHierarchy()) shown.push_back(OnScreen(b.rectT.get()));
    EXPECT_FALSE(shown.empty());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const ScreenRect& r = shown[i];
      EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= kWidth && r.y1 <= kHeight)
          << "button " << i << " at (" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1
          << ") leaves the screen";
      for (std::size_t h = 0; h < hud.size(); ++h)
        EXPECT_FALSE(r.Overlaps(hud[h])) << "button " << i << " at (" << r.x0 << ", " << r.y0 << ")-(" << r.x1
                                         << ", " << r.y1 << ") covers the HUD's " << hudNames[h];
      for (std::size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(r.Overlaps(shown[j])) << "buttons " << i << " and " << j << " overlap";
    }
    if (shotDir) {
      device_->Render(s, window_->framebufferWidth(), window_->framebufferHeight());
      EXPECT_TRUE(device_->SaveScreenshot(std::string(shotDir) + "/level2_build_menu_" + name + ".png"));
    }
    UIBuildButton::Hide(true);
    world_->StepFrames(2);
    ASSERT_FALSE(UIBuildButton::IsActive());
  }
}

}  // namespace
}  // namespace vorn
