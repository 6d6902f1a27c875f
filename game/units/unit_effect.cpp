// The status effects on a Unit: applying a copy, ticking durations, the combined modifier
// and multiplier records the stat getters read, and the on-hit lists a unit's attacks carry.

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/statics.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "game/core/object_pool_manager.h"
#include "game/units/damage_table.h"
#include "game/units/effect_db.h"
#include "game/units/effect_perk_query.h"
#include "game/units/unit.h"

namespace vorn {

namespace {

// Ids already reported as unknown, so a stale id warns once, not on every attack.
std::set<int>& WarnedIds() {
  static std::set<int> ids;
  return ids;
}

// The lambda runs once during static initialisation; the bool exists only to give it something to
// initialise. After a reset, an id that was already reported can be warned about again.
const bool kResetRegistered = [] {
  eng::Statics::OnReset([] {
    WarnedIds().clear();
    EffectPerkQuery::Reset();
  });
  return true;
}();

void WarnUnknownEffect(int id, const Unit* unit) {
  // The set is keyed by id alone, so a second unit with the same unknown id stays silent and the
  // message names only the first one.
  if (!WarnedIds().insert(id).second) return;
  eng::Log::Warning("Effect with prefabID " + std::to_string(id) + " (on-hit effect of unit \"" +
                    unit->unitName + "\") is not in the effect catalogue; it is skipped");
}

// Only the entries both lists have: a missing one is neutral (an effect's own list is often
// empty while the aggregate has one entry per resource type).
void AddCommon(std::vector<float>& into, const std::vector<float>& add) {
  // The target list never grows: {1, 2, 3} plus {5} gives {6, 2, 3}.
  const std::size_t n = std::min(into.size(), add.size());
  for (std::size_t i = 0; i < n; ++i) into[i] += add[i];
}
void MulCommon(std::vector<float>& into, const std::vector<float>& mul) {
  const std::size_t n = std::min(into.size(), mul.size());
  for (std::size_t i = 0; i < n; ++i) into[i] *= mul[i];
}

}  // namespace

void Unit::ApplyEffect(Effect effect) {
  if (std::find(effectImmunityList.begin(), effectImmunityList.end(), effect.prefabID) !=
      effectImmunityList.end())
    return;

  // Spawned before the duplicate check, so a hit that only refreshes an existing effect still
  // shows it, while an immune unit shows nothing.
  effect.hitVisualEffect.Spawn(GetTargetPoint());

  if (!effect.stackable) {
    for (Effect& e : allEffectList) {
      if (Effect::FromSimilarSource(e, effect) && e.prefabID == effect.prefabID) {
        // The entry keeps its own stats, stun and visual; only its time restarts.
        e.durationRemain = effect.duration;
        return;
      }
    }
  }

  // Up to here the field refers to the template; the stored entry must hold the spawned instance
  // instead, because IterateEffect and ClearAllEffect hand that reference back to the pool.
  if (eng::Transform* tmpl = effect.activeVisualEffect.get()) {
    eng::Transform* vis = ObjectPoolManager::Spawn(tmpl, GetTargetPoint(), eng::math::Identity());
    effect.activeVisualEffect = vis;
    if (vis) {
      if (eng::Transform* point = GetT()->Find("EffectPoint")) {
        vis->SetParent(point, false);
        vis->SetLocalPosition(eng::Vec3(0));
      } else {
        vis->SetParent(GetT(), true);
      }
    }
  }
  effect.durationRemain = effect.duration;
  allEffectList.push_back(std::move(effect));
  UpdateActiveEffect();
}

void Unit::GiveSupportBuff(Unit& target) {
  for (Effect& e : GetEffectOnHit_Support()) {
    // Subtracting a time step from infinity leaves infinity, so ticking never ends a support buff;
    // it goes when EndSupportBuff zeroes its remainder or the list is cleared.
    e.duration = std::numeric_limits<float>::infinity();
    e.supportSrc = this;
    target.ApplyEffect(std::move(e));
  }
}

// Nothing is erased here: matching entries get a remainder of 0, and the target's next
// IterateEffect removes them and rebuilds its records. The level is the one noted when the buff
// was given, as the source may have been upgraded since.
void Unit::EndSupportBuff(Unit& target, int buffedLevel, bool sharedByAnother) const {
  const Effect::_SrcType kind = IsTower() ? Effect::_SrcType::Tower : Effect::_SrcType::Creep;
  for (Effect& e : target.allEffectList) {
    if (e.srcType != kind || e.srcPrefabID != prefabID || e.ID != buffedLevel) continue;
    // Stackable buffs have an entry per source, so only this unit's own ends. A non-stackable one
    // is a single entry that keeps its first giver's supportSrc, so it must stay while another
    // source still provides it.
    if (e.stackable ? e.supportSrc == this : !sharedByAnother) e.durationRemain = 0;
  }
}

void Unit::IterateEffect() {
  const float dt = eng::Time::fixedDeltaTime();
  bool removed = false;
  // The index advances only past survivors, since erasing shifts the next entry into the current
  // slot. A remainder of exactly 0 counts as expired.
  for (std::size_t i = 0; i < allEffectList.size();) {
    Effect& e = allEffectList[i];
    e.durationRemain -= dt;
    if (e.durationRemain > 0) {
      ++i;
      continue;
    }
    // The visual must go back before the erase, which invalidates the reference e.
    if (e.activeVisualEffect) ObjectPoolManager::Unspawn(e.activeVisualEffect.get());
    allEffectList.erase(allEffectList.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  if (removed) UpdateActiveEffect();
}

// Rebuilds both records from neutral instead of undoing single effects, so it must run after every
// change to the list's members. Stun is gathered in the modifier record even when it comes from a
// multiplier effect, and the armour factor applies to modifiers only.
void Unit::UpdateActiveEffect() {
  activeEffectMod = Effect();
  activeEffectMod.SetAsModifier(true);
  activeEffectMul = Effect();
  activeEffectMul.SetAsMultiplier(true);
  for (const Effect& e : allEffectList) {
    activeEffectMod.stun |= e.stun;
    if (e.IsMultiplier()) {
      activeEffectMul.ApplyMultiplier(e);
      MulCommon(activeEffectMul.stats.rscGain, e.stats.rscGain);
    } else {
      activeEffectMod.ApplyModifier(e, DamageTable::GetModifier(GetArmorType(), e.stats.damageType));
      AddCommon(activeEffectMod.stats.rscGain, e.stats.rscGain);
    }
  }
}

void Unit::ClearAllEffect() {
  activeEffectMod = Effect();
  activeEffectMod.SetAsModifier(true);
  activeEffectMul = Effect();
  activeEffectMul.SetAsMultiplier(true);
  std::vector<Effect> list;
  // With the list swapped out first, the unit already has no effects and neutral records while the
  // visuals are returned.
  list.swap(allEffectList);
  for (const Effect& e : list)
    if (e.activeVisualEffect) ObjectPoolManager::Unspawn(e.activeVisualEffect.get());
}

// ---- on-hit lists

std::vector<Effect> Unit::BuildEffectOnHit(OnHitList which, const std::vector<int>& ids,
                                           std::optional<std::vector<int>>* cache) {
  std::vector<Effect> result;
  if (cache && IsCreep()) {
    // Creeps take no perks: templates cloned by catalogue position, looked up once.
    if (!*cache) {
      // Emplacing marks the cache as filled even if no id is found, and from then on ids is not
      // read.
      std::vector<int>& idx = cache->emplace();
      for (int id : ids) {
        const int i = Effect_DB::GetPrefabIndex(id);
        if (i < 0)
          WarnUnknownEffect(id, this);
        else
          idx.push_back(i);
      }
    }
    for (int i : **cache)
      if (const Effect* tmpl = Effect_DB::GetItem(i)) result.push_back(tmpl->Clone());
  } else {
    auto addAll = [&](const std::vector<int>& list) {
      for (int id : list) {
        if (const Effect* tmpl = Effect_DB::GetPrefab(id))
          result.push_back(tmpl->ModifyWithPerk());
        else
          WarnUnknownEffect(id, this);
      }
    };
    // An override replaces the unit's own ids and suppresses the appended ones, even when it is
    // empty. With ids {3}, an override {7} gives {7}; without one, an append of {9} gives {3, 9}.
    if (std::optional<std::vector<int>> over = EffectPerkQuery::GetUnitOverrideOnHitEff(which, prefabID)) {
      addAll(*over);
    } else {
      addAll(ids);
      if (std::optional<std::vector<int>> extra = EffectPerkQuery::GetUnitAppendOnHitEff(which, prefabID))
        addAll(*extra);
    }
  }
  for (Effect& e : result) e.SetType(level, this);
  return result;
}

// Each call returns new copies that the caller may change, as GiveSupportBuff does with the
// support list. Each kind has its own cache, so their positions never mix.
std::vector<Effect> Unit::GetEffectOnHit() {
  return BuildEffectOnHit(OnHitList::Main, CurrentStats().effectOnHitIDList, &cachedEffOnHitList);
}

std::vector<Effect> Unit::GetEffectOnHit_AOE() {
  return BuildEffectOnHit(OnHitList::AOE, CurrentStats().effectOnHitIDList_AOE, &cachedEffOnHitList_AOE);
}

std::vector<Effect> Unit::GetEffectOnHit_Support() {
  return BuildEffectOnHit(OnHitList::Support, CurrentStats().effectOnHitIDList_Support,
                          &cachedEffOnHitList_Support);
}

// Mines always take the tower path, perks included (a creep has no mine of its own).
std::vector<Effect> Unit::GetEffectOnHit_Mine() {
  return BuildEffectOnHit(OnHitList::Mine, CurrentStats().effectOnHitIDList_Mine, nullptr);
}

}  // namespace vorn
