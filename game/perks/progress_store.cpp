/*
 * Moves carried progress between the key-value store and the static caches of the level
 * controller, the bank and the perk manager. Restoring fills the caches; a won game writes them
 * back through TDSave and commits.
 */
#include "game/perks/progress_store.h"

#include <algorithm>

#include "engine/store/key_value_store.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/perks/perk_manager.h"
#include "game/perks/td_save.h"

namespace vorn {

namespace {

void OnGameOver(bool playerWon) {
  // A loss changes no cache (the level controller keeps nothing); a win cached everything.
  if (playerWon) StoreProgress();
}

}  // namespace

void RestoreProgress() {
  const eng::KeyValueStore& store = eng::Store::Get();
  // The larger value wins, so a missing or lower stored level never reduces the current one.
  GameControl::highestLevelID = std::max(GameControl::highestLevelID, store.GetInt("VORN_HighestLvlID", 0));
  if (store.HasKey("VORN_RscCount")) RscManager::cachedList = TDSave::LoadRsc();
  if (store.HasKey("VORN_PerkCount") || store.HasKey("VORN_PerkRsc")) {
    PerkManager::cachedRsc = TDSave::LoadPerkRsc();
    PerkManager::cachedPurchasedIDList = TDSave::LoadPerk();
    PerkManager::cached = true;
    PerkManager::loaded = true;
  }
}

void StoreProgress() {
  TDSave::SaveGeneralProgress();
  eng::Store::Get().Commit();
}

void InstallProgressStore() {
  // Unsubscribing first keeps a repeated install from storing twice per win.
  VORN::onGameOverE.Unsubscribe(&OnGameOver);
  VORN::onGameOverE.Subscribe(&OnGameOver);
}

}  // namespace vorn
