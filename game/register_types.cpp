#include "game/register_types.h"

#include "engine/assets/resources.h"
#include "engine/scene/statics.h"
#include "engine/scene/type_registry.h"
#include "game/abilities/ability_manager.h"
#include "game/abilities/ability_perk_query.h"
#include "game/audio/audio_manager.h"
#include "game/building/select_control.h"
#include "game/content/ability_db.h"
#include "game/content/damage_table_db.h"
#include "game/content/effect_db.h"
#include "game/content/perk_db.h"
#include "game/content/rsc_db.h"
#include "game/content/tower_db.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/paths/path_types.h"
#include "game/spawning/spawning_types.h"
#include "game/ui/ui_types.h"
#include "game/units/creep_sprite_animation.h"
#include "game/units/range_indicator.h"
#include "game/units/shoot_object.h"
#include "game/units/unit.h"
#include "game/units/unit_perk_query.h"
#include "game/units/unit_tower.h"

namespace vorn {

// Creation order within a level: the controller first (it brings up the pool and, later, the
// tower manager, path network and spawn manager), then the pool and the bank.
namespace priority {
constexpr int kGameControl = -100;
constexpr int kObjectPoolManager = -90;
constexpr int kRscManager = -80;
}  // namespace priority

void RegisterGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;

  eng::RegisterType<GameControl>("GameControl", priority::kGameControl);
  eng::RegisterType<ObjectPoolManager>("ObjectPoolManager", priority::kObjectPoolManager);
  eng::RegisterType<RscManager>("RscManager", priority::kRscManager);
  eng::RegisterType<AudioManager>("AudioManager");
  eng::RegisterType<Unit>("Unit");
  eng::RegisterType<UnitTower>("UnitTower");
  eng::RegisterType<CreepSpriteAnimation>("CreepSpriteAnimation");
  eng::RegisterType<RangeIndicator>("RangeIndicator");
  eng::RegisterType<ShootObject>("ShootObject");
  eng::RegisterType<SelectControl>("SelectControl");
  eng::RegisterType<AbilityManager>("AbilityManager");
  RegisterPathTypes();  // paths, platforms, grid settings, tower manager; resets its own statics
  RegisterSpawningTypes();  // spawn manager, creeps and the creep catalogue; resets its own statics
  RegisterUITypes();  // interface toolkit; resets its own statics

  // The tower and creep catalogues register with their unit types.
  eng::Resources::RegisterDataType<Tower_DB>(TowerDBKind::kPath);
  eng::Resources::RegisterDataType<Ability_DB>(Ability_DB::kPath);
  eng::Resources::RegisterDataType<Perk_DB>(Perk_DB::kPath);
  eng::Resources::RegisterDataType<Effect_DB>(Effect_DB::kPath);
  eng::Resources::RegisterDataType<Rsc_DB>(Rsc_DB::kPath);
  eng::Resources::RegisterDataType<DamageTable_DB>(DamageTable_DB::kPath);

  eng::Statics::OnReset(&ResetGameStatics);
}

void ResetGameStatics() {
  VORN::ResetStatics();
  GameControl::ResetStatics();
  RscManager::ResetStatics();
  ObjectPoolManager::ResetStatics();
  AudioManager::ResetStatics();
  SelectControl::ResetStatics();
  UnitPerkQuery::Reset();
  AbilityPerkQuery::Reset();
  AbilityManager::ResetStatics();
  Unit::isBetweenWaves = nullptr;
  Tower_DB::ResetStatics();
  Ability_DB::ResetStatics();
  Perk_DB::ResetStatics();
  Effect_DB::ResetStatics();
  Rsc_DB::ResetStatics();
  DamageTable_DB::ResetStatics();
}

}  // namespace vorn
