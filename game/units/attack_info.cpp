/*
 * Rolls a unit's attack into a finished record that can be applied later. ReadGroup copies the
 * attacker's stats for the chosen kind into a Source, and Roll turns these and the target's
 * defences into hit, effects, critical and damage. An attack from a live unit and one from a kept
 * Source go through the same Roll, so both follow the same rules. AgainstOther chooses between
 * them, preferring the live attacker.
 */
#include "game/units/attack_info.h"

#include <algorithm>
#include <cmath>

#include "engine/math/math.h"
#include "game/units/unit.h"

namespace vorn {

namespace {

// The attacker's stats of one attack kind, read at launch; no effects (read only when rolled).
AttackInfo::Source ReadGroup(Unit& u, int type, bool useAOE, float* aoeRange) {
  AttackInfo::Source g;
  g.fromTower = u.IsTower();
  g.groundOnly = u.GetTargetGroup() == Unit::_TargetGroup::Ground;
  g.damageType = u.GetDamageType();
  switch (type) {
    case 2:
      g.hit = u.GetHit_Mine(), g.damageMin = u.GetDamageMin_Mine(), g.damageMax = u.GetDamageMax_Mine();
      g.critChance = u.GetCritChance_Mine(), g.critMultiplier = u.GetCritMultiplier_Mine();
      g.effectOnHitChance = u.GetEffectOnHitChance_Mine();
      *aoeRange = useAOE ? u.GetAOERange_Mine() : 0;
      break;
    case 1:
      // An area pulse is its own area: it never splashes.
      g.hit = u.GetHit_AOE(), g.damageMin = u.GetDamageMin_AOE(), g.damageMax = u.GetDamageMax_AOE();
      g.critChance = u.GetCritChance_AOE(), g.critMultiplier = u.GetCritMultiplier_AOE();
      g.effectOnHitChance = u.GetEffectOnHitChance_AOE();
      *aoeRange = 0;
      break;
    default:
      g.hit = u.GetHit(), g.damageMin = u.GetDamageMin(), g.damageMax = u.GetDamageMax();
      g.critChance = u.GetCritChance(), g.critMultiplier = u.GetCritMultiplier();
      g.effectOnHitChance = u.GetEffectOnHitChance();
      *aoeRange = useAOE ? u.GetAOERange() : 0;
      break;
  }
  return g;
}

}  // namespace

AttackInfo::AttackInfo(float dmg) : damage(dmg), hit(true) {}

AttackInfo::AttackInfo(Unit* sUnit, Unit* tUnit, int type, bool useAOE) : srcUnit(sUnit), tgtUnit(tUnit) {
  // Leaves the defaults in place: the record counts as a miss with no damage.
  if (!sUnit || !tUnit || !tUnit->canBeAttacked) return;
  float splash = 0;
  const Source g = ReadGroup(*sUnit, type, useAOE, &splash);
  // The effects are passed as a callable, so the matching list is fetched only when its chance
  // comes up.
  Roll(g, tUnit, [sUnit, type] {
    switch (type) {
      case 2:
        return sUnit->GetEffectOnHit_Mine();
      case 1:
        return sUnit->GetEffectOnHit_AOE();
      default:
        return sUnit->GetEffectOnHit();
    }
  });
  // A missed attack keeps radius 0 and so carries no splash.
  if (hit) aoeRange = splash;
}

AttackInfo::AttackInfo(const Source& src, Unit* tUnit) : tgtUnit(tUnit) {
  if (!tUnit || !tUnit->canBeAttacked) return;
  Roll(src, tUnit, [&src] { return src.effects; });
}

// A miss returns before anything else is rolled, so damage stays 0 and the effect list empty.
template <class Effects>
void AttackInfo::Roll(const Source& g, Unit* tUnit, Effects effects) {
  // Hits when the roll is at most hit - dodge (so hit 1 against dodge 0 always hits).
  if (eng::Random::Value() > g.hit - tUnit->GetDodge()) return;

  damageMin = g.damageMin;
  damageMax = g.damageMax;
  critChance = g.critChance;
  critMultiplier = tUnit->GetImmunedToCrit() ? 0 : g.critMultiplier;

  if (eng::Random::Value() < g.effectOnHitChance) effectList = effects();

  hit = true;
  critical = eng::Random::Value() < critChance;
  damage = RollDamage(damageMin, damageMax, critical, critMultiplier);

  // Example: a roll of 20 with modifier 1.5 and reduction 0.25 gives 20 * 1.5 * 0.75 = 22.5 and
  // attackType 1. The result is not rounded again.
  const float m = DamageTable::GetModifier(tUnit->GetArmorType(), g.damageType);
  attackType = m > 1 ? 1 : (m < 1 ? -1 : 0);
  damage = damage * m * (1 - tUnit->GetDmgReduction());
}

void AttackInfo::KeepSource() {
  Unit* src = srcUnit.get();
  if (!src) return;
  float splash = 0;
  // Kind 0 is read whatever kind this record was rolled as, and without splash.
  auto kept = std::make_shared<Source>(ReadGroup(*src, 0, false, &splash));
  // Copied without rolling, as ReadGroup leaves effects out; their chance is rolled for each later
  // target.
  kept->effects = src->GetEffectOnHit();
  source = std::move(kept);
}

AttackInfo AttackInfo::AgainstOther(Unit* tUnit) const {
  if (Unit* src = srcUnit.get()) return AttackInfo(src, tUnit, 0, false);
  if (!source) return AttackInfo();
  AttackInfo a(*source, tUnit);
  a.source = source;  // for the ground-only rule
  return a;
}

bool AttackInfo::FromTower() const {
  if (const Unit* src = srcUnit.get()) return src->IsTower();
  // With neither a live attacker nor a kept source the answer is false, as for fixed damage.
  return source && source->fromTower;
}

bool AttackInfo::FromGroundOnly() const {
  if (const Unit* src = srcUnit.get()) return src->GetTargetGroup() == Unit::_TargetGroup::Ground;
  return source && source->groundOnly;
}

float AttackInfo::RollDamage(float dMin, float dMax, bool critical, float critMultiplier) {
  // Rounded before the critical multiplier: 14.6 becomes 15, and a critical at 1.5 yields 22.5.
  const float d = static_cast<float>(RoundToInt(eng::Random::Range(dMin, dMax)));
  // A critical hit on a target immune to them multiplies by 0.
  return critical ? d * critMultiplier : d;
}

bool AttackInfo::CanBeAttacked(const Unit* u) {
  return u->canBeAttacked;
}
bool AttackInfo::ImmunedToCrit(const Unit* u) {
  return u->GetImmunedToCrit();
}
float AttackInfo::Dodge(const Unit* u) {
  return u->GetDodge();
}
int AttackInfo::ArmorType(const Unit* u) {
  return u->GetArmorType();
}
float AttackInfo::DmgReduction(const Unit* u) {
  return u->GetDmgReduction();
}

}  // namespace vorn
