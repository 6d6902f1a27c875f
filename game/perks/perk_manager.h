#pragma once
// The scene's perks: its copies of the catalogue perks, the perk points that buy them, the
// perks bought, the purchase flow, the free grants of cleared waves and the carry-over of
// points and bought perks to the next scene (a static cache for the program run). In a level
// (inGameScene) bought perks are applied when it starts and purchases take effect at once; in
// the perk menu they are only marked, and applied in the next level.
//
// The applied perks change the game through the static queries below (unit, ability and
// effect stats, resource gains, wave-clear bonuses, upgrade unlocks, perk prices). They answer
// neutrally while no manager lives, so a level without perks after one with perks is plain.
//
// Authored fields: "inGameScene", "carryOver", "useRscManagerForCost", "rsc",
// "unavailablePrefabIDList", "purchasedPrefabIDList", "perkList".

#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/time/routine.h"
#include "game/core/rsc_manager.h"
#include "game/perks/perk.h"

namespace vorn {

// The resource-gain terms of one source: added (whole numbers), then multiplied.
struct PerkGainTerms {
  int mod = 0;
  std::vector<int> modList;
  float mul = 1;
  std::vector<float> mulList;
};

class PerkManager : public eng::Behaviour {
  ENG_COMPONENT(PerkManager)

 public:
  bool inGameScene = true;
  bool carryOver = false;
  bool useRscManagerForCost = false;
  int rsc = 0;
  std::vector<int> unavailablePrefabIDList;
  std::vector<int> purchasedPrefabIDList;
  std::vector<Perk> perkList;

  static inline eng::Ref<PerkManager> instance;
  static inline bool cached = false;
  static inline int cachedRsc = 0;
  static inline std::vector<int> cachedPurchasedIDList;
  static inline bool loaded = false;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static bool IsEnabled() { return static_cast<bool>(instance); }
  static bool InGameScene() { return instance && instance->inGameScene; }
  static bool UseRscManagerForCost() { return instance && instance->useRscManagerForCost; }
  static int GetRsc() { return instance ? instance->rsc : 0; }
  static void GainRsc(int value);
  static void SpendRsc(int value);
  static bool HasSufficientRsc(float value) { return instance && value <= static_cast<float>(instance->rsc); }
  // Empty without a manager.
  static std::vector<Perk>& GetPerkList();
  static Perk* GetPerkFromList(int idx);
  static Perk* GetPerk(int prefabID);
  static std::vector<int>& GetPurchasedPrefabIDList();
  static int GetPurchasedPerkCount() {
    return instance ? static_cast<int>(instance->purchasedPrefabIDList.size()) : 0;
  }
  static const std::vector<int>& GetCachedPurchasedIDList() { return cachedPurchasedIDList; }
  static int GetCachedRsc() { return cachedRsc; }
  // Removes from prereq, in place, every id already bought.
  static std::vector<int>& VerifyPerkPrereq(std::vector<int>& prereq);

  // The player buys entry idx: false (with "Insufficient Resource") when the price is not met.
  static bool PurchasePerk(int idx) { return instance && instance->_PurchasePerk(idx, true); }
  bool _PurchasePerk(int idx, bool useRsc);
  static void WaveCleared(int waveIdx);
  static void CachedProgress();

  // Stored progress (points and bought perk ids). Load reads once per run into the cache, so
  // the next carry-over scene picks it up; Save writes this scene's, Save2 the cache.
  void Load();
  void Save();
  void Save2();

  // ---- Modifier state of the applied perks (rebuilt on each level's first frame) ----
  static inline std::vector<int> uPIDList, aPIDList, ePIDList, pPIDList, tuPIDList;
  static inline int lifeGainOnWaveClearedMod = 0;
  static inline float lifeGainOnWaveClearedMul = 1;
  static inline int abRscGainOnWaveClearedMod = 0;
  static inline float abRscGainOnWaveClearedMul = 1;

  static void AddUnitPerkID(int id) { uPIDList.push_back(id); }
  static void AddAbilityPerkID(int id) { aPIDList.push_back(id); }
  static void AddEffectPerkID(int id) { ePIDList.push_back(id); }
  static void AddPerkPerkID(int id) { pPIDList.push_back(id); }
  static void AddTowerUpgradePerkID(int id) { tuPIDList.push_back(id); }

  // Resource-gain accumulators by source; Generic is the global term every gain takes.
  using GainSource = RscManager::_GainType;
  static void AddRscGainMod(GainSource source, int value);
  static void AddRscGainMul(GainSource source, float value);
  static void AddRscGainModList(GainSource source, const std::vector<float>& list);
  static void AddRscGainMulList(GainSource source, const std::vector<float>& list);
  static void ModifyPerkCostMultiplier(float, const std::vector<float>&) {}

  // Unit and ability value queries: start plus the deltas, or start times the factors.
  static float GetModUnit(UnitPerkStat stat, int prefabID, float value);
  static float GetMulUnit(UnitPerkStat stat, int prefabID, float value);
  static float GetModAbility(AbilityPerkStat stat, int prefabID, float value);
  static float GetMulAbility(AbilityPerkStat stat, int prefabID, float value);
  static std::vector<float> GetModUnitCost(int prefabID);
  static std::vector<float> GetMulUnitCost(int prefabID);
  static std::vector<float> GetModUnitRscGain(int prefabID);
  static std::vector<float> GetMulUnitRscGain(int prefabID);
  static std::vector<float> GetModAbilityCostRsc(int prefabID);
  static std::vector<float> GetMulAbilityCostRsc(int prefabID);
  static std::optional<std::vector<int>> GetUnitOverrideOnHitEff(OnHitList list, int prefabID);
  static std::optional<std::vector<int>> GetUnitAppendOnHitEff(OnHitList list, int prefabID);
  static std::optional<std::vector<int>> GetAbilityOverrideOnHitEff(int prefabID);
  static std::optional<std::vector<int>> GetAbilityAppendOnHitEff(int prefabID);
  // Folds the applicable effect perks into the neutral records of an effect change.
  static void FoldEffectPerks(int effectPrefabID, Effect& mod, Effect& mul);
  static std::vector<int> GetTowerUpgradeUnlockedList(int pID, int count);
  static float GetPerkCostMul(int prefabID, float value);
  static std::vector<float> GetPerkCost(int prefabID, const std::vector<float>& list);
  // A gain of the given source, changed in place: all additions, then all factors.
  static std::vector<float>& ApplyRscGain(std::vector<float>& list, GainSource source);
  static float GetGlobalRscGainMod(int idx);
  static float GetGlobalRscGainMul(int idx);
  static int GetLifeGainOnWaveCleared(int gain);
  static int GetAbRscGainOnWaveCleared(int gain);

  // The neutral modifier state for `rscCount` resources.
  static void ResetModifiers(int rscCount);
  static void ResetStatics();

 private:
  bool sharesCache_ = false;  // the bought list is the carried cache (see Awake)
  using GainTerms = PerkGainTerms;
  static inline GainTerms gainTerms_[4];
  static inline std::vector<float> defaultRsclistMod, defaultRsclistMul;

  void InstallQueries();
  void OnRscGain(int gainType, std::vector<float>& gain);
  void OnLevelWon(int perkRscGainOnWin);
  static GainTerms& Terms(GainSource source) { return gainTerms_[static_cast<int>(source)]; }
};

}  // namespace vorn
