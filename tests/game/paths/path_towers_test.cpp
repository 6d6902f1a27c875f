// How paths react to towers built on or removed from a walkable platform: which changes
// re-plan, which creeps re-route or turn back, cut sections and links, and the branch switch.

#include <algorithm>
#include <limits>

#include "tests/game/paths/paths_test.h"

namespace vorn::test {
namespace {

class PathTowersTest : public PathsTest {
 protected:
  static eng::Vec3 V(float x, float z) { return eng::Vec3(x, 0, z); }
};

// m0 (-6, 0), a 5 x 3 platform at the origin, m2 (6, 0): the route runs along the middle row,
// nodes 5 to 9.
class CrossingTest : public PathTowersTest {
 protected:
  void Build(bool diagonal = false, AStar::_Smoothing smoothing = AStar::_Smoothing::None) {
    MakeTowerManager(1);
    MakeSettings(diagonal, smoothing);
    plat = Platform(V(0, 0), 5, 3);
    path = MakePath("P", {Marker(V(-6, 0)), plat->transform(), Marker(V(6, 0))});
    Path::Init();
    before = Walker(path, 0, V(-5, 0));
    on = Walker(path, 1, V(-1.5f, 0));
    after = Walker(path, 2, V(5, 0));
  }
  BuildPlatform* plat = nullptr;
  Path* path = nullptr;
  TestWalker *before = nullptr, *on = nullptr, *after = nullptr;
};

TEST_F(CrossingTest, ATowerAwayFromTheRouteChangesNothing) {
  Build();
  const auto route = path->GetWpSec(1)->wpList;
  Tower(plat, 0);
  w.StepFrames(2);
  EXPECT_EQ(path->GetWpSec(1)->wpList, route);
  EXPECT_EQ(on->forceAltCount, 0);
}

TEST_F(CrossingTest, ATowerOnTheRouteReplansItOneFrameLaterAndReroutesTheCreepsOnThePlatform) {
  Build();
  TestTower* t = Tower(plat, 7);
  EXPECT_EQ(path->GetWpSec(1)->wpList.size(), 5u);  // not yet
  w.StepFrames(1);
  const auto& route = path->GetWpSec(1)->wpList;
  ASSERT_EQ(route.size(), 7u);
  for (const eng::Vec3& p : route) EXPECT_FALSE(SamePoint(p, t->transform()->position()));
  EXPECT_FALSE(path->IsBlocked());
  EXPECT_NEAR(path->GetDistance(false, -1, false), 4 + 6 + 4, 1e-4f);
  EXPECT_NEAR(path->cachedDistToEnd, 14, 1e-4f);
  EXPECT_EQ(on->forceAltCount, 1);
  EXPECT_EQ(before->forceAltCount + after->forceAltCount, 0);
  EXPECT_EQ(on->reverseCount, 0);

  // Removing it re-plans again.
  plat->RemoveTower(7, true);
  w.StepFrames(1);
  EXPECT_EQ(path->GetWpSec(1)->wpList.size(), 5u);
  EXPECT_EQ(on->forceAltCount, 2);
}

TEST_F(CrossingTest, UnderFreeSmoothingATowerOnAStraightStretchIsSeen) {
  // Free smoothing lays the middle row out as points 1.1 cells apart (-2, -0.9, 0.2, 1.3, 2):
  // none is a cell centre and no step is diagonal, yet node 7 at the origin stands on it.
  struct Case {
    const char* what;
    bool diagonal;
    int tower;
    bool touches;
  };
  const std::vector<Case> cases = {
      {"on the stretch, edge neighbours", false, 7, true},
      {"on the stretch, diagonal neighbours", true, 7, true},
      {"a row off the stretch", false, 2, false},
      {"a row off the stretch, diagonal neighbours", true, 12, false},
  };
  // Closest ground-plane approach of the route to q.
  const auto closest = [](const std::vector<eng::Vec3>& route, const eng::Vec3& q) {
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k + 1 < route.size(); ++k) {
      const eng::Vec2 a(route[k].x, route[k].z), d = eng::Vec2(route[k + 1].x, route[k + 1].z) - a;
      const float t = std::clamp(glm::dot(eng::Vec2(q.x, q.z) - a, d) / glm::dot(d, d), 0.0f, 1.0f);
      best = std::min(best, glm::length(eng::Vec2(q.x, q.z) - (a + d * t)));
    }
    return best;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Build(c.diagonal, AStar::_Smoothing::Free);
    const std::vector<eng::Vec3> straight = path->GetWpSec(1)->wpList;
    ASSERT_EQ(straight.size(), 5u);
    const eng::Vec3 at = plat->GetNode(c.tower)->pos;
    for (const eng::Vec3& p : straight) ASSERT_FALSE(SamePoint(p, at));

    Tower(plat, c.tower);
    w.StepFrames(1);
    EXPECT_EQ(on->forceAltCount, c.touches ? 1 : 0);
    const std::vector<eng::Vec3>& route = path->GetWpSec(1)->wpList;
    if (c.touches) {
      EXPECT_NE(route, straight);
      EXPECT_GT(closest(route, at), 0.9f);  // clear of the tower's box, not just of its centre
    } else {
      EXPECT_EQ(route, straight);
    }
  }
}

struct TouchCase {
  const char* what;
  bool diagonal;
  AStar::_Smoothing smoothing;
  int tower;
  bool touches;
};

// A 3 x 3 platform entered at its corner node 0 and left at node 8.
TEST_F(PathTowersTest, ATowerBesideADiagonalStepTouchesTheRoute) {
  const std::vector<TouchCase> cases = {
      {"diagonal step, tower within 1.15 cells", true, AStar::_Smoothing::None, 1, true},
      {"diagonal step, tower 1.41 cells off", true, AStar::_Smoothing::None, 2, false},
      {"free smoothing widens it to 1.75 cells", true, AStar::_Smoothing::Free, 2, true},
      {"no diagonal steps without diagonals or smoothing", false, AStar::_Smoothing::None, 2, false},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    MakeTowerManager(1);
    MakeSettings(c.diagonal, c.smoothing);
    BuildPlatform* plat = Platform(V(0, 0), 3, 3);
    Path* path = MakePath("P", {Marker(V(-3, -3)), plat->transform(), Marker(V(3, 3))});
    Path::Init();
    TestWalker* on = Walker(path, 1, plat->GetNode(0)->pos);
    Tower(plat, c.tower);
    w.StepFrames(1);
    EXPECT_EQ(on->forceAltCount, c.touches ? 1 : 0);
  }
}

TEST_F(PathTowersTest, CuttingTheOnlyRouteTurnsBackTheCreepsThatCannotGetOut) {
  MakeTowerManager(1);
  BuildPlatform* plat = Platform(V(0, 0), 5, 1);
  Path* path = MakePath("P", {Marker(V(-6, 0)), plat->transform(), Marker(V(6, 0))});
  Path::Init();
  // Two creeps in section 0 leave the path when turned back; the walk must not skip any.
  TestWalker* first = Walker(path, 0, V(-5, 0));
  TestWalker* second = Walker(path, 0, V(-4, 0));
  TestWalker* beforeCut = Walker(path, 1, V(-1.2f, 0));
  TestWalker* pastCut = Walker(path, 1, V(1.4f, 0));
  TestWalker* beyond = Walker(path, 2, V(5, 0));
  Tower(plat, 2);
  w.StepFrames(1);
  EXPECT_EQ(path->blockedSec, (std::vector<int>{1}));
  EXPECT_TRUE(path->IsBlocked());
  EXPECT_FALSE(path->hasValidDestination);
  EXPECT_EQ(first->reverseCount, 1);
  EXPECT_EQ(second->reverseCount, 1);
  EXPECT_EQ(beforeCut->reverseCount, 1);
  EXPECT_EQ(pastCut->reverseCount, 0);
  EXPECT_EQ(beyond->reverseCount, 0);
  EXPECT_EQ(path->GetCreepOnPath().size(), 3u);
  for (TestWalker* c : {first, second, beforeCut, pastCut, beyond}) EXPECT_EQ(c->forceAltCount, 0);

  // Opening it again clears the cut.
  plat->RemoveTower(2, true);
  w.StepFrames(1);
  EXPECT_TRUE(path->blockedSec.empty());
  EXPECT_TRUE(path->hasValidDestination);
  EXPECT_EQ(pastCut->forceAltCount, 1);
}

TEST_F(PathTowersTest, ATowerGoneBeforeTheReplanCountsAsARemoval) {
  MakeTowerManager(1);
  BuildPlatform* plat = Platform(V(40, 0), 5, 1);
  Path* path = MakePath("P", {Marker(V(34, 0)), plat->transform(), Marker(V(46, 0))});
  Path::Init();
  TestWalker* on = Walker(path, 1, V(39, 0));
  TestTower* t = Tower(plat, 2);
  plat->RemoveTower(2, false);
  eng::Destroy(t->gameObject());
  w.StepFrames(1);
  EXPECT_EQ(path->GetWpSec(1)->wpList.size(), 5u);
  EXPECT_TRUE(path->blockedSec.empty());
  EXPECT_EQ(on->forceAltCount, 1);  // a removal always re-plans
  EXPECT_EQ(on->reverseCount, 0);
}

TEST_F(PathTowersTest, EveryChangeStartsItsOwnReplanAndOnlyWalkablePlatformsReplan) {
  MakeTowerManager(1);
  BuildPlatform* plat = Platform(V(0, 0), 5, 3);
  Path* path = MakePath("P", {Marker(V(-6, 0)), plat->transform(), Marker(V(6, 0))});
  Path::Init();
  TestWalker* on = Walker(path, 1, V(-1.5f, 0));
  Tower(plat, 6);
  Tower(plat, 8);
  EXPECT_EQ(scene().routines().Count(), 2u);
  w.StepFrames(1);
  // The first re-plan already avoids both; the second finds its tower off the new route.
  EXPECT_EQ(on->forceAltCount, 1);
  EXPECT_FALSE(SamePoint(path->GetWpSec(1)->wpList[1], plat->GetNode(6)->pos));
  EXPECT_EQ(scene().routines().Count(), 0u);
  plat->walkable = false;
  Tower(plat, 0);
  EXPECT_EQ(scene().routines().Count(), 0u);
}

// S enters a 5 x 5 branching platform at the origin from the west; A leaves north from
// (-2, 6) across a corridor platform, B east from (6, 0), much longer.
class BranchSwitchTest : public PathTowersTest {
 protected:
  void Build() {
    MakeTowerManager(1);
    MakeSettings(false, AStar::_Smoothing::None, true);
    hub = Platform(V(0, 0), 5, 5);
    corridor = Platform(V(-2, 12), 5, 1, 90);  // along z
    a = MakePath("A", {Marker(V(-2, 6)), corridor->transform(), Marker(V(-2, 18))});
    b = MakePath("B", Markers({V(6, 0), V(30, 0)}));
    s = MakePath("S", {Marker(V(-6, 0)), hub->transform()}, {a, b});
    Path::Init();
    waiting = Walker(s, 1, V(-1.5f, 0));
    coming = Walker(s, 0, V(-5, 0));
  }
  BuildPlatform *hub = nullptr, *corridor = nullptr;
  Path *a = nullptr, *b = nullptr, *s = nullptr;
  TestWalker *waiting = nullptr, *coming = nullptr;
};

TEST_F(BranchSwitchTest, CuttingThePreferredBranchSwitchesTheWalkersButNotTheFlyers) {
  Build();
  ASSERT_EQ(s->nextShortestIdx, 0);
  ASSERT_EQ(s->nextShortestIdxBypass, 0);
  Tower(corridor, 2);
  w.StepFrames(1);
  EXPECT_TRUE(a->IsBlocked());
  EXPECT_FALSE(a->hasValidDestination);
  EXPECT_EQ(s->nextShortestIdx, 1);
  EXPECT_EQ(s->GetNextShortestPath(), b);
  EXPECT_EQ(s->nextShortestIdxBypass, 0);
  EXPECT_EQ(s->GetNextShortestPathFlying(), a);
  EXPECT_EQ(waiting->forceAltCount, 1);  // heads for the new exit
  EXPECT_EQ(coming->forceAltCount, 0);
  EXPECT_TRUE(s->hasValidDestination);
  // The creeps' way now leaves the hub toward B.
  EXPECT_EQ(s->GetWP(1, false), s->GetWpSec(1)->wpListList[1]);
}

TEST_F(BranchSwitchTest, WallingOffOneExitCutsTheLinkOnly) {
  Build();
  // Exit 0 (node 20) is reached through 15 and 21 only.
  Tower(hub, 15);
  Tower(hub, 21);
  w.StepFrames(1);
  EXPECT_TRUE(a->IsEntryBlocked(s));
  EXPECT_FALSE(b->IsEntryBlocked(s));
  EXPECT_FALSE(s->IsBlocked());
  EXPECT_TRUE(s->GetWpSec(1)->wpListList[0].empty());
  EXPECT_EQ(s->nextShortestIdx, 1);
  EXPECT_EQ(waiting->reverseCount, 0);
  // Walling off B's exit too cuts the section.
  Tower(hub, 9);
  Tower(hub, 13);
  Tower(hub, 19);
  w.StepFrames(1);
  EXPECT_TRUE(s->IsBlocked());
  EXPECT_EQ(s->nextShortestIdx, -1);
  EXPECT_EQ(s->GetNextShortestPath(), nullptr);
  EXPECT_FALSE(s->hasValidDestination);
  EXPECT_EQ(waiting->reverseCount, 1);
  // With no preferred exit the look-ups fall back to exit 0.
  EXPECT_EQ(s->GetWP(1, false), s->GetWpSec(1)->wpListList[0]);
  EXPECT_EQ(s->GetLastWP(s->nextShortestIdx), hub->GetNode(20)->pos);
}

TEST_F(PathTowersTest, APlatformCoveredByObstaclesIsCutFromTheStart) {
  MakeTowerManager(1);
  for (float x : {-1.0f, 0.0f, 1.0f}) Obstacle(V(x, 0));
  BuildPlatform* plat = Platform(V(0, 0), 3, 1);
  Path* path = MakePath("P", {Marker(V(-5, 0)), plat->transform(), Marker(V(5, 0))});
  Path::Init();
  EXPECT_TRUE(w.log().Contains(
      eng::LogLevel::Warning,
      "BuildPlatform 'Platform' has no walkable node; a path section uses the nearest node"));
  EXPECT_EQ(path->GetWpSec(1)->entryNodeID, 0);
  EXPECT_EQ(path->GetWpSec(1)->exitNodeID, 2);
  EXPECT_TRUE(path->GetWpSec(1)->wpList.empty());
  EXPECT_EQ(path->blockedSec, (std::vector<int>{1}));
  EXPECT_FALSE(path->hasValidDestination);
  EXPECT_EQ(path->cachedDistToEnd, std::numeric_limits<float>::infinity());
}

TEST_F(PathTowersTest, ALoopingPathWithABranchingPlatformEndIsNotLinked) {
  MakeTowerManager(1);
  BuildPlatform* hub = Platform(V(0, 0), 5, 5);
  Path* x = MakePath("X", Markers({V(-2, 6), V(-2, 9)}));
  Path* y = MakePath("Y", Markers({V(6, 0), V(9, 0)}));
  Path* loop = MakePath("L", {Marker(V(-6, 0)), hub->transform()}, {x, y});
  loop->loop = true;
  Path::Init();
  ASSERT_TRUE(loop->HasBranchingPlatformEnd());
  Tower(hub, 15);
  Tower(hub, 21);
  w.StepFrames(1);
  EXPECT_TRUE(loop->GetWpSec(1)->wpListList[0].empty());
  EXPECT_FALSE(x->IsEntryBlocked(loop));
  EXPECT_FALSE(loop->IsBlocked());
}

}  // namespace
}  // namespace vorn::test
