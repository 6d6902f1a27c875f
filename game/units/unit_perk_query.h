#pragma once
// How unit stats hear about the player's perks. The stat getters ask for the perk delta and
// factor of one stat for one unit template (prefabID) on every call, nothing is cached. The
// perk manager answers by installing its query functions; until it does (and in a level
// without perks) the answers are neutral: a modifier returns its start value (0), a
// multiplier its start value (1), and the resource lists are empty, which leaves a resource
// list unchanged.

#include <vector>

namespace vorn {

// One entry per unit stat that perks modify; the perk manager's query is GetModUnit<name> /
// GetMulUnit<name> (HP -> GetModUnitHP). Speed is not here: perks never change it.
// clang-format off
enum class UnitPerkStat {
  HP, SH, SHRegen, SHStagger,
  DmgMin, DmgMax, AttackRange, AOE, CD, Hit, Crit, CritMul,
  DmgMin_AOE, DmgMax_AOE, AttackRange_AOE, CD_AOE, Hit_AOE, Crit_AOE, CritMul_AOE,
  AttackRange_Support,
  DmgMin_Mine, DmgMax_Mine, AOE_Mine, CD_Mine, Hit_Mine, Crit_Mine, CritMul_Mine,
  CD_Rsc,
  Dodge, DmgReduc, CritReduc,
  EffOnHitChance, EffOnHitChance_AOE, EffOnHitChance_Mine,
  BuildDur, SellDur,  // towers: construction and sale times
};
// clang-format on

// The perk manager's answers. A null function keeps that query neutral.
struct UnitPerkSource {
  // start plus the sum of the owned perks' deltas for this stat and unit template
  float (*mod)(UnitPerkStat stat, int prefabID, float start) = nullptr;
  // start times the product of their factors
  float (*mul)(UnitPerkStat stat, int prefabID, float start) = nullptr;
  // per-resource deltas and factors of one production cycle
  std::vector<float> (*modRscGain)(int prefabID) = nullptr;
  std::vector<float> (*mulRscGain)(int prefabID) = nullptr;
  // per-resource deltas and factors of a tower's build or upgrade price
  std::vector<float> (*modCost)(int prefabID) = nullptr;
  std::vector<float> (*mulCost)(int prefabID) = nullptr;
  // which of the `count` upgrade options (into other towers) of tower prefabID perks unlock
  std::vector<int> (*towerUpgradeUnlocked)(int prefabID, int count) = nullptr;
};

class UnitPerkQuery {
 public:
  using Source = UnitPerkSource;

  static void Install(const Source& source) { source_ = source; }
  static void Reset() { source_ = Source{}; }

  static float GetMod(UnitPerkStat stat, int prefabID, float start) {
    return source_.mod ? source_.mod(stat, prefabID, start) : start;
  }
  static float GetMul(UnitPerkStat stat, int prefabID, float start) {
    return source_.mul ? source_.mul(stat, prefabID, start) : start;
  }
  static std::vector<float> GetModRscGain(int prefabID) {
    return source_.modRscGain ? source_.modRscGain(prefabID) : std::vector<float>{};
  }
  static std::vector<float> GetMulRscGain(int prefabID) {
    return source_.mulRscGain ? source_.mulRscGain(prefabID) : std::vector<float>{};
  }
  static std::vector<float> GetModUnitCost(int prefabID) {
    return source_.modCost ? source_.modCost(prefabID) : std::vector<float>{};
  }
  static std::vector<float> GetMulUnitCost(int prefabID) {
    return source_.mulCost ? source_.mulCost(prefabID) : std::vector<float>{};
  }
  // Nothing is unlocked without a perk manager.
  static std::vector<int> GetTowerUpgradeUnlockedList(int prefabID, int count) {
    return source_.towerUpgradeUnlocked ? source_.towerUpgradeUnlocked(prefabID, count) : std::vector<int>{};
  }

 private:
  static inline Source source_;
};

}  // namespace vorn
