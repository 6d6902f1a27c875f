// "level4" (Crossroads Maze) from the real assets: its waves come from the generator, and the
// towers on its three paved squares reshape the creeps' routes: one branch may be closed while
// the other stays open, the last way through never; a drag onto a sealing cell is refused, and
// the player told why.

#include <set>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/time/clock.h"
#include "game/building/select_info.h"
#include "game/core/vorn.h"
#include "game/paths/a_star.h"
#include "game/spawning/spawn_manager.h"
#include "game/ui/camera_control.h"
#include "game/units/unit_creep.h"
#include "tests/game/content/shipped_level.h"

namespace vorn::test {
namespace {

constexpr int kWall = 21, kMine = 18, kTitan = 61;

struct Popups {
  std::vector<std::string> seen;
  void On(const std::string& m) { seen.push_back(m); }
};

class Level4Test : public ShippedLevel {
 protected:
  Level4Test() {
    Load("level4");
    VORN::onPopupMessageE.Subscribe(&popups, &Popups::On);
  }
  ~Level4Test() override { VORN::onPopupMessageE.Unsubscribe(&popups, &Popups::On); }

  static SelectInfo At(BuildPlatform* p, float x, float z) { return SelectInfo(p, NodeAt(p, x, z)); }
  // A wall built as the build menu does once the record offers it; the routes re-plan a frame later.
  void Wall(BuildPlatform* p, float x, float z) {
    const SelectInfo info = At(p, x, z);
    ASSERT_TRUE(info.CanBuildTower(kWall)) << p->gameObject()->name() << " (" << x << ", " << z << ")";
    ASSERT_NE(TowerManager::BuildTower(Buildable(kWall), p, info.nodeID, false, false, -1), nullptr);
    w.StepFrames(2);
  }
  static Path* Next(const char* from) { return Path::GetNextShortestPath(PathNamed(from), false); }

  Popups popups;
};

TEST_F(Level4Test, TenGeneratedWavesSplitEvenlyOverBothBranches) {
  EXPECT_EQ(Path::GetCompletePathList().size(), 2u);
  const auto starts = Path::GetAllStartingPath();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].get(), PathNamed("PathStart"));
  EXPECT_EQ(starts[1].get(), starts[0].get()) << "both routes start on the one road";
  EXPECT_TRUE(AStar::EnableDiagonal());

  ASSERT_EQ(SpawnManager::GetTotalWaveCount(), 10);
  std::set<int> kinds;
  for (std::size_t i = 0; i < SpawnManager::instance->waveList.size(); ++i) {
    const Wave& wave = SpawnManager::instance->waveList[i];
    SCOPED_TRACE("wave " + std::to_string(i + 1));
    ASSERT_FALSE(wave.subWaveList.empty());
    const SubWave& first = wave.subWaveList.front();
    ASSERT_TRUE(first.prefab) << "a generated wave replaced the stand-in";
    kinds.insert(first.prefab->prefabID);
    EXPECT_NE(first.prefab->prefabID, kTitan);
    if (i == 0) {
      EXPECT_EQ(first.prefab->unitName, "Grunt") << "only grunts are eligible at first";
    }
    EXPECT_EQ(wave.rscGainOnCleared.size(), 2u);
    EXPECT_EQ(wave.rscGainOnCleared[0], 30 + 5 * static_cast<float>(i));
    for (const SubWave& s : wave.subWaveList) {
      EXPECT_EQ(s.prefab.get(), first.prefab.get()) << "the halves are alike";
      EXPECT_EQ(s.spawnCount, first.spawnCount);
    }
  }
  EXPECT_GE(kinds.size(), 3u) << "the waves bring more than one or two kinds";
}

TEST_F(Level4Test, MarkedAndRockyCellsTakeNoTower) {
  BuildPlatform* fork = PlatformNamed("Fork");
  BuildPlatform* south = PlatformNamed("MazeS");
  ASSERT_TRUE(fork && south);
  for (BuildPlatform* p : {fork, PlatformNamed("MazeN"), south}) EXPECT_TRUE(p->walkable);
  int marked = 0, rocky = 0;
  for (NodeTD& n : fork->GetNodeGraph()) marked += n.IsBlockedForTower() && n.IsWalkable();
  for (NodeTD& n : south->GetNodeGraph()) rocky += !n.IsWalkable();
  EXPECT_EQ(marked, 3) << "the crossroads stones: walked over, never built on";
  EXPECT_EQ(rocky, 2);
  EXPECT_TRUE(At(fork, -7, 0).GetBuildableList().empty());
  EXPECT_TRUE(At(fork, -7, 1).CanBuildTower(kWall));
}

TEST_F(Level4Test, ANorthYardCutIsAllowedWhileTheSouthStaysOpenButNotTheLastWay) {
  BuildPlatform* north = PlatformNamed("MazeN");
  BuildPlatform* south = PlatformNamed("MazeS");
  ASSERT_TRUE(north && south);
  EXPECT_EQ(Next("PathStart"), PathNamed("PathNorth")) << "north is the shorter branch";
  // A wall right across the north yard.
  for (float z : {4.5f, 5.5f, 6.5f, 7.5f}) Wall(north, 5.5f, z);
  EXPECT_TRUE(PathNamed("PathNorth")->IsBlocked());
  EXPECT_EQ(Next("PathStart"), PathNamed("PathSouth")) << "the creeps take the south road";
  // Across the south yard the last cell would seal the level: only a mine is offered there.
  for (float z : {-7.5f, -6.5f, -5.5f}) Wall(south, 5.5f, z);
  const SelectInfo last = At(south, 5.5f, -4.5f);
  EXPECT_TRUE(last.PathBlocked());
  EXPECT_FALSE(last.CanBuildTower(kWall));
  EXPECT_TRUE(last.CanBuildTower(kMine));
  EXPECT_EQ(Next("PathStart"), PathNamed("PathSouth"));

  // Dragged there anyway, the wall is refused and the player told why; nothing is paid. The
  // dragged tower rides the level's offset above the finger, so the finger goes that far below.
  const int gold = RscManager::GetResourceList()[0];
  const eng::Vec3 cell = south->GetNode(last.nodeID)->pos;
  const auto finger = [&] {
    const eng::Vec3 p =
        CameraControl::GetMainCam()->WorldToScreenPoint(cell) - TowerManager::GetInstance()->dndOffset;
    eng::Input::InjectMousePosition(eng::Vec2(p.x, p.y));
  };
  finger();
  eng::Input::InjectMouseButton(0, true);
  w.StepFrames(1);
  ASSERT_NE(TowerManager::CreateDragNDropTower(Buildable(kWall)), nullptr);
  w.StepSeconds(TowerManager::kDnDGuard + 0.1f);
  finger();
  w.StepFrames(1);
  ASSERT_TRUE(TowerManager::GetDragNDropTower());
  EXPECT_LT(eng::math::Distance(TowerManager::GetDragNDropTower()->GetPos(), cell), 0.01f)
      << "the dragged wall hovers over the cell";
  eng::Input::InjectMouseButton(0, false);
  w.StepFrames(2);
  EXPECT_EQ(popups.seen, (std::vector<std::string>{"Invalid Build Point", TowerManager::kRoadSealedMessage}));
  EXPECT_EQ(south->GetNode(last.nodeID)->GetTower(), nullptr);
  EXPECT_EQ(RscManager::GetResourceList()[0], gold);
  EXPECT_FALSE(PathNamed("PathSouth")->IsBlocked());
}

TEST_F(Level4Test, TheForkMayLoseOneExitButNotBoth) {
  BuildPlatform* fork = PlatformNamed("Fork");
  ASSERT_TRUE(fork);
  // Along the east edge, from the south exit up: the south branch is cut at its first cell.
  for (float z : {-2.0f, -1.0f, 0.0f, 1.0f}) Wall(fork, -5, z);
  EXPECT_EQ(Next("PathStart"), PathNamed("PathNorth"));
  const SelectInfo last = At(fork, -5, 2);
  EXPECT_FALSE(last.CanBuildTower(kWall)) << "the north exit is the last way out";
  EXPECT_TRUE(last.CanBuildTower(kMine));
  EXPECT_TRUE(At(fork, -9, 2).CanBuildTower(kWall)) << "a cell off the way stays free to build";
}

}  // namespace
}  // namespace vorn::test
