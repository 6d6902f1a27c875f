// Build platforms: formatting, grid generation with its probes, neighbours, cell snapping,
// and the node's tower and walkability state.

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "tests/game/paths/paths_test.h"

namespace vorn::test {
namespace {

// Lays small platforms into a test scene and checks the node graph built on them: cell count,
// centres, walkability, neighbours and tower state. The grid size and the neighbour rule come from
// settings objects, so those are in place before a platform is formatted. A platform created
// without formatting gets its graph later, from Format, its first frame or TowerManager::Init.
// Node ids run along x first and then along z, which the literal ids in these tests rely on: on a
// 3 x 3 platform 4 is the centre and 7 lies next to it on the +z side.
class GridTest : public PathsTest {};

struct FormatCase {
  const char* what;
  float sx, sy, g;
  int w, h;
};

TEST_F(GridTest, FormattingSnapsToWholeCellsHalvesToEven) {
  // The cell count is scale / grid, rounded: 1.25 / 0.5 = 2.5 gives 2 and 0.75 / 0.5 = 1.5 also
  // gives 2. A count that rounds to 0, as 0.3 does, is raised to 1 so that the graph is not empty.
  const std::vector<FormatCase> cases = {
      {"halves go to even", 2.5f, 3.5f, 1, 2, 4},
      {"smaller than half a cell keeps one", 0.3f, 0.2f, 1, 1, 1},
      {"more halves", 4.5f, 5.5f, 1, 4, 6},
      {"exact", 3, 1, 1, 3, 1},
      {"half cells of 0.5", 1.25f, 0.75f, 0.5f, 2, 2},
      // Quotients that fall just below the cell count in float arithmetic.
      {"3 cells of 1.8", 5.4f, 10.8f, 1.8f, 3, 6},
      {"3 cells of 0.9", 2.7f, 2.7f, 0.9f, 3, 3},
      {"15 by 30 cells of 1.2", 18, 36, 1.2f, 15, 30},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.what);
    BuildPlatform* p = Platform(eng::Vec3(0), c.sx, c.sy, 0, false);
    p->Format(c.g, false);
    EXPECT_TRUE(p->formatted);
    EXPECT_EQ(p->size, eng::Vec2(c.w, c.h));
    // The platform is scaled to fit its cells, not the reverse: 2.5 by 3.5 with grid 1 becomes 2
    // by 4. Local y is the depth along world z, because formatting lays the plane flat.
    EXPECT_TRUE(eng::math::Approximately(p->transform()->localScale(), eng::Vec3(c.w * c.g, c.h * c.g, 1)));
    // Must stop the test on a mismatch, since back() on an empty graph is undefined.
    ASSERT_EQ(p->nodeGraph.size(), static_cast<std::size_t>(c.w * c.h));
    // Row-major ids from the corner at local (-0.5, -0.5).
    const NodeTD& last = p->nodeGraph.back();
    EXPECT_EQ(last.ID, c.w * c.h - 1);
    // Half the extent less half a cell: 4 by 6 cells of 1 put the last centre at x = 2 - 0.5 = 1.5
    // and z = 3 - 0.5 = 2.5.
    EXPECT_NEAR(last.pos.x, (c.w * c.g) / 2 - c.g / 2, 1e-4f);
    EXPECT_NEAR(last.pos.z, (c.h * c.g) / 2 - c.g / 2, 1e-4f);
  }
}

TEST_F(GridTest, FormattingKeepsOnlyTheYawAndRunsOnce) {
  MakeTowerManager(1);
  eng::GameObject* go = scene().CreateObject("Platform");
  go->transform()->SetEulerAngles(eng::Vec3(10, 30, 5));
  go->transform()->SetLocalScale(eng::Vec3(2, 3, 1));
  auto* mr = go->AddComponent<eng::MeshRenderer>();
  auto* p = go->AddComponent<BuildPlatform>();
  // Both hold straight after AddComponent, before a frame has run.
  EXPECT_EQ(go->layer(), VORN::GetLayerPlatform());
  EXPECT_EQ(p->thisT, go->transform());

  p->Format(0.5f, true);
  const eng::Vec3 e = go->transform()->eulerAngles();
  EXPECT_NEAR(e.x, 90, 1e-3f);
  EXPECT_NEAR(e.y, 30, 1e-3f);
  // An angle just below 360 counts as close to 0: 359.9 + 180 leaves 179.9 after fmod, and less
  // 180 that is -0.1.
  EXPECT_NEAR(std::fmod(e.z + 180, 360) - 180, 0, 1e-3f);
  // One texture tile per cell.
  EXPECT_EQ(mr->material()->mainTextureOffset(), eng::Vec2(0.5f, 0.5f));
  // 2 / 0.5 = 4 tiles across and 3 / 0.5 = 6 deep.
  EXPECT_EQ(mr->material()->mainTextureScale(), eng::Vec2(4, 6));

  // Grid 1 would give 2 by 3 cells, but the platform is already formatted, so it keeps its 4 by 6
  // = 24 nodes.
  p->Format(1, true);
  EXPECT_EQ(p->size, eng::Vec2(4, 6));
  EXPECT_EQ(p->nodeGraph.size(), 24u);
}

TEST_F(GridTest, FirstFrameFormatsThroughTheTowerManager) {
  MakeTowerManager(0.5f);
  BuildPlatform* p = Platform(eng::Vec3(0), 2, 2, 0, false);
  EXPECT_FALSE(p->formatted);
  w.StepFrames(1);
  EXPECT_TRUE(p->formatted);
  // The frame uses the manager's grid of 0.5, so each side has 2 / 0.5 = 4 cells.
  EXPECT_EQ(p->size, eng::Vec2(4, 4));
}

TEST_F(GridTest, ObstaclesMakeCellsUnwalkableAndNoBuildMarkersRefuseTowers) {
  Obstacle(eng::Vec3(0, 0, 0));  // the centre cell of a 3 x 3 platform
  // This marker stands on node 0, the tower on node 2 and the terrain on node 7, so each layer is
  // probed by a cell of its own.
  eng::GameObject* noBuild = Obstacle(eng::Vec3(-1, 0, -1));
  noBuild->SetLayer(VORN::GetLayerNoBuild());
  eng::GameObject* tower = Obstacle(eng::Vec3(1, 0, -1));
  tower->SetLayer(VORN::GetLayerTower());
  eng::GameObject* terrain = Obstacle(eng::Vec3(0, -0.2f, 1), 0.6f);
  terrain->SetLayer(VORN::GetLayerTerrain());

  // Created after the obstacles, because the graph and its probes are made here; one added later
  // would not be in these nodes.
  BuildPlatform* p = Platform(eng::Vec3(0), 3, 3);
  const NodeTD* centre = p->GetNode(4);
  EXPECT_FALSE(centre->IsWalkable());
  EXPECT_TRUE(centre->IsBlocked());
  EXPECT_TRUE(centre->IsBlockedForTower());
  // The link is one-way: an unwalkable node collects no neighbours itself.
  EXPECT_TRUE(centre->neighbourNode.empty());
  // Still listed as a neighbour; the search skips it.
  EXPECT_EQ(Ids(p->GetNode(1)->neighbourNode), (std::vector<int>{0, 2, 4}));

  const NodeTD* marked = p->GetNode(0);
  // The marker only refuses towers; walkers may still cross the cell.
  EXPECT_TRUE(marked->IsWalkable());
  EXPECT_TRUE(marked->IsBlockedForTower());
  // Tower and terrain layers are not obstacles.
  EXPECT_TRUE(p->GetNode(2)->IsWalkable());
  EXPECT_FALSE(p->GetNode(2)->IsBlockedForTower());
  EXPECT_TRUE(p->GetNode(7)->IsWalkable());
}

// The ids stand in the order the graph lists them, as in {6, 8, 4} for node 7, and the comparison
// depends on that order.
struct NeighbourCase {
  int node;
  bool diagonal;
  std::vector<int> ids;
};

TEST_F(GridTest, NeighboursWithAndWithoutDiagonals) {
  const std::vector<NeighbourCase> cases = {
      {0, false, {1, 3}},         {1, false, {0, 2, 4}},
      {4, false, {1, 3, 5, 7}},   {7, false, {6, 8, 4}},
      {8, false, {7, 5}},         {0, true, {1, 3, 4}},
      {1, true, {0, 2, 3, 4, 5}}, {4, true, {0, 1, 2, 3, 5, 6, 7, 8}},
      {7, true, {6, 8, 3, 4, 5}}, {8, true, {7, 4, 5}},
  };
  AStar* settings = MakeSettings(false);
  for (bool diagonal : {false, true}) {
    settings->diagonalNeighbour = diagonal;  // read when the graph is generated
    // The second platform stands 10 units along x, clear of the first, which is still in the
    // scene.
    BuildPlatform* p = Platform(eng::Vec3(diagonal ? 10.0f : 0.0f, 0, 3), 3, 3);
    for (const NeighbourCase& c : cases) {
      if (c.diagonal != diagonal) continue;
      SCOPED_TRACE(testing::Message()
                   << "node " << c.node << (diagonal ? " with" : " without") << " diagonals");
      const NodeTD* n = p->GetNode(c.node);
      EXPECT_EQ(Ids(n->neighbourNode), c.ids);
      for (std::size_t k = 0; k < n->neighbourNode.size(); ++k) {
        const NodeTD* m = n->neighbourNode[k];
        const bool diag = m->pos.x != n->pos.x && m->pos.z != n->pos.z;
        // neighbourCost runs parallel to neighbourNode and holds the distance between centres: 1
        // along a row or column, the square root of 2 across a corner.
        EXPECT_NEAR(n->neighbourCost[k], diag ? std::sqrt(2.0f) : 1.0f, 1e-5f);
      }
    }
  }
}

TEST_F(GridTest, TilePositionsAreCellCentres) {
  MakeTowerManager(1);
  BuildPlatform* even = Platform(eng::Vec3(10, 0, 5), 2, 3);
  struct Case {
    eng::Vec3 point, tile;
  };
  // Two cells around x = 10 have centres at 9.5 and 10.5, three around z = 5 have them at 4, 5 and
  // 6. The result takes the platform's height, so a point at y = 0.7 comes back at 0.
  const std::vector<Case> cases = {
      {{10.2f, 0, 5.3f}, {10.5f, 0, 5}},
      {{9.6f, 0, 4.4f}, {9.5f, 0, 4}},
      {{10, 0, 5}, {9.5f, 0, 5}},            // even width: the centre is a corner; halves go to even
      {{11.4f, 0.7f, 6.4f}, {11.5f, 0, 6}},  // not clamped to the platform
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point.x);
    EXPECT_TRUE(eng::math::Approximately(even->GetTilePos(c.point, 1), c.tile));
    // The static form must agree with the member for the same platform.
    EXPECT_TRUE(eng::math::Approximately(BuildPlatform::GetTilePos(even, c.point, 1), c.tile));
  }
  BuildPlatform* odd = Platform(eng::Vec3(0), 3, 3);
  EXPECT_TRUE(eng::math::Approximately(odd->GetTilePos(eng::Vec3(0.3f, 0, -0.2f), 1), eng::Vec3(0)));

  // Turned platforms: the snapped point is a node centre.
  BuildPlatform* turned = Platform(eng::Vec3(-20, 0, 0), 4, 2, 35);
  for (const NodeTD& n : turned->nodeGraph) {
    // The nudge is about 0.32 long, less than half a cell, so it stays within the same cell
    // whatever the yaw.
    const eng::Vec3 tile = turned->GetTilePos(n.pos + eng::Vec3(0.2f, 0, -0.25f), 1);
    EXPECT_LT(eng::math::Distance(n.pos, tile), 1e-4f) << "node " << n.ID;
  }
}

TEST_F(GridTest, NodeTowerStateMinesAndWarnings) {
  BuildPlatform* p = Platform(eng::Vec3(0), 2, 1);
  NodeTD* n = p->GetNode(0);
  EXPECT_FALSE(n->IsOccupied());
  EXPECT_EQ(n->GetTower(), nullptr);

  TestTower* mine = Tower(p, 0, true, false);
  EXPECT_TRUE(n->IsOccupied());
  // A mine occupies its node without blocking it, so IsOccupied and IsBlocked have to be asked
  // separately.
  EXPECT_FALSE(n->IsBlocked());
  EXPECT_EQ(n->GetTower(), mine);
  EXPECT_FALSE(w.log().Contains("Node has been occupied!"));

  // The second tower draws a warning but still replaces the mine, and as it is no mine the node
  // becomes blocked.
  TestTower* gun = Tower(p, 0, false, false);
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning, "Node has been occupied!"));
  EXPECT_EQ(n->GetTower(), gun);
  EXPECT_TRUE(n->IsBlocked());

  p->RemoveTower(0, false);
  EXPECT_FALSE(n->IsOccupied());
  EXPECT_FALSE(n->IsBlocked());
  // Removal without re-planning starts no routine.
  EXPECT_EQ(scene().routines().Count(), 0u);

  // A destroyed tower no longer stands on its node.
  TestTower* gone = Tower(p, 1, false, false);
  EXPECT_TRUE(p->GetNode(1)->IsBlocked());
  eng::Destroy(gone->gameObject());
  // RemoveTower is not called here; one frame after the destruction the node must report itself
  // free on its own.
  w.StepFrames(1);
  EXPECT_FALSE(p->GetNode(1)->IsOccupied());
  EXPECT_FALSE(p->GetNode(1)->IsBlocked());

  // The ban on towers is a separate state and leaves the node open to walkers.
  n->SetBlockedForTower(true);
  EXPECT_TRUE(n->IsBlockedForTower());
  EXPECT_FALSE(n->IsBlocked());
}

TEST_F(GridTest, SingleNodePlatformAndNearestNodeModes) {
  // The centres lie at x = 3, 4 and 5, so 2.9 is nearest to node 0 and, with that one unwalkable,
  // node 1 is next.
  BuildPlatform* p = Platform(eng::Vec3(4, 0, 4), 3, 1);
  p->GetNode(0)->SetWalkable(false);
  // Mode 1 skips the unwalkable nearest cell, mode 2 takes only it.
  EXPECT_EQ(p->GetNearestNode(eng::Vec3(2.9f, 0, 4), 0)->ID, 0);
  EXPECT_EQ(p->GetNearestNode(eng::Vec3(2.9f, 0, 4), 1)->ID, 1);
  // Node 0 is the farthest from x = 6, yet it is the only unwalkable one, so mode 2 returns it.
  EXPECT_EQ(p->GetNearestNode(eng::Vec3(6, 0, 4), 2)->ID, 0);
  // A mode it does not know gives null, as does a search without a fitting node further down.
  EXPECT_EQ(p->GetNearestNode(eng::Vec3(0), 7), nullptr);
  // Ties go to the lowest index.
  EXPECT_EQ(p->GetNearestNode(eng::Vec3(3.5f, 0, 4), 0)->ID, 0);
  for (NodeTD& n : p->nodeGraph) n.SetWalkable(false);
  EXPECT_EQ(p->GetNearestNode(eng::Vec3(4, 0, 4), 1), nullptr);

  // Replaces the whole graph with one node at the platform's centre, so node pointers taken
  // earlier must not be used afterwards.
  p->SingleNodePlatform();
  ASSERT_EQ(p->nodeGraph.size(), 1u);
  EXPECT_EQ(p->nodeGraph[0].ID, 0);
  EXPECT_TRUE(eng::math::Approximately(p->nodeGraph[0].pos, eng::Vec3(4, 0, 4)));
  EXPECT_TRUE(p->nodeGraph[0].neighbourNode.empty());
}

TEST_F(GridTest, AGridSizeNotAboveZeroIsReportedAndReplaced) {
  auto pending = std::make_unique<eng::Scene>("grid0");
  auto* settings = pending->CreateObject("AStar")->AddComponent<AStar>();
  // Set before w.Use, so the bad value is already there when the scene comes into use and the
  // warning is logged.
  settings->gridSize = 0;
  w.Use(std::move(pending));
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning, "AStar: gridSize must be 0.1..100 (got 0); using 1"));
  EXPECT_EQ(AStar::GetGridSize(), 1);
  // Changed while the scene runs: the getters still answer 1, so a bad value never reaches the
  // grid as a divisor.
  settings->gridSize = -2;
  EXPECT_EQ(AStar::GetGridSize(), 1);
  EXPECT_EQ(TowerManager::GetGridSize(), 1);
  // Formatting and resampling with it terminate.
  BuildPlatform* p = Platform(eng::Vec3(0), 2, 2, 0, false);
  p->Format(0, false);
  EXPECT_EQ(p->nodeGraph.size(), 4u);
  std::vector<eng::Vec3> pts = {eng::Vec3(0), eng::Vec3(5, 0, 0)};
  // A leg of 5 in steps of 1 gives the points 0 to 5, six with both ends.
  EXPECT_EQ(AStar::ResamplePath(pts).size(), 6u);
}

TEST_F(GridTest, TowerManagerInitFormatsEveryPlatformOfTheScene) {
  TowerManager::ResetStatics();
  BuildPlatform* a = Platform(eng::Vec3(0), 2, 2, 0, false);
  BuildPlatform* b = Platform(eng::Vec3(10, 0, 0), 3, 1, 0, false);
  auto* tm = MakeTowerManager(0.5f);
  // With the instance cleared, Init has to find the manager in the scene by itself.
  TowerManager::instance.reset();
  TowerManager::Init();
  EXPECT_EQ(TowerManager::GetInstance(), tm);
  EXPECT_EQ(a->size, eng::Vec2(4, 4));
  // 3 / 0.5 = 6 and 1 / 0.5 = 2: both platforms were formatted with the manager's grid.
  EXPECT_EQ(b->size, eng::Vec2(6, 2));
  // Without grid settings the grid is 1.
  eng::Destroy(GridSettings()->gameObject());
  w.StepFrames(1);
  EXPECT_EQ(TowerManager::GetGridSize(), 1);
}

// Older scenes author the grid size on the tower manager: it still sizes the grid, unless the
// grid settings author their own.
TEST_F(GridTest, AGridSizeOnTheTowerManagerStillSizesTheGrid) {
  struct Case {
    const char* what;
    // On the tower manager 0 means that no size was authored there.
    float onTowers, onSettings;  // onSettings < 0: the scene has no grid settings
    float grid;
    const char* warning;
  } cases[] = {
      {"no settings", 0.5f, -1, 0.5f, nullptr},
      {"settings left at 1", 0.5f, 1, 0.5f, nullptr},
      {"only the settings", 0, 2, 2, nullptr},
      {"both, the settings win", 0.5f, 2, 2,
       "TowerManager.gridSize is 0.5 but AStar.gridSize is 2; the grid uses AStar's"},
      {"unusable, set from code", 0.001f, -1, 1,
       "TowerManager: gridSize must be 0.1..100 (got 0.001); using 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before left behind, so its settings and warnings do not count for this
    // one.
    Reset();
    auto pending = std::make_unique<eng::Scene>("legacy");
    if (c.onSettings >= 0) pending->CreateObject("AStar")->AddComponent<AStar>()->gridSize = c.onSettings;
    pending->CreateObject("TowerManager")->AddComponent<TowerManager>()->gridSize = c.onTowers;
    w.Use(std::move(pending));
    BuildPlatform* p = Platform(eng::Vec3(0), 2, 2, 0, false);
    TowerManager::Init();
    EXPECT_EQ(AStar::GetGridSize(), c.grid);
    // A grid of 0.5 gives 4 by 4 cells, one of 2 a single cell.
    EXPECT_EQ(p->size, eng::Vec2(2 / c.grid, 2 / c.grid));
    std::vector<std::string> warnings;
    for (const auto& l : w.log().Lines())
      if (l.level == eng::LogLevel::Warning && l.text.find("gridSize") != std::string::npos)
        warnings.push_back(l.text);
    // The whole list is compared, so a warning repeated by a later read of the grid size also
    // fails the case.
    EXPECT_EQ(warnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vorn::test
