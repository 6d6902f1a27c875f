/*
 * Copies, stamps and combines timed changes to a unit's stats. The kind of an effect decides what
 * neutral means: modifiers are added and start from 0, multipliers are multiplied and start from
 * 1, so folding in freshly reset stats changes nothing. One macro list names the stats that both
 * operations combine, which keeps the two in step; a stat missing from it is silently left out of
 * both. The last function strips unknown effect ids from authored lists.
 */
#include "game/units/effect.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/content/catalogue.h"
#include "game/content/content_check.h"
#include "game/units/effect_db.h"
#include "game/units/effect_perk_query.h"
#include "game/units/unit.h"

namespace vorn {

// The stat fields that effects combine, all but hpRate (scaled on its own). Build and sell
// durations, costs, types, flags and id lists are never combined; rscGain only by the unit's
// aggregate rebuild.
// clang-format off
#define VORN_EFFECT_COMBINED_FIELDS(X)                                                                 \
  X(hp) X(sh) X(shRegen) X(shStagger) X(shRate) X(dodge) X(dmgReduc) X(critReduc) X(speed)             \
  X(damageMin) X(damageMax) X(attackRange) X(aoeRange) X(cooldown) X(hit) X(critChance)                \
  X(critMultiplier) X(effectOnHitChance)                                                               \
  X(damageMin_AOE) X(damageMax_AOE) X(attackRange_AOE) X(cooldown_AOE) X(hit_AOE) X(critChance_AOE)    \
  X(critMultiplier_AOE) X(effectOnHitChance_AOE)                                                       \
  X(damageMin_Mine) X(damageMax_Mine) X(aoeRange_Mine) X(cooldown_Mine) X(hit_Mine) X(critChance_Mine) \
  X(critMultiplier_Mine) X(effectOnHitChance_Mine)                                                     \
  X(attackRange_Support) X(cooldown_Rsc)
// clang-format on

std::span<const char* const> EnumNames(Effect::_SrcType*) {
  static const char* const names[] = {"Tower", "Ability", "Creep", "Perk", "None"};
  return names;
}

std::span<const char* const> EnumNames(Effect::_EffType*) {
  static const char* const names[] = {"Modifier", "Multiplier"};
  return names;
}

void Effect::SetAsModifier(bool reset) {
  // The kind is set before Reset, which picks the neutral stats by it. Passing false to Reset
  // leaves duration alone, so a new effect keeps its 1 second.
  effType = _EffType::Modifier;
  if (reset) Reset(false);
}

void Effect::SetAsMultiplier(bool reset) {
  effType = _EffType::Multiplier;
  if (reset) Reset(false);
}

void Effect::Reset(bool isPerkEffect) {
  stun = false;
  if (IsMultiplier()) {
    stats.Reset(true);
    if (isPerkEffect) duration = 1;
  } else {
    stats.Reset(false);
    if (isPerkEffect) duration = 0;
  }
}

void Effect::SetType(int id, const Unit* unit) {
  ID = id;
  srcPrefabID = unit->prefabID;
  // A unit that is neither tower nor creep leaves srcType as it was.
  if (unit->IsTower())
    srcType = _SrcType::Tower;
  else if (unit->IsCreep())
    srcType = _SrcType::Creep;
}

Effect Effect::Clone() const {
  // supportSrc is left out, so a copy belongs to no support source until one is set on it.
  Effect e;
  TDItem::Clone(*this, e);
  e.ID = ID;
  e.srcType = srcType;
  e.srcPrefabID = srcPrefabID;
  e.stackable = stackable;
  e.duration = duration;
  e.effType = effType;
  e.stun = stun;
  e.stats = stats.Clone();
  e.hitVisualEffect = hitVisualEffect.Clone();
  e.activeVisualEffect = activeVisualEffect;
  return e;
}

Effect Effect::ModifyWithPerk() const {
  Effect e = Clone();
  // With no perks an effect of 3 seconds comes back as (3 + 1) * 1 = 4; a perk duration factor of
  // 1.5 makes it 6.
  EffectPerkQuery::ModifyEffect(e);
  return e;
}

void Effect::ApplyModifier(const Effect& effMod, float hpRateMultiplier) {
  stun |= effMod.stun;
  duration += effMod.duration;
// hpRate stays out of the list because it alone is scaled: -4 at a factor of 0.5 adds -2.
#define VORN_ADD_FIELD(f) stats.f += effMod.stats.f;
  VORN_EFFECT_COMBINED_FIELDS(VORN_ADD_FIELD)
#undef VORN_ADD_FIELD
  stats.hpRate += effMod.stats.hpRate * hpRateMultiplier;
}

void Effect::ApplyMultiplier(const Effect& effMul) {
  duration *= effMul.duration;
#define VORN_MUL_FIELD(f) stats.f *= effMul.stats.f;
  VORN_EFFECT_COMBINED_FIELDS(VORN_MUL_FIELD)
#undef VORN_MUL_FIELD
  stats.hpRate *= effMul.stats.hpRate;
}

void Effect::CheckFields(eng::FieldCheck& check, const std::string& at) {
  check.Within(at + "duration", duration, 0, std::numeric_limits<float>::infinity(), 1);
}

void Effect::VisitFields(eng::FieldVisitor& v) {
  TDItem::VisitFields(v);
  v("ID", ID)("srcType", srcType)("srcPrefabID", srcPrefabID)("stackable", stackable)("duration", duration)(
      "durationRemain", durationRemain)("effType", effType)("stun", stun)("stats", stats)(
      "hitVisualEffect", hitVisualEffect)("activeVisualEffect", activeVisualEffect);
}

void content_check::EffectIDs(eng::FieldCheck& check, const std::string& path, std::vector<int>& ids) {
  auto db = FromFile<Effect_DB>();
  // Without a catalogue no id can be judged, so the list stays untouched.
  if (!db) return;
  std::vector<int> kept;
  // Reported positions are those of the authored list: with 99 unknown, {3, 99, 5} gives an error
  // at /1 and becomes {3, 5}. Order and repeats are kept.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (catalogue::IndexOf(db->list, ids[i]) >= 0) {
      kept.push_back(ids[i]);
      continue;
    }
    check.Error(path + "/" + std::to_string(i), "is " + std::to_string(ids[i]) +
                                                    ", the prefabID of no effect in " +
                                                    Where(Effect_DB::kPath) + "; left out");
  }
  ids = std::move(kept);
}

}  // namespace vorn
