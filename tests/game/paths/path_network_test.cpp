// The path network: routes, starts, route choice and its ties, distances through platforms
// and branching ends, flying routes, cycles, and the set-up of sections and terrain fitting.

#include <cmath>
#include <limits>

#include "engine/scene/scene_manager.h"
#include "tests/game/paths/paths_test.h"

namespace vorn::test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

class PathNetworkTest : public PathsTest {
 protected:
  static std::vector<Path*> Names(const std::vector<eng::Ref<Path>>& r) {
    std::vector<Path*> out;
    for (const auto& p : r) out.push_back(p.get());
    return out;
  }
  static std::vector<std::vector<Path*>> Routes() {
    std::vector<std::vector<Path*>> out;
    for (const auto& r : Path::GetCompletePathList()) out.push_back(Names(r));
    return out;
  }
  static eng::Vec3 V(float x, float z) { return eng::Vec3(x, 0, z); }
};

TEST_F(PathNetworkTest, ASingleStraightPath) {
  Path* p = MakePath("P", Markers({V(0, 0), V(3, 0), V(3, 4)}));
  Path::Init();
  EXPECT_EQ(Routes(), (std::vector<std::vector<Path*>>{{p}}));
  EXPECT_TRUE(p->IsStart());
  EXPECT_TRUE(p->IsEnd());
  EXPECT_EQ(p->nextShortestIdx, 0);
  EXPECT_FLOAT_EQ(p->cachedDistToEnd, 7);
  EXPECT_FLOAT_EQ(p->GetDistance(false, -1, true), 7);
  EXPECT_EQ(p->GetWPCount(), 3);
  EXPECT_EQ(p->GetSpawnPoint(), V(0, 0));
  EXPECT_EQ(p->GetNextShortestPath(), nullptr);
  EXPECT_EQ(Names(Path::GetAllStartingPath()), (std::vector<Path*>{p}));
  // A plain section hands out a fresh list each time.
  std::vector<eng::Vec3> wp = p->GetWP(1, false);
  wp.push_back(V(9, 9));
  EXPECT_EQ(p->GetWP(1, false), (std::vector<eng::Vec3>{V(3, 0)}));
}

struct BranchCase {
  const char* what;
  float lengthA, lengthB;
  int preferred;
};

TEST_F(PathNetworkTest, BranchesGiveOneRoutePerEndAndPreferTheShorter) {
  const std::vector<BranchCase> cases = {
      {"B shorter", 10, 4, 1},
      {"A shorter", 3, 4, 0},
      {"equal: the earlier route stays", 5, 5, 0},
  };
  for (const BranchCase& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Path* a = MakePath("A", Markers({V(6, 0), V(6, c.lengthA)}));
    Path* b = MakePath("B", Markers({V(6, 0), V(6, -c.lengthB)}));
    Path* s = MakePath("S", Markers({V(0, 0), V(5, 0)}), {a, b});
    Path::Init();
    EXPECT_EQ(Routes(), (std::vector<std::vector<Path*>>{{s, a}, {s, b}}));
    EXPECT_EQ(Names(Path::GetAllStartingPath()), (std::vector<Path*>{s, s}));
    EXPECT_EQ(s->nextShortestIdx, c.preferred);
    EXPECT_EQ(s->GetNextShortestPath(), c.preferred == 0 ? a : b);
    EXPECT_EQ(Path::GetNextShortestPath(s, false), c.preferred == 0 ? a : b);
    // No platforms searched, so no settings object: flying creeps bypass, with the same choice.
    EXPECT_EQ(s->nextShortestIdxBypass, c.preferred);
    EXPECT_FLOAT_EQ(s->cachedDistToEnd, 5 + 1 + std::min(c.lengthA, c.lengthB));
    EXPECT_EQ(a->GetPrevPath().size(), 1u);
    EXPECT_EQ(Path::GetNextShortestPath(a, false), nullptr);  // an end
  }
}

TEST_F(PathNetworkTest, MergingStartsAndTheStartsOfAPath) {
  Path* m = MakePath("M", Markers({V(0, 5), V(0, 10)}));
  Path* s1 = MakePath("S1", Markers({V(-5, 0), V(0, 4)}), {m});
  Path* s2 = MakePath("S2", Markers({V(5, 0), V(0, 4)}), {m});
  Path::Init();
  EXPECT_EQ(Routes(), (std::vector<std::vector<Path*>>{{s1, m}, {s2, m}}));
  EXPECT_EQ(Names(Path::GetAllStartingPath()), (std::vector<Path*>{s1, s2}));
  std::vector<eng::Ref<Path>> starts;
  EXPECT_EQ(Names(Path::GetAllStartingPathOfPath(m, starts)), (std::vector<Path*>{s1, s2}));
  EXPECT_EQ(Names(m->GetPrevPath()), (std::vector<Path*>{s1, s2}));
  // Outside a running game: the paths nobody lists as next.
  eng::SceneManager::isPlaying = false;
  EXPECT_EQ(Names(Path::GetAllStartingPath()), (std::vector<Path*>{s1, s2}));
  eng::SceneManager::isPlaying = true;
}

TEST_F(PathNetworkTest, ALoopingPathEndsItsRoutesAndChoosesNothing) {
  Path* x = MakePath("X", Markers({V(20, 0), V(25, 0)}));
  Path* y = MakePath("Y", Markers({V(20, 5), V(25, 5)}));
  Path* loop = MakePath("L", Markers({V(5, 0), V(10, 0), V(10, 5)}), {x, y});
  loop->loop = true;
  Path* s = MakePath("S", Markers({V(0, 0), V(4, 0)}), {loop});
  Path::Init();
  // X and Y are not linked from the loop, so they are starts of their own.
  EXPECT_EQ(Routes(), (std::vector<std::vector<Path*>>{{x}, {y}, {s, loop}}));
  EXPECT_TRUE(loop->IsEnd());
  EXPECT_TRUE(x->IsStart());
  EXPECT_EQ(loop->nextShortestIdx, -1);
  EXPECT_EQ(loop->GetNextShortestPath(), nullptr);
  EXPECT_EQ(loop->GetWP(1, false), (std::vector<eng::Vec3>{V(10, 0)}));
  EXPECT_FLOAT_EQ(s->cachedDistToEnd, 4 + 1 + 10);
}

TEST_F(PathNetworkTest, SelfLinksAndCyclesEndTheirWalk) {
  Path* e = MakePath("E", Markers({V(20, 0), V(30, 0)}));
  Path* b = MakePath("B", Markers({V(10, 5), V(15, 5)}));
  Path* a = MakePath("A", Markers({V(5, 0), V(10, 0)}), {b});
  b->nextPath = {eng::Ref<Path>(a), eng::Ref<Path>(e)};  // B leads back to A, or on to E
  Path* s = MakePath("S", Markers({V(0, 0), V(4, 0)}), {a});
  s->nextPath.emplace_back(s);  // and S lists itself: not its own previous path
  Path::Init();
  EXPECT_EQ(Routes(), (std::vector<std::vector<Path*>>{{s, a, b, e}}));
  EXPECT_EQ(
      w.log().Count(
          "Path network: 'B' leads back to 'A', which is already on the route; that link gives no route"),
      1);
  EXPECT_TRUE(s->IsStart());
  EXPECT_TRUE(s->hasValidDestination);
  EXPECT_EQ(b->GetNextShortestPath(), e);
  EXPECT_LT(s->cachedDistToEnd, kInf);

  // A cycle with no way out: nothing to reach, and every walk ends.
  Reset();
  Path* q = MakePath("Q", Markers({V(10, 0), V(15, 0)}));
  Path* p = MakePath("P", Markers({V(5, 0), V(10, 0)}), {q});
  q->nextPath.emplace_back(p);
  Path* t = MakePath("T", Markers({V(0, 0), V(4, 0)}), {p});
  Path::Init();
  EXPECT_TRUE(Path::GetCompletePathList().empty());
  EXPECT_FALSE(t->hasValidDestination);
  EXPECT_EQ(t->cachedDistToEnd, kInf);
  EXPECT_FALSE(Path::HasAlternatePath(q, {}));
  std::vector<eng::Ref<Path>> starts;
  EXPECT_EQ(Names(Path::GetAllStartingPathOfPath(q, starts)), (std::vector<Path*>{t}));
}

TEST_F(PathNetworkTest, MissingLinksAndMarkersAreDropped) {
  Path* gone = MakePath("Gone", Markers({V(9, 9)}));
  eng::Transform* lost = Marker(V(1, 1));
  Path* e = MakePath("E", Markers({V(5, 0), V(9, 0)}));
  Path* s = MakePath("S", {Marker(V(0, 0)), lost, Marker(V(4, 0))}, {gone, e});
  scene().DestroyImmediate(gone->gameObject());
  scene().DestroyImmediate(lost->gameObject());
  Path::Init();
  EXPECT_EQ(s->nextPath.size(), 1u);
  EXPECT_EQ(s->waypointTList.size(), 2u);
  EXPECT_EQ(s->GetWPCount(), 2);
  EXPECT_EQ(Routes(), (std::vector<std::vector<Path*>>{{s, e}}));
}

// A 5 x 1 platform at the origin between markers at x = -6 and x = 6 (grid 1).
TEST_F(PathNetworkTest, DistancesThroughAPlatform) {
  MakeTowerManager(1);
  BuildPlatform* plat = Platform(V(0, 0), 5, 1);
  Path* p = MakePath("P", {Marker(V(-6, 0)), plat->transform(), Marker(V(6, 0))});
  Path::Init();
  const WPSection* sec = p->GetWpSec(1);
  ASSERT_TRUE(sec->isPlatform);
  EXPECT_FALSE(sec->branch);
  EXPECT_EQ(sec->entryNodeID, 0);
  EXPECT_EQ(sec->exitNodeID, 4);
  EXPECT_EQ(sec->wpList.size(), 5u);
  EXPECT_EQ(sec->wpListBypass, (std::vector<eng::Vec3>{plat->GetNode(0)->pos, plat->GetNode(4)->pos}));
  EXPECT_TRUE(plat->walkable);
  EXPECT_EQ(plat->pathList.size(), 1u);
  // 4 to the entry, 4 across, 4 on; flying creeps count only the straight legs between sections.
  EXPECT_NEAR(p->GetDistance(false, -1, false), 12, 1e-4f);
  EXPECT_NEAR(p->GetDistance(false, -1, true), 8, 1e-4f);
  EXPECT_NEAR(p->cachedDistToEnd, 12, 1e-4f);
  EXPECT_EQ(p->GetAllWaypointList().size(), 7u);
  EXPECT_EQ(p->GetWP(1, true), sec->wpListBypass);
  EXPECT_EQ(p->GetWP(1, false), sec->wpList);
}

TEST_F(PathNetworkTest, APlatformAtEitherEndOfAnEndPathIsPlain) {
  MakeTowerManager(1);
  BuildPlatform* first = Platform(V(0, 0), 3, 3);
  BuildPlatform* last = Platform(V(10, 0), 3, 3);
  Path* p = MakePath("P", {first->transform(), Marker(V(5, 0)), last->transform()});
  Path::Init();
  EXPECT_FALSE(p->GetWpSec(0)->isPlatform);
  EXPECT_FALSE(p->GetWpSec(2)->isPlatform);
  EXPECT_EQ(p->GetSpawnPoint(), V(0, 0));
  EXPECT_TRUE(first->pathList.empty());
}

// S ends in a 5 x 5 branching platform at the origin, entered from x = -6; A leaves north
// from (-2, 6), B east from (6, 0).
class BranchingEndTest : public PathNetworkTest {
 protected:
  void Build(float lengthA, float lengthB) {
    MakeTowerManager(1);
    plat = Platform(V(0, 0), 5, 5);
    a = MakePath("A", Markers({V(-2, 6), V(-2, 6 + lengthA)}));
    b = MakePath("B", Markers({V(6, 0), V(6 + lengthB, 0)}));
    s = MakePath("S", {Marker(V(-6, 0)), plat->transform()}, {a, b});
    Path::Init();
  }
  BuildPlatform* plat = nullptr;
  Path *a = nullptr, *b = nullptr, *s = nullptr;
};

TEST_F(BranchingEndTest, OneExitAndOneLengthPerNextPath) {
  Build(4, 4);
  const WPSection* sec = s->GetWpSec(1);
  ASSERT_TRUE(sec->branch);
  EXPECT_TRUE(s->HasBranchingPlatformEnd());
  EXPECT_EQ(sec->entryNodeID, 10);
  EXPECT_EQ(sec->exitNodeIDList, (std::vector<int>{20, 14}));
  ASSERT_EQ(s->cachedDistList.size(), 2u);
  EXPECT_NEAR(s->cachedDistList[0], 4 + 2, 1e-4f);
  EXPECT_NEAR(s->cachedDistList[1], 4 + 4, 1e-4f);
  EXPECT_EQ(s->GetLastWP(1), plat->GetNode(14)->pos);
  EXPECT_EQ(s->GetLastWP(7), plat->GetNode(20)->pos);  // not an exit: exit 0
  // Through A: 6 + 4 to A's start + 4 along it, against 8 + 4 + 4 through B.
  EXPECT_EQ(s->nextShortestIdx, 0);
  EXPECT_NEAR(s->cachedDistToEnd, 14, 1e-4f);
  // Flying: from the waypoint before the platform straight to the exit nearest to it.
  EXPECT_EQ(sec->wpListBypass, (std::vector<eng::Vec3>{V(-6, 0), plat->GetNode(20)->pos}));
}

TEST_F(BranchingEndTest, TheDistanceToTheEndUsesExitZeroWhileTheWalkFollowsThePreferredBranch) {
  Build(20, 1);
  EXPECT_EQ(s->nextShortestIdx, 1);
  // Exit 0's length (6) and end point (-2, 2), then on along B.
  const float expected = 6 + eng::math::Distance(plat->GetNode(20)->pos, V(6, 0)) + 1;
  EXPECT_NEAR(s->cachedDistToEnd, expected, 1e-4f);
}

TEST_F(PathNetworkTest, ABranchingEndInTheMiddleOfARouteCountsTwice) {
  // S0 chooses between C and S; S ends in a branching platform. On the route through S its
  // preferred exit's length is counted both as the next path's and as the branching path's.
  MakeTowerManager(1);
  BuildPlatform* plat = Platform(V(0, 0), 5, 5);
  Path* a = MakePath("A", Markers({V(-2, 6), V(-2, 10)}));
  Path* b = MakePath("B", Markers({V(6, 0), V(10, 0)}));
  Path* s = MakePath("S", {Marker(V(-6, 0)), plat->transform()}, {a, b});
  // C, 21 long, is shorter than the route through S when the 6 across the platform counts
  // twice (2 + 6 + 6 + 4 + 4 = 22), longer when it counts once (16).
  Path* c = MakePath("C", Markers({V(-8, 0), V(-8, 21)}));
  Path* s0 = MakePath("S0", Markers({V(-12, 0), V(-8, 0)}), {s, c});
  Path::Init();
  EXPECT_EQ(s->nextShortestIdx, 0);
  EXPECT_EQ(s0->nextShortestIdx, 1);
  EXPECT_EQ(s0->GetNextShortestPath(), c);
}

TEST_F(PathNetworkTest, FlyingRoutesAreChosenOnceOnStraightLengths) {
  MakeTowerManager(1);
  MakeSettings(false, AStar::_Smoothing::None, true);
  Obstacle(V(0, 1));
  Obstacle(V(0, 0));
  Obstacle(V(0, -1));
  BuildPlatform* plat = Platform(V(0, 0), 5, 3);  // the middle column is walled off
  Path* end = MakePath("End", Markers({V(20, 0), V(21, 0)}));
  Path* longWay = MakePath("Long", Markers({V(10, 0), V(10, 10), V(20, 10), V(20, 0)}), {end});
  Path* across = MakePath("Across", {Marker(V(-6, 0)), plat->transform(), Marker(V(6, 0))}, {end});
  Path* s = MakePath("S", Markers({V(-10, 0), V(-6, 0)}), {across, longWay});
  Path::Init();
  // The wall cuts the platform route: walking creeps go the long way, flying creeps across.
  EXPECT_TRUE(across->IsBlocked());
  EXPECT_EQ(s->nextShortestIdx, 1);
  EXPECT_EQ(s->nextShortestIdxBypass, 0);
  EXPECT_TRUE(AStar::EnableFlyingBypass());
}

TEST_F(PathNetworkTest, TerrainFittingInsertsGroundPoints) {
  eng::GameObject* ground = scene().CreateObject("Ground");
  ground->SetLayer(VORN::GetLayerTerrain());
  ground->transform()->SetPosition(eng::Vec3(0, -1, 0));
  ground->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(10, 1, 10));  // top at y = -0.5
  Path* p = MakePath("P", Markers({V(0, 0), V(1, 0)}));
  p->fitPathToTerrain = true;
  p->fitPath_heightOffset = 0.1f;
  Path::Init();
  ASSERT_EQ(p->waypointTList.size(), 5u);
  EXPECT_EQ(p->waypointTList[0]->gameObject()->name(), "wp0");
  EXPECT_EQ(p->waypointTList[4]->gameObject()->name(), "wp4");
  EXPECT_TRUE(eng::math::Approximately(p->waypointTList[1]->position(), eng::Vec3(0.25f, -0.4f, 0)));
  EXPECT_TRUE(eng::math::Approximately(p->waypointTList[4]->position(), eng::Vec3(1, -0.4f, 0)));
  EXPECT_EQ(p->waypointTList[2]->parent(), p->transform());
  EXPECT_EQ(p->GetWPCount(), 5);

  // A step that is not above 0 would never arrive.
  Path* q = MakePath("Q", Markers({V(5, 0), V(6, 0)}));
  q->fitPathToTerrain = true;
  q->fitPath_stepSize = 0;
  Path::Init();
  EXPECT_TRUE(
      w.log().Contains(eng::LogLevel::Warning,
                       "Path 'Q': fitPath_stepSize must be above 0; the path is not fitted to the terrain"));
  EXPECT_EQ(q->waypointTList.size(), 2u);
}

TEST_F(PathNetworkTest, DynamicOffsetIsClampedToTheGrid) {
  MakeTowerManager(2);
  Path* p = MakePath("P", Markers({V(0, 0), V(1, 0)}));
  p->dynamicOffset = 5;
  Path* q = MakePath("Q", Markers({V(0, 2), V(1, 2)}));
  q->dynamicOffset = 0.5f;
  Path::Init();
  EXPECT_FLOAT_EQ(p->dynamicOffset, 0.9f);
  EXPECT_FLOAT_EQ(q->dynamicOffset, 0.5f);
}

}  // namespace
}  // namespace vorn::test
