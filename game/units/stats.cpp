/*
 * Repairs, neutralises and serialises a stat block. Reset is the common base: it empties the
 * resource lists, writes one value into each float named by VORN_STATS_RESET_FLOATS, and has
 * VerifyRscList refill the lists with that value. ResetAsBaseStat builds on it for blocks that
 * serve as a base, while VerifyBaseStats mends authored blocks in place and also ends in
 * VerifyRscList.
 */
#include "game/units/stats.h"

#include <algorithm>

#include "engine/log/log.h"
#include "game/core/rsc_manager.h"

namespace vorn {

// The flags let a caller skip values its kind of unit does not use, so a zero there stays as
// authored and draws no warning. The resource lists are fitted whatever the flags say.
void Stats::VerifyBaseStats(bool checkHP, bool checkCD, bool checkHit) {
  if (checkHP && hp <= 0) {
    eng::Log::Warning("Unit hp is set as 0. Adjust it to 1 instead");
    hp = std::max(1.0f, hp);
  }
  if (checkCD && cooldown <= 0) {
    eng::Log::Warning("Unit cooldown is set to equal or less than 0. Adjust it to 1 instead");
    cooldown = 1;
  }
  if (checkHit && hit <= 0) {
    eng::Log::Warning("Unit/Item hit chance is set to equal or less than 0. Adjust it to 1 instead");
    hit = 1;
  }
  // Entries added here are 0, so a resource type the author did not list costs and yields nothing.
  VerifyRscList(0);
}

// Reset(false) has to run first, because it zeroes these same seven fields. What is not named here
// stays at 0, such as aoeRange and critMultiplier.
void Stats::ResetAsBaseStat() {
  Reset(false);
  hit = damageMin = damageMax = attackRange = speed = hp = cooldown = 1;
}

void Stats::Reset(bool isMultiplier) {
  // Both lists are emptied first because VerifyRscList gives the fill value to new entries only;
  // amounts left in them would survive the reset.
  cost.clear();
  rscGain.clear();
  const float v = isMultiplier ? 1.0f : 0.0f;
#define VORN_RESET_FLOAT(f) f = v;
  // Expands to one assignment per listed field. A float stat added to the class but not to that
  // list keeps its old value through a reset.
  VORN_STATS_RESET_FLOATS(VORN_RESET_FLOAT)
#undef VORN_RESET_FLOAT
  VerifyRscList(v);
}

void Stats::VerifyRscList(float fillValue) {
  RscManager::MatchRscList(cost, fillValue);
  RscManager::MatchRscList(rscGain, fillValue);
}

// Each key repeats its member's name, and the member is handed over by reference.
void Stats::VisitFields(eng::FieldVisitor& v) {
  v("editTurret", editTurret)("editAOE", editAOE)("editMine", editMine)("buildDuration", buildDuration)(
      "sellDuration", sellDuration)("expToNextUpgrade", expToNextUpgrade)("cost", cost)("sellValue",
                                                                                        sellValue);
  v("hp", hp)("sh", sh)("shRegen", shRegen)("shStagger", shStagger)("hpRate", hpRate)("shRate", shRate)(
      "armorType", armorType)("damageType", damageType);
  v("speed", speed)("dodge", dodge)("dmgReduc", dmgReduc)("critReduc", critReduc);
  v("hit", hit)("damageMin", damageMin)("damageMax", damageMax)("attackRange", attackRange)(
      "aoeRange", aoeRange)("cooldown", cooldown)("critChance", critChance)("critMultiplier", critMultiplier)(
      "effectOnHitChance", effectOnHitChance)("overrideExistingEffect", overrideExistingEffect)(
      "effectOnHitIDList", effectOnHitIDList);
  v("hit_AOE", hit_AOE)("damageMin_AOE", damageMin_AOE)("damageMax_AOE", damageMax_AOE)(
      "attackRange_AOE", attackRange_AOE)("cooldown_AOE", cooldown_AOE)("critChance_AOE", critChance_AOE)(
      "critMultiplier_AOE", critMultiplier_AOE)("effectOnHitChance_AOE", effectOnHitChance_AOE)(
      "overrideExistingEffect_AOE", overrideExistingEffect_AOE)("effectOnHitIDList_AOE",
                                                                effectOnHitIDList_AOE);
  v("hit_Mine", hit_Mine)("damageMin_Mine", damageMin_Mine)("damageMax_Mine", damageMax_Mine)(
      "aoeRange_Mine", aoeRange_Mine)("cooldown_Mine", cooldown_Mine)("critChance_Mine", critChance_Mine)(
      "critMultiplier_Mine", critMultiplier_Mine)("effectOnHitChance_Mine", effectOnHitChance_Mine)(
      "overrideExistingEffect_Mine", overrideExistingEffect_Mine)("effectOnHitIDList_Mine",
                                                                  effectOnHitIDList_Mine);
  v("attackRange_Support", attackRange_Support)("overrideExistingEffect_Support",
                                                overrideExistingEffect_Support)(
      "effectOnHitIDList_Support", effectOnHitIDList_Support)("cooldown_Rsc", cooldown_Rsc)("rscGain",
                                                                                            rscGain);
}

}  // namespace vorn
