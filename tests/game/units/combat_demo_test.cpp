// The combat demo from the real assets, played headless to its end: every tower of the
// catalogue stands by the roads, the waves bring every creep of the catalogue, the siege creeps
// stop to attack towers, and the towers hold the level, though not without losing some life.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/scene_loader.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "game/content/creep_db.h"
#include "game/content/tower_db.h"
#include "game/register_types.h"
#include "game/units/combat_tally.h"
#include "game/units/unit_tower.h"
#include "tests/game/spawning/spawning_test.h"

namespace vorn {
namespace {

// The seed of the run: the outcome must not hang on one lucky sequence of rolls.
class CombatDemoTest : public test::SpawnWorld, public ::testing::WithParamInterface<int> {
 protected:
  CombatDemoTest() {
    UseRealAssets();
    CombatTally::Install();
  }
};

TEST_P(CombatDemoTest, IsWonWithCreepsDestroyedAndTowersBrokenBySiegeCreeps) {
  eng::Random::Seed(static_cast<std::uint64_t>(GetParam()));
  std::vector<std::string> errors;
  auto scene = eng::LoadSceneFile(eng::TestWorld::SourceDir() + "/assets/scenes/combat_demo.json", &errors);
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(errors.empty()) << errors.front();
  w.Use(std::move(scene));

  // Every tower of the catalogue stands in the level.
  w.StepFrames(2);
  std::set<int> standing, catalogue;
  for (const eng::Ref<UnitTower>& t : *TowerManager::GetActiveTowerList()) standing.insert(t->prefabID);
  for (const auto& t : Tower_DB::GetList(false)) catalogue.insert(t->prefabID);
  EXPECT_EQ(standing, catalogue);

  // Only the siege creeps of waves 4 and 5 attack towers before the boss wave (6) is called.
  const int bossWave = SpawnManager::GetTotalWaveCount();
  double beforeBoss = 0;
  std::map<std::string, int> kindsSpawned;
  bool siegeStopped = false;
  int frames = 0;
  while (!GameControl::IsGameOver() && frames < 60 * 300) {
    w.StepFrames(1);
    ++frames;
    for (UnitCreep* c : Live()) {
      ++kindsSpawned[c->unitName];
      if (c->stopToAttack && c->GetCurrentSpeed() == 0 && !c->attackTargetList.empty()) siegeStopped = true;
    }
    if (SpawnManager::GetCalledWaveCount() <= 3) {
      ASSERT_EQ(CombatTally::towerDamage, 0) << "no creep of the first three waves attacks towers";
    }
    if (SpawnManager::GetCalledWaveCount() < bossWave) beforeBoss = CombatTally::towerDamage;
  }
  ASSERT_TRUE(GameControl::IsGameOver()) << "the level ends within five minutes";
  EXPECT_TRUE(GameControl::HasPlayerWon());
  EXPECT_GT(SpawnManager::GetCreepArrivedCount(), 0) << "not trivially: some creeps get through";
  EXPECT_EQ(SpawnManager::GetCalledWaveCount(), SpawnManager::GetTotalWaveCount());
  EXPECT_GT(SpawnManager::GetCreepDestroyedCount(), SpawnManager::GetTotalCreepCount() / 2);
  EXPECT_GT(CombatTally::damageDealt, 1000);

  EXPECT_TRUE(siegeStopped) << "a siege creep stood still to attack";
  EXPECT_GT(beforeBoss, 0) << "the siege creeps hurt towers";
  EXPECT_GT(CombatTally::towersBuilt, static_cast<int>(catalogue.size()));
  EXPECT_LT(CombatTally::towersDestroyed, CombatTally::towersBuilt / 2) << "most towers hold";

  // Every creep of the catalogue came.
  for (const auto& c : Creep_DB::GetList(false)) EXPECT_GT(kindsSpawned[c->unitName], 0) << c->unitName;
}

INSTANTIATE_TEST_SUITE_P(Seeds, CombatDemoTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace vorn
