#pragma once
// Running counts of a level's fighting, for the headless summary line and for tests: towers
// that entered play, towers that attacks destroyed, and the hit points attacks took from
// creeps and from towers (shields and overkill not counted). The attack code reports each
// hit; towers entering play are counted from the new-unit event once Install has run.

namespace vorn {

class Unit;

struct CombatTally {
  static inline int towersBuilt = 0;
  static inline int towersDestroyed = 0;
  static inline double damageDealt = 0;  // hit points creeps lost to attacks
  static inline double towerDamage = 0;  // hit points towers lost to attacks

  // A hit has just taken `damage` from unit.hp (the shield already had its share).
  static void OnHit(const Unit& unit, float damage);
  // Counts towers entering play from the new-unit event; again after the event hub's reset.
  static void Install();
  static void Reset();
};

}  // namespace vorn
