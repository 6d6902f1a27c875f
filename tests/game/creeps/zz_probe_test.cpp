/*
 * Only the load of the demo scene is asserted; after that each path's cached distance, next
 * indices and platform waypoints are printed to stdout for reading by eye.
 */
#include <gtest/gtest.h>
#include "engine/assets/scene_loader.h"
#include "tests/game/spawning/spawning_test.h"
namespace vorn { namespace {
class Probe : public test::SpawnWorld {};
TEST_F(Probe, Demo) {
  UseRealAssets();
  std::vector<std::string> errors;
  auto scene = eng::LoadSceneFile(eng::TestWorld::SourceDir() + "/assets/scenes/demo_paths.json", &errors);
  ASSERT_NE(scene, nullptr);
  w.Use(std::move(scene));
  for (auto& r : Path::individualPathList) {
    Path* p = r.get();
    std::printf("%s dist %.2f next %d byp %d\n", p->name().c_str(), p->cachedDistToEnd, p->nextShortestIdx, p->nextShortestIdxBypass);
    // Sections off platforms print nothing; height is left out.
    for (auto& s : p->wpSecList) if (s.isPlatform) { for (auto& v : s.wpList) std::printf(" (%.1f,%.1f)", v.x, v.z); std::printf("\n"); }
  }
}
}}
