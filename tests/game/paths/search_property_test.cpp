// The heap-ordered search against the straightforward linear scan of open slots, on seeded
// random platforms: the same routes to the bit, and the graph left as it was found.

#include <random>

#include "tests/game/paths/paths_test.h"
#include "tests/game/paths/reference_search.h"

namespace vorn::test {
namespace {

class SearchPropertyTest : public PathsTest {};

TEST_F(SearchPropertyTest, HeapSearchMatchesTheLinearScanOnRandomPlatforms) {
  std::mt19937 rng(20240611u);
  const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

  TowerManager* tm = MakeTowerManager(1);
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
    tm->gridSize = g;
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

}  // namespace
}  // namespace vorn::test
