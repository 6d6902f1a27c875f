// The heap-ordered search against the straightforward linear scan of open slots, on seeded
// random platforms: the same routes to the bit, and the graph left as it was found. Also the
// search's cached copy of a graph against changes made between searches: towers built and
// destroyed, cells made unwalkable, and a new graph of the same size at the same address.

#include <algorithm>
#include <cmath>
#include <random>

#include "tests/game/paths/paths_test.h"
#include "tests/game/paths/reference_search.h"

namespace vorn::test {
namespace {

class SearchPropertyTest : public PathsTest {
 protected:
  static std::vector<eng::Vec3> Fast(BuildPlatform* p, int from, int to) {
    return AStar::Search(p->GetNode(from), p->GetNode(to), p->nodeGraph, nullptr, false);
  }
  static std::vector<eng::Vec3> Reference(BuildPlatform* p, int from, int to) {
    return reference::Search(p->GetNode(from), p->GetNode(to), p->nodeGraph, nullptr, false);
  }
};

// A W x H grid of nodes one unit apart in `nodes` (whose capacity must hold them, so that
// they stay where they are), linked to their edge neighbours at cost 1 except across the
// wall between columns wallAt - 1 and wallAt, which only row gapRow crosses.
void BuildGrid(std::vector<NodeTD>& nodes, int W, int H, int wallAt, int gapRow) {
  nodes.clear();
  for (int i = 0; i < W * H; ++i)
    nodes.emplace_back(eng::Vec3(static_cast<float>(i % W), 0, static_cast<float>(i / W)), i);
  for (int i = 0; i < W * H; ++i) {
    const int c = i % W, r = i / W;
    std::vector<NodeTD*> near;
    for (const auto& [dc, dr] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) {
      const int nc = c + dc, nr = r + dr;
      if (nc < 0 || nc >= W || nr < 0 || nr >= H) continue;
      if (std::min(c, nc) == wallAt - 1 && std::max(c, nc) == wallAt && r != gapRow) continue;
      near.push_back(&nodes[static_cast<std::size_t>(nr * W + nc)]);
    }
    nodes[static_cast<std::size_t>(i)].SetNeighbour(near, std::vector<float>(near.size(), 1.0f));
  }
}

TEST_F(SearchPropertyTest, HeapSearchMatchesTheLinearScanOnRandomPlatforms) {
  std::mt19937 rng(20240611u);
  const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

  MakeTowerManager(1);
  AStar* settings = MakeSettings(false);
  std::vector<TestTower*> guns, mines;
  for (int i = 0; i < 40; ++i) {
    guns.push_back(scene().CreateObject("Gun")->AddComponent<TestTower>());
    mines.push_back(scene().CreateObject("Mine")->AddComponent<TestTower>());
    mines.back()->mine = true;
  }

  const int kPlatforms = 1200;
  int searches = 0, routes = 0, noRoute = 0, blocked = 0, smoothedChanged = 0;
  for (int c = 0; c < kPlatforms; ++c) {
    const int W = uniform(1, 32), H = uniform(1, 32);
    const float g = std::vector<float>{1, 0.5f, 1.8f}[static_cast<std::size_t>(uniform(0, 2))];
    settings->gridSize = g;
    settings->diagonalNeighbour = c % 2 == 1;
    settings->pSmoothing = static_cast<AStar::_Smoothing>((c / 2) % 3);
    const bool free = settings->pSmoothing == AStar::_Smoothing::Free;
    const float yaw = std::vector<float>{
        0, 90, static_cast<float>(uniform(0, 359))}[static_cast<std::size_t>(uniform(0, 2))];
    const float density = uniform(0, 45) / 100.0f;

    // Obstacles: real colliders where free smoothing casts lines past them, otherwise cells
    // made unwalkable the way generation leaves them (no links of their own).
    eng::GameObject* root = scene().CreateObject("Case");
    BuildPlatform* p = Platform(eng::Vec3(0), W * g, H * g, yaw, false);
    p->transform()->SetParent(root->transform());
    std::vector<int> obstacleCells;
    for (int i = 0; i < W * H; ++i)
      if (chance(density)) obstacleCells.push_back(i);
    if (free) {
      p->Format(g, false);  // positions first, then obstacles, then the graph again
      for (int i : obstacleCells) {
        eng::GameObject* o = Obstacle(p->GetNode(i)->pos, 0.9f * g);
        o->transform()->SetParent(root->transform());
      }
      p->GenerateGraph(g);
    } else {
      p->Format(g, false);
      for (int i : obstacleCells) {
        p->GetNode(i)->SetWalkable(false);
        p->GetNode(i)->SetNeighbour({}, {});
      }
    }
    std::size_t gun = 0, mine = 0;
    for (NodeTD& n : p->nodeGraph) {
      if (gun < guns.size() && chance(0.05))
        n.SetTower(guns[gun++]);
      else if (mine < mines.size() && chance(0.03))
        n.SetTower(mines[mine++]);
    }

    std::vector<int> walkableBefore;
    for (const NodeTD& n : p->nodeGraph) walkableBefore.push_back(n.IsWalkable());
    const int N = W * H;
    for (int s = 0; s < 3; ++s) {
      // Mostly from a passable cell, so that most searches have something to find.
      NodeTD* start = p->GetNode(uniform(0, N - 1));
      for (int tries = 0; tries < 8 && start->IsBlocked() && chance(0.9); ++tries)
        start = p->GetNode(uniform(0, N - 1));
      NodeTD* goal = p->GetNode(uniform(0, N - 1));
      NodeTD* block = chance(0.5) ? p->GetNode(uniform(0, N - 1)) : nullptr;
      const bool smooth = chance(0.8);
      std::vector<eng::Vec3> fast, ref;
      if (s % 2 == 0) {
        fast = AStar::Search(start, goal, p->nodeGraph, block, smooth);
        ref = reference::Search(start, goal, p->nodeGraph, block, smooth);
      } else {
        ref = reference::Search(start, goal, p->nodeGraph, block, smooth);
        fast = AStar::Search(start, goal, p->nodeGraph, block, smooth);
      }
      ++searches;
      ASSERT_EQ(fast, ref) << "platform " << c << " (" << W << " x " << H << ", grid " << g << ", yaw " << yaw
                           << ", diagonal " << settings->diagonalNeighbour << ", smoothing "
                           << static_cast<int>(settings->pSmoothing) << ") from " << start->ID << " to "
                           << goal->ID << " blocking " << (block ? block->ID : -1);
      (fast.empty() ? noRoute : routes)++;
      if (block) ++blocked;
      if (smooth && !fast.empty() && settings->pSmoothing != AStar::_Smoothing::None &&
          fast != AStar::Search(start, goal, p->nodeGraph, block, false))
        ++smoothedChanged;
      for (const NodeTD& n : p->nodeGraph) {
        ASSERT_EQ(n.IsWalkable(), walkableBefore[static_cast<std::size_t>(n.ID)] != 0);
        ASSERT_EQ(n.listState, _ListStateTD::Unassigned);
        ASSERT_EQ(n.parent, nullptr);
      }
    }
    scene().DestroyImmediate(root);
  }
  // The cases must exercise every outcome, or the comparison proves little.
  EXPECT_EQ(searches, 3 * kPlatforms);
  EXPECT_GT(routes, searches / 2);
  EXPECT_GT(noRoute, searches / 20);
  EXPECT_GT(blocked, searches / 3);
  EXPECT_GT(smoothedChanged, searches / 10);
}

TEST_F(SearchPropertyTest, TowersAndCellsChangedBetweenSearchesAreSeen) {
  // From corner to corner of an open 7 x 5 platform; each step changes a cell on the current
  // route (or, with diagonal steps, the cell beside one), so a search that missed the change
  // would repeat the route before it.
  for (const bool diagonal : {false, true}) {
    SCOPED_TRACE(diagonal ? "diagonal neighbours" : "edge neighbours");
    Reset();
    MakeTowerManager(1);
    MakeSettings(diagonal);
    BuildPlatform* p = Platform(eng::Vec3(0), 7, 5);
    const int from = 0, to = 7 * 5 - 1;
    // The node a change should hit: the first node of the route from step `first` on, or
    // with diagonal neighbours the cell beside the first diagonal step from there.
    const auto target = [&](const std::vector<eng::Vec3>& route, std::size_t first) {
      for (std::size_t i = first; i + 1 < route.size(); ++i) {
        const eng::Vec3 a = route[i], b = route[i + 1];
        const bool step = std::fabs(a.x - b.x) > 0.5f && std::fabs(a.z - b.z) > 0.5f;
        if (!diagonal) return p->GetNearestNode(a, 0)->ID;
        if (step) return p->GetNearestNode(eng::Vec3(a.x, a.y, b.z), 0)->ID;
      }
      ADD_FAILURE() << "no step to change";
      return from;
    };

    const std::vector<eng::Vec3> open = Fast(p, from, to);
    ASSERT_EQ(open, Reference(p, from, to));
    ASSERT_GE(open.size(), 3u);

    // A tower is built: the route goes around it.
    const int towerAt = target(open, open.size() / 2);
    TestTower* tower = Tower(p, towerAt, false, false);
    const std::vector<eng::Vec3> around = Fast(p, from, to);
    EXPECT_EQ(around, Reference(p, from, to));
    EXPECT_NE(around, open);

    // It is destroyed without the node being told: the node is free again.
    scene().DestroyImmediate(tower->gameObject());
    ASSERT_FALSE(p->GetNode(towerAt)->IsBlocked());
    const std::vector<eng::Vec3> freed = Fast(p, from, to);
    EXPECT_EQ(freed, Reference(p, from, to));
    EXPECT_EQ(freed, open);

    // Another cell is made unwalkable (its links stay): the route avoids it.
    const int wallAt = target(freed, 1);
    ASSERT_NE(wallAt, towerAt);
    p->GetNode(wallAt)->SetWalkable(false);
    const std::vector<eng::Vec3> walled = Fast(p, from, to);
    EXPECT_EQ(walled, Reference(p, from, to));
    EXPECT_NE(walled, open);
  }
}

TEST_F(SearchPropertyTest, ANewGraphOfTheSameSizeAtTheSameAddressIsSearchedAfresh) {
  // 4 x 3 nodes with a wall between columns 1 and 2 crossed in one row: from the middle of
  // the west side to the middle of the east side the route takes that row. The second graph
  // opens another row in the same storage: the nodes destroyed and built again, copies
  // assigned over them, or their links replaced.
  MakeTowerManager(1);
  MakeSettings(false);
  const int W = 4, H = 3, from = 4, to = 7;
  enum class Way { Rebuilt, Assigned, Relinked };
  struct Case {
    const char* what;
    Way way;
  };
  const std::vector<Case> cases = {{"destroyed and built again", Way::Rebuilt},
                                   {"assigned over", Way::Assigned},
                                   {"relinked", Way::Relinked}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<NodeTD> nodes;
    nodes.reserve(W * H);
    BuildGrid(nodes, W, H, 2, 0);
    // The second graph, prepared before the first search, its links pointing into `nodes`.
    std::vector<NodeTD> second;
    std::vector<NodeTD> scratch;
    scratch.reserve(W * H);
    BuildGrid(scratch, W, H, 2, 2);
    for (const NodeTD& n : scratch) {
      second.push_back(n);
      for (NodeTD*& m : second.back().neighbourNode) m = &nodes[static_cast<std::size_t>(m->ID)];
    }
    const NodeTD* address = nodes.data();
    const auto search = [&] {
      std::vector<eng::Vec3> fast = AStar::Search(&nodes[from], &nodes[to], nodes, nullptr, false);
      EXPECT_EQ(fast, reference::Search(&nodes[from], &nodes[to], nodes, nullptr, false));
      return fast;
    };
    const std::vector<eng::Vec3> before = search();
    ASSERT_EQ(before.size(), 6u);
    EXPECT_EQ(before[2], nodes[1].pos);  // through row 0

    switch (c.way) {
      case Way::Rebuilt:
        BuildGrid(nodes, W, H, 2, 2);
        break;
      case Way::Assigned:
        std::copy(second.begin(), second.end(), nodes.begin());
        break;
      case Way::Relinked:
        for (std::size_t i = 0; i < nodes.size(); ++i)
          nodes[i].SetNeighbour(second[i].neighbourNode, second[i].neighbourCost);
        break;
    }
    ASSERT_EQ(nodes.data(), address);
    const std::vector<eng::Vec3> after = search();
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[2], nodes[9].pos);  // through row 2
  }
}

}  // namespace
}  // namespace vorn::test
