// Building a tower on level2 the way a player does, under the real renderer: a click on a
// terrace node opens the ring menu there, a click on its first button builds that tower and
// pays for it, and the new tower is drawn where the terrace was. Skips without a display; set
// VORN_SCREENSHOT to a PNG path to keep the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text.h"
#include "game/building/select_info.h"
#include "game/building/tower_manager.h"
#include "game/core/rsc_manager.h"
#include "game/paths/build_platform.h"
#include "game/register_types.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_hud.h"
#include "game/units/unit_tower.h"
#include "tests/support/game_window_fixture.h"
#include "tests/support/test_world.h"

namespace vorn {
namespace {

class BuildByPointerTest : public test::GameWindowTest {
 protected:
  BuildByPointerTest() : GameWindowTest("build by pointer") {}

  // The colours of the pixels within r of s, row by row.
  std::vector<eng::Vec3> Patch(eng::Vec2 s, int r) const {
    std::vector<eng::Vec3> out;
    for (int y = static_cast<int>(s.y) - r; y <= static_cast<int>(s.y) + r; ++y) {
      for (int x = static_cast<int>(s.x) - r; x <= static_cast<int>(s.x) + r; ++x) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
            4;
        out.push_back(eng::Vec3(pixels_[i], pixels_[i + 1], pixels_[i + 2]) / 255.0f);
      }
    }
    return out;
  }
  // The largest change of one pixel between two patches of the same place.
  static float MostChanged(const std::vector<eng::Vec3>& a, const std::vector<eng::Vec3>& b) {
    float most = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
      most = std::max(most, eng::math::Distance(a[i], b[i]));
    return most;
  }
};

TEST_F(BuildByPointerTest, AClickOnATerraceAndOneOnTheRingBuildsAndPays) {
  eng::Scene& s = UseLevel("level2");
  ASSERT_TRUE(UIControl::instance) << "level2 has no input controller";
  ASSERT_TRUE(UIBuildButton::instance) << "level2 has no build menu";
  ASSERT_TRUE(UIControl::UsePieMenuForBuild());

  BuildPlatform* terrace = nullptr;
  for (BuildPlatform* p : s.FindObjectsOfType<BuildPlatform>())
    if (p->gameObject()->name() == "P_C") terrace = p;
  ASSERT_NE(terrace, nullptr);
  const int node = 0;
  const eng::Vec3 spot = terrace->GetNode(node)->pos;
  const std::vector<eng::Ref<UnitTower>>* standing = TowerManager::GetActiveTowerList();
  ASSERT_NE(standing, nullptr);
  const std::size_t before = standing->size();
  const int gold = RscManager::GetResourceList().at(0);

  RenderFrame();
  const std::vector<eng::Vec3> bare = Patch(Screen(spot), 8);

  Click(Screen(spot));
  ASSERT_TRUE(UIBuildButton::IsActive()) << "the ring opens on the terrace";
  UIBuildButton* menu = UIBuildButton::instance.get();
  ASSERT_TRUE(menu->sInfo);
  EXPECT_EQ(menu->sInfo->platform.get(), terrace);
  EXPECT_EQ(menu->sInfo->nodeID, node);
  ASSERT_FALSE(menu->sInfo->GetBuildableList().empty());
  UnitTower* offered = menu->sInfo->GetBuildableList()[0].get();
  world_->StepSeconds(0.4);  // the fade in
  // The first button sits on the ring around the spot, above it on screen.
  const eng::Vec2 button = Centre(menu->buildButtons.at(0).rectT.get());
  EXPECT_GT(std::hypot(button.x - Screen(spot).x, button.y - Screen(spot).y), 20.f);

  Click(button);
  ASSERT_EQ(standing->size(), before + 1) << "a tower was built";
  UnitTower* built = standing->back().get();
  EXPECT_EQ(built->prefabID, offered->prefabID);
  EXPECT_EQ(built->buildPlatform.get(), terrace);
  EXPECT_EQ(built->nodeID, node);
  const int cost = static_cast<int>(std::lround(offered->GetCost(-1).at(0)));
  EXPECT_EQ(RscManager::GetResourceList().at(0), gold - cost);
  EXPECT_FALSE(UIBuildButton::IsActive());
  UIHUD* hud = UIHUD::instance.get();
  ASSERT_TRUE(hud && !hud->rscItemList.empty() && hud->rscItemList[0].lbMain);
  EXPECT_EQ(hud->rscItemList[0].lbMain->text, std::to_string(gold - cost)) << "the HUD shows the payment";

  world_->StepSeconds(built->GetBuildDuration(0) + 0.5);
  RenderFrame();
  ASSERT_NEAR(eng::Camera::main()->WorldToScreenPoint(spot).x, Screen(spot).x, 1e-3);
  const float changed = MostChanged(bare, Patch(Screen(spot), 8));
  EXPECT_GT(changed, 0.3f) << "the tower is drawn on the terrace";
  if (const char* out = std::getenv("VORN_SCREENSHOT")) {
    EXPECT_TRUE(device_->SaveScreenshot(out));
  }
}

}  // namespace
}  // namespace vorn
