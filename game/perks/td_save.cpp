#include "game/perks/td_save.h"

#include "engine/store/key_value_store.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/perks/perk_keys.h"
#include "game/perks/perk_manager.h"

namespace vorn {

namespace {
constexpr const char* kKeyHighestLvl = "VORN_HighestLvlID";
constexpr const char* kKeyRscCount = "VORN_RscCount";
constexpr const char* kKeyRscPrefix = "VORN_Rsc_";
}  // namespace

void TDSave::SaveGeneralProgress() {
  eng::KeyValueStore& store = eng::Store::Get();
  store.SetInt(kKeyHighestLvl, GameControl::GetHighestLevelID());
  SaveIndexedInts(store, kKeyRscCount, kKeyRscPrefix, RscManager::GetCachedList());
  // A run that never held the perks (a level without a perk manager, as the first one) keeps
  // the stored ones: its empty cache would wipe the points the perk menu starts from.
  if (PerkManager::cached)
    SaveStoredPerks(store, {PerkManager::GetCachedRsc(), PerkManager::GetCachedPurchasedIDList()});
}

std::vector<int> TDSave::LoadRsc() {
  return LoadIndexedInts(eng::Store::Get(), kKeyRscCount, kKeyRscPrefix);
}

int TDSave::LoadPerkRsc() {
  return LoadStoredPerks(eng::Store::Get()).points;
}

std::vector<int> TDSave::LoadPerk() {
  return LoadStoredPerks(eng::Store::Get()).ids;
}

}  // namespace vorn
