// "level6" (Open Field) from the real assets: towers stand anywhere clear of the road, the rocks
// and the trees (the placement query refuses a point on any of them and takes one on the grass;
// trees block a beam's line of sight), the point-and-build mode it is authored with is switched
// to dragging with its warning, walkers take the first arm at the fork, and the built-in player
// wins it with towers that all stand clear.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/button.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/frontend/autoplay.h"
#include "game/paths/path.h"
#include "game/spawning/spawn_manager.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_modal.h"
#include "game/units/unit_tower.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

struct Notices {
  std::vector<std::string> texts;
  void On(const std::string& t) { texts.push_back(t); }
};

class Level6Test : public test::GameTest {
 protected:
  Level6Test() {
    UseRealAssets();
    VORN::onPopupMessageE.Subscribe(&notices, &Notices::On);
  }
  ~Level6Test() override { VORN::onPopupMessageE.Unsubscribe(&notices, &Notices::On); }

  void Load() {
    LoadShippedScene("level6");
    ASSERT_TRUE(UIModal::IsShown()) << "the level opens with its message";
    UIModal::instance->button->Press();
  }

  static UnitTower* Buildable(int prefabID) {
    for (const eng::Ref<UnitTower>& t : TowerManager::GetBuildableList())
      if (t && t->prefabID == prefabID) return t.get();
    return nullptr;
  }

  // What the placement query answers for the dragged tower at (x, z), pointed at from above.
  static SelectInfoPtr PointAt(float x, float z) {
    const eng::Ray down{eng::Vec3(x, 50, z), eng::Vec3(0, -1, 0)};
    return TowerManager::GetSelectInfo(down, -1, TowerManager::GetDragNDropTower()->radius);
  }

  Notices notices;
};

TEST_F(Level6Test, BuildsByDraggingWhereItWasAuthoredToPointAndBuild) {
  Load();
  EXPECT_TRUE(TowerManager::UseFreeFormMode());
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning,
                               "PointNBuild mode is not supported when using FreeFormMode in TowerManager, "
                               "changed to DragNDrop instead"));
  EXPECT_TRUE(UIControl::UseDragNDropMode());
  // No mines and no walls in the open.
  for (const eng::Ref<UnitTower>& t : TowerManager::GetBuildableList()) {
    EXPECT_NE(t->prefabID, 18);
    EXPECT_NE(t->prefabID, 21);
  }
  EXPECT_EQ(TowerManager::GetBuildableList().size(), 8u);
  // Two routes that part at a plain waypoint; with both arms as long, walkers take the first.
  EXPECT_EQ(Path::GetCompletePathList().size(), 2u);
  ASSERT_EQ(Path::GetAllStartingPath().size(), 2u);
  const Path* main = Path::GetAllStartingPath().front().get();
  ASSERT_NE(main->GetNextShortestPath(), nullptr);
  EXPECT_EQ(main->GetNextShortestPath()->gameObject()->name(), "PathLeft");
}

TEST_F(Level6Test, ThePlacementQueryRefusesTheRoadRocksAndTreesAndTakesGrass) {
  Load();
  UnitTower* crossbow = Buildable(12);
  ASSERT_NE(crossbow, nullptr);
  ASSERT_NE(TowerManager::CreateDragNDropTower(crossbow), nullptr);

  struct Case {
    const char* what;
    float x, z;
    bool valid;
  };
  const Case cases[] = {
      {"the road in", -12, 0, false},    {"the fork", -4, 0, false},
      {"the north arm", 4, 7, false},    {"the road's edge", -12, 1.1f, false},
      {"a rock", -10, 3, false},         {"a tree", -6, 3.2f, false},
      {"a pine", 14, 0, false},          {"grass by the road", -6, -1.8f, true},
      {"grass in the fork", 0, 3, true},
  };
  for (const Case& c : cases) {
    SelectInfoPtr info = PointAt(c.x, c.z);
    ASSERT_NE(info, nullptr) << c.what;
    EXPECT_EQ(info->HasValidPoint(), c.valid) << c.what;
    if (c.valid) {
      EXPECT_TRUE(info->IsFreeForm()) << c.what;
    } else {
      EXPECT_EQ(info->invalidText, "Invalid build-point!") << c.what;
    }
  }

  // A tree stands between a beam and its target; over open grass nothing does.
  const int sight = eng::kAllLayers & ~(1 << VORN::GetLayerTower()) & ~(1 << VORN::GetLayerCreep());
  for (const eng::Vec2 tree : {eng::Vec2(-6, 3.2f), eng::Vec2(2, 0.5f), eng::Vec2(14, 0)})
    EXPECT_TRUE(eng::Physics::Linecast(eng::Vec3(tree.x - 2, 0.9f, tree.y),
                                       eng::Vec3(tree.x + 2, 0.5f, tree.y), sight))
        << tree.x << ", " << tree.y;
  EXPECT_FALSE(eng::Physics::Linecast(eng::Vec3(-8, 0.9f, -1.8f), eng::Vec3(-4, 0.5f, -1.8f), sight));

  // Dropped on grass it is built and paid; the point is taken then, the next one along is not.
  const int gold = RscManager::GetResourceList()[0];
  const float price = crossbow->GetCost(-1)[0];
  ASSERT_TRUE(TowerManager::DropDragNDropTower(PointAt(-6, -1.8f)));
  ASSERT_EQ(TowerManager::GetActiveTowerList()->size(), 1u);
  const UnitTower* built = (*TowerManager::GetActiveTowerList())[0].get();
  EXPECT_NEAR(built->GetPos().x, -6, 1e-4);
  EXPECT_NEAR(built->GetPos().z, -1.8f, 1e-4);
  EXPECT_EQ(RscManager::GetResourceList()[0], gold - static_cast<int>(price));
  w.StepFrames(1);
  ASSERT_NE(TowerManager::CreateDragNDropTower(crossbow), nullptr);
  EXPECT_FALSE(PointAt(-6, -1.8f)->HasValidPoint());
  EXPECT_FALSE(PointAt(-5.5f, -1.8f)->HasValidPoint()) << "too close to the tower";
  EXPECT_TRUE(PointAt(-7.5f, -1.8f)->HasValidPoint());
  // A drop on the road is refused with the player's notice, and nothing is paid.
  EXPECT_FALSE(TowerManager::DropDragNDropTower(PointAt(-12, 0)));
  EXPECT_EQ(notices.texts, std::vector<std::string>{"Invalid Build Point"});
  EXPECT_EQ(TowerManager::GetActiveTowerList()->size(), 1u);
  EXPECT_EQ(RscManager::GetResourceList()[0], gold - static_cast<int>(price));
}

TEST_F(Level6Test, TheBuiltInPlayerWinsWithTowersClearOfRoadAndObstacles) {
  Load();
  Autoplay* player = w.scene().CreateObject("Autoplay")->AddComponent<Autoplay>();
  for (int f = 0; f < 60 * 600 && !GameControl::IsGameOver(); ++f) w.StepFrames(1);
  ASSERT_TRUE(GameControl::IsGameOver());
  EXPECT_TRUE(GameControl::HasPlayerWon()) << "life " << GameControl::GetLife();
  EXPECT_EQ(SpawnManager::GetCalledWaveCount(), 7);
  EXPECT_GE(player->builds, 10);
  EXPECT_TRUE(notices.texts.empty()) << notices.texts.front();
  const int solid = (1 << VORN::GetLayerPath()) | (1 << VORN::GetLayerObstacle());
  for (const eng::Ref<UnitTower>& t : *TowerManager::GetActiveTowerList()) {
    ASSERT_TRUE(t);
    EXPECT_TRUE(eng::Physics::OverlapSphere(t->GetPos(), t->radius, solid).empty())
        << t->unitName << " at " << t->GetPos().x << ", " << t->GetPos().z;
  }
}

}  // namespace
}  // namespace vorn
