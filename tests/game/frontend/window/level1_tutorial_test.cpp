// The first step of level1's tutorial by mouse under the real renderer, as a new player meets
// it: the wave is called with the spawn button, the message is closed with OK, a click on the
// spot the arrow marks opens the build menu, and two clicks on the marked button build the
// crossbow tower there, which ends the step. Skips without a display; VORN_SHOT_DIR keeps the
// pictures of the step.

#include <gtest/gtest.h>

#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "game/building/tower_manager.h"
#include "game/frontend/level1_training.h"
#include "game/frontend/level_training.h"
#include "game/paths/build_platform.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_hud_button.h"
#include "game/ui/ui_modal.h"
#include "game/units/unit_tower.h"
#include "tests/support/game_window_fixture.h"

namespace vorn {
namespace {

class Level1TutorialTest : public test::GameWindowTest {
 protected:
  Level1TutorialTest() : GameWindowTest("level1 tutorial") {}
};

bool ArrowOn(const eng::GameObject* o) {
  const eng::GameObject* a = training::Child(o, training::kArrow);
  return a && a->activeInHierarchy();
}

TEST_F(Level1TutorialTest, TheCrossbowIsBuiltOnTheMarkedSpotByClicks) {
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
}

}  // namespace
}  // namespace vorn
