// The main menu under the real renderer, driven by clicks as a player does: Play opens the map,
// which shows level1's stars, and a click on level2's place loads level2. Set VORN_SHOT_DIR
// to a folder to keep the pictures (menu.png, map.png). Skips without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/assets/scene_loader.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_control.h"
#include "game/frontend/main_menu.h"
#include "tests/support/game_window_fixture.h"

namespace vorn {
namespace {

class MainMenuWindowTest : public test::GameWindowTest {
 protected:
  MainMenuWindowTest() : GameWindowTest("main menu") {}
  void SetUp() override {
    GameWindowTest::SetUp();
    eng::InstallSceneLoader();
  }
  // The drawn colour at the centre of r.
  eng::Vec3 ColourAt(eng::RectTransform* r) {
    RenderFrame();
    return PixelAt(Centre(r));
  }
};

TEST_F(MainMenuWindowTest, PlayOpensTheMapWithItsStarsAndAClickOnLevel2LoadsIt) {
  world_->store().SetInt("level1", 2);
  UseLevel("Map");
  auto* menu = eng::FindObjectOfType<MainMenuController>();
  ASSERT_TRUE(menu);
  Shot("menu.png");

  Click(Centre(eng::RectTransform::Of(menu->startButton->gameObject())));
  ASSERT_TRUE(menu->mapMenu->activeSelf()) << "Play opens the map";
  eng::GameObject* level2 = menu->levelMapButtons->transform()->Find("Level2")->GetChild(0)->gameObject();
  EXPECT_EQ(level2->name(), "BannerOpen");
  // The map is drawn: level1's star banner is lit (a warm plate, not the dark background).
  eng::GameObject* level1 = menu->levelMapButtons->transform()->Find("Level1")->GetChild(0)->gameObject();
  const eng::Vec3 plate =
      ColourAt(eng::RectTransform::Of(level1->transform()->Find("Stars")->GetChild(0)->gameObject()));
  EXPECT_GT(plate.x, 0.6f) << "a lit star";
  Shot("map.png");

  Click(Centre(eng::RectTransform::Of(level2)));
  for (int i = 0; i < 10 && eng::SceneManager::ActiveName() == "Map"; ++i) world_->StepFrames(1);
  EXPECT_EQ(eng::SceneManager::ActiveName(), "level2");
  EXPECT_TRUE(GameControl::instance) << "level2 runs";
}

}  // namespace
}  // namespace vorn
