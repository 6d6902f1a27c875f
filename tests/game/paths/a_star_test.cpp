// The grid search: its edge cases, the diagonal squeeze, slot-order ties, and both smoothing
// passes.

#include <cmath>
#include <functional>
#include <span>

#include "engine/physics/physics.h"
#include "tests/game/paths/paths_test.h"

namespace vorn::test {
namespace {

class AStarTest : public PathsTest {
 protected:
  // Positions of nodes by id, for comparing routes.
  static std::vector<eng::Vec3> At(BuildPlatform* p, const std::vector<int>& ids) {
    std::vector<eng::Vec3> out;
    for (int id : ids) out.push_back(p->GetNode(id)->pos);
    return out;
  }
  static bool AllUnassigned(const BuildPlatform* p) {
    for (const NodeTD& n : p->nodeGraph)
      if (n.listState != _ListStateTD::Unassigned || n.parent) return false;
    return true;
  }
};

TEST_F(AStarTest, StartEqualToGoalIsAOnePointRoute) {
  BuildPlatform* p = Platform(eng::Vec3(0), 3, 3);
  EXPECT_EQ(p->searchPath(4, 4, -1, true), At(p, {4}));
}

TEST_F(AStarTest, TheBlockedNodeAndTheBlockedStart) {
  BuildPlatform* p = Platform(eng::Vec3(0), 3, 1);  // a corridor 0 - 1 - 2
  // A block on the start is applied after the start was tested, so the search still runs.
  EXPECT_EQ(p->searchPath(0, 2, 0, false), At(p, {0, 1, 2}));
  EXPECT_TRUE(p->GetNode(0)->IsWalkable());
  // A block on the only corridor cuts it; the node is walkable again afterwards.
  EXPECT_TRUE(p->searchPath(0, 2, 1, false).empty());
  EXPECT_TRUE(p->GetNode(1)->IsWalkable());
  // A blocked start gives no route and leaves the block unapplied.
  Tower(p, 0, false, false);
  EXPECT_TRUE(p->searchPath(0, 2, 1, false).empty());
  EXPECT_TRUE(p->GetNode(1)->IsWalkable());
  EXPECT_TRUE(AllUnassigned(p));
}

TEST_F(AStarTest, ABlockedNodeThatWasUnwalkableStaysUnwalkable) {
  BuildPlatform* p = Platform(eng::Vec3(0), 3, 2);
  p->GetNode(4)->SetWalkable(false);
  EXPECT_EQ(p->searchPath(3, 5, 4, false), At(p, {3, 0, 1, 2, 5}));
  EXPECT_FALSE(p->GetNode(4)->IsWalkable());
  EXPECT_TRUE(AllUnassigned(p));
}

TEST_F(AStarTest, ScoresStartFromZeroOnEverySearch) {
  BuildPlatform* p = Platform(eng::Vec3(0), 4, 1);
  p->GetNode(0)->scoreG = 12345;  // as left by some earlier search
  EXPECT_EQ(p->searchPath(0, 3, -1, false).size(), 4u);
  EXPECT_EQ(p->GetNode(0)->scoreG, 0);
  EXPECT_FLOAT_EQ(p->GetNode(3)->scoreG, 3);
}

TEST_F(AStarTest, UnreachableGoalGivesNoRoute) {
  BuildPlatform* p = Platform(eng::Vec3(0), 3, 3);
  for (int id : {1, 3, 4}) Tower(p, id, false, false);
  EXPECT_TRUE(p->searchPath(0, 8, -1, true).empty());
  EXPECT_TRUE(AllUnassigned(p));
}

TEST_F(AStarTest, DiagonalStepsAndTheSqueezePastBlockedCells) {
  MakeSettings(true);
  struct Case {
    const char* what;
    int side;  // node beside the diagonal 0 -> 3 holding a tower, -1 none
    bool mine;
    std::vector<int> route;
    float cost;
  };
  const std::vector<Case> cases = {
      {"free sides: one diagonal step", -1, false, {0, 3}, std::sqrt(2.0f)},
      {"a tower beside it: around", 1, false, {0, 2, 3}, 2},
      {"the other side", 2, false, {0, 1, 3}, 2},
      {"a mine does not squeeze", 1, true, {0, 3}, std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildPlatform* p = Platform(eng::Vec3(0), 2, 2);
    if (c.side >= 0) Tower(p, c.side, c.mine, false);
    EXPECT_EQ(p->searchPath(0, 3, -1, false), At(p, c.route));
    EXPECT_NEAR(p->GetNode(3)->scoreG, c.cost, 1e-5f);
  }
}

TEST_F(AStarTest, ASqueezedDiagonalScoresButDoesNotOpen) {
  // 3 x 2 with diagonal neighbours and a tower on 4: from 1 the diagonal to 5 squeezes past
  // it, so 5 is scored (with the penalty) but left closed; 2 opens it later, cheaper.
  MakeSettings(true);
  BuildPlatform* p = Platform(eng::Vec3(0), 3, 2);
  Tower(p, 4, false, false);
  EXPECT_TRUE(AStar::IsDiagonallyBlocked(p->GetNode(1), p->GetNode(5)));
  EXPECT_FALSE(AStar::IsDiagonallyBlocked(p->GetNode(1), p->GetNode(2)));
  EXPECT_FALSE(AStar::IsDiagonallyBlocked(p->GetNode(0), p->GetNode(1)));
  const auto route = p->searchPath(0, 5, -1, false);
  EXPECT_EQ(route, At(p, {0, 1, 2, 5}));
}

TEST_F(AStarTest, AGraphThatCannotBeSearchedIsReportedAndGivesNoRoute) {
  // A 3 x 1 corridor 0 - 1 - 2 searched from 0 to 2, broken one way per case.
  struct Case {
    const char* what;
    std::function<void(BuildPlatform* p, BuildPlatform* other)> breakIt;
    std::size_t graphSize;  // nodes of the graph handed to the search
    const char* message;
  };
  const std::vector<Case> cases = {
      {"the goal outside the graph searched", [](BuildPlatform*, BuildPlatform*) {}, 2,
       "AStar.Search: the goal node is not one of the 2 nodes of the searched graph"},
      {"a link into another platform",
       [](BuildPlatform* p, BuildPlatform* other) {
         p->GetNode(1)->SetNeighbour({other->GetNode(0), p->GetNode(2)}, {1, 1});
       },
       3, "AStar.Search: node 1: neighbour 0 is not a node of the searched graph (3 nodes)"},
      {"fewer costs than links",
       [](BuildPlatform* p, BuildPlatform*) {
         p->GetNode(1)->SetNeighbour({p->GetNode(0), p->GetNode(2)}, {1});
       },
       3, "AStar.Search: node 1 has 2 neighbours but 1 costs"},
      {"a negative cost",
       [](BuildPlatform* p, BuildPlatform*) { p->GetNode(2)->SetNeighbour({p->GetNode(1)}, {-1}); }, 3,
       "AStar.Search: node 2: the cost of neighbour 0 is -1, not a number of 0 or more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    BuildPlatform* p = Platform(eng::Vec3(0), 3, 1);
    BuildPlatform* other = Platform(eng::Vec3(10, 0, 0), 3, 1);
    c.breakIt(p, other);
    const std::span<NodeTD> graph(p->nodeGraph.data(), c.graphSize);
    EXPECT_TRUE(AStar::Search(p->GetNode(0), p->GetNode(2), graph, nullptr, false).empty());
    EXPECT_TRUE(w.log().Contains(eng::LogLevel::Error, c.message));
    EXPECT_TRUE(AllUnassigned(p));
  }
  // The start outside: the message names it.
  BuildPlatform* p = Platform(eng::Vec3(0, 0, 20), 3, 1);
  EXPECT_TRUE(
      AStar::Search(p->GetNode(2), p->GetNode(0), std::span<NodeTD>(p->nodeGraph.data(), 2), nullptr, false)
          .empty());
  EXPECT_TRUE(
      w.log().Contains(eng::LogLevel::Error, "AStar.Search: the start node is not one of the 2 nodes"));
}

TEST_F(AStarTest, EqualScoresExpandTheLowerSlotFirst) {
  // 3 x 3 without diagonals, corner to corner: every shortest route has length 4 and the
  // slot order picks 0 1 4 5 8 (expanding in insertion order would end through 7).
  BuildPlatform* p = Platform(eng::Vec3(0), 3, 3);
  EXPECT_EQ(p->searchPath(0, 8, -1, false), At(p, {0, 1, 4, 5, 8}));
}

TEST_F(AStarTest, DiagonalSmoothingCutsFreeCornersOnly) {
  MakeSettings(false, AStar::_Smoothing::Diagonal);
  struct Case {
    const char* what;
    int occupied;
    bool mine;
    std::vector<int> route;
  };
  const std::vector<Case> cases = {
      {"free corner is cut", -1, false, {0, 3}},
      {"a mine on the outer cell keeps the corner", 2, true, {0, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildPlatform* p = Platform(eng::Vec3(0), 2, 2);
    if (c.occupied >= 0) Tower(p, c.occupied, c.mine, false);
    EXPECT_EQ(p->searchPath(0, 3, -1, true), At(p, c.route));
    EXPECT_EQ(p->searchPath(0, 3, -1, false), At(p, {0, 1, 3}));  // unsmoothed
  }
}

TEST_F(AStarTest, DiagonalSmoothingWalksStraightRunsThatEndOnADiagonal) {
  BuildPlatform* p = Platform(eng::Vec3(0), 3, 3);
  // (col, row): a run along row 0 that turns up column 2.
  const auto chainOf = [&](const std::vector<int>& ids) {
    std::vector<NodeTD*> chain;
    for (int id : ids) chain.push_back(p->GetNode(id));
    return chain;
  };
  EXPECT_EQ(AStar::PathSmoothing(chainOf({0, 1, 2, 5, 8})), At(p, {0, 4, 8}));
  // A tower next to the diagonal stops the walk; the corner at 2 is still cut.
  Tower(p, 3, false, false);
  EXPECT_EQ(AStar::PathSmoothing(chainOf({0, 1, 2, 5, 8})), At(p, {0, 1, 5, 8}));
}

TEST_F(AStarTest, FreeSmoothingOfAStraightCorridor) {
  MakeSettings(false, AStar::_Smoothing::Free);
  BuildPlatform* p = Platform(eng::Vec3(0), 6, 1);
  const auto route = p->searchPath(0, 5, -1, true);
  ASSERT_GE(route.size(), 2u);
  EXPECT_EQ(route.front(), p->GetNode(0)->pos);
  EXPECT_EQ(route.back(), p->GetNode(5)->pos);
  // Joined end to end, resampled, then the same the other way round.
  const std::vector<float> xs = {-2.5f, -1.4f, -0.3f, 0.8f, 1.9f, 2.5f};
  ASSERT_EQ(route.size(), xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(route[i].x, xs[i], 1e-4f);
  for (std::size_t i = 1; i < route.size(); ++i)
    EXPECT_LE(eng::math::Distance(route[i - 1], route[i]), 1.1f + 1e-4f);
}

TEST_F(AStarTest, FreeSmoothingKeepsClearOfObstaclesAndTowers) {
  MakeSettings(false, AStar::_Smoothing::Free);
  Obstacle(eng::Vec3(0, 0, 0), 0.9f);
  Obstacle(eng::Vec3(0, 0, 1), 0.9f);
  BuildPlatform* p = Platform(eng::Vec3(0), 5, 5);
  const auto raw = [&] {
    eng::Ref<AStar> keep = AStar::instance;
    keep->pSmoothing = AStar::_Smoothing::None;
    auto r = p->searchPath(10, 14, -1, true);
    keep->pSmoothing = AStar::_Smoothing::Free;
    return r;
  }();
  const auto route = p->searchPath(10, 14, -1, true);
  ASSERT_FALSE(route.empty());
  const auto length = [](const std::vector<eng::Vec3>& r) {
    float d = 0;
    for (std::size_t i = 1; i < r.size(); ++i) d += eng::math::Distance(r[i - 1], r[i]);
    return d;
  };
  EXPECT_LT(length(route), length(raw) - 0.5f);
  EXPECT_EQ(route.front(), p->GetNode(10)->pos);
  EXPECT_EQ(route.back(), p->GetNode(14)->pos);
  const int mask = (1 << VORN::GetLayerTower()) | (1 << VORN::GetLayerObstacle());
  for (std::size_t i = 1; i < route.size(); ++i) {
    EXPECT_FALSE(eng::Physics::Linecast(route[i - 1], route[i], mask)) << "segment " << i;
    EXPECT_LE(eng::math::Distance(route[i - 1], route[i]), 1.1f + 1e-4f);
  }
}

TEST_F(AStarTest, ResampleSplitsLongSegments) {
  MakeTowerManager(1);
  std::vector<eng::Vec3> pts = {eng::Vec3(0), eng::Vec3(2.5f, 0, 0), eng::Vec3(2.5f, 0, 1)};
  std::vector<eng::Vec3>& same = AStar::ResamplePath(pts);
  EXPECT_EQ(&same, &pts);
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_NEAR(pts[1].x, 1.1f, 1e-5f);
  EXPECT_NEAR(pts[2].x, 2.2f, 1e-5f);
}

TEST_F(AStarTest, SettingsDefaultsAndCreation) {
  AStar::ResetStatics();
  EXPECT_TRUE(AStar::EnableFlyingBypass());
  EXPECT_FALSE(AStar::EnableDiagonal());
  EXPECT_FALSE(AStar::EnableSmoothing());
  // The first search brings up a default settings object.
  BuildPlatform* p = Platform(eng::Vec3(0), 2, 1);
  p->searchPath(0, 1, -1, true);
  ASSERT_TRUE(AStar::instance);
  EXPECT_EQ(AStar::instance->gameObject()->name(), "AStar");
  EXPECT_FALSE(AStar::EnableFlyingBypass());
  // A destroyed settings object no longer answers.
  eng::Destroy(AStar::instance->gameObject());
  w.StepFrames(1);
  EXPECT_FALSE(AStar::instance);
  EXPECT_TRUE(AStar::EnableFlyingBypass());
}

}  // namespace
}  // namespace vorn::test
