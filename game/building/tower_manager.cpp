#include "game/building/tower_manager.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/field_check.h"
#include "engine/scene/scene_manager.h"
#include "game/paths/build_platform.h"

namespace vorn {

void TowerManager::Awake() {
  instance = this;
  CheckGridSize();
}

void TowerManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void TowerManager::CheckFields(eng::FieldCheck& check) {
  check.Within("gridSize", gridSize, kMinGridSize, kMaxGridSize, 1);
}

void TowerManager::CheckGridSize() {
  if (gridSize >= kMinGridSize && gridSize <= kMaxGridSize) return;
  eng::Log::Warning("TowerManager: gridSize must be " + eng::math::FormatGeneral(kMinGridSize) + ".." +
                    eng::math::FormatGeneral(kMaxGridSize) + " (got " + eng::math::FormatGeneral(gridSize) +
                    "); using 1");
  gridSize = 1;
}

void TowerManager::Init() {
  if (!instance) {
    if (TowerManager* found = eng::FindObjectOfType<TowerManager>()) {
      instance = found;
      found->CheckGridSize();
    }
  }
  for (BuildPlatform* p : eng::FindObjectsOfType<BuildPlatform>()) FormatPlatform(p);
}

float TowerManager::GetGridSize() {
  TowerManager* m = instance.get();
  if (!m) return 1;
  // Also when changed at run time to something unusable.
  return m->gridSize >= kMinGridSize && m->gridSize <= kMaxGridSize ? m->gridSize : 1;
}

void TowerManager::FormatPlatform(BuildPlatform* platform) {
  if (!platform) return;
  TowerManager* m = instance.get();
  platform->Format(GetGridSize(), m ? m->autoAdjustTextureToGrid : true);
}

void TowerManager::ResetStatics() {
  instance.reset();
}

}  // namespace vorn
