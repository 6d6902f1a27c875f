// The shipped levels' abilities: level2 pays them with energy and shows its bar; the combat
// demo pays them with its resources.

#include <gtest/gtest.h>

#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/abilities/ability_manager.h"
#include "game/core/rsc_manager.h"
#include "game/register_types.h"
#include "game/ui/ui_ability_button.h"
#include "tests/game/spawning/spawning_test.h"

namespace vorn::test {
namespace {

// Loads shipped scenes and checks how each one pays for its abilities. Both tests load their level
// first, then read the ability manager through its static accessors, so the order matters. The
// energy level is compared with the button bar built for it, while the combat demo casts one
// ability and compares the resource list and the energy before and after.
class LevelAbilitiesTest : public SpawnWorld {
 protected:
  LevelAbilitiesTest() { UseRealAssets(); }
  void Load(const std::string& name) { LoadShippedScene(name); }
};

TEST_F(LevelAbilitiesTest, Level2PaysWithEnergyAndShowsItsBar) {
  Load("level2");
  ASSERT_TRUE(AbilityManager::IsEnabled());
  EXPECT_FALSE(AbilityManager::UseRscManagerForCost());
  EXPECT_EQ(AbilityManager::GetRsc(), AbilityManager::GetRscCap());
  const std::vector<Ability>& list = *AbilityManager::GetAbilityList();
  ASSERT_EQ(list.size(), 4u);
  UIAbilityButton* bar = UIAbilityButton::instance.get();
  ASSERT_NE(bar, nullptr);
  // The loop uses one index for both lists, so a size mismatch has to end the test here.
  ASSERT_EQ(bar->abilityButtons.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i].name);
    const UIButton& b = bar->abilityButtons[i];
    EXPECT_TRUE(b.rootObj->activeInHierarchy());
    ASSERT_NE(b.lbMain, nullptr);
    EXPECT_EQ(b.lbMain->text, list[i].GetUseLimitText());
    EXPECT_TRUE(b.lbMain->gameObject()->activeInHierarchy());
    EXPECT_NE(bar->cooldownSlider[i], nullptr);
  }
  // The loop only shows that label and ability agree; this literal pins the limit itself, three
  // uses out of three.
  EXPECT_EQ(bar->abilityButtons[2].lbMain->text, "3/3");
  ASSERT_NE(AbilityManager::GetInstance()->tgtSelectIndicator, nullptr) << "the default marker";
}

TEST_F(LevelAbilitiesTest, TheCombatDemoPaysAbilitiesWithItsResources) {
  Load("combat_demo");
  ASSERT_TRUE(AbilityManager::IsEnabled());
  EXPECT_TRUE(AbilityManager::UseRscManagerForCost());
  const Ability* storm = AbilityManager::GetAbility(0);
  ASSERT_NE(storm, nullptr);
  EXPECT_EQ(storm->name, "Thunderstorm");
  // Held by value, so the cast below cannot change the snapshot.
  const std::vector<int> before = RscManager::GetResourceList();
  const int energy = AbilityManager::GetRsc();
  ASSERT_EQ(AbilityManager::IsReady(0), Ability::_Status::Ready);
  AbilityManager::ActivateAbility(0, eng::Vec3(0));
  EXPECT_EQ(RscManager::GetResourceList()[0], before[0] - 40);
  // Energy has to stay put, which shows that the 40 came from the resources alone.
  EXPECT_EQ(AbilityManager::GetRsc(), energy);
}

}  // namespace
}  // namespace vorn::test
