#pragma once
// How status effects hear about the player's perks: the change an effect copy takes before it
// is applied (ModifyEffect) and the perk lists that replace or extend a tower's or ability's
// on-hit effects. Same pattern as UnitPerkQuery: the perk manager installs its functions;
// until it does the answers are neutral (no list; an effect copy only gains its extra second).

#include <optional>
#include <vector>

#include "game/units/effect.h"

namespace vorn {

// Which of a unit's four on-hit lists a query is about.
enum class OnHitList { Main, AOE, Support, Mine };

struct EffectPerkSource {
  // Folds the owned effect perks that apply to effect template effectPrefabID into the
  // neutral modifier record mod and multiplier record mul.
  void (*foldEffectPerks)(int effectPrefabID, Effect& mod, Effect& mul) = nullptr;
  // A tower's (or ability's) replacement or extra on-hit effect ids; nullopt: no perk answers.
  std::optional<std::vector<int>> (*unitOverrideOnHitEff)(OnHitList list, int prefabID) = nullptr;
  std::optional<std::vector<int>> (*unitAppendOnHitEff)(OnHitList list, int prefabID) = nullptr;
  std::optional<std::vector<int>> (*abilityOverrideOnHitEff)(int prefabID) = nullptr;
  std::optional<std::vector<int>> (*abilityAppendOnHitEff)(int prefabID) = nullptr;
};

class EffectPerkQuery {
 public:
  using Source = EffectPerkSource;

  static void Install(const Source& source) { source_ = source; }
  static void Reset() { source_ = Source{}; }

  // Changes eff in place and returns it: the perk deltas (with a fresh effect's duration of 1,
  // so every pass adds 1 second, perks or not), then the perk factors.
  static Effect& ModifyEffect(Effect& eff) {
    Effect mod;
    mod.SetAsModifier(true);
    Effect mul;
    mul.SetAsMultiplier(true);
    if (source_.foldEffectPerks) source_.foldEffectPerks(eff.prefabID, mod, mul);
    eff.ApplyModifier(mod, 1);
    eff.ApplyMultiplier(mul);
    return eff;
  }

  static std::optional<std::vector<int>> GetUnitOverrideOnHitEff(OnHitList list, int prefabID) {
    return source_.unitOverrideOnHitEff ? source_.unitOverrideOnHitEff(list, prefabID) : std::nullopt;
  }
  static std::optional<std::vector<int>> GetUnitAppendOnHitEff(OnHitList list, int prefabID) {
    return source_.unitAppendOnHitEff ? source_.unitAppendOnHitEff(list, prefabID) : std::nullopt;
  }
  static std::optional<std::vector<int>> GetAbilityOverrideOnHitEff(int prefabID) {
    return source_.abilityOverrideOnHitEff ? source_.abilityOverrideOnHitEff(prefabID) : std::nullopt;
  }
  static std::optional<std::vector<int>> GetAbilityAppendOnHitEff(int prefabID) {
    return source_.abilityAppendOnHitEff ? source_.abilityAppendOnHitEff(prefabID) : std::nullopt;
  }

 private:
  static inline Source source_;
};

}  // namespace vorn
