// The tower manager's registry: the buildable list from the catalogue and from perks, builds
// paid or refused, per-type counters and limits, towers placed in a level by hand, range
// queries.

#include <gtest/gtest.h>

#include "engine/assets/scene_loader.h"
#include "game/units/attack_info.h"
#include "tests/game/building/towers_test.h"

namespace vorn::test {
namespace {

// Each test sets up a small level, drives the static TowerManager calls and reads back its list,
// its counters, the node a tower occupies and the hub events recorded in `events`. Catalogue tests
// switch to the fixture assets first, then create the controller and the manager, and call Wake()
// last, so that settings are in place when the manager starts. The others call Level() and make
// their own templates. Building and selling take game time, so frames are stepped before results
// that depend on them are read.
class TowerManagerTest : public TowerWorld {
 protected:
  // The catalogue of tests/fixtures/towers: keep (10), spire (11, at most one), secret (12,
  // hidden) and banned (13).
  void UseTowerFixtures() {
    eng::Resources::SetRoot(eng::TestWorld::FixturePath("towers"));
    // TowerWorld's constructor put an empty catalogue in place. Dropping it makes the next use
    // load one from the new root, so this has to run before Wake().
    Tower_DB::instance.reset();
  }
  static std::vector<int> BuildableIDs() {
    std::vector<int> ids;
    // A dead reference shows up as -1 in the comparison instead of being dereferenced.
    for (const eng::Ref<UnitTower>& t : TowerManager::GetBuildableList()) ids.push_back(t ? t->prefabID : -1);
    return ids;
  }
};

TEST_F(TowerManagerTest, TheBuildableListLeavesOutHiddenAndUnavailableTowers) {
  UseTowerFixtures();
  Control();
  // Set before Wake(), which is when the list is made. Of the four fixture towers 12 then drops
  // out as hidden and 13 as unavailable.
  Towers()->unavailablePrefabIDList = {13};
  Wake();
  EXPECT_EQ(BuildableIDs(), (std::vector<int>{10, 11}));
  // The message is evaluated only when the check fails, so front() is not reached on an empty
  // list.
  EXPECT_TRUE(eng::Resources::Errors().empty()) << eng::Resources::Errors().front();
}

TEST_F(TowerManagerTest, PerksAppendOrReplaceBuildableTowers) {
  UseTowerFixtures();
  Control();
  Towers();
  Wake();
  // With no unavailable list 13 stays in; the hidden 12 is still left out, though a perk can add
  // it below.
  ASSERT_EQ(BuildableIDs(), (std::vector<int>{10, 11, 13}));
  TowerManager::AddBuildable(12, 99);  // nothing to replace: appended
  EXPECT_EQ(BuildableIDs(), (std::vector<int>{10, 11, 13, 12}));
  ASSERT_EQ(events.newBuildable.size(), 1u);
  EXPECT_EQ(events.newBuildable[0]->prefabID, 12);
  EXPECT_TRUE(events.replaced.empty());
  // 11 sits at index 1, so 12 takes that slot and the order of the rest is kept. The event carries
  // the index, 1.
  TowerManager::AddBuildable(12, 11);
  EXPECT_EQ(BuildableIDs(), (std::vector<int>{10, 12, 13, 12})) << "no check against duplicates";
  ASSERT_EQ(events.replaced.size(), 1u);
  EXPECT_EQ(events.replaced[0].first, 1);
  // 77 is in no catalogue entry: the call warns and leaves the list at its four entries.
  TowerManager::AddBuildable(77, -1);
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning, "Invalid prefabID?"));
  EXPECT_EQ(BuildableIDs().size(), 4u);
}

TEST_F(TowerManagerTest, ABuildThatCannotBePaidBuildsNothing) {
  Level({25, 0});
  // The price of 30 is above the 25 in the bank, so the paid build must fail.
  UnitTower* tmpl = TowerTemplate("Keep", 10, {10}, 1, {30, 0});
  EXPECT_EQ(TowerManager::BuildTower(tmpl, platform, 3, true, false, -1), nullptr);
  EXPECT_TRUE(w.log().Contains("Insufficient Gold"));
  EXPECT_EQ(Gold(), 25);
  EXPECT_FALSE(Node(3)->IsOccupied());
  EXPECT_TRUE(TowerManager::GetActiveTowerList()->empty());
  EXPECT_TRUE(events.newTower.empty());
  // Built without payment, so the refusal comes from the node: the 5 x 5 platform has only 25.
  EXPECT_EQ(TowerManager::BuildTower(tmpl, platform, 99, false, false, -1), nullptr) << "no such node";
}

TEST_F(TowerManagerTest, TypeCountersLimitBuildsUntilATowerLeaves) {
  Level({1000, 0});
  UnitTower* tmpl = TowerTemplate("Keep", 10);
  tmpl->limitInScene = 2;
  // The type differs from the prefabID, 10, which shows that the counters go by type.
  tmpl->SetTypeID(7);
  // A limit of 0 passes although a count of 0 is not below it, so 0 does not bar building.
  EXPECT_TRUE(TowerManager::CheckTowerCounterLimit(7, 0));
  EXPECT_TRUE(TowerManager::CheckTowerCounterLimit(-1, 1));
  EXPECT_TRUE(TowerManager::CheckTowerCounterLimit(7, 2)) << "none seen yet";
  UnitTower* a = Standing(tmpl, 0);
  UnitTower* b = Standing(tmpl, 1);
  EXPECT_EQ(a->instanceID, 0);
  EXPECT_EQ(b->instanceID, 1);
  // Two stand: 2 is not below a limit of 2, but it is below 3.
  EXPECT_FALSE(TowerManager::CheckTowerCounterLimit(7, 2));
  EXPECT_TRUE(TowerManager::CheckTowerCounterLimit(7, 3));
  const int gold = Gold();
  // The bank still holds far more than the price of 10, so only the template's limit of 2 can
  // refuse this one.
  EXPECT_EQ(TowerManager::BuildTower(tmpl, platform, 2, true, false, -1), nullptr) << "a third";
  EXPECT_EQ(Gold(), gold) << "not charged";
  ASSERT_TRUE(a->Sell());
  // Selling takes the template's 0.5 s; after that the count is back to 1 and there is room for
  // one more.
  Seconds(1);
  EXPECT_TRUE(TowerManager::CheckTowerCounterLimit(7, 2));
  EXPECT_NE(TowerManager::BuildTower(tmpl, platform, 2, true, false, -1), nullptr);
  // Counted as soon as BuildTower returns, with no frame stepped in between.
  EXPECT_EQ(TowerManager::GetTowerCount(7), 2);
}

TEST_F(TowerManagerTest, RangeQueriesMeasureToEachTowersEdge) {
  Level();
  UnitTower* tmpl = TowerTemplate("Keep", 10);
  // Set on the template before building, so that both towers carry it.
  tmpl->unitRadius = 0.5f;
  UnitTower* a = Standing(tmpl, 12);
  UnitTower* b = Standing(tmpl, 14);
  const eng::Vec3 at = a->GetPos();
  ASSERT_FLOAT_EQ(eng::math::Distance(at, b->GetPos()), 2);
  // The towers stand 2 apart. A range of 1.4 plus the radius 0.5 reaches 1.9 and misses b; 1.6
  // plus 0.5 reaches 2.1 and finds it.
  EXPECT_EQ(TowerManager::GetUnitsWithinRange(at, 1.4f), std::vector<Unit*>{a});
  EXPECT_EQ(TowerManager::GetUnitsWithinRange(at, 1.6f), (std::vector<Unit*>{a, b}));
  EXPECT_EQ(TowerManager::GetActiveUnitList(), (std::vector<Unit*>{a, b}));
  ASSERT_TRUE(b->Sell());
  Seconds(1);
  // b stood only 2 away, well inside 5, so its absence means it was unregistered. The tower asked
  // about is in its own result.
  EXPECT_EQ(TowerManager::GetUnitsWithinRange(a, 5), std::vector<Unit*>{a});
}

TEST_F(TowerManagerTest, TowersPlacedByHandRegisterOnTheGridOrOnTheirOwnPlatform) {
  UseTowerFixtures();
  std::vector<std::string> errors;
  auto scene = eng::LoadSceneFile(eng::TestWorld::FixturePath("towers/scenes/preplaced.json"), &errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  w.Use(std::move(scene));
  Step(3);
  const auto* list = TowerManager::GetActiveTowerList();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  // The list is in order of registration, which the instanceIDs 0 and 1 below confirm.
  UnitTower* onGrid = (*list)[0].get();
  UnitTower* alone = (*list)[1].get();
  ASSERT_TRUE(onGrid && alone);
  EXPECT_EQ(onGrid->gameObject()->name(), "KeepOnGrid");
  EXPECT_EQ(onGrid->instanceID, 0);
  EXPECT_EQ(alone->instanceID, 1);
  EXPECT_EQ(TowerManager::GetTowerCount(10), 2);
  EXPECT_EQ(events.newTower.size(), 2u);

  BuildPlatform* grid = w.scene().Find("Platform")->GetComponent<BuildPlatform>();
  EXPECT_EQ(onGrid->buildPlatform.get(), grid);
  EXPECT_EQ(grid->GetNode(onGrid->nodeID)->GetTower(), onGrid);
  EXPECT_EQ(onGrid->GetPos(), grid->GetNode(onGrid->nodeID)->pos) << "moved onto its node";
  EXPECT_LT(eng::math::Distance(onGrid->GetPos(), eng::Vec3(1, 0, 1)), 1e-5f) << "the nearest node";

  BuildPlatform* own = alone->buildPlatform.get();
  // The second tower stands away from the grid, so it gets a platform of its own: a child of the
  // tower, with the single node 0, on the platform layer but not enabled.
  ASSERT_TRUE(own && own != grid);
  EXPECT_EQ(own->gameObject()->name(), "platform");
  EXPECT_EQ(own->transform()->parent(), alone->transform());
  EXPECT_EQ(own->gameObject()->layer(), VORN::GetLayerPlatform());
  EXPECT_FALSE(own->enabled());
  ASSERT_EQ(own->GetNodeGraph().size(), 1u);
  EXPECT_EQ(own->GetNode(0)->GetTower(), alone);
  EXPECT_EQ(alone->GetPos(), eng::Vec3(10, 0, 0)) << "stays where it was put";

  EXPECT_FALSE(onGrid->InConstruction()) << "prebuilt";
  // Destroyed, the hand-placed tower frees its node like any other.
  onGrid->ApplyAttack(AttackInfo(1000));
  // No frame is stepped after the attack: the killing hit itself frees the node and takes the
  // count of type 10 from 2 to 1.
  EXPECT_FALSE(grid->GetNode(onGrid->nodeID)->IsOccupied());
  EXPECT_EQ(TowerManager::GetTowerCount(10), 1);
}

TEST_F(TowerManagerTest, AFreeFormTowersPlatformPassesToItsReplacementAndGoesWithTheLast) {
  UnitTower* spire = TowerTemplate("Spire", 20, {10}, 0.1f, {0, 0});
  Control();
  Bank({100, 0});
  // Has to be set before Wake(), since the keep is already in the scene and is registered from
  // there.
  Towers()->freeFormMode = true;
  eng::GameObject* go = Building().CreateObject("Keep");
  go->transform()->SetPosition(eng::Vec3(4, 0, 4));
  auto* keep = go->AddComponent<UnitTower>();
  keep->isTurret = false;
  keep->prefabID = 10;
  keep->upgradeTowerList.emplace_back(spire);
  Wake();
  Seconds(1.5);
  ASSERT_TRUE(Stands(keep)) << "registered by hand on its own platform";
  // A Ref turns false once its object is destroyed, so it can tell whether the platform outlived
  // each tower; a raw pointer could not.
  const eng::Ref<BuildPlatform> own(keep->buildPlatform.get());
  ASSERT_TRUE(own);
  ASSERT_TRUE(keep->Upgrade(0));
  Step(2);
  ASSERT_TRUE(own) << "outlives the keep";
  auto* made = dynamic_cast<UnitTower*>(own->GetNode(0)->GetTower());
  ASSERT_TRUE(made);
  EXPECT_EQ(made->prefabID, 20);
  // The platform was the keep's child. It must be handed to the spire before the keep is
  // destroyed, or it would go with its parent.
  EXPECT_EQ(own->transform()->parent(), made->transform());
  // Longer than the spire's build time of 0.1 s, so it is finished before it is sold.
  Seconds(0.3);
  ASSERT_TRUE(made->Sell());
  Seconds(1);
  EXPECT_FALSE(own) << "went with the spire";
}

TEST_F(TowerManagerTest, AddedPlatformsAreFormattedWithTheGridSize) {
  Level({100, 0}, true, 2);
  eng::GameObject* tmpl = eng::Resources::TemplateStore().CreateObject("Pad");
  // The x and y scale give the size: 4 / 2 = 2 cells by 6 / 2 = 3 cells. The 90 degree turn about
  // x lays the pad flat.
  tmpl->transform()->SetLocalScale(eng::Vec3(4, 6, 1));
  tmpl->AddComponent<BuildPlatform>();
  eng::GameObject* pad = TowerManager::AddPlatform(*tmpl, eng::Vec3(20, 0, 0), eng::math::Euler(90, 0, 0));
  ASSERT_TRUE(pad);
  BuildPlatform* p = pad->GetComponent<BuildPlatform>();
  EXPECT_TRUE(p->formatted);
  EXPECT_EQ(p->GetNodeGraph().size(), 6u) << "2 x 3 cells of 2";
}

}  // namespace
}  // namespace vorn::test
