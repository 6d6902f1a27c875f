#include "game/paths/path_types.h"

#include "engine/scene/statics.h"
#include "engine/scene/type_registry.h"
#include "game/building/tower_manager.h"
#include "game/paths/a_star.h"
#include "game/paths/build_platform.h"
#include "game/paths/path.h"
#include "game/paths/path_indicator.h"

namespace vorn {

// The level controller (priority -100) formats the platforms and sets up the paths on its own
// creation, so the grid settings, the platforms (which move to the platform layer) and the
// tower manager must have been created before it.
namespace priority {
constexpr int kAStar = -130;
constexpr int kBuildPlatform = -120;
constexpr int kTowerManager = -110;
}  // namespace priority

void RegisterPathTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::RegisterType<AStar>("AStar", priority::kAStar);
  eng::RegisterType<BuildPlatform>("BuildPlatform", priority::kBuildPlatform);
  eng::RegisterType<TowerManager>("TowerManager", priority::kTowerManager);
  eng::RegisterType<Path>("Path");
  eng::RegisterType<PathIndicator>("PathIndicator");
  eng::Statics::OnReset(&ResetPathStatics);
}

void ResetPathStatics() {
  Path::ResetStatics();
  AStar::ResetStatics();
  TowerManager::ResetStatics();
}

}  // namespace vorn
