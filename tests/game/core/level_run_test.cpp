// Whole levels from scene files, played frame by frame in a headless world.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/type_registry.h"
#include "engine/time/clock.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

// Stands in for the creeps of a wave: every `interval` game seconds one runner is taken from
// the pool for most of an interval and one life is lost, as if a creep reached the end.
struct TestLeak : eng::Behaviour {
  ENG_COMPONENT(TestLeak)
 public:
  eng::Ref<eng::GameObject> runner;
  float interval = 1;
  int arrived = 0;
  void VisitFields(eng::FieldVisitor& v) override { v("runner", runner)("interval", interval); }
  void Start() override { GameControl::StartGame(); }
  void FixedUpdate() override {
    if (GameControl::IsGameOver()) return;
    timer_ += eng::Time::fixedDeltaTime();
    if (timer_ < interval) return;
    timer_ -= interval;
    ObjectPoolManager::Spawn(runner.get(), eng::Vec3(0, 0, 10), eng::math::Identity(), interval * 0.8f);
    ++arrived;
    GameControl::LostLife(1);
  }

 private:
  float timer_ = 0;
};

struct Outcome {
  std::vector<bool> gameOvers;
  std::vector<int> lives;
  void OnGameOver(bool won) { gameOvers.push_back(won); }
  void OnLife(int l) { lives.push_back(l); }
};

class LevelRunTest : public test::GameTest {
 protected:
  LevelRunTest() { eng::RegisterType<TestLeak>("TestLeak"); }
};

TEST_F(LevelRunTest, ALevelIsLostByLife) {
  std::vector<std::string> errors;
  auto scene = eng::LoadSceneFile(eng::TestWorld::FixturePath("game/scenes/lose_by_life.json"), &errors);
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(errors.empty()) << errors.front();
  w.Use(std::move(scene));
  Outcome out;
  VORN::onGameOverE.Subscribe(&out, &Outcome::OnGameOver);
  VORN::onLifeChangedE.Subscribe(&out, &Outcome::OnLife);

  ASSERT_TRUE(GameControl::instance);
  ASSERT_TRUE(ObjectPoolManager::instance);
  ASSERT_EQ(ObjectPoolManager::instance->poolList.size(), 1u);
  EXPECT_EQ(ObjectPoolManager::instance->poolList[0].inactiveList.size(), 1u) << "authored pool starts warm";

  int frames = 0;
  while (!GameControl::IsGameOver() && frames < 600) {
    w.StepFrames(1);
    ++frames;
  }
  ASSERT_TRUE(GameControl::IsGameOver());
  EXPECT_NEAR(frames * eng::TestWorld::kFrameTime, 3.0, 0.05) << "six lives, one lost per half second";
  EXPECT_FALSE(GameControl::HasPlayerWon());
  EXPECT_EQ(GameControl::GetLife(), 0);
  EXPECT_EQ(out.lives, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(out.gameOvers, std::vector<bool>{false});
  EXPECT_TRUE(w.log().Contains("Game Over False    Over"));
  EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{20, 0})) << "no win reward";
  EXPECT_TRUE(RscManager::cachedList.empty());
  // Each runner is busy 0.4 s plus the 1 s of a delayed return: three copies serve six runs.
  TestLeak* leak = eng::FindObjectOfType<TestLeak>();
  ASSERT_NE(leak, nullptr);
  EXPECT_EQ(leak->arrived, 6);
  EXPECT_EQ(ObjectPoolManager::instance->poolList[0].GetTotalObjectCount(), 3);

  w.StepSeconds(2);
  EXPECT_EQ(w.log().Count("Game Over"), 1) << "the level ends once";
  EXPECT_EQ(GameControl::GetLife(), 0);
}

// Level A (carrying, wins) continues to B (carrying), which goes on to C (not carrying).
// The second resource type is carried, the first is not.
TEST_F(LevelRunTest, CarriedResourcesReachTheNextLevelInTheSameRun) {
  eng::InstallSceneLoader();
  eng::SceneManager::LoadScene("carry_a");
  w.StepFrames(2);
  ASSERT_EQ(eng::SceneManager::ActiveName(), "carry_a");
  RscManager* bankA = RscManager::instance.get();
  ASSERT_NE(bankA, nullptr);
  RscManager::SpendRsc(std::vector<int>{8, 1});
  GameControl::EndGame();  // won: pays [0, 10], keeps [-1, 14]
  EXPECT_EQ(RscManager::cachedList, (std::vector<int>{-1, 14}));

  GameControl::NextLevel();  // continues to the level's mainMenuName
  w.StepFrames(2);
  ASSERT_EQ(eng::SceneManager::ActiveName(), "carry_b");
  ASSERT_TRUE(RscManager::instance);
  EXPECT_EQ(RscManager::instance->gameObject()->scene(), eng::SceneManager::Active())
      << "the new level's bank registered itself";
  EXPECT_FALSE(w.log().Contains("Multiple RscManager in scene! "));
  ASSERT_TRUE(ObjectPoolManager::instance);
  EXPECT_EQ(ObjectPoolManager::instance->gameObject()->scene(), eng::SceneManager::Active())
      << "the controller brought up a pool in the new level";
  EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{30, 14})) << "kept crystal, own gold";
  EXPECT_EQ(GameControl::GetHighestLevelID(), 2);
  EXPECT_FALSE(GameControl::IsGameOver()) << "a fresh controller";

  GameControl::MainMenu();
  w.StepFrames(2);
  ASSERT_EQ(eng::SceneManager::ActiveName(), "carry_c");
  EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{30, 0})) << "this level does not carry";
  EXPECT_EQ(RscManager::cachedList, (std::vector<int>{-1, 14})) << "the kept values stay for the run";
  EXPECT_EQ(GameControl::GetHighestLevelID(), 3);
}

}  // namespace
}  // namespace vorn
