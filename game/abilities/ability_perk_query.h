#pragma once
// How abilities hear about the player's perks: the delta and factor of one ability stat for
// one ability template (prefabID), asked on every getter call, and the per-resource deltas
// and factors of its resource price. Same pattern as UnitPerkQuery: the perk manager installs
// its functions; until it does (and in a level without perks) every answer is its start value
// and the resource lists are empty, which leaves a price unchanged.

#include <vector>

namespace vorn {

// The perk manager's query is GetModAbility<name> / GetMulAbility<name> (DmgMin ->
// GetModAbilityDmgMin).
enum class AbilityPerkStat { DmgMin, DmgMax, AOE, CD, Hit, Crit, CritMul, EffOnHitChance, Cost, UseLimit };

struct AbilityPerkSource {
  float (*mod)(AbilityPerkStat stat, int prefabID, float start) = nullptr;
  float (*mul)(AbilityPerkStat stat, int prefabID, float start) = nullptr;
  std::vector<float> (*modCostRsc)(int prefabID) = nullptr;
  std::vector<float> (*mulCostRsc)(int prefabID) = nullptr;
};

class AbilityPerkQuery {
 public:
  using Source = AbilityPerkSource;

  static void Install(const Source& source) { source_ = source; }
  static void Reset() { source_ = Source{}; }

  static float GetMod(AbilityPerkStat stat, int prefabID, float start) {
    return source_.mod ? source_.mod(stat, prefabID, start) : start;
  }
  static float GetMul(AbilityPerkStat stat, int prefabID, float start) {
    return source_.mul ? source_.mul(stat, prefabID, start) : start;
  }
  static std::vector<float> GetModCostRsc(int prefabID) {
    return source_.modCostRsc ? source_.modCostRsc(prefabID) : std::vector<float>{};
  }
  static std::vector<float> GetMulCostRsc(int prefabID) {
    return source_.mulCostRsc ? source_.mulCostRsc(prefabID) : std::vector<float>{};
  }

 private:
  static inline Source source_;
};

}  // namespace vorn
