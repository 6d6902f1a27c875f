/*
 * Repairs, checks, resets and lists the fields of a stat block. Authored data has two lines of
 * defence: CheckAttack and CheckUnitLevel report bad values through the field check under the path
 * of the block, while VerifyBaseStats mends the main-attack values at run time with log warnings.
 * Reset and ResetAsBaseStat overwrite a block with neutral or base values. Both VerifyBaseStats
 * and Reset finish in VerifyRscList, so the resource lists match the catalogue whichever way a
 * block was prepared.
 */
#include "game/units/stats.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>

#include "engine/log/log.h"
#include "game/content/content_check.h"
#include "game/core/rsc_manager.h"
#include "game/units/effect_db.h"

namespace vorn {

// Each flag lets the caller leave out a value its unit doesn't use. The tests are for 0 or less,
// so a cooldown of -3 becomes 1 but one of 0.2 stays as authored.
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
  // Filling with 0 means that a resource type the author didn't list costs nothing and yields
  // nothing.
  VerifyRscList(0);
}

namespace {

// As the upper bound it leaves only the lower bound to turn a value down.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// Ties a field's name to a pointer to the member, so that one loop can check many floats and
// report each under its own name.
struct Limit {
  const char* field;
  float Stats::*value;
  float safe;  // used instead of a negative value
};

void NotNegative(eng::FieldCheck& check, const std::string& at, Stats& s,
                 std::initializer_list<Limit> limits) {
  for (const Limit& l : limits) check.Within(at + l.field, s.*l.value, 0, kNoLimit, l.safe);
}

}  // namespace

// The path is joined directly to the field name, so it must bring its own slash: "statsList/2/"
// and "cooldown" give "statsList/2/cooldown".
void Stats::CheckAttack(eng::FieldCheck& check, const std::string& at) {
  content_check::Span(check, at, "damageMin", damageMin, "damageMax", damageMax);
  // Only negative values are caught here. A cooldown or hit of 0 passes, because whether 0 is an
  // error depends on what the owner does with it; CheckUnitLevel decides that for units.
  NotNegative(check, at, *this,
              {{"attackRange", &Stats::attackRange, 0},
               {"aoeRange", &Stats::aoeRange, 0},
               {"cooldown", &Stats::cooldown, 1},
               {"hit", &Stats::hit, 1},
               {"critChance", &Stats::critChance, 0},
               {"critMultiplier", &Stats::critMultiplier, 0}});
  content_check::DamageType(check, at + "damageType", damageType);
  content_check::EffectIDs(check, at + "effectOnHitIDList", effectOnHitIDList);
  content_check::Amounts(check, at + "cost", cost);
}

// Builds on CheckAttack, so the main attack's rules are stated once for abilities and units.
void Stats::CheckUnitLevel(eng::FieldCheck& check, const std::string& at, const Uses& use) {
  CheckAttack(check, at);
  check.Above(at + "hp", hp, 0, kNoLimit, 1);
  // Stricter than the not-negative rule in CheckAttack: for a unit that uses the value, 0 is
  // turned down as well.
  if (use.cooldown) check.Above(at + "cooldown", cooldown, 0, kNoLimit, 1);
  if (use.hit) check.Above(at + "hit", hit, 0, kNoLimit, 1);
  NotNegative(check, at, *this,
              {{"sh", &Stats::sh, 0},
               {"buildDuration", &Stats::buildDuration, 1},
               {"sellDuration", &Stats::sellDuration, 1},
               {"attackRange_AOE", &Stats::attackRange_AOE, 0},
               {"aoeRange_Mine", &Stats::aoeRange_Mine, 0},
               {"attackRange_Support", &Stats::attackRange_Support, 0},
               {"cooldown_AOE", &Stats::cooldown_AOE, 1},
               {"cooldown_Mine", &Stats::cooldown_Mine, 1},
               {"cooldown_Rsc", &Stats::cooldown_Rsc, 1}});
  content_check::Span(check, at, "damageMin_AOE", damageMin_AOE, "damageMax_AOE", damageMax_AOE);
  content_check::Span(check, at, "damageMin_Mine", damageMin_Mine, "damageMax_Mine", damageMax_Mine);
  // Allowed, but a 0 repeats the pulse, mine or production at every fixed step.
  const std::pair<const char*, float> repeats[] = {{"cooldown_AOE", use.aoe ? cooldown_AOE : 1},
                                                   {"cooldown_Mine", use.mine ? cooldown_Mine : 1},
                                                   {"cooldown_Rsc", use.rsc ? cooldown_Rsc : 1}};
  // A function the unit lacks was entered above as 1, so it can't warn: a unit without a mine and
  // with cooldown_Mine 0 gets no message.
  for (const auto& [field, cd] : repeats)
    if (cd == 0) check.Warn(at + field, "is 0: it repeats at every fixed step");
  content_check::ArmorType(check, at + "armorType", armorType);
  content_check::Amounts(check, at + "sellValue", sellValue);
  content_check::Amounts(check, at + "rscGain", rscGain);
  // Pointers, so that the check works on the block's own lists and not on copies. The main
  // attack's list is missing here because CheckAttack has dealt with it.
  const std::pair<const char*, std::vector<int>*> effects[] = {
      {"effectOnHitIDList_AOE", &effectOnHitIDList_AOE},
      {"effectOnHitIDList_Mine", &effectOnHitIDList_Mine},
      {"effectOnHitIDList_Support", &effectOnHitIDList_Support}};
  for (const auto& [field, ids] : effects) content_check::EffectIDs(check, at + field, *ids);
}

void Stats::ResetAsBaseStat() {
  Reset(false);
  // Must follow Reset, which would set these back to 0. The area, mine and support values stay at
  // 0.
  hit = damageMin = damageMax = attackRange = speed = hp = cooldown = 1;
}

// The lists are emptied first so that each entry is a new one and takes the neutral value; entries
// left in place would keep their old amounts. With three resource types a multiplier record ends
// with a cost of 1, 1, 1.
void Stats::Reset(bool isMultiplier) {
  cost.clear();
  rscGain.clear();
  const float v = isMultiplier ? 1.0f : 0.0f;
#define VORN_RESET_FLOAT(f) f = v;
  // Expands to one assignment for each listed float, such as hp = v. A new float stat that is not
  // added to the list in the header keeps its old value through a reset.
  VORN_STATS_RESET_FLOATS(VORN_RESET_FLOAT)
#undef VORN_RESET_FLOAT
  VerifyRscList(v);
}

// With three resource types, a cost of 10, 5 becomes 10, 5, fillValue. The fill has to suit the
// record's use: 0 for amounts and deltas, 1 for factors, since a 0 factor would wipe out the
// resource.
void Stats::VerifyRscList(float fillValue) {
  RscManager::MatchRscList(cost, fillValue);
  RscManager::MatchRscList(rscGain, fillValue);
}

// The members are listed by hand, so one added to the class is not visited until it is added here
// too. The names should agree with those in the checks above, which report under the same paths.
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
  // The area pulse has a single reach, attackRange_AOE, where the mine below has only
  // aoeRange_Mine.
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
