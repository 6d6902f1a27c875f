// The first level's tutorial on the shipped level1: each step waits for the right press (a
// locked spot, a greyed button, the other ability do nothing), slows the game while it waits
// and gives back the speed it found; the closing opens everything.

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/abilities/ability_manager.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/vorn.h"
#include "game/frontend/autoplay.h"
#include "game/frontend/level1_training.h"
#include "game/frontend/level_training.h"
#include "game/paths/build_platform.h"
#include "game/ui/ui_ability_button.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_modal.h"
#include "game/units/unit_tower.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

using training::kArrow;

bool Shown(const eng::GameObject* o) {
  return o && o->activeInHierarchy();
}
bool ArrowOn(const eng::GameObject* o) {
  return Shown(training::Child(o, kArrow));
}
std::string HintText(const UIButton& b) {
  const eng::GameObject* t = training::Child(b.rootObj.get(), training::kText);
  return Shown(t) ? t->GetComponent<eng::Text>()->text : "";
}
eng::Color HintColour(const UIButton& b) {
  return training::Child(b.rootObj.get(), training::kText)->GetComponent<eng::Text>()->color;
}

class Level1TrainingTest : public test::GameTest {
 protected:
  void SetUp() override {
    UseRealAssets();
    LoadShippedScene("level1");
    auto found = eng::FindObjectsOfType<Level1Training>();
    ASSERT_EQ(found.size(), 1u) << "level1 carries the tutorial";
    t = found.front();
    ASSERT_GE(t->platforms.size(), 6u);
  }

  BuildPlatform* Spot(int i) const { return t->Platform(i); }
  bool Locked(int i) const { return Spot(i)->gameObject()->layer() != VORN::GetLayerPlatform(); }

  // A press on a spot, as the input controller answers it: the build menu opens there when
  // the pointer finds the spot; false when it does not (a locked spot).
  bool PressSpot(int i) {
    const NodeTD* n = Spot(i)->GetNode(0);
    SelectInfoPtr info =
        TowerManager::GetSelectInfo(eng::Ray{n->pos + eng::Vec3(0, 50, 0), eng::Vec3(0, -1, 0)}, -1, 1);
    if (!info || !info->HasValidPoint() || info->platform.get() != Spot(i)) return false;
    UIBuildButton::Show(info, false);
    w.StepFrames(1);
    return true;
  }
  UIButton& MenuButton(int i) { return UIBuildButton::instance->buildButtons[static_cast<std::size_t>(i)]; }
  void Tap(UIButton& b) {
    b.button->Press();
    w.StepFrames(1);
  }
  // The message of a step, once its wait is over: it does not pause; closed with OK.
  void ExpectAndCloseMessage(const std::string& title) {
    ASSERT_TRUE(UIModal::IsShown());
    EXPECT_EQ(UIModal::instance->title->text, title);
    UIModal::instance->button->Press();
    w.StepFrames(1);
  }
  // Into the crossbow step, its message closed, at a speed of `speed` before it.
  void IntoCrossbowStep(float speed) {
    eng::Time::SetTimeScale(speed);
    VORN::OnNewWave(1);
    w.StepSeconds(4.9 / speed);
    ASSERT_FALSE(UIModal::IsShown()) << "the message waits five seconds of game time";
    w.StepSeconds(0.2 / speed);
    ExpectAndCloseMessage("ATTENTION");
  }

  Level1Training* t = nullptr;
};

TEST_F(Level1TrainingTest, EverythingIsLockedUntilAStepAsks) {
  for (int i = 0; i < static_cast<int>(t->platforms.size()); ++i) {
    EXPECT_TRUE(Locked(i)) << "spot " << i;
    EXPECT_FALSE(ArrowOn(Spot(i)->gameObject())) << "spot " << i;
    EXPECT_FALSE(PressSpot(i)) << "a locked spot cannot be pressed: " << i;
  }
  EXPECT_FALSE(Shown(t->abilityButtons.get())) << "the ability bar";
  EXPECT_FALSE(t->terrain->GetComponent<eng::BoxCollider>()->enabled());
  EXPECT_FALSE(Shown(t->enemyInfo.get()));
  EXPECT_FALSE(Shown(t->abilityParticle.get()));
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(Level1TrainingTest, TheCrossbowStepEndsOnlyWithTheCrossbowOnItsSpot) {
  IntoCrossbowStep(3);  // fast forward on: that is the speed to come back
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), Level1Training::kSlowSpeed) << "the message does not pause";
  EXPECT_FALSE(Locked(0));
  EXPECT_TRUE(Locked(1));
  EXPECT_TRUE(ArrowOn(Spot(0)->gameObject()));
  EXPECT_FALSE(PressSpot(1)) << "another spot stays locked";

  ASSERT_TRUE(PressSpot(0));
  EXPECT_FALSE(ArrowOn(Spot(0)->gameObject())) << "the arrow moves to the button";
  UIButton& crossbow = MenuButton(Level1Training::kCrossbowButton);
  EXPECT_EQ(HintText(crossbow), "Select Tower");
  EXPECT_EQ(HintColour(crossbow), training::kWhite);
  for (int i : {0, 1}) {
    EXPECT_FALSE(MenuButton(i).button->interactable) << "button " << i;
    Tap(MenuButton(i));
    Tap(MenuButton(i));
  }
  EXPECT_TRUE(t->crossbowTowerTrainingStarted) << "a greyed button builds nothing";
  EXPECT_TRUE(TowerManager::GetActiveTowerList()->empty());

  Tap(crossbow);
  EXPECT_EQ(HintText(crossbow), "Click Again to Build");
  EXPECT_EQ(HintColour(crossbow), training::kOrange);
  UIBuildButton::Hide();
  w.StepFrames(1);
  EXPECT_TRUE(ArrowOn(Spot(0)->gameObject())) << "closing the menu brings the spot's arrow back";
  EXPECT_TRUE(t->crossbowTowerTrainingStarted);

  ASSERT_TRUE(PressSpot(0));
  EXPECT_EQ(HintText(crossbow), "Select Tower") << "a new menu asks again";
  Tap(crossbow);
  Tap(crossbow);
  w.StepFrames(2);  // a new tower starts its construction on its first frame
  EXPECT_FALSE(t->crossbowTowerTrainingStarted);
  ASSERT_EQ(TowerManager::GetActiveTowerList()->size(), 1u);
  const UnitTower* built = TowerManager::GetActiveTowerList()->front().get();
  EXPECT_EQ(built->unitName, "Crossbow Tower");
  EXPECT_TRUE(built->disableSelling);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 3) << "the speed before the message, not 1";
  EXPECT_FALSE(ArrowOn(Spot(0)->gameObject()));
  EXPECT_FALSE(Shown(training::Child(crossbow.rootObj.get(), kArrow)));
  EXPECT_TRUE(Locked(5)) << "the next step opens its own spot";
}

TEST_F(Level1TrainingTest, TheElectricityStepAsksForButtonOneOnSpotFive) {
  VORN::OnNewWave(2);
  w.StepSeconds(11.1);
  ExpectAndCloseMessage("BUILD ANOTHER");
  EXPECT_FALSE(Locked(5));
  EXPECT_TRUE(Locked(0));
  ASSERT_TRUE(PressSpot(5));
  EXPECT_TRUE(MenuButton(Level1Training::kElectricityButton).button->interactable);
  EXPECT_FALSE(MenuButton(Level1Training::kCrossbowButton).button->interactable);
  Tap(MenuButton(Level1Training::kElectricityButton));
  Tap(MenuButton(Level1Training::kElectricityButton));
  w.StepFrames(2);
  ASSERT_EQ(TowerManager::GetActiveTowerList()->size(), 1u);
  EXPECT_EQ(TowerManager::GetActiveTowerList()->front()->unitName, "Electricity Tower");
  EXPECT_FALSE(t->electricityTowerTrainingStarted);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

// The sale of a tower is announced as a construction: it ends the running build step too.
TEST_F(Level1TrainingTest, ASaleDuringABuildStepEndsItAsABuildWould) {
  IntoCrossbowStep(1);
  ASSERT_TRUE(PressSpot(0));
  Tap(MenuButton(Level1Training::kCrossbowButton));
  Tap(MenuButton(Level1Training::kCrossbowButton));
  w.StepSeconds(3);
  UnitTower* crossbow = TowerManager::GetActiveTowerList()->front().get();
  crossbow->disableSelling = false;  // a tower that may be sold

  VORN::OnNewWave(2);
  w.StepSeconds(11.1);
  ExpectAndCloseMessage("BUILD ANOTHER");
  ASSERT_FLOAT_EQ(eng::Time::timeScale(), Level1Training::kSlowSpeed);
  ASSERT_TRUE(crossbow->Sell());
  EXPECT_FALSE(t->electricityTowerTrainingStarted);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(ArrowOn(Spot(5)->gameObject()));
}

TEST_F(Level1TrainingTest, TheAbilityStepWaitsForTheSecondAbilityAtTheZoneThenTheClosingOpensAll) {
  VORN::OnNewWave(3);
  w.StepSeconds(18.1);
  ExpectAndCloseMessage("!?");
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), Level1Training::kSlowSpeed);
  eng::GameObject* b0 = training::Child(t->abilityButtons.get(), "Button0");
  eng::GameObject* b1 = training::Child(t->abilityButtons.get(), "Button1");
  ASSERT_TRUE(b0 && b1);
  EXPECT_TRUE(Shown(b1));
  EXPECT_FALSE(Shown(b0)) << "only the asked ability is offered";
  EXPECT_TRUE(ArrowOn(b1));

  // The other ability, chosen or fired some other way, does not count.
  VORN::OnSelectAbility(AbilityManager::GetAbility(0));
  VORN::OnActivateAbility(AbilityManager::GetAbility(0));
  EXPECT_TRUE(ArrowOn(b1));
  EXPECT_TRUE(t->abilityTrainingStarted);

  // Picked, then taken back: the step asks again instead of holding the bar for ever.
  UIAbilityButton::instance->OnAbilityButton(b1, -1);
  w.StepFrames(1);
  EXPECT_TRUE(t->AbilityTargetShown());
  EXPECT_TRUE(UIAbilityButton::IsDisabled()) << "the bar is held while the ability waits for its target";
  UIAbilityButton::ClearSelect();
  w.StepFrames(1);
  EXPECT_FALSE(t->AbilityTargetShown());
  EXPECT_FALSE(UIAbilityButton::IsDisabled());
  EXPECT_TRUE(ArrowOn(b1));

  UIAbilityButton::instance->OnAbilityButton(b1, -1);
  w.StepFrames(1);
  EXPECT_TRUE(Shown(t->abilityTargetArrow.get()));
  EXPECT_TRUE(Shown(t->abilityParticle.get()));
  EXPECT_FALSE(ArrowOn(b1));
  UIAbilityButton::instance->OnAbilityButton(b1, -1);  // held: a second press does not take it back
  EXPECT_TRUE(AbilityManager::InTargetSelectionMode());

  // The zone answers the pointer although the terrain's collider is off.
  w.StepSeconds(0.3);  // past the guard against the selecting tap
  const eng::Vec3 zone = t->abilityParticle->transform()->position();
  const TargetingInfo target =
      AbilityManager::OnCursorDown(eng::Ray{zone + eng::Vec3(0, 50, 0), eng::Vec3(0, -1, 0)});
  ASSERT_TRUE(target.valid);
  AbilityManager::ActivateAbility(-1, target.pos);
  EXPECT_FALSE(t->abilityTrainingStarted);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  EXPECT_TRUE(Shown(b0));
  EXPECT_FALSE(Shown(t->abilityTargetArrow.get()));
  EXPECT_FALSE(UIAbilityButton::IsDisabled());
  EXPECT_TRUE(t->terrain->GetComponent<eng::BoxCollider>()->enabled());
  EXPECT_TRUE(Shown(t->enemyInfo.get()));

  w.StepSeconds(2.1);
  ASSERT_TRUE(UIModal::IsShown());
  EXPECT_EQ(UIModal::instance->title->text, "CONGRATULATIONS");
  EXPECT_EQ(eng::Time::timeScale(), 0) << "the last message pauses";
  for (int i = 0; i < static_cast<int>(t->platforms.size()); ++i) {
    EXPECT_FALSE(Locked(i)) << "spot " << i;
    EXPECT_EQ(ArrowOn(Spot(i)->gameObject()), i != 0 && i != 5) << "spot " << i;
  }
  UIModal::instance->button->Press();
  w.StepSeconds(10.1);
  for (int i = 0; i < static_cast<int>(t->platforms.size()); ++i)
    EXPECT_FALSE(ArrowOn(Spot(i)->gameObject())) << "spot " << i << ", ten seconds on";
}

// The built-in player follows the arrows through every step and wins the level.
TEST_F(Level1TrainingTest, TheBuiltInPlayerFollowsEveryStepAndWins) {
  auto* player = w.scene().CreateObject("Autoplay")->AddComponent<Autoplay>();
  for (int i = 0; i < 60 * 600 && !GameControl::IsGameOver(); ++i) w.StepFrames(1);
  ASSERT_TRUE(GameControl::IsGameOver());
  EXPECT_TRUE(GameControl::HasPlayerWon());
  EXPECT_TRUE(t->ClosingDone());
  EXPECT_GE(player->casts, 1) << "the ability step's cast";
  EXPECT_FALSE(t->crossbowTowerTrainingStarted || t->electricityTowerTrainingStarted ||
               t->abilityTrainingStarted);
  int tutorialTowers = 0;
  for (const eng::Ref<UnitTower>& tower : *TowerManager::GetActiveTowerList())
    tutorialTowers += tower->disableSelling;
  EXPECT_EQ(tutorialTowers, 2) << "the two towers of the build steps";
}

// The slowed speed of overlapping steps: the speed before the first hold comes back with the
// last release, whatever the order.
TEST(SlowTimeTest, OverlappingHoldsGiveBackTheSpeedBeforeTheFirst) {
  struct Case {
    const char* name;
    float before;
    int holds;
    int releases;
    float expected;
  };
  const Case cases[] = {{"one step", 2, 1, 1, 2},
                        {"two steps, both ended", 1, 2, 2, 1},
                        {"two steps, one ended", 1, 2, 1, 0.001f},
                        {"release without hold", 1.5f, 0, 1, 1.5f}};
  for (const Case& c : cases) {
    eng::Time::SetTimeScale(c.before);
    training::SlowTime slow;
    for (int i = 0; i < c.holds; ++i) slow.Hold(0.001f);
    for (int i = 0; i < c.releases; ++i) slow.Release();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.expected) << c.name;
  }
  eng::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace vorn
