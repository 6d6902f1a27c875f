// "level7" (Endless Plateau) from the real assets: one walkable grid of 1.5-unit cells whose rock
// cells are closed to walkers and whose marked cells refuse towers; a wall across it is refused
// on the cell that would close the road (only a mine may go there); the generated waves keep
// coming, grow along their curves and end only with the last life; creeps without an authored
// pool warn once; the built-in player holds out for a number of waves and then loses.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/ui/button.h"
#include "game/building/select_info.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/core/rsc_manager.h"
#include "game/frontend/autoplay.h"
#include "game/paths/a_star.h"
#include "game/paths/build_platform.h"
#include "game/paths/path.h"
#include "game/spawning/spawn_manager.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_modal.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_tower.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

constexpr float kGrid = 1.5f;
constexpr int kCols = 12, kRows = 8;

class Level7Test : public test::GameTest {
 protected:
  Level7Test() { UseRealAssets(); }

  void Load() {
    LoadShippedScene("level7");
    ASSERT_TRUE(UIModal::IsShown()) << "the level opens with its message";
    UIModal::instance->button->Press();
    auto platforms = w.scene().FindObjectsOfType<BuildPlatform>();
    ASSERT_EQ(platforms.size(), 1u);
    plateau = platforms[0];
  }

  // The node of the plateau's cell (c, r): columns west to east, rows south to north.
  NodeTD* Cell(int c, int r) {
    const float x = -kCols * kGrid / 2 + (static_cast<float>(c) + 0.5f) * kGrid;
    const float z = -kRows * kGrid / 2 + (static_cast<float>(r) + 0.5f) * kGrid;
    for (NodeTD& n : plateau->GetNodeGraph())
      if (std::abs(n.pos.x - x) < 0.01f && std::abs(n.pos.z - z) < 0.01f) return &n;
    return nullptr;
  }

  static UnitTower* Buildable(int prefabID) {
    for (const eng::Ref<UnitTower>& t : TowerManager::GetBuildableList())
      if (t && t->prefabID == prefabID) return t.get();
    return nullptr;
  }

  BuildPlatform* plateau = nullptr;
};

TEST_F(Level7Test, OneWalkableGridWithRocksAndMarkedCells) {
  Load();
  EXPECT_TRUE(SpawnManager::IsEndlessMode());
  EXPECT_FALSE(AStar::EnableFlyingBypass()) << "flyers are mazed too";
  EXPECT_FLOAT_EQ(TowerManager::GetGridSize(), kGrid);
  EXPECT_FLOAT_EQ(RscManager::GetSellMultiplier(), 0.8f);
  EXPECT_TRUE(UIControl::AlwaysShowHPOverlay());
  EXPECT_EQ(TowerManager::GetBuildableList().size(), 10u);
  EXPECT_EQ(Path::GetCompletePathList().size(), 1u);
  ASSERT_TRUE(plateau->walkable);
  ASSERT_EQ(plateau->GetNodeGraph().size(), static_cast<std::size_t>(kCols * kRows));

  // Rocks: the stepped corners and the 2 x 2 pillar in the middle; marks where the road joins
  // and leaves the grid and a strip by the north rocks.
  std::set<std::pair<int, int>> rocks = {{5, 3}, {6, 3}, {5, 4}, {6, 4}};
  for (auto [c, r] :
       std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}})
    for (auto [mc, mr] : std::vector<std::pair<int, int>>{
             {c, r}, {kCols - 1 - c, r}, {c, kRows - 1 - r}, {kCols - 1 - c, kRows - 1 - r}})
      rocks.insert({mc, mr});
  const std::set<std::pair<int, int>> marked = {{0, 3}, {0, 4}, {11, 3}, {11, 4}, {5, 7}, {6, 7}};
  for (int c = 0; c < kCols; ++c) {
    for (int r = 0; r < kRows; ++r) {
      NodeTD* n = Cell(c, r);
      ASSERT_NE(n, nullptr) << c << "," << r;
      EXPECT_EQ(n->IsWalkable(), !rocks.count({c, r})) << c << "," << r;
      if (n->IsWalkable()) {
        EXPECT_EQ(n->IsBlockedForTower(), marked.count({c, r}) == 1) << c << "," << r;
      }
    }
  }
  // The road crosses the grid from the west marks to the east ones.
  const std::vector<eng::Vec3> line = Path::GetAllStartingPath().front()->GetAllWaypointList();
  ASSERT_GE(line.size(), 4u);
  EXPECT_NEAR(line.front().x, -16, 1e-3);
  EXPECT_NEAR(line.back().x, 16, 1e-3);
}

TEST_F(Level7Test, AWallAcrossThePlateauIsRefusedOnTheCellThatClosesTheRoad) {
  Load();
  // Column 3 is open from row 1 to row 6: towers on all but row 3 leave one gap, and a tower
  // there would close it.
  UnitTower* cannon = Buildable(10);
  ASSERT_NE(cannon, nullptr);
  for (int r : {1, 2, 4, 5, 6}) {
    NodeTD* n = Cell(3, r);
    ASSERT_NE(n, nullptr);
    SelectInfo info(plateau, n->ID);
    ASSERT_FALSE(info.PathBlocked()) << "row " << r;
    ASSERT_NE(TowerManager::BuildTower(cannon, plateau, n->ID, false, false, -1), nullptr) << "row " << r;
    w.StepFrames(2);
  }
  SelectInfo last(plateau, Cell(3, 3)->ID);
  EXPECT_TRUE(last.PathBlocked());
  std::vector<int> offered;
  for (const eng::Ref<UnitTower>& t : last.GetBuildableList()) offered.push_back(t->prefabID);
  EXPECT_EQ(offered, std::vector<int>{18}) << "only the mine, which creeps walk over";
  // The road still runs, round the wall's end.
  const std::vector<eng::Vec3> line = Path::GetAllStartingPath().front()->GetAllWaypointList();
  const eng::Vec3 gap(Cell(3, 3)->pos);
  bool throughGap = false;
  for (const eng::Vec3& p : line) throughGap = throughGap || glm::length(p - gap) < 0.01f;
  EXPECT_TRUE(throughGap);
}

TEST_F(Level7Test, TheWavesKeepComingGrowAndEndOnlyWithTheLastLife) {
  Load();
  // Called as soon as the spawn button would be back (lives to spare meanwhile), each wave
  // adds the next generated one.
  GameControl::GainLife(1000);
  for (int f = 0; f < 60 * 900 && SpawnManager::GetCurrentWaveIndex() < 15; ++f) {
    SpawnManager::Spawn();
    w.StepFrames(1);
    ASSERT_FALSE(GameControl::IsGameOver());
  }
  ASSERT_EQ(SpawnManager::GetCurrentWaveIndex(), 15);
  ASSERT_EQ(SpawnManager::GetTotalWaveCount(), 18) << "two waves ahead";
  std::vector<int> counts;
  for (int i = 0; i < 16; ++i) {
    const Wave& wave = SpawnManager::instance->waveList[static_cast<std::size_t>(i)];
    ASSERT_GE(wave.subWaveList.size(), 1u);
    ASSERT_LE(wave.subWaveList.size(), 3u);
    int n = 0;
    for (const SubWave& s : wave.subWaveList) {
      n += s.spawnCount;
      ASSERT_NE(s.prefab, nullptr);
      if (i < 10) {
        EXPECT_NE(s.prefab->unitName, "Dread Titan") << "wave " << i;
      }
    }
    // Six and two more a wave, spread by 15 %, give or take the split's rounding.
    const float mean = 6 + 2 * static_cast<float>(i);
    EXPECT_GE(n, std::floor(mean * 0.85f) - 2) << "wave " << i;
    EXPECT_LE(n, std::ceil(mean * 1.15f) + 2) << "wave " << i;
    counts.push_back(n);
  }
  EXPECT_GT(counts[13] + counts[14] + counts[15], 3 * (counts[0] + counts[1] + counts[2]));

  // No tower stands: they walk through, the lives run out, and that is the only end.
  GameControl::LostLife(GameControl::GetLife() - 1);
  for (int f = 0; f < 60 * 600 && !GameControl::IsGameOver(); ++f) w.StepFrames(1);
  ASSERT_TRUE(GameControl::IsGameOver());
  EXPECT_FALSE(GameControl::HasPlayerWon());
  EXPECT_EQ(GameControl::GetLife(), 0);

  // Grunts, spiderlings and bats have their pools from the start; any other creep's first
  // spawn made its pool with one warning.
  auto warned = [&](const std::string& name) {
    return w.log().Count("ObjectPoolManager: trying to spawn uninitiated object (" + name +
                         "), creating new pool");
  };
  std::set<std::string> kinds;
  for (int i = 0; i < 16; ++i)
    for (const SubWave& s : SpawnManager::instance->waveList[static_cast<std::size_t>(i)].subWaveList)
      kinds.insert(s.prefab->gameObject()->name());
  for (const std::string& k : kinds) {
    const bool authored = k == "Grunt" || k == "Spiderling" || k == "Bat";
    EXPECT_EQ(warned(k), authored ? 0 : 1) << k;
  }
  EXPECT_GT(kinds.size(), 3u);
}

// What the built-in player reaches on the plateau before its last life goes.
struct Reached {
  int cleared = 0;
  int builds = 0;
  bool offPlateau = false;  // some tower stands elsewhere than on the grid
};

// One game from a fresh world; `weak` makes the player slow (a decision every half minute) and
// keeps it from casting.
Reached Play(std::uint64_t seed, bool weak) {
  Reached run;
  test::Registered registered;
  eng::TestWorld w(seed);
  eng::Resources::SetRoot(eng::TestWorld::SourceDir() + "/assets");
  std::vector<std::string> errors;
  auto scene = eng::LoadSceneFile(eng::TestWorld::SourceDir() + "/assets/scenes/level7.json", &errors);
  EXPECT_TRUE(scene && errors.empty());
  if (!scene) return run;
  w.Use(std::move(scene));
  Autoplay* player = w.scene().CreateObject("Autoplay")->AddComponent<Autoplay>();
  if (weak) {
    player->thinkInterval = 30;
    player->castCrowd = player->castCluster = 1000;
  }
  for (int f = 0; f < 60 * 3600 && !GameControl::IsGameOver(); ++f) w.StepFrames(1);
  EXPECT_TRUE(GameControl::IsGameOver()) << "the level ends";
  EXPECT_FALSE(GameControl::HasPlayerWon());
  run.cleared = SpawnManager::GetClearedWaveCount();
  run.builds = player->builds;
  const auto platforms = w.scene().FindObjectsOfType<BuildPlatform>();
  for (const eng::Ref<UnitTower>& t : *TowerManager::GetActiveTowerList())
    run.offPlateau = run.offPlateau || platforms.empty() || t->buildPlatform.get() != platforms[0];
  return run;
}

TEST(Level7Play, TheBuiltInPlayerHoldsOutLongerThePlayerItIs) {
  int strong = 0, weak = 0;
  for (std::uint64_t seed : {1, 2}) {
    const Reached good = Play(seed, false), poor = Play(seed, true);
    EXPECT_GE(good.cleared, 8) << "seed " << seed;
    EXPECT_FALSE(good.offPlateau);
    strong += good.cleared;
    weak += poor.cleared;
  }
  EXPECT_GT(strong, weak) << "waves cleared over both seeds";
}

}  // namespace
}  // namespace vorn
