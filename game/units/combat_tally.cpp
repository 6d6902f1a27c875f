#include "game/units/combat_tally.h"

#include <algorithm>

#include "engine/scene/statics.h"
#include "game/core/vorn.h"
#include "game/units/unit.h"

namespace vorn {

namespace {

void CountNewUnit(Unit* unit) {
  if (unit && unit->IsTower()) ++CombatTally::towersBuilt;
}

const bool kResetRegistered = [] {
  eng::Statics::OnReset(&CombatTally::Reset);
  return true;
}();

}  // namespace

void CombatTally::OnHit(const Unit& unit, float damage) {
  if (damage <= 0) return;
  // Only what the unit had left counts; the hit that ends a tower counts it once, since a
  // destroyed unit takes no further hits.
  const double taken = damage + std::min(unit.hp, 0.0f);
  if (unit.IsTower()) {
    towerDamage += taken;
    if (unit.hp <= 0) ++towersDestroyed;
  } else {
    damageDealt += taken;
  }
}

void CombatTally::Install() {
  (void)kResetRegistered;
  VORN::onNewUnitE.Unsubscribe(&CountNewUnit);
  VORN::onNewUnitE.Subscribe(&CountNewUnit);
}

void CombatTally::Reset() {
  towersBuilt = 0;
  towersDestroyed = 0;
  damageDealt = 0;
  towerDamage = 0;
}

}  // namespace vorn
