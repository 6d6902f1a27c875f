// Upgrades: to the next level (paid by the tower) or into another tower (paid through the
// tower manager), refused without changing anything when the payment, the unlock or the
// creeps' routes say no; prices with perk terms.

#include <gtest/gtest.h>

#include "game/units/unit_perk_query.h"
#include "tests/game/building/towers_test.h"

namespace vorn::test {
namespace {

// Upgrade(i) takes one of two ways: a tower with a further level in statsList moves up to it, and
// one at its last level is replaced by entry i of upgradeTowerList. The tests here place towers
// free of charge, so the bank shows only what the upgrade took, and clear the recorded events
// before upgrading. Prices and unlocks by perk come from plain functions installed in
// UnitPerkQuery. A second fixture further down lays a creep path over the platform, to test
// replacements that open or block it.
class UpgradeTest : public TowerWorld {
 protected:
  // A keep (type 10) that can become a spire (prefab 20, cost 60).
  UnitTower* KeepWithSpire(std::vector<float> keepHP = {10}) {
    spire = TowerTemplate("Spire", 20, {50}, 0.5f, {60, 0});
    UnitTower* keep = TowerTemplate("Keep", 10, std::move(keepHP), 0.5f, {10, 0});
    // With one entry in keepHP the keep is at its last level at once and Upgrade(0) means the
    // spire; with two, the next level comes first.
    keep->upgradeTowerList.emplace_back(spire);
    return keep;
  }
  UnitTower* spire = nullptr;
};

TEST_F(UpgradeTest, AnUnaffordableReplacementLeavesTheTowerStanding) {
  Level({50, 0});
  UnitTower* keep = Standing(KeepWithSpire(), 4);
  // Tells whether the tower object still exists; the raw pointer would dangle if it had been
  // replaced.
  const eng::Ref<UnitTower> ref(keep);
  // Placing the keep raised an event of its own, which would spoil the checks below.
  events.newTower.clear();
  // Type 1 is the change into another tower. It costs 60 and the bank holds 50.
  ASSERT_EQ(keep->GetUpgradeType(), 1);
  EXPECT_FALSE(keep->Upgrade(0));
  Step(2);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(Stands(keep));
  EXPECT_EQ(Node(4)->GetTower(), keep);
  EXPECT_EQ(Gold(), 50);
  EXPECT_TRUE(events.newTower.empty());
  EXPECT_EQ(events.popups, std::vector<std::string>{"Insufficient Gold"});
}

TEST_F(UpgradeTest, AReplacementTakesTheNodeAndKeepsTheOldType) {
  Level({100, 0});
  UnitTower* keep = Standing(KeepWithSpire(), 4);
  const eng::Ref<UnitTower> ref(keep);
  events.newTower.clear();
  EXPECT_EQ(keep->GetUpgradeCost(0), (std::vector<float>{60, 0}));
  ASSERT_TRUE(keep->Upgrade(0));
  Step(2);
  EXPECT_FALSE(ref) << "the old tower is gone";
  // The null entry is the keep's removal, the second the spire's arrival.
  ASSERT_EQ(events.newTower.size(), 2u);
  EXPECT_EQ(events.newTower[0], nullptr) << "unregistered first";
  UnitTower* made = events.newTower[1];
  ASSERT_TRUE(made);
  EXPECT_EQ(made->prefabID, 20);
  // The spire has prefabID 20 but inherits type 10, so the counter of 10 stays at 1 and that of 20
  // at 0. Limits thus go on counting a tower after it was replaced.
  EXPECT_EQ(made->GetTypeID(), 10);
  EXPECT_EQ(TowerManager::GetTowerCount(10), 1);
  EXPECT_EQ(TowerManager::GetTowerCount(20), 0);
  EXPECT_EQ(Node(4)->GetTower(), made);
  EXPECT_EQ(made->GetPos(), NodePos(4));
  EXPECT_EQ(Gold(), 40) << "the spire's price (the keep was placed free)";
  // Two frames are 0.04 s of the spire's 0.5 s build time; the 0.6 s below complete it.
  EXPECT_TRUE(made->InConstruction());
  Seconds(0.6);
  EXPECT_FALSE(made->InConstruction());
}

TEST_F(UpgradeTest, AnUnaffordableLevelUpgradeChangesNothing) {
  Level({15, 0});
  UnitTower* keep = TowerTemplate("Keep", 10, {10, 20}, 0.5f, {10, 0});
  // Level 1 costs 20 and the bank holds 15.
  keep->statsList[1].cost = {20, 0};
  UnitTower* t = Standing(keep, 4);
  events.constructing.clear();
  EXPECT_FALSE(t->Upgrade(0));
  EXPECT_FALSE(t->InConstruction());
  EXPECT_FALSE(t->IsUpgrading());
  // Longer than the 0.5 s an upgrade would take, so one wrongly begun would have changed the level
  // by now.
  Seconds(1);
  EXPECT_EQ(t->level, 0);
  EXPECT_EQ(Gold(), 15);
  EXPECT_TRUE(events.constructing.empty());
  EXPECT_EQ(events.popups, std::vector<std::string>{"Insufficient Gold"});
}

// Terms added to the price, here only for tower 20.
std::vector<float> ModCost(int id) {
  return id == 20 ? std::vector<float>{-10, 1} : std::vector<float>{};
}
// Terms the price is multiplied by. There are two resources, and the tower 10 list matches that.
std::vector<float> MulCost(int id) {
  return id == 10 ? std::vector<float>{0.5f, 2} : std::vector<float>{0.5f};  // 1 entry: ignored
}
// Answers with the indices of the unlocked choices: only index 1, and only for tower 10 with two
// choices.
std::vector<int> Unlocked(int id, int count) {
  return id == 10 && count == 2 ? std::vector<int>{1} : std::vector<int>{};
}

TEST_F(UpgradeTest, PricesTakeThePerkTermsOfTheTowerTheyBuy) {
  UnitPerkQuery::Install({.modCost = &ModCost, .mulCost = &MulCost});
  Level({100, 0});
  UnitTower* keep = KeepWithSpire({10, 10});
  keep->statsList[1].cost = {40, 4};
  UnitTower* t = Standing(keep, 0);
  // Level 0 costs {10, 0}; times {0.5, 2} that is {5, 0}.
  EXPECT_EQ(t->GetCost(-1), (std::vector<float>{5, 0}));
  // {40, 4} times {0.5, 2} gives {20, 8}.
  EXPECT_EQ(t->GetUpgradeCost(0), (std::vector<float>{20, 8})) << "the next level, this tower's terms";
  // Sets the last level directly, without buying it, so the next upgrade is the spire: {60, 0}
  // plus {-10, 1} gives {50, 1}, its one-entry multiplier being ignored.
  t->level = 1;
  EXPECT_EQ(t->GetUpgradeCost(0), (std::vector<float>{50, 1})) << "the spire's level 0, its terms";
}

TEST_F(UpgradeTest, UpgradesLockedBehindPerksAreRefusedUntilUnlocked) {
  Level({1000, 0});
  UnitTower* keep = KeepWithSpire();
  // The second choice gives index 1 something to unlock and makes the count of 2 that Unlocked
  // looks for.
  keep->upgradeTowerList.emplace_back(TowerTemplate("Spire2", 21, {50}, 0.5f, {60, 0}));
  keep->unlockUpgradeViaPerk = true;
  UnitTower* t = Standing(keep, 0);
  EXPECT_FALSE(t->ReadyForUpgrade(0));
  EXPECT_FALSE(t->ReadyForUpgrade(1)) << "no perk manager: nothing unlocked";
  EXPECT_FALSE(t->Upgrade(1));
  EXPECT_TRUE(Stands(t));

  UnitPerkQuery::Install({.towerUpgradeUnlocked = &Unlocked});
  // The answer is kept for the current game time, so without a frame the earlier refusal would
  // still stand.
  Step(1);  // asked again at the next game time
  EXPECT_FALSE(t->ReadyForUpgrade(0));
  EXPECT_TRUE(t->ReadyForUpgrade(1));
  EXPECT_FALSE(t->Upgrade(0));
  EXPECT_TRUE(t->Upgrade(1));
  Step(1);
  // The node hands out a base type. A failed cast gives null, which shows up as -1.
  auto* now = dynamic_cast<UnitTower*>(Node(0)->GetTower());
  EXPECT_EQ(now ? now->prefabID : -1, 21);
}

// --- replacements that change whether creeps may pass --------------------------------------

// m0 (-6, 0), a platform at the origin (5 x 3, or 5 x 1: a corridor), m2 (6, 0): the route runs
// along the middle row.
class ReplaceOnRouteTest : public TowerWorld {
 protected:
  void Corridor(float rows) {
    Control();
    Bank({1000, 0});
    Towers(1);
    lane = Platform(eng::Vec3(0), 5, rows);
    // The platform is itself the middle waypoint, so the route over it is searched from node to
    // node and depends on what stands there.
    path = MakePathVia("P", {Marker({-6, 0, 0}), lane->transform(), Marker({6, 0, 0})});
    Wake();
    GameControl::StartGame();
    centre = lane->GetNearestNode(eng::Vec3(0), 0)->ID;
    mine = TowerTemplate("Mine", 30, {10}, 0.1f, {10, 0});
    mine->isMine = true;
    wall = TowerTemplate("Wall", 31, {10}, 0.1f, {10, 0});
    // Each can become the other, so one test can go from wall to mine and back.
    mine->upgradeTowerList.emplace_back(wall);
    wall->upgradeTowerList.emplace_back(mine);
  }
  UnitTower* On(UnitTower* tmpl, int node) {
    UnitTower* t = TowerManager::BuildTower(tmpl, lane, node, false, false, -1);
    // Covers the 0.1 s build time, so the tower can be upgraded at once, and gives the route time
    // to change.
    Seconds(0.3);
    return t;
  }
  bool RouteCrossesCentre() const {
    // Section 1 is the platform, the second of the three waypoints. The centre node lies at the
    // origin, so a route over it has a point there.
    for (const eng::Vec3& p : path->GetWpSec(1)->wpList)
      if (eng::math::Distance(p, eng::Vec3(0)) < 1e-4f) return true;
    return false;
  }
  BuildPlatform* lane = nullptr;
  Path* path = nullptr;
  int centre = -1;
  UnitTower* mine = nullptr;
  UnitTower* wall = nullptr;
};

TEST_F(ReplaceOnRouteTest, AWallBecomingAMineOpensTheRouteAgain) {
  Corridor(3);
  // Three rows leave a way round the blocked centre, so the wall is allowed.
  UnitTower* w1 = On(wall, centre);
  ASSERT_FALSE(RouteCrossesCentre()) << "the wall is walked round";
  ASSERT_TRUE(w1->Upgrade(0));
  Step(3);
  EXPECT_TRUE(RouteCrossesCentre()) << "creeps walk over a mine";
  auto* m = dynamic_cast<UnitTower*>(lane->GetNode(centre)->GetTower());
  ASSERT_TRUE(m && m->IsMine());
  Seconds(0.3);  // built
  // The mine had to be finished first; now the change goes the other way.
  ASSERT_TRUE(m->Upgrade(0));
  Step(3);
  EXPECT_FALSE(RouteCrossesCentre()) << "and round the wall it became";
}

TEST_F(ReplaceOnRouteTest, AMineCannotBecomeAWallThatCutsTheOnlyRoute) {
  Corridor(1);
  UnitTower* m = On(mine, centre);
  // With a single row a wall in the centre leaves no way round. The bank holds 1000 against a
  // price of 10, so money is not the reason.
  EXPECT_FALSE(m->Upgrade(0));
  Step(2);
  EXPECT_TRUE(Stands(m));
  EXPECT_EQ(lane->GetNode(centre)->GetTower(), m);
  EXPECT_EQ(events.popups, std::vector<std::string>{"Invalid Build Point"});
  EXPECT_TRUE(RouteCrossesCentre());
}

}  // namespace
}  // namespace vorn::test
