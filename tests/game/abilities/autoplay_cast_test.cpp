// The built-in player's casting: a spot strike on the densest cluster, a map strike only in a
// crowd, a unit strike on the strongest creep, and abilities paid with the stock left alone
// when the stock is needed for towers.

#include <gtest/gtest.h>

#include "game/frontend/autoplay.h"
#include "tests/game/abilities/abilities_test.h"

namespace vorn::test {
namespace {

class AutoplayCastTest : public AbilityWorld {
 protected:
  // Thinks only when told to: the tests step no frames after it is made.
  Autoplay* Player() { return w.scene().CreateObject("Autoplay")->AddComponent<Autoplay>(); }
};

TEST_F(AutoplayCastTest, ASpotStrikeGoesToTheDensestClusterAndAUnitStrikeToTheStrongest) {
  Template(1).stats.aoeRange = 1.5f;
  Ability& smite = Template(2, "Smite");
  smite.requireUnitAsTarget = true;
  smite.stats.aoeRange = 0.3f;
  AbilityLevel();
  UnitCreep* lone = Creep(eng::Vec3(-6, 0, 0));
  UnitCreep* pair[] = {Creep(eng::Vec3(6, 0, 6)), Creep(eng::Vec3(6.5f, 0, 6))};
  std::vector<UnitCreep*> cluster;
  for (float x : {0.0f, 0.5f, 1.0f}) cluster.push_back(Creep(eng::Vec3(x, 0, -5)));
  UnitCreep* strong = Creep(eng::Vec3(-6, 0, 6), 500);
  Autoplay* player = Player();
  player->Think();
  EXPECT_EQ(player->casts, 1);
  EXPECT_EQ(Ab(0).useCount, 1);
  for (UnitCreep* c : cluster) EXPECT_LT(c->hp, 100);
  for (UnitCreep* c : {lone, pair[0], pair[1]}) EXPECT_FLOAT_EQ(c->hp, 100);

  player->Think();  // the spot strike cools down: the next ready one
  EXPECT_EQ(player->casts, 2);
  EXPECT_EQ(Ab(1).useCount, 1);
  EXPECT_LT(strong->hp, 500);
  EXPECT_FLOAT_EQ(lone->hp, 100);
}

TEST_F(AutoplayCastTest, AMapStrikeWaitsForACrowd) {
  Template(1).requireTargetSelection = false;
  AbilityLevel();
  Autoplay* player = Player();
  player->castCrowd = 6;
  for (int i = 0; i < 5; ++i) Creep(eng::Vec3(static_cast<float>(i) * 3, 0, 0));
  player->Think();
  EXPECT_EQ(player->casts, 0) << "five creeps are no crowd";
  Creep(eng::Vec3(0, 0, 9));
  player->Think();
  EXPECT_EQ(player->casts, 1);
  EXPECT_EQ(Ab(0).useCount, 1);
}

TEST_F(AutoplayCastTest, AbilitiesPaidWithTheStockLeaveEnoughForATower) {
  Ability& a = Template(1);
  a.requireTargetSelection = false;
  a.stats.cost = {60, 0};
  Options o;
  o.payWithRsc = true;
  o.stock = {100, 0};
  // The floor is the cheapest tower the player would build, one that shoots; a wall for 10
  // sets none, or casts would spend the stock down to a wall's price.
  UnitTower* turret = TowerTemplate("Cheap", 40, {10}, 1, {50, 0});
  turret->isTurret = true;
  turret->statsList[0].damageMin = turret->statsList[0].damageMax = 5;
  turret->statsList[0].cooldown = 1;
  turret->statsList[0].attackRange = 3;
  turret->statsList[0].hit = 1;
  Tower_DB::instance->unitList.emplace_back(turret);
  Tower_DB::instance->unitList.emplace_back(TowerTemplate("Wall", 41, {10}, 1, {10, 0}));
  AbilityLevel(o);
  ASSERT_EQ(TowerManager::GetBuildableList().size(), 2u);
  Autoplay* player = Player();
  player->castCrowd = 1;
  Creep(eng::Vec3(0, 0, 9));
  player->Think();
  EXPECT_EQ(player->casts, 0) << "60 of 100 would leave less than the 50 of a tower";
  EXPECT_EQ(RscManager::GetResourceList()[0], 100);
  RscManager::GainRsc(std::vector<int>{10, 0});
  player->Think();
  EXPECT_EQ(player->casts, 1);
  EXPECT_EQ(RscManager::GetResourceList()[0], 50);
}

}  // namespace
}  // namespace vorn::test
