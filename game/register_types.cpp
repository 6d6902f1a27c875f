#include "game/register_types.h"

#include "engine/assets/resources.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "engine/scene/statics.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/register_ui_types.h"
#include "game/abilities/ability_db.h"
#include "game/abilities/ability_manager.h"
#include "game/abilities/ability_perk_query.h"
#include "game/audio/audio_manager.h"
#include "game/building/select_control.h"
#include "game/building/tower_manager.h"
#include "game/content/creep_db.h"
#include "game/content/damage_table_db.h"
#include "game/content/rsc_db.h"
#include "game/content/tower_db.h"
#include "game/core/game_control.h"
#include "game/core/loading_screen.h"
#include "game/core/object_pool_manager.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/core/vorn_adapter.h"
#include "game/decor/decor_random.h"
#include "game/decor/flock.h"
#include "game/decor/motion.h"
#include "game/decor/select_indicator.h"
#include "game/decor/texture_motion.h"
#include "game/decor/ui_decor.h"
#include "game/frontend/analytics_event_manager.h"
#include "game/frontend/level1_training.h"
#include "game/frontend/level3_training.h"
#include "game/frontend/main_menu.h"
#include "game/paths/a_star.h"
#include "game/paths/build_platform.h"
#include "game/paths/path.h"
#include "game/paths/path_indicator.h"
#include "game/perks/perk_db.h"
#include "game/perks/perk_manager.h"
#include "game/perks/progress_store.h"
#include "game/spawning/spawn_manager.h"
#include "game/ui/camera_control.h"
#include "game/ui/ui.h"
#include "game/ui/ui_ability_button.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_enemy_info.h"
#include "game/ui/ui_game_over_screen.h"
#include "game/ui/ui_hud.h"
#include "game/ui/ui_hud_button.h"
#include "game/ui/ui_item_callback.h"
#include "game/ui/ui_message.h"
#include "game/ui/ui_modal.h"
#include "game/ui/ui_next_wave.h"
#include "game/ui/ui_overlay.h"
#include "game/ui/ui_pause_screen.h"
#include "game/ui/ui_perk_screen.h"
#include "game/ui/ui_screen.h"
#include "game/ui/ui_tooltip.h"
#include "game/ui/ui_tower_info_tooltip.h"
#include "game/ui/ui_tower_select.h"
#include "game/units/creep_sprite_animation.h"
#include "game/units/effect_db.h"
#include "game/units/effect_perk_query.h"
#include "game/units/range_indicator.h"
#include "game/units/shoot_object.h"
#include "game/units/unit.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_perk_query.h"
#include "game/units/unit_tower.h"

namespace vorn {

namespace {

// Creation priorities (lower is created first; the rest is 0, in scene order). The level
// controller's creation brings the level up (object pool, tower manager, path network, spawn
// manager), so what that reads must have been created before it: the grid settings, the
// platforms (which move to the platform layer on creation) and the tower manager. The pool
// and the bank follow the controller.
namespace priority {
constexpr int kAStar = -130;
constexpr int kBuildPlatform = -120;
constexpr int kTowerManager = -110;
constexpr int kGameControl = -100;
constexpr int kObjectPoolManager = -90;
constexpr int kRscManager = -80;
// Bought perks are re-applied on the first frame before the spawn manager, the HUD and the
// build bar read what they change (buildable towers, abilities, energy).
constexpr int kPerkManager = -70;
// The tutorials take over objects the interface sets up on its first frame (the cloned
// ability and upgrade buttons), so they come after it.
constexpr int kTraining = 100;
}  // namespace priority

void RegisterComponentTypes() {
  // core
  eng::RegisterType<GameControl>("GameControl", priority::kGameControl);
  eng::RegisterType<ObjectPoolManager>("ObjectPoolManager", priority::kObjectPoolManager);
  eng::RegisterType<RscManager>("RscManager", priority::kRscManager);
  // audio
  eng::RegisterType<AudioManager>("AudioManager");
  // paths
  eng::RegisterType<AStar>("AStar", priority::kAStar);
  eng::RegisterType<BuildPlatform>("BuildPlatform", priority::kBuildPlatform);
  eng::RegisterType<Path>("Path");
  eng::RegisterType<PathIndicator>("PathIndicator");
  // building
  eng::RegisterType<TowerManager>("TowerManager", priority::kTowerManager);
  eng::RegisterType<SelectControl>("SelectControl");
  // units
  eng::RegisterType<Unit>("Unit");
  eng::RegisterType<UnitTower>("UnitTower");
  eng::OnePerObject<UnitTower>();
  eng::RegisterType<UnitCreep>("UnitCreep");
  eng::OnePerObject<UnitCreep>();
  eng::RegisterType<CreepSpriteAnimation>("CreepSpriteAnimation");
  eng::RegisterType<RangeIndicator>("RangeIndicator");
  eng::RegisterType<ShootObject>("ShootObject");
  // spawning
  eng::RegisterType<SpawnManager>("SpawnManager");
  // abilities
  eng::RegisterType<AbilityManager>("AbilityManager");
  // perks
  eng::RegisterType<PerkManager>("PerkManager", priority::kPerkManager);
  // ui
  eng::RegisterType<UI>("UI");
  eng::RegisterType<CameraControl>("CameraControl");
  eng::RegisterType<UIItemCallback>("UIItemCallback");
  eng::RegisterType<UIScreen>("UIScreen");
  eng::RegisterType<UITooltip>("UITooltip");
  eng::RegisterType<UIControl>("UIControl");
  eng::RegisterType<UIHUD>("UIHUD");
  eng::RegisterType<UIHUDButton>("UIHUDButton");
  eng::RegisterType<UINextWave>("UINextWave");
  eng::RegisterType<UIBuildButton>("UIBuildButton");
  eng::RegisterType<UIAbilityButton>("UIAbilityButton");
  eng::RegisterType<UITowerSelect>("UITowerSelect");
  eng::RegisterType<UITowerInfoTooltip>("UITowerInfoTooltip");
  eng::RegisterType<UIOverlayHP>("UIOverlayHP");
  eng::RegisterType<UIOverlayText>("UIOverlayText");
  eng::RegisterType<UIOverlayConstruct>("UIOverlayConstruct");
  eng::RegisterType<UIDnDStatusOverlay>("UIDnDStatusOverlay");
  eng::RegisterType<UIPauseScreen>("UIPauseScreen");
  eng::RegisterType<UIGameOverScreen>("UIGameOverScreen");
  eng::RegisterType<UIMessage>("UIMessage");
  eng::RegisterType<UIModal>("UIModal");
  eng::RegisterType<UIExitModal>("UIExitModal");
  eng::RegisterType<UIEnemyInfo>("UIEnemyInfo");
  eng::RegisterType<UIEnemyModal>("UIEnemyModal");
  eng::RegisterType<UIPerkScreen>("UIPerkScreen");
  // frontend
  eng::RegisterType<VORNAdapter>("VORNAdapter");
  eng::RegisterType<LoadingScreenController>("LoadingScreenController");
  eng::RegisterType<MainMenuController>("MainMenuController");
  eng::RegisterType<Example_PerkMenu_LoadScene>("Example_PerkMenu_LoadScene");
  eng::RegisterType<AnalyticsEventManager>("AnalyticsEventManager");
  eng::RegisterType<Level1Training>("Level1Training", priority::kTraining);
  eng::RegisterType<Level3Training>("Level3Training", priority::kTraining);
  // decor
  eng::RegisterType<OscillateMove>("OscillateMove");
  eng::RegisterType<OscillateRotate>("OscillateRotate");
  eng::RegisterType<RotateYAxis>("RotateYAxis");
  eng::RegisterType<SwarmCenter>("SwarmCenter");
  eng::RegisterType<Director>("Director");
  eng::RegisterType<AnimateTiledTexture>("AnimateTiledTexture");
  eng::RegisterType<ScrollingUVs>("ScrollingUVs");
  eng::RegisterType<UI_AnimateScale>("UI_AnimateScale");
  eng::RegisterType<UI_Flashing>("UI_Flashing");
  eng::RegisterType<SelectIndicator>("SelectIndicator");
  eng::RegisterType<GizmoCollider>("GizmoCollider");
  eng::RegisterType<Bird>("Bird");
  eng::RegisterType<Swarm>("Swarm");
}

// The catalogue files with the types that read them (for the content validator).
void RegisterCatalogues() {
  eng::Resources::RegisterDataType<Tower_DB>(TowerDBKind::kPath);
  eng::Resources::RegisterDataType<Creep_DB>(CreepDBKind::kPath);
  eng::Resources::RegisterDataType<Ability_DB>(Ability_DB::kPath);
  eng::Resources::RegisterDataType<Perk_DB>(Perk_DB::kPath);
  eng::Resources::RegisterDataType<Effect_DB>(Effect_DB::kPath);
  eng::Resources::RegisterDataType<Rsc_DB>(Rsc_DB::kPath);
  eng::Resources::RegisterDataType<DamageTable_DB>(DamageTable_DB::kPath);
}

// The level's managers, brought up when the level controller wakes (after the object pool):
// tower manager, path network, spawn manager (it collects the start paths, so the paths come
// first).
void BringUpLevel() {
  TowerManager::Init();
  Path::Init();
  SpawnManager::Init();
}
// The program-wide hub subscriptions: the level bring-up, and the presentation's answers to
// the simulation's questions about the pointer. Installed again after every reset, which
// drops the hub's subscriptions.
void InstallHubParts() {
  VORN::onLevelAwakeE.Subscribe(&BringUpLevel);
  VORN::screenRayQ.Subscribe(&CameraControl::AnswerScreenRay);
  VORN::pointerOnUIQ.Subscribe(&UI::AnswerPointerOnUI);
  VORN::onTowerDragE.Subscribe(&CameraControl::OnTowerDrag);
}

}  // namespace

void RegisterGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;

  // The engine components the game's templates and scenes are made of.
  eng::RegisterPhysicsTypes();
  eng::RegisterAudioTypes();
  eng::RegisterRenderTypes();
  eng::RegisterUiTypes();

  RegisterComponentTypes();
  RegisterCatalogues();
  InstallHubParts();
  InstallProgressStore();
  eng::Statics::OnReset(&ResetGameStatics);
}

void ResetGameStatics() {
  VORN::ResetStatics();
  InstallHubParts();
  InstallProgressStore();
  // core, audio
  GameControl::ResetStatics();
  RscManager::ResetStatics();
  ObjectPoolManager::ResetStatics();
  AudioManager::ResetStatics();
  // paths, building, spawning
  Path::ResetStatics();
  AStar::ResetStatics();
  TowerManager::ResetStatics();
  SelectControl::ResetStatics();
  SpawnManager::ResetStatics();
  // units, abilities
  UnitPerkQuery::Reset();
  AbilityPerkQuery::Reset();
  EffectPerkQuery::Reset();
  PerkManager::ResetStatics();
  AbilityManager::ResetStatics();
  // ui
  UI::ResetStatics();
  CameraControl::ResetStatics();
  UITooltip::ResetStatics();
  UIControl::ResetStatics();
  UIHUD::ResetStatics();
  UIBuildButton::ResetStatics();
  UIAbilityButton::ResetStatics();
  UITowerSelect::ResetStatics();
  UITowerInfoTooltip::ResetStatics();
  DecorRandom::Reset();
  UIScreen::ResetStatics();
  UIPauseScreen::ResetStatics();
  UIPerkScreen::ResetStatics();
  UIGameOverScreen::ResetStatics();
  UIMessage::ResetStatics();
  UIModal::ResetStatics();
  UIExitModal::ResetStatics();
  UIEnemyInfo::ResetStatics();
  // catalogues
  Tower_DB::ResetStatics();
  Ability_DB::ResetStatics();
  Perk_DB::ResetStatics();
  Effect_DB::ResetStatics();
  Rsc_DB::ResetStatics();
  DamageTable_DB::ResetStatics();
}

}  // namespace vorn
