// A level's grid and path network come up with the level controller: the tower manager
// formats the platforms, then the paths set up, with the level's own settings.

#include "engine/assets/scene_loader.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/register_types.h"
#include "tests/game/paths/paths_test.h"

namespace vorn::test {
namespace {

class LevelSetupTest : public PathsTest {
 protected:
  LevelSetupTest() { RegisterGameTypes(); }
  eng::Scene& Load(const std::string& file) {
    std::vector<std::string> errors;
    auto s = eng::LoadSceneFile(eng::TestWorld::FixturePath("paths/" + file), &errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    return w.Use(std::move(s));
  }
  template <class T>
  T* Named(const std::string& name) {
    eng::GameObject* go = scene().Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
};

TEST_F(LevelSetupTest, ALoadedLevelFormatsItsPlatformsAndSetsUpItsPaths) {
  Load("crossing.json");
  BuildPlatform* plat = Named<BuildPlatform>("Platform");
  Path* crossing = Named<Path>("Crossing");
  Path* far = Named<Path>("Far");
  ASSERT_TRUE(plat && crossing && far);
  // The platform moved itself to its layer before the controller's creation looked for it.
  EXPECT_EQ(plat->gameObject()->layer(), VORN::GetLayerPlatform());
  EXPECT_TRUE(plat->formatted);
  EXPECT_EQ(plat->size, eng::Vec2(5, 3));
  EXPECT_TRUE(AStar::EnableDiagonal());
  EXPECT_TRUE(AStar::EnableFreeSmoothing());
  ASSERT_TRUE(crossing->GetWpSec(1)->isPlatform);
  EXPECT_FALSE(crossing->GetWpSec(1)->wpList.empty());
  EXPECT_EQ(plat->pathList.size(), 1u);
  ASSERT_EQ(Path::GetCompletePathList().size(), 1u);
  EXPECT_EQ(Path::GetCompletePathList()[0][0].get(), crossing);
  EXPECT_EQ(Path::GetCompletePathList()[0][1].get(), far);
  EXPECT_NEAR(crossing->cachedDistToEnd, 4 + 4 + 4 + 4, 1e-3f);
  EXPECT_TRUE(ObjectPoolManager::instance);
  EXPECT_EQ(TowerManager::GetInstance(), Named<TowerManager>("TowerManager"));
  // Its first frame finds it formatted already.
  w.StepFrames(1);
  EXPECT_EQ(plat->nodeGraph.size(), 15u);
}

TEST_F(LevelSetupTest, TheNextLevelUsesItsOwnSettings) {
  Load("crossing.json");
  EXPECT_TRUE(AStar::EnableDiagonal());
  Load("second_level.json");
  EXPECT_EQ(AStar::instance.get(), Named<AStar>("AStar"));
  EXPECT_FALSE(AStar::EnableDiagonal());
  EXPECT_TRUE(AStar::EnableFlyingBypass());
  EXPECT_EQ(TowerManager::GetGridSize(), 0.5f);
  ASSERT_EQ(Path::individualPathList.size(), 1u);
  EXPECT_EQ(Path::individualPathList[0].get(), Named<Path>("Only"));
}

TEST_F(LevelSetupTest, TheControllerBringsUpTheGridAfterThePool) {
  // Built in a running level: obstacles and platforms exist when the controller appears.
  MakeTowerManager(1);
  Obstacle(eng::Vec3(0, 0, 0));
  BuildPlatform* plat = Platform(eng::Vec3(0), 5, 3, 0, false);
  Path* p = MakePath("P", {Marker(eng::Vec3(-6, 0, 0)), plat->transform(), Marker(eng::Vec3(6, 0, 0))});
  EXPECT_FALSE(plat->formatted);
  scene().CreateObject("GameControl")->AddComponent<GameControl>();
  EXPECT_TRUE(plat->formatted);
  EXPECT_FALSE(plat->GetNode(7)->IsWalkable());
  ASSERT_EQ(p->GetWPCount(), 3);
  EXPECT_EQ(p->GetWpSec(1)->wpList.size(), 7u);  // around the obstacle
  EXPECT_EQ(Path::individualPathList.size(), 1u);
}

}  // namespace
}  // namespace vorn::test
