// The level map by mouse under the real renderer, as a new player meets it: from an empty
// store a click on Play shows the map with level1's slot as the only playable one and a click
// on it starts level1; after a stored level1 win the slot shows its stars and a click on
// level2's slot starts level2. Skips without a display; VORN_SHOT_DIR keeps the pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "game/core/game_control.h"
#include "game/frontend/main_menu.h"
#include "tests/support/game_window_fixture.h"

namespace vorn {
namespace {

class NewPlayerMapTest : public test::GameWindowTest {
 protected:
  NewPlayerMapTest() : GameWindowTest("new player map") {}

  // The shipped "Map" with its title screen closed by a click on Play.
  MainMenuController* OpenMap() {
    eng::InstallSceneLoader();
    std::vector<std::string> errors;
    auto scene = eng::LoadSceneFile(eng::TestWorld::SourceDir() + "/assets/scenes/Map.json", &errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    if (!scene) return nullptr;
    world_->Use(std::move(scene));
    world_->StepSeconds(0.5);
    MainMenuController* menu = eng::FindObjectOfType<MainMenuController>();
    if (!menu) return nullptr;
    Click(Centre(eng::RectTransform::Of(menu->startButton->gameObject())));
    world_->StepSeconds(0.5);
    EXPECT_TRUE(menu->mapMenu->activeSelf()) << "Play shows the map";
    return menu;
  }
  static eng::GameObject* Banner(MainMenuController* menu, int level) {
    eng::Transform* slot = menu->levelMapButtons->transform()->Find("Level" + std::to_string(level));
    return slot && slot->childCount() > 0 ? slot->GetChild(0)->gameObject() : nullptr;
  }
  static bool Clickable(const eng::GameObject* banner) {
    const auto* b = banner ? banner->GetComponent<eng::Button>() : nullptr;
    return b && b->interactable;
  }
  // A click on the slot's banner, then the frames until the level is running.
  void ClickLevel(MainMenuController* menu, int level) {
    eng::GameObject* b = Banner(menu, level);
    ASSERT_TRUE(b) << level;
    Click(Centre(eng::RectTransform::Of(b)));
    for (int i = 0; i < 60 && eng::SceneManager::ActiveName() == "Map"; ++i) world_->StepFrames(1);
  }
};

TEST_F(NewPlayerMapTest, AFreshStoreOpensLevel1Only) {
  MainMenuController* menu = OpenMap();
  ASSERT_TRUE(menu);
  Shot("map_fresh.png");
  EXPECT_TRUE(Clickable(Banner(menu, 1)));
  for (int n = 2; n <= 7; ++n) EXPECT_FALSE(Clickable(Banner(menu, n))) << "level " << n << " is locked";

  ClickLevel(menu, 2);  // a locked slot: the map stays
  EXPECT_EQ(eng::SceneManager::ActiveName(), "Map");
  ClickLevel(menu, 1);
  EXPECT_EQ(eng::SceneManager::ActiveName(), "level1");
  EXPECT_TRUE(GameControl::instance) << "the level runs";
}

TEST_F(NewPlayerMapTest, AStoredLevel1WinShowsItsStarsAndOpensLevel2) {
  world_->store().SetInt("level1", 3);
  MainMenuController* menu = OpenMap();
  ASSERT_TRUE(menu);
  Shot("map_level1_won.png");
  ASSERT_TRUE(Banner(menu, 1));
  EXPECT_EQ(Banner(menu, 1)->name(), "BannerStars3");
  EXPECT_TRUE(Clickable(Banner(menu, 1))) << "a won level can be played again";
  EXPECT_TRUE(Clickable(Banner(menu, 2)));
  EXPECT_FALSE(Clickable(Banner(menu, 3)));

  ClickLevel(menu, 2);
  EXPECT_EQ(eng::SceneManager::ActiveName(), "level2");
  EXPECT_TRUE(GameControl::instance);
}

}  // namespace
}  // namespace vorn
