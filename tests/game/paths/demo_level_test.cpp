// The demo level from the real assets, played headless to its end: the route across the
// platform bends around the rocks, walkers cross it and flyers fly over, every wave comes,
// creeps reach both kinds of end and the ring costs life lap after lap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/scene_loader.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "tests/game/spawning/spawning_test.h"

namespace vorn {
namespace {

// Loads one scene, checks the planned platform route and the branch walkers prefer, then steps
// frames until the game is over and checks the wave, creep and life results. Named searches the
// path list that the scene fills, so it finds nothing before w.Use has taken the scene. What
// creeps do on the platform can only be seen while they are there, so two flags gather it frame by
// frame.
class DemoLevelTest : public test::SpawnWorld {
 protected:
  DemoLevelTest() { UseRealAssets(); }
  Path* Named(const std::string& name) {
    for (const eng::Ref<Path>& p : Path::individualPathList)
      if (p && p->name() == name) return p.get();
    return nullptr;
  }
};

TEST_F(DemoLevelTest, PlaysToTheEndWithTheRouteBentAroundTheRocks) {
  std::vector<std::string> errors;
  auto scene =
      eng::LoadSceneFile(eng::TestWorld::SourceDir() + "/assets/scenes/dev/demo_paths.json", &errors);
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(errors.empty()) << errors.front();
  w.Use(std::move(scene));

  Path* north = Named("North");
  ASSERT_NE(north, nullptr);
  ASSERT_EQ(north->GetWPCount(), 4);
  const WPSection& plat = north->wpSecList[1];
  ASSERT_TRUE(plat.isPlatform);
  float length = 0;
  // Sums the legs between neighbouring points, so k starts at 1; a list with one point would give
  // length 0.
  for (std::size_t k = 1; k < plat.wpList.size(); ++k)
    length += eng::math::Distance(plat.wpList[k - 1], plat.wpList[k]);
  const float straight = eng::math::Distance(plat.wpList.front(), plat.wpList.back());
  EXPECT_GT(length, straight + 1.5f) << "the ridge makes the route bend";
  for (const eng::Vec3& p : plat.wpList)
    EXPECT_FALSE(p.x > 5.5f && p.x < 6.5f && p.z > 2.5f && p.z < 6.5f) << "no route point on the ridge";
  EXPECT_EQ(Named("Trunk")->nextShortestIdx, 0) << "walkers prefer the platform branch";

  bool walkerCrossed = false, flyerCrossed = false;
  int frames = 0;
  // The cap of 60 * 120 = 7200 frames ends the loop if the game never finishes, and the assertion
  // after it then fails instead of hanging.
  while (!GameControl::IsGameOver() && frames < 60 * 120) {
    w.StepFrames(1);
    ++frames;
    for (UnitCreep* c : Live()) {
      if (c->path.get() != north || c->wpIdx != 1) continue;
      // A flyer must be seen with a sub-path of at most two points, a walker with more than two,
      // as a bent route gives.
      if (c->flying)
        flyerCrossed = flyerCrossed || c->GetSubPath().size() <= 2;
      else
        walkerCrossed = walkerCrossed || c->GetSubPath().size() > 2;
    }
  }
  ASSERT_TRUE(GameControl::IsGameOver());
  EXPECT_TRUE(walkerCrossed);
  EXPECT_TRUE(flyerCrossed);
  EXPECT_EQ(SpawnManager::GetCalledWaveCount(), 3);
  EXPECT_EQ(SpawnManager::GetTotalCreepCount(), 38);
  EXPECT_GT(SpawnManager::GetCreepArrivedCount(), 30);
  int onRing = 0;
  for (UnitCreep* c : Live()) onRing += c->path && c->path->name() == "Ring";
  EXPECT_EQ(onRing, 4) << "the ring keeps its walkers";
  EXPECT_FALSE(GameControl::HasPlayerWon()) << "their laps cost the last lives";
}

}  // namespace
}  // namespace vorn
