/*
 * Registers the spawn manager, the creep type and the creep catalogue with the engine, and hooks
 * the spawning statics into the engine's own reset.
 */
#include "game/spawning/spawning_types.h"

#include "engine/assets/resources.h"
#include "engine/scene/statics.h"
#include "engine/scene/type_registry.h"
#include "game/content/creep_db.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/unit_creep.h"

namespace vorn {

void RegisterSpawningTypes() {
  // Set before the registrations, so a repeated call adds nothing twice.
  static bool done = false;
  if (done) return;
  done = true;
  eng::RegisterType<SpawnManager>("SpawnManager");
  eng::RegisterType<UnitCreep>("UnitCreep");
  eng::Resources::RegisterDataType<Creep_DB>(CreepDBKind::kPath);
  eng::Statics::OnReset(&ResetSpawningStatics);
}

void ResetSpawningStatics() {
  SpawnManager::ResetStatics();
}

}  // namespace vorn
