// The perk screen of level2 under the real renderer, driven by clicks: the HUD's perk button
// opens it over the level (the game stands), a click on a perk shows it, Buy spends the perk
// points, and the wall's crossbow then shows the bought damage in the tower panel. Set
// VORN_SHOT_DIR to a folder to keep the pictures (perk_screen.png, perk_bought.png,
// perk_tower_panel.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/assets/scene_loader.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/perks/perk_manager.h"
#include "game/ui/ui_hud_button.h"
#include "game/ui/ui_perk_screen.h"
#include "game/ui/ui_tower_select.h"
#include "game/units/unit_tower.h"
#include "tests/support/game_window_fixture.h"

namespace vorn {
namespace {

class PerkScreenWindowTest : public test::GameWindowTest {
 protected:
  PerkScreenWindowTest() : GameWindowTest("perk screen") {}
  void SetUp() override {
    GameWindowTest::SetUp();
    eng::InstallSceneLoader();
  }
};

TEST_F(PerkScreenWindowTest, APerkBoughtInTheLevelShowsInTheTowerPanel) {
  UseLevel("level2");
  UIHUDButton* hud = eng::SceneManager::Active()->FindObjectOfType<UIHUDButton>();
  ASSERT_TRUE(hud);
  ClickButton(hud->buttonPerk);
  world_->StepSeconds(0.3);  // the fade
  ASSERT_TRUE(UIPerkScreen::IsActive());
  EXPECT_EQ(eng::Time::timeScale(), 0);
  UIPerkScreen* s = UIPerkScreen::instance.get();

  // Sharpened Bolts: +1 damage for crossbows, 2 of the 3 points.
  int item = -1;
  for (std::size_t i = 0; i < s->itemList.size(); ++i)
    if (PerkManager::GetPerkFromList(s->itemList[i].linkedPerkIdx)->prefabID == 5) item = static_cast<int>(i);
  ASSERT_GE(item, 0);
  ClickButton(s->itemList[static_cast<std::size_t>(item)]);
  EXPECT_EQ(s->lbPerkName->text, "Sharpened Bolts");
  Shot("perk_screen.png");
  const int points = PerkManager::GetRsc();
  ClickButton(s->buttonPurchase);
  EXPECT_TRUE(PerkManager::GetPerk(5)->IsPurchased());
  EXPECT_EQ(PerkManager::GetRsc(), points - 2);
  Shot("perk_bought.png");

  ClickButton(s->buttonClose);
  world_->StepSeconds(0.3);
  EXPECT_FALSE(UIPerkScreen::IsActive());
  EXPECT_EQ(eng::Time::timeScale(), 1);

  UnitTower* crossbow = nullptr;
  for (UnitTower* t : eng::SceneManager::Active()->FindObjectsOfType<UnitTower>())
    if (t->gameObject()->name() == "WallCrossbow") crossbow = t;
  ASSERT_TRUE(crossbow);
  const float base = crossbow->statsList[0].damageMin;
  EXPECT_FLOAT_EQ(crossbow->GetDamageMin(), base + 1) << "the perk reaches the standing tower";
  UITowerSelect::Show(crossbow, true);
  world_->StepFrames(2);
  ASSERT_TRUE(UITowerSelect::instance && UITowerSelect::instance->labelAttack);
  const std::string attack = UITowerSelect::instance->labelAttack->text;
  EXPECT_NE(attack.find(std::to_string(static_cast<int>(base + 1))), std::string::npos) << attack;
  world_->StepSeconds(0.3);  // its fade
  Shot("perk_tower_panel.png");
}

}  // namespace
}  // namespace vorn
