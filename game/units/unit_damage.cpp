// What an attack does to the Unit it reaches: splash on the creeps around, the shield taking
// damage first, hit points, the floating damage text and the attack's effects.

#include <algorithm>
#include <cmath>

#include "engine/math/math.h"
#include "game/core/vorn.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/attack_info.h"
#include "game/units/combat_tally.h"
#include "game/units/unit.h"

namespace vorn {

namespace {

// "12.5", "30": to one decimal place, halves to even.
std::string DamageText(float v) {
  return eng::math::FormatGeneral(static_cast<float>(std::nearbyint(static_cast<double>(v) * 10) / 10));
}

}  // namespace

float Unit::ApplyShieldDamage(float dmg) {
  if (sh <= 0) return dmg;
  if (sh > dmg) {
    sh -= dmg;
    return 0;
  }
  dmg -= sh;
  sh = 0;
  return dmg;
}

void Unit::ApplyAttack(AttackInfo& aInfo) {
  ReceiveAttack(aInfo, false);
}

void Unit::ReceiveAttack(AttackInfo& aInfo, bool splashed) {
  // Only towers splash; every creep around is rolled afresh from the main attack (as it was at
  // launch when the attacker is gone meanwhile), without further splash.
  if (aInfo.aoeRange > 0 && aInfo.FromTower()) {
    for (Unit* creep : CreepsWithinRange(GetPos(), aInfo.aoeRange, Unit::_TargetGroup::All)) {
      if (creep == this) continue;
      AttackInfo splash = aInfo.AgainstOther(creep);
      creep->ReceiveAttack(splash, true);
    }
  }

  // A ground-only attacker's direct attack does nothing to a flyer; its splash does.
  Unit* tgt = aInfo.tgtUnit.get();
  if (!splashed && aInfo.FromGroundOnly() && tgt && tgt->IsFlying()) return;

  if (!canBeAttacked) {
    VORN::TextOverlay("immuned", GetTargetPoint(), 0);
    return;
  }
  if (IsDestroyed()) return;

  if (aInfo.damage > 0) {
    if (aInfo.hit) {
      VORN::TextOverlay(DamageText(aInfo.damage), GetTargetPoint(), aInfo.attackType);
      AnimPlayHit();
      aInfo.damage = ApplyShieldDamage(aInfo.damage);
      // Any hit restarts the stagger, also one the shield took whole, also without a shield.
      shStagger = GetSHStagger();
      hp -= aInfo.damage;
      CombatTally::OnHit(*this, aInfo.damage);
    } else {
      VORN::TextOverlay("missed", GetTargetPoint(), 0);
    }
    if (hp <= 0) {
      Destroyed(true, true);
      return;
    }
  } else if (aInfo.damage < 0) {
    VORN::TextOverlay("+" + DamageText(-aInfo.damage), GetTargetPoint(), 0);
    hp = std::min(GetFullHP(), hp - aInfo.damage);
  }

  if (hp > 0 && aInfo.UseEffect())
    for (const Effect& e : aInfo.effectList) ApplyEffect(e);
}

}  // namespace vorn
