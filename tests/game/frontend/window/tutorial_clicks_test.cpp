// The tutorials of level1 and level3 by mouse under the real renderer, as a new player meets
// them: level1's first wave is called with the spawn button, the message closed with OK, a
// click on the spot the arrow marks opens the build menu, and two clicks on the marked button
// build the crossbow tower there, which ends the step, and that tower alone holds the wave.
// Skips without a display; VORN_SHOT_DIR keeps the pictures of the steps.

#include <gtest/gtest.h>

#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/vorn.h"
#include "game/frontend/level1_training.h"
#include "game/frontend/level3_training.h"
#include "game/frontend/level_training.h"
#include "game/paths/build_platform.h"
#include "game/spawning/spawn_manager.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_hud_button.h"
#include "game/ui/ui_modal.h"
#include "game/ui/ui_tower_select.h"
#include "game/units/unit_tower.h"
#include "tests/support/game_window_fixture.h"

namespace vorn {
namespace {

class TutorialClicksTest : public test::GameWindowTest {
 protected:
  TutorialClicksTest() : GameWindowTest("tutorial clicks") {}
};

bool ArrowOn(const eng::GameObject* o) {
  const eng::GameObject* a = training::Child(o, training::kArrow);
  return a && a->activeInHierarchy();
}

TEST_F(TutorialClicksTest, TheCrossbowIsBuiltOnTheMarkedSpotByClicks) {
  eng::Scene& s = UseLevel("level1");
  auto found = s.FindObjectsOfType<Level1Training>();
  ASSERT_EQ(found.size(), 1u);
  Level1Training* t = found.front();
  auto hud = s.FindObjectsOfType<UIHUDButton>();
  ASSERT_EQ(hud.size(), 1u);

  ClickButton(hud.front()->buttonSpawn);
  world_->StepSeconds(5.3);
  ASSERT_TRUE(UIModal::IsShown()) << "the step's message, five seconds into the wave";
  EXPECT_EQ(UIModal::instance->title->text, "ATTENTION");
  Shot("level1_tutorial_message.png");
  Click(Centre(eng::RectTransform::Of(UIModal::instance->button->gameObject())));
  world_->StepSeconds(0.3);
  EXPECT_FALSE(UIModal::IsShown());
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), Level1Training::kSlowSpeed);

  BuildPlatform* spot = t->Platform(Level1Training::kCrossbowPlatform);
  ASSERT_TRUE(ArrowOn(spot->gameObject()));
  Shot("level1_tutorial_spot.png");
  // A click on another spot is no build spot: it stays locked.
  Click(Screen(t->Platform(3)->GetNode(0)->pos));
  EXPECT_FALSE(UIBuildButton::IsActive());

  Click(Screen(spot->GetNode(0)->pos));
  ASSERT_TRUE(UIBuildButton::IsActive()) << "the build menu opens on the marked spot";
  world_->StepSeconds(0.4);  // its fade
  UIButton& crossbow = UIBuildButton::instance->buildButtons.at(Level1Training::kCrossbowButton);
  ASSERT_TRUE(ArrowOn(crossbow.rootObj.get()));
  Shot("level1_tutorial_menu.png");

  ClickButton(crossbow);
  const eng::GameObject* hint = training::Child(crossbow.rootObj.get(), training::kText);
  EXPECT_EQ(hint->GetComponent<eng::Text>()->text, "Click Again to Build");
  Shot("level1_tutorial_again.png");
  ClickButton(crossbow);
  world_->StepSeconds(0.2);
  ASSERT_EQ(TowerManager::GetActiveTowerList()->size(), 1u);
  const UnitTower* built = TowerManager::GetActiveTowerList()->front().get();
  EXPECT_EQ(built->unitName, "Crossbow Tower");
  EXPECT_EQ(built->buildPlatform.get(), spot);
  EXPECT_FALSE(t->crossbowTowerTrainingStarted);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  world_->StepSeconds(2);
  Shot("level1_tutorial_built.png");

  // The first wave is held by this one plain crossbow (the other spots are still locked): the
  // countdown to the second starts with no life lost.
  for (int i = 0; i < 90 && SpawnManager::GetTimeToNextWave() <= 0; ++i) world_->StepSeconds(0.5);
  ASSERT_GT(SpawnManager::GetTimeToNextWave(), 0) << "the first wave is cleared";
  EXPECT_EQ(GameControl::GetLife(), 20) << "no grunt reached the keep";
  EXPECT_EQ(TowerManager::GetActiveTowerList()->size(), 1u);
}

// The ability step by clicks: the marked ability button, then the glowing zone. (The third
// wave's announcement is raised directly: the waves before it are the steps above.)
TEST_F(TutorialClicksTest, TheAbilityIsCastOnTheMarkedZoneByClicks) {
  eng::Scene& s = UseLevel("level1");
  Level1Training* t = s.FindObjectsOfType<Level1Training>().front();
  VORN::OnNewWave(3);
  world_->StepSeconds(18.2);
  ASSERT_TRUE(UIModal::IsShown());
  Click(Centre(eng::RectTransform::Of(UIModal::instance->button->gameObject())));
  world_->StepSeconds(0.3);
  eng::GameObject* b1 = training::Child(t->abilityButtons.get(), "Button1");
  ASSERT_TRUE(ArrowOn(b1));
  Shot("level1_tutorial_ability.png");

  ClickButton(UIButton(b1));
  world_->StepSeconds(0.3);
  ASSERT_TRUE(t->AbilityTargetShown()) << "the click picks the ability";
  Shot("level1_tutorial_zone.png");
  Click(Screen(t->abilityParticle->transform()->position()));
  world_->StepSeconds(0.2);
  EXPECT_FALSE(t->abilityTrainingStarted) << "a click on the zone casts it";
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  world_->StepSeconds(2.2);
  ASSERT_TRUE(UIModal::IsShown());
  Shot("level1_tutorial_closing.png");
}

// level3's step: after the opening message, a click on the old crossbow opens its panel and
// two clicks on the marked upgrade button start the upgrade, which ends the step; the
// upgraded tower then holds the first wave.
TEST_F(TutorialClicksTest, Level3sCrossbowIsUpgradedByClicks) {
  eng::Scene& s = UseLevel("level3");  // closes the opening message
  auto found = s.FindObjectsOfType<Level3Training>();
  ASSERT_EQ(found.size(), 1u);
  Level3Training* t = found.front();
  ASSERT_TRUE(t->upgradeTrainingStarted);
  ASSERT_TRUE(ArrowOn(t->crossbowTower->gameObject()));
  world_->StepSeconds(0.5);
  Shot("level3_tutorial_tower.png");

  Click(Screen(t->crossbowTower->GetPos() + eng::Vec3(0, 0.6f, 0)));
  world_->StepSeconds(0.4);
  ASSERT_TRUE(UITowerSelect::IsOpen()) << "a click on the tower opens its panel";
  ASSERT_TRUE(ArrowOn(t->upgradeButton.get()));
  Shot("level3_tutorial_panel.png");
  UIButton upgrade(t->upgradeButton.get());
  ClickButton(upgrade);
  Shot("level3_tutorial_again.png");
  ClickButton(upgrade);
  world_->StepSeconds(0.2);
  EXPECT_FALSE(t->upgradeTrainingStarted);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  world_->StepSeconds(3);
  EXPECT_EQ(t->crossbowTower->level, 1);
  Shot("level3_tutorial_done.png");

  // The first wave, called at once, is held by the upgraded crossbow alone.
  auto hud = s.FindObjectsOfType<UIHUDButton>();
  ASSERT_EQ(hud.size(), 1u);
  ClickButton(hud.front()->buttonSpawn);
  world_->StepSeconds(1);
  for (int i = 0; i < 90 && !SpawnManager::IsBetweenWaves(); ++i) world_->StepSeconds(0.5);
  ASSERT_TRUE(SpawnManager::IsBetweenWaves()) << "the first wave is over";
  EXPECT_EQ(GameControl::GetLife(), 15) << "no grunt reached the keep";
}

}  // namespace
}  // namespace vorn
