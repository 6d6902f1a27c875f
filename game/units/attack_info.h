#pragma once
// One attack, rolled once when it is launched (hit, critical, damage after the damage table
// and the target's damage reduction, on-hit effects) and applied later by the target
// (Unit::ApplyAttack). A shot carries it in flight, so the two units are weak handles; a shot
// that can splash or hit the ground keeps its attacker's main attack (KeepSource), so that it
// lands in full with those numbers when the attacker is gone by then (sold, destroyed).
//
// Kinds of a unit attack (`type`): 0 the main attack, 1 the area pulse (the _AOE stats),
// 2 the mine (the _Mine stats); anything else counts as 0.

#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/game_object.h"
#include "game/core/rounding.h"
#include "game/units/damage_table.h"
#include "game/units/effect.h"

namespace vorn {

class Unit;

class AttackInfo {
 public:
  eng::Ref<Unit> srcUnit;  // none for ability attacks
  eng::Ref<Unit> tgtUnit;  // the unit it was rolled against

  float damageMin = 0;
  float damageMax = 0;
  float aoeRange = 0;  // splash radius, 0 = none
  float critChance = 0;
  float critMultiplier = 0;  // 0 against a target immune to critical hits

  std::vector<Effect> effectList;

  float damage = 0;  // final damage; negative heals
  bool hit = false;
  bool critical = false;
  // Damage-table outcome for the floating text: 1 effective, -1 not effective, 0 neutral.
  int attackType = 0;

  // The numbers of an attacker's main attack, as it stood at launch.
  struct Source {
    bool fromTower = false;
    bool groundOnly = false;  // its direct attack leaves flyers alone
    int damageType = 0;
    float hit = 0, damageMin = 0, damageMax = 0, critChance = 0, critMultiplier = 0, effectOnHitChance = 0;
    std::vector<Effect> effects;
  };
  std::shared_ptr<const Source> source;  // set by KeepSource

  AttackInfo() = default;
  // Fixed damage that always connects and carries no effects.
  explicit AttackInfo(float dmg);
  // A unit's attack on tUnit: type picks the stat group; useAOE takes the group's splash
  // radius (main attack and mine only; an area pulse never splashes).
  AttackInfo(Unit* sUnit, Unit* tUnit, int type, bool useAOE);
  // An ability's attack on tUnit. AbilityT is the ability record: GetDamageMin, GetDamageMax,
  // GetAOERange, GetCrit, GetCritMultiplier, GetHit, GetEffectOnHitChance, GetEffectOnHit()
  // (a list of effects) and stats.damageType.
  template <class AbilityT>
  AttackInfo(AbilityT& ability, Unit* tUnit, bool useAOE);

  bool UseEffect() const { return !effectList.empty(); }

  // Keeps srcUnit's main attack as it stands now (nothing without a srcUnit).
  void KeepSource();
  // A new main attack of the same attacker on tUnit with no splash of its own (splash, ground
  // hits): rolled from the attacker's stats now while it stands, else from the kept source; an
  // empty record when there is neither.
  AttackInfo AgainstOther(Unit* tUnit) const;
  // Whether the attacker (standing, or as kept) is a tower; and ground-only.
  bool FromTower() const;
  bool FromGroundOnly() const;

  // The damage roll of both attack kinds: uniform in damageMin..damageMax, rounded (halves to
  // even), times critMultiplier on a critical hit.
  static float RollDamage(float dMin, float dMax, bool critical, float critMultiplier);

 private:
  // A main attack on tUnit rolled from a kept source.
  AttackInfo(const Source& src, Unit* tUnit);
  // The unit attack's rolls, in their order: hit against dodge, effects (taken from
  // effects() only when that roll passes), critical, damage, damage table.
  template <class Effects>
  void Roll(const Source& g, Unit* tUnit, Effects effects);
  // Shared parts of the ability constructor that need the unit (kept out of this header).
  static bool CanBeAttacked(const Unit* u);
  static bool ImmunedToCrit(const Unit* u);
  static float Dodge(const Unit* u);
  static int ArmorType(const Unit* u);
  static float DmgReduction(const Unit* u);
};

template <class AbilityT>
AttackInfo::AttackInfo(AbilityT& ability, Unit* tUnit, bool useAOE) : tgtUnit(tUnit) {
  if (!tUnit || !CanBeAttacked(tUnit)) return;
  damageMin = ability.GetDamageMin();
  damageMax = ability.GetDamageMax();
  aoeRange = useAOE ? ability.GetAOERange() : 0;
  critChance = ability.GetCrit();
  critMultiplier = ImmunedToCrit(tUnit) ? 0 : ability.GetCritMultiplier();

  if (eng::Random::Value() < ability.GetEffectOnHitChance()) effectList = ability.GetEffectOnHit();

  critical = eng::Random::Value() < critChance;
  damage = RollDamage(damageMin, damageMax, critical, critMultiplier);

  // Healing (and zero) is scaled neither by armour nor by reduction.
  if (damage > 0) {
    const float m = DamageTable::GetModifier(ArmorType(tUnit), ability.stats.damageType);
    attackType = m > 1 ? 1 : (m < 1 ? -1 : 0);
    damage = damage * m * (1 - DmgReduction(tUnit));
  }

  // Rolled last and strictly below: a miss keeps its damage and effects (shown as "missed",
  // effects still applied).
  hit = eng::Random::Value() < ability.GetHit() - Dodge(tUnit);
}

}  // namespace vorn
