// What the pointer resolves to: a node with the towers that may be built there, a tower, a
// free point; the drag's selection cache; the selection display.

#include "tests/game/building/building_test.h"

namespace vorn::test {
namespace {

class SelectInfoTest : public BuildingTest {};

TEST_F(SelectInfoTest, ThePointerResolvesToANodeATowerOrNothing) {
  Field();
  UnitTower* standing = Standing(wall, 6);
  struct Case {
    const char* what;
    eng::Vec3 world;
    bool valid, hasWorldPoint, available;
    int node;
    std::vector<int> buildable;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"an empty node",
       NodePos(12) + eng::Vec3(0.3f, 0, -0.3f),
       true,
       true,
       true,
       12,
       {kWall, kMine, kTurret, kSolo},
       ""},
      {"an occupied node", NodePos(6), true, true, false, 6, {}, ""},
      {"terrain beside the platform", V(9, 9), false, true, false, -1, {}, "No platform has been found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectInfoPtr info = InfoAt(c.world);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->HasValidPoint(), c.valid);
    EXPECT_EQ(info->HasWorldPoint(), c.hasWorldPoint);
    EXPECT_EQ(info->AvailableForBuild(), c.available);
    EXPECT_EQ(info->nodeID, c.node);
    EXPECT_EQ(IDs(info->GetBuildableList()), c.buildable);
    EXPECT_EQ(info->invalidText, c.text);
    if (c.valid) {
      EXPECT_EQ(info->GetPos(), NodePos(c.node)) << "snapped onto the node";
    }
    if (!c.valid) {
      EXPECT_NEAR(info->GetPos().x, 9, 1e-3f) << "the terrain point it hit";
    }
  }
  SelectInfoPtr onTower = InfoAt(NodePos(6));
  EXPECT_EQ(onTower->GetTower(), standing);
  EXPECT_TRUE(onTower->IsOccupied());
  EXPECT_FALSE(onTower->CanBuildTower(kWall));
  EXPECT_EQ(InfoAt(NodePos(12))->GetTower(), nullptr);

  // Without terrain casting the same miss carries no world point; nothing at all neither.
  manager->raycastForTerrain = false;
  EXPECT_FALSE(InfoAt(V(9, 9))->HasWorldPoint());
  manager->raycastForTerrain = true;
  SelectInfoPtr nothing = TowerManager::GetSelectInfo(RayAt(Sky()));
  EXPECT_FALSE(nothing->HasWorldPoint());
  EXPECT_EQ(nothing->invalidText, "No platform has been found");
  EXPECT_FALSE(nothing->CanBuildTower(kWall));

  // The tower query names the tower's own node; a miss of every tower is no answer.
  SelectInfoPtr towerInfo = TowerManager::GetTowerSelectInfo(RayAt(Screen(NodePos(6))));
  ASSERT_TRUE(towerInfo);
  EXPECT_EQ(towerInfo->GetTower(), standing);
  EXPECT_EQ(towerInfo->platform.get(), platform);
  EXPECT_EQ(TowerManager::GetTowerSelectInfo(RayAt(Screen(NodePos(12)))), nullptr);
}

TEST_F(SelectInfoTest, ABuildThatWouldCutEveryRouteOffersMinesOnly) {
  Field({100, 0}, 1);
  const eng::Vec3 middle = corridor->GetNode(2)->pos;
  SelectInfoPtr cut = InfoAt(middle);
  ASSERT_EQ(cut->platform.get(), corridor);
  EXPECT_TRUE(cut->PathBlocked());
  EXPECT_TRUE(cut->AvailableForBuild());
  EXPECT_EQ(IDs(cut->GetBuildableList()), (std::vector<int>{kMine}));
  EXPECT_TRUE(cut->CanBuildTower(kMine));
  EXPECT_FALSE(cut->CanBuildTower(kWall));
  // The open field beside it offers everything.
  EXPECT_FALSE(InfoAt(NodePos(12))->PathBlocked());
  EXPECT_EQ(InfoAt(NodePos(12))->GetBuildableList().size(), 4u);
}

TEST_F(SelectInfoTest, LimitsExclusionsAndNoBuildCellsShortenTheList) {
  Field();
  platform->unavailablePrefabIDList = {kTurret, 77};
  EXPECT_EQ(IDs(InfoAt(NodePos(12))->GetBuildableList()), (std::vector<int>{kWall, kMine, kSolo}));
  // An exclusion takes out one entry: a tower granted twice is still offered once.
  TowerManager::AddBuildable(kWall, -1);
  platform->unavailablePrefabIDList = {kWall};
  EXPECT_EQ(IDs(InfoAt(NodePos(12))->GetBuildableList()), (std::vector<int>{kMine, kTurret, kSolo, kWall}));
  platform->unavailablePrefabIDList.clear();
  // The one solo tower allowed stands: gone from every node until it is removed.
  UnitTower* first = Standing(solo, 0);
  EXPECT_FALSE(InfoAt(NodePos(12))->CanBuildTower(kSolo));
  first->Sell();
  Seconds(1);
  EXPECT_TRUE(InfoAt(NodePos(12))->CanBuildTower(kSolo));
  // A no-build cell offers nothing.
  Node(12)->SetBlockedForTower(true);
  SelectInfoPtr blocked = InfoAt(NodePos(12));
  EXPECT_FALSE(blocked->AvailableForBuild());
  EXPECT_TRUE(blocked->GetBuildableList().empty());
}

TEST_F(SelectInfoTest, ATurnedPlatformTurnsTheSelection) {
  Field();
  platform->transform()->SetEulerAngles(eng::Vec3(90, 30, 0));
  const SelectInfo info(platform, 12);
  EXPECT_LT(eng::math::Angle(info.GetRot(), eng::math::Euler(0, 30, 0)), 0.01f);
  EXPECT_LT(eng::math::Angle(SelectInfo(eng::Vec3(1, 0, 1)).GetRot(), eng::Quat{}), 0.01f);
}

TEST_F(SelectInfoTest, TheDragCacheAnswersItsRecordWhileThePointerStaysOnTheNode) {
  Field({100, 0}, 1);
  SelectInfoPtr first = InfoAt(NodePos(12), 3);
  EXPECT_EQ(InfoAt(NodePos(12) + eng::Vec3(0.2f, 0, 0.2f), 3), first) << "same id, same node";
  EXPECT_NE(InfoAt(NodePos(12), -1), first) << "the interface never uses it";
  EXPECT_NE(InfoAt(NodePos(12), 4), first) << "another drag";
  SelectInfoPtr other = InfoAt(NodePos(13), 4);
  EXPECT_EQ(other->nodeID, 13);
  // The corridor's node 2 has the same number as the field's node 2: a new record for the
  // other platform, or a drop would build on the wrong one.
  SelectInfoPtr fieldTwo = InfoAt(NodePos(2), 4);
  SelectInfoPtr corridorTwo = InfoAt(corridor->GetNode(2)->pos, 4);
  EXPECT_NE(corridorTwo, fieldTwo);
  EXPECT_EQ(corridorTwo->platform.get(), corridor);
}

TEST_F(SelectInfoTest, FreeFormPointsNeedRoomForTheFootprint) {
  Field({100, 0}, 0, true);
  // A tower standing off the grid at (-6, -6): body radius 0.4, its own platform radius 0.5.
  UnitTower* obstacle = eng::Instantiate(*wall, V(-6, -6), eng::Quat{});
  TowerManager::AddTower(obstacle, TowerManager::CreatePlatformForTower(obstacle, 1), 0, true);
  UnitTower* dragged = TowerManager::CreateDragNDropTower(turret);
  dragged->transform()->SetPosition(V(-8, 0));  // its own collider is where the check looks
  struct Case {
    const char* what;
    eng::Vec3 world;
    float size;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"open terrain", V(6, 6), 0.5f, true},
      {"on the dragged tower itself", V(-8, 0), 0.5f, true},
      {"touching the standing tower", V(-5.2f, -6), 0.5f, false},
      {"clear of it with a small footprint", V(-4.9f, -6), 0.5f, true},
      {"not with a big one", V(-4.9f, -6), 0.7f, false},
      {"on the build platform", NodePos(12), 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectInfoPtr info = InfoAt(c.world, -1, c.size);
    EXPECT_EQ(info->HasValidPoint(), c.valid);
    EXPECT_TRUE(info->HasWorldPoint());
    EXPECT_NEAR(eng::math::Distance(eng::Vec3(info->GetPos().x, 0, info->GetPos().z), c.world), 0, 1e-3f);
    EXPECT_EQ(info->CanBuildTower(kWall), c.valid);
    if (!c.valid) {
      EXPECT_EQ(info->invalidText, "Invalid build-point!");
    }
  }
  EXPECT_EQ(TowerManager::GetSelectInfo(RayAt(Sky()))->invalidText, "No valid build-point has been found");
  // Without a dragged tower a free-form level answers like a grid one: the standing tower's
  // own platform is what the pointer finds.
  TowerManager::ExitDragNDropPhase();
  SelectInfoPtr onTower = InfoAt(V(-6, -6));
  EXPECT_EQ(onTower->GetTower(), obstacle);
  EXPECT_FALSE(onTower->AvailableForBuild());
}

TEST_F(SelectInfoTest, TheDisplayShowsTheRingOfATowerThatReachesAndMarksTheNode) {
  Field();
  UnitTower* t = Standing(turret, 7);
  UnitTower* blocker = Standing(wall, 8);
  SelectControl::SelectUnit(t);
  EXPECT_EQ(SelectControl::GetSelectedUnit(), t);
  EXPECT_TRUE(ring->gameObject()->activeSelf());
  EXPECT_EQ(ring->GetActiveUnit(), t);
  SelectControl::SelectUnit(blocker);  // no range: the ring stays as it was
  EXPECT_EQ(SelectControl::GetSelectedUnit(), blocker);
  EXPECT_EQ(ring->GetActiveUnit(), t);
  SelectControl::ClearUnit();
  EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
  EXPECT_FALSE(ring->gameObject()->activeSelf());

  EXPECT_FALSE(marker->activeSelf()) << "hidden from the first frame";
  SelectControl::SelectNode(platform, 18);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(marker->transform()->position(), NodePos(18));
  SelectControl::ClearAll();
  EXPECT_FALSE(marker->activeSelf());

  // A selected tower that is destroyed is no selection.
  SelectControl::SelectUnit(blocker);
  eng::Destroy(blocker->gameObject());
  Step(1);
  EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
}

}  // namespace
}  // namespace vorn::test
