#include "game/units/attack_info.h"

#include <algorithm>
#include <cmath>

#include "engine/math/math.h"
#include "game/units/unit.h"

namespace vorn {

namespace {

// The attacker's stats of one attack kind, read at launch.
struct AttackGroup {
  float hit, damageMin, damageMax, aoeRange, critChance, critMultiplier, effectOnHitChance;
};

AttackGroup ReadGroup(Unit& u, int type, bool useAOE) {
  switch (type) {
    case 2:
      return {u.GetHit_Mine(),        u.GetDamageMin_Mine(),           u.GetDamageMax_Mine(),
              useAOE ? u.GetAOERange_Mine() : 0, u.GetCritChance_Mine(), u.GetCritMultiplier_Mine(),
              u.GetEffectOnHitChance_Mine()};
    case 1:
      // An area pulse is its own area: it never splashes.
      return {u.GetHit_AOE(),        u.GetDamageMin_AOE(),           u.GetDamageMax_AOE(), 0,
              u.GetCritChance_AOE(), u.GetCritMultiplier_AOE(), u.GetEffectOnHitChance_AOE()};
    default:
      return {u.GetHit(),        u.GetDamageMin(),           u.GetDamageMax(), useAOE ? u.GetAOERange() : 0,
              u.GetCritChance(), u.GetCritMultiplier(), u.GetEffectOnHitChance()};
  }
}

}  // namespace

AttackInfo::AttackInfo(float dmg) : damage(dmg), hit(true) {}

AttackInfo::AttackInfo(Unit* sUnit, Unit* tUnit, int type, bool useAOE) : srcUnit(sUnit), tgtUnit(tUnit) {
  if (!sUnit || !tUnit || !tUnit->canBeAttacked) return;
  const AttackGroup g = ReadGroup(*sUnit, type, useAOE);

  // Hits when the roll is at most hit - dodge (so hit 1 against dodge 0 always hits).
  if (eng::Random::Value() > g.hit - tUnit->GetDodge()) return;

  damageMin = g.damageMin;
  damageMax = g.damageMax;
  aoeRange = g.aoeRange;
  critChance = g.critChance;
  critMultiplier = tUnit->GetImmunedToCrit() ? 0 : g.critMultiplier;

  if (eng::Random::Value() < g.effectOnHitChance) {
    switch (type) {
      case 2: effectList = sUnit->GetEffectOnHit_Mine(); break;
      case 1: effectList = sUnit->GetEffectOnHit_AOE(); break;
      default: effectList = sUnit->GetEffectOnHit(); break;
    }
  }

  hit = true;
  critical = eng::Random::Value() < critChance;
  damage = RollDamage(damageMin, damageMax, critical, critMultiplier);

  const float m = DamageTable::GetModifier(tUnit->GetArmorType(), sUnit->GetDamageType());
  attackType = m > 1 ? 1 : (m < 1 ? -1 : 0);
  damage = damage * m * (1 - tUnit->GetDmgReduction());
}

float AttackInfo::RollDamage(float dMin, float dMax, bool critical, float critMultiplier) {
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
