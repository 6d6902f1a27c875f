#pragma once
// One level's stat block of a unit or ability, and the payload of an effect. As a unit's
// block it holds base values; as an effect's or perk's payload a modifier record holds deltas
// (neutral 0) and a multiplier record holds factors (neutral 1), which Reset produces.
//
// Chances are fractions (1 = 100 %), times seconds, ranges world units. Resource lists have
// one entry per resource type in catalogue order.

#include <vector>

#include "engine/scene/field_check.h"
#include "engine/scene/fields.h"

namespace vorn {

// Every float stat that Reset makes neutral (all but expToNextUpgrade), in declaration order.
// X(field)
// clang-format off
#define VORN_STATS_RESET_FLOATS(X)                                                                     \
  X(buildDuration) X(sellDuration) X(hp) X(sh) X(shRegen) X(shStagger) X(hpRate) X(shRate) X(speed)   \
  X(dodge) X(dmgReduc) X(critReduc)                                                                    \
  X(hit) X(damageMin) X(damageMax) X(attackRange) X(aoeRange) X(cooldown) X(critChance)                \
  X(critMultiplier) X(effectOnHitChance)                                                               \
  X(hit_AOE) X(damageMin_AOE) X(damageMax_AOE) X(attackRange_AOE) X(cooldown_AOE) X(critChance_AOE)    \
  X(critMultiplier_AOE) X(effectOnHitChance_AOE)                                                       \
  X(hit_Mine) X(damageMin_Mine) X(damageMax_Mine) X(aoeRange_Mine) X(cooldown_Mine) X(critChance_Mine) \
  X(critMultiplier_Mine) X(effectOnHitChance_Mine)                                                     \
  X(attackRange_Support) X(cooldown_Rsc)
// clang-format on

class Stats {
 public:
  bool editTurret = false;  // authoring flags; nothing reads them
  bool editAOE = false;
  bool editMine = false;

  float buildDuration = 1;  // seconds to build, or to upgrade into this level
  float sellDuration = 1;
  float expToNextUpgrade = 10;  // authored; nothing reads it

  std::vector<float> cost;
  std::vector<float> sellValue;  // before the sell multiplier

  float hp = 5;
  float sh = 0;
  float shRegen = 0.5f;  // per second
  float shStagger = 3;   // seconds after a hit before the shield regenerates
  float hpRate = 0;      // effects only: per second, negative drains
  float shRate = 0;      // effects only

  int armorType = 0;
  int damageType = 0;

  float speed = 3;
  float dodge = 0;
  float dmgReduc = 0;
  float critReduc = 0;  // +infinity makes the unit immune to critical hits

  float hit = 1;
  float damageMin = 2;
  float damageMax = 2;
  float attackRange = 2;
  float aoeRange = 0;
  float cooldown = 1;
  float critChance = 0;
  float critMultiplier = 0;
  float effectOnHitChance = 1;
  // Read only in a perk's block: its on-hit list replaces the unit's instead of adding to it.
  bool overrideExistingEffect = false;
  std::vector<int> effectOnHitIDList;  // effect template prefabIDs

  float hit_AOE = 1;
  float damageMin_AOE = 2;
  float damageMax_AOE = 2;
  float attackRange_AOE = 2;
  float cooldown_AOE = 1;
  float critChance_AOE = 0;
  float critMultiplier_AOE = 0;
  float effectOnHitChance_AOE = 1;
  bool overrideExistingEffect_AOE = false;
  std::vector<int> effectOnHitIDList_AOE;

  float hit_Mine = 1;
  float damageMin_Mine = 2;
  float damageMax_Mine = 2;
  float aoeRange_Mine = 0;
  float cooldown_Mine = 1;
  float critChance_Mine = 0;
  float critMultiplier_Mine = 0;
  float effectOnHitChance_Mine = 1;
  bool overrideExistingEffect_Mine = false;
  std::vector<int> effectOnHitIDList_Mine;

  float attackRange_Support = 2;
  bool overrideExistingEffect_Support = false;
  std::vector<int> effectOnHitIDList_Support;

  float cooldown_Rsc = 1;
  std::vector<float> rscGain;

  virtual ~Stats() = default;

  // Repairs authored main-attack values that would break play (each with a warning), then
  // fits the resource lists (VerifyRscList(0)).
  virtual void VerifyBaseStats(bool checkHP, bool checkCD, bool checkHit);
  // Reset(false), then the values a base block must not have at 0 (hit, damage, range, speed,
  // hp, cooldown) at 1.
  virtual void ResetAsBaseStat();
  // A neutral record: every float stat at 1 (multiplier) or 0 (modifier), fresh resource lists
  // fitted with the same value. Types, flags, ID lists and expToNextUpgrade keep their values.
  virtual void Reset(bool isMultiplier);

  // Fits cost and rscGain to the resource type count, new entries taking fillValue; sellValue
  // is left as authored.
  void VerifyRscList(float fillValue);

  Stats Clone() const { return *this; }

  // What of a level block the unit's functions read: the main cooldown and hit (as
  // VerifyBaseStats checks them), the area pulse, the mine, the production.
  struct Uses {
    bool cooldown = false, hit = false, aoe = false, mine = false, rsc = false;
  };
  // Range rules of an authored block; `at` is its path with a trailing '/' ("statsList/2/").
  // CheckAttack: the main attack (what an ability strikes with too): damage, ranges, cooldown,
  // damage type, on-hit effects, cost. CheckUnitLevel adds a unit level's own values; the hp,
  // and the cooldown and hit where used, that VerifyBaseStats would repair are errors here (a
  // creep that never attacks may have a cooldown of 0).
  void CheckAttack(eng::FieldCheck& check, const std::string& at);
  void CheckUnitLevel(eng::FieldCheck& check, const std::string& at, const Uses& use);

  void VisitFields(eng::FieldVisitor& v);
};

}  // namespace vorn
