// The third level's tutorial on the shipped level3: closing the opening message starts the
// upgrade step at a tenth of the speed; the panel of the old crossbow moves the hint to its
// upgrade button, a first tap asks for a second, and the upgrade ends the step and opens the
// level. Any later message window starts the step again without losing the speed to return to.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_control.h"
#include "game/core/vorn.h"
#include "game/frontend/autoplay.h"
#include "game/frontend/level3_training.h"
#include "game/frontend/level_training.h"
#include "game/paths/build_platform.h"
#include "game/ui/ui_modal.h"
#include "game/ui/ui_tower_select.h"
#include "game/units/unit_tower.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

bool Shown(const eng::GameObject* o) {
  return o && o->activeInHierarchy();
}

class Level3TrainingTest : public test::GameTest {
 protected:
  void SetUp() override {
    UseRealAssets();
    LoadShippedScene("level3");
    auto found = eng::FindObjectsOfType<Level3Training>();
    ASSERT_EQ(found.size(), 1u) << "level3 carries the tutorial";
    t = found.front();
    ASSERT_TRUE(t->crossbowTower);
    ASSERT_TRUE(t->upgradeButton);
    ASSERT_FALSE(t->platforms.empty());
  }

  bool AnyUnlocked() const {
    for (const eng::Ref<BuildPlatform>& p : t->platforms)
      if (p->gameObject()->layer() == VORN::GetLayerPlatform()) return true;
    return false;
  }
  const eng::Text* Hint() const {
    const eng::GameObject* o = training::Child(t->upgradeButton.get(), training::kText);
    return Shown(o) ? o->GetComponent<eng::Text>() : nullptr;
  }
  void CloseModal() {
    ASSERT_TRUE(UIModal::IsShown());
    UIModal::instance->button->Press();
    w.StepFrames(1);
  }
  void TapUpgrade() {
    t->upgradeButton->GetComponent<eng::Button>()->Press();
    w.StepFrames(2);
  }

  Level3Training* t = nullptr;
};

TEST_F(Level3TrainingTest, TheOpeningMessageStartsTheStepAndOnlyTheUpgradeEndsIt) {
  EXPECT_TRUE(UIModal::IsShown()) << "the opening message";
  EXPECT_EQ(eng::Time::timeScale(), 0) << "it pauses";
  EXPECT_FALSE(AnyUnlocked());
  EXPECT_FALSE(Shown(t->abilityButtons.get()));
  EXPECT_FALSE(Shown(t->pointers.get()));
  EXPECT_FALSE(t->upgradeTrainingStarted);

  const eng::GameObject* towerArrow = training::Child(t->crossbowTower->gameObject(), training::kArrow);
  ASSERT_NE(towerArrow, nullptr) << "the old crossbow carries its arrow";
  EXPECT_FALSE(Shown(towerArrow));
  CloseModal();
  EXPECT_TRUE(t->upgradeTrainingStarted);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), Level3Training::kSlowSpeed);
  EXPECT_TRUE(Shown(towerArrow));
  EXPECT_FALSE(Hint());

  UITowerSelect::Show(t->crossbowTower.get());
  w.StepFrames(1);
  EXPECT_FALSE(Shown(towerArrow)) << "the arrow moves to the panel";
  ASSERT_TRUE(Hint()) << "the panel's upgrade button shows the hint";
  EXPECT_EQ(Hint()->text, "Tap to upgrade");
  TapUpgrade();
  ASSERT_TRUE(Hint());
  EXPECT_EQ(Hint()->text, "Click Again to Build");
  EXPECT_EQ(Hint()->color, training::kOrange);
  EXPECT_TRUE(t->upgradeTrainingStarted) << "a first tap only asks for a second";
  EXPECT_FALSE(AnyUnlocked());

  const int levelBefore = t->crossbowTower->level;
  TapUpgrade();
  EXPECT_FALSE(t->upgradeTrainingStarted);
  EXPECT_FALSE(Hint());
  EXPECT_TRUE(AnyUnlocked());
  EXPECT_TRUE(Shown(t->abilityButtons.get()));
  EXPECT_TRUE(Shown(t->pointers.get()));
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  w.StepSeconds(3);
  EXPECT_EQ(t->crossbowTower->level, levelBefore + 1);
}

TEST_F(Level3TrainingTest, AnotherMessageRestartsTheStepKeepingTheSpeedToReturnTo) {
  CloseModal();
  ASSERT_TRUE(t->upgradeTrainingStarted);
  // A pausing window while the step runs: the step starts again on its closing.
  UIModal::ShowModal("A NEW ENEMY", "", "", true);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  CloseModal();
  EXPECT_TRUE(t->upgradeTrainingStarted);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), Level3Training::kSlowSpeed);
  EXPECT_FLOAT_EQ(t->CachedTimeScale(), 1) << "not the slowed speed";

  UITowerSelect::Show(t->crossbowTower.get());
  w.StepFrames(1);
  TapUpgrade();
  TapUpgrade();
  EXPECT_FALSE(t->upgradeTrainingStarted);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);

  // Once it is over, a window closing starts it once more.
  UIModal::ShowModal("A NEW ENEMY", "", "", true);
  CloseModal();
  EXPECT_TRUE(t->upgradeTrainingStarted);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), Level3Training::kSlowSpeed);
}

TEST_F(Level3TrainingTest, TheBuiltInPlayerUpgradesAsAskedAndWins) {
  auto* player = w.scene().CreateObject("Autoplay")->AddComponent<Autoplay>();
  for (int i = 0; i < 60 * 900 && !GameControl::IsGameOver(); ++i) w.StepFrames(1);
  ASSERT_TRUE(GameControl::IsGameOver());
  EXPECT_TRUE(GameControl::HasPlayerWon());
  EXPECT_GE(player->upgrades, 1);
  EXPECT_GE(t->crossbowTower->level, 1) << "the old crossbow was upgraded";
}

}  // namespace
}  // namespace vorn
