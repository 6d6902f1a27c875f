/*
 * Keeps the perks of one scene and carries points and bought perks between scenes. Awake claims
 * the single instance, takes over the cache and clones the catalogue; Start, which must follow it,
 * resets the modifiers and applies the bought perks again without payment. Player purchases, wave
 * unlocks and that replay all meet in _PurchasePerk. CachedProgress copies the scene's progress
 * into static fields that outlive the instance, and the save methods write either the scene's
 * state or that cache to the store.
 */
#include "game/perks/perk_manager.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/store/key_value_store.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_control.h"
#include "game/core/vorn.h"
#include "game/perks/perk_db.h"
#include "game/perks/perk_keys.h"
#include "game/perks/progress_store.h"

namespace vorn {

namespace {
bool Contains(const std::vector<int>& list, int id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

void PerkManager::VisitFields(eng::FieldVisitor& v) {
  v("inGameScene", inGameScene)("carryOver", carryOver)("useRscManagerForCost", useRscManagerForCost)(
      "rsc", rsc)("unavailablePrefabIDList", unavailablePrefabIDList)(
      "purchasedPrefabIDList", purchasedPrefabIDList)("perkList", perkList);
}

void PerkManager::Awake() {
  if (instance && instance.get() != this) {
    eng::Log::Warning("PerkManager: a second perk manager in the scene is ignored");
    return;
  }
  instance = this;
  // These lists are static and may still hold ids from the previous scene; Start registers the
  // bought perks again.
  uPIDList.clear();
  aPIDList.clear();
  ePIDList.clear();
  pPIDList.clear();
  tuPIDList.clear();
  // Without carry-over, or before anything was cached, the scene's own authored points and bought
  // list stand.
  if (carryOver && cached) {
    rsc = cachedRsc;
    // The scene's bought list and the cache are one list from here on: purchases in this
    // scene enter the cache at once.
    purchasedPrefabIDList = cachedPurchasedIDList;
    sharesCache_ = true;
  }
  for (const Perk& tmpl : Perk_DB::GetList()) {
    // Perks barred in this scene are never cloned, so they can be neither found nor bought here.
    if (Contains(unavailablePrefabIDList, tmpl.prefabID)) continue;
    perkList.push_back(tmpl.Clone());
  }
  InstallQueries();
  VORN::onRscGainE.Subscribe(this, &PerkManager::OnRscGain);
  VORN::onLevelWonE.Subscribe(this, &PerkManager::OnLevelWon);
}

void PerkManager::OnRscGain(int gainType, std::vector<float>& gain) {
  ApplyRscGain(gain, static_cast<GainSource>(gainType));
}

void PerkManager::OnLevelWon(int perkRscGainOnWin) {
  // The points must come in before the cache is written, or the reward for the win would be lost
  // to the next scene.
  GainRsc(perkRscGainOnWin);
  CachedProgress();
}

void PerkManager::Start() {
  if (instance.get() != this) return;
  // Has to come before the replay below, which builds the totals up again from the bought perks.
  ResetModifiers(RscManager::GetResourceCount());
  if (!purchasedPrefabIDList.empty()) {
    for (std::size_t i = 0; i < perkList.size(); ++i)
      if (Contains(purchasedPrefabIDList, perkList[i].prefabID)) _PurchasePerk(static_cast<int>(i), false);
  }
  WaveCleared(0);
  VORN::OnPerkRscChanged(rsc);
}

void PerkManager::OnDestroy() {
  // An ignored second manager must not take down the queries and subscriptions of the active one.
  if (instance.get() != this) return;
  // A level's points are not cached here; they reach the cache through OnLevelWon.
  if (!inGameScene) CachedProgress();
  VORN::onRscGainE.Unsubscribe(this, &PerkManager::OnRscGain);
  VORN::onLevelWonE.Unsubscribe(this, &PerkManager::OnLevelWon);
  instance.reset();
  UnitPerkQuery::Reset();
  AbilityPerkQuery::Reset();
  EffectPerkQuery::Reset();
}

void PerkManager::InstallQueries() {
  UnitPerkQuery::Install({
      .mod = &GetModUnit,
      .mul = &GetMulUnit,
      .modRscGain = &GetModUnitRscGain,
      .mulRscGain = &GetMulUnitRscGain,
      .modCost = &GetModUnitCost,
      .mulCost = &GetMulUnitCost,
      .towerUpgradeUnlocked = &GetTowerUpgradeUnlockedList,
  });
  AbilityPerkQuery::Install({
      .mod = &GetModAbility,
      .mul = &GetMulAbility,
      .modCostRsc = &GetModAbilityCostRsc,
      .mulCostRsc = &GetMulAbilityCostRsc,
  });
  EffectPerkQuery::Install({
      .foldEffectPerks = &FoldEffectPerks,
      .unitOverrideOnHitEff = &GetUnitOverrideOnHitEff,
      .unitAppendOnHitEff = &GetUnitAppendOnHitEff,
      .abilityOverrideOnHitEff = &GetAbilityOverrideOnHitEff,
      .abilityAppendOnHitEff = &GetAbilityAppendOnHitEff,
  });
}

void PerkManager::GainRsc(int value) {
  if (!instance) return;
  instance->rsc += value;
  if (value != 0) VORN::OnPerkRscChanged(instance->rsc);
}

void PerkManager::SpendRsc(int value) {
  if (!instance) return;
  instance->rsc -= value;
  if (value != 0) VORN::OnPerkRscChanged(instance->rsc);
}

std::vector<Perk>& PerkManager::GetPerkList() {
  static std::vector<Perk> none;
  if (!instance) {
    none.clear();
    return none;
  }
  return instance->perkList;
}

// The pointer leads into the list itself and stops being valid if the list grows.
Perk* PerkManager::GetPerkFromList(int idx) {
  std::vector<Perk>& list = GetPerkList();
  if (idx < 0 || idx >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(idx)];
}

Perk* PerkManager::GetPerk(int prefabID) {
  for (Perk& p : GetPerkList())
    if (p.prefabID == prefabID) return &p;
  return nullptr;
}

std::vector<int>& PerkManager::GetPurchasedPrefabIDList() {
  static std::vector<int> none;
  if (!instance) {
    none.clear();
    return none;
  }
  return instance->purchasedPrefabIDList;
}

std::vector<int>& PerkManager::VerifyPerkPrereq(std::vector<int>& prereq) {
  if (!instance) return prereq;
  const std::vector<int>& bought = instance->purchasedPrefabIDList;
  std::erase_if(prereq, [&](int id) { return Contains(bought, id); });
  return prereq;
}

// Returns true only if the perk ended up bought. The price is tested first for a paid purchase,
// and a payment that still fails is refused in the same way. Prerequisites are not checked here.
bool PerkManager::_PurchasePerk(int idx, bool useRsc) {
  if (idx < 0 || idx >= static_cast<int>(perkList.size())) return false;
  Perk& perk = perkList[static_cast<std::size_t>(idx)];
  if (useRsc && !perk.HasSufficientRsc()) {
    GameControl::InvalidAction("Insufficient Resource");
    return false;
  }
  if (perk.Purchase(useRsc) != Perk::_Status::Purchased) {
    GameControl::InvalidAction("Insufficient Resource");
    return false;
  }
  // The replay in Start passes ids that are already in the list, so both lists are guarded against
  // duplicates.
  if (!Contains(purchasedPrefabIDList, perk.prefabID)) purchasedPrefabIDList.push_back(perk.prefabID);
  if (sharesCache_ && !Contains(cachedPurchasedIDList, perk.prefabID))
    cachedPurchasedIDList.push_back(perk.prefabID);
  eng::Log::Info("_PurchasePerk   " + perk.name + "    " + std::to_string(perk.prefabID));
  if (useRsc) {
    AudioManager::OnPerkPurchased();
    // A purchase the player makes is kept at once where perks carry over: the menu has no end
    // to wait for, and a level's purchases are in the cache already.
    if (!inGameScene) CachedProgress();
    if (carryOver) StoreProgress();
  }
  return true;
}

// waveIdx counts from 0, so index 4 grants a perk with autoUnlockOnWave 5. Bought perks are
// skipped, which keeps an effect from being applied again at each later wave.
void PerkManager::WaveCleared(int waveIdx) {
  if (!instance) return;
  std::vector<Perk>& list = instance->perkList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Perk& p = list[i];
    if (p.IsPurchased()) continue;
    if (p.autoUnlockOnWave > 0 && waveIdx + 1 >= p.autoUnlockOnWave)
      instance->_PurchasePerk(static_cast<int>(i), false);
  }
}

void PerkManager::CachedProgress() {
  if (!instance || !instance->carryOver) return;
  cachedRsc = instance->rsc;
  // Ids are only added, never removed, so bought perks that this scene does not contain stay in
  // the cache.
  for (const Perk& p : instance->perkList)
    if (p.IsPurchased() && !Contains(cachedPurchasedIDList, p.prefabID))
      cachedPurchasedIDList.push_back(p.prefabID);
  cached = true;
}

void PerkManager::Load() {
  // Reads the store once; a second read would overwrite progress cached since then.
  if (loaded) return;
  loaded = true;
  const StoredPerks stored = LoadStoredPerks(eng::Store::Get());
  // Into the cache, so that the next carry-over scene starts from it.
  cachedRsc = stored.points;
  cachedPurchasedIDList = stored.ids;
  cached = true;
  VORN::OnPerkRscChanged(stored.points);
}

// Writes the points and bought perks of this scene, whereas Save2 writes the cache.
void PerkManager::Save() {
  std::vector<int> ids;
  for (const Perk& p : perkList)
    if (p.IsPurchased()) ids.push_back(p.prefabID);
  SaveStoredPerks(eng::Store::Get(), {rsc, ids});
}

void PerkManager::Save2() {
  SaveStoredPerks(eng::Store::Get(), {cachedRsc, cachedPurchasedIDList});
}

// Returns the static state to that of a fresh start, which also lets Load read the store again.
void PerkManager::ResetStatics() {
  instance.reset();
  cached = false;
  cachedRsc = 0;
  cachedPurchasedIDList.clear();
  loaded = false;
  ResetModifiers(0);
  uPIDList.clear();
  aPIDList.clear();
  ePIDList.clear();
  pPIDList.clear();
  tuPIDList.clear();
}

}  // namespace vorn
