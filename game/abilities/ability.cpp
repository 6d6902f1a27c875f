/*
 * Tells whether an ability can be used, charges for it and carries out its strike. IsReady has to
 * be asked first, because Activate checks nothing: it counts the use, starts the cooldown, pays,
 * and for a Default effect starts a routine on the AbilityManager. That routine owns a clone,
 * waits out the delay and calls Strike, which collects the targets and attacks them one by one.
 * Cost, cooldown and use limit are worked out from authored values and perks at every call, so a
 * new perk counts from the next question on. The cooldown runs down only through IterateCooldown.
 */
#include "game/abilities/ability.h"

#include <limits>

#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "game/abilities/ability_manager.h"
#include "game/abilities/ability_perk_query.h"
#include "game/audio/audio_manager.h"
#include "game/building/tower_manager.h"
#include "game/core/rounding.h"
#include "game/core/rsc_manager.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/attack_info.h"
#include "game/units/effect_db.h"
#include "game/units/effect_perk_query.h"
#include "game/units/unit.h"

namespace vorn {

// The pointer only selects the overload and is not read. The array is static because the returned
// span refers to it after the call.
std::span<const char* const> EnumNames(Ability::_TargetType*) {
  static const char* const names[] = {"Hostile", "Friendly", "All"};
  return names;
}

std::span<const char* const> EnumNames(Ability::_EffectType*) {
  static const char* const names[] = {"Default", "Custom"};
  return names;
}

// Stats and both effects are cloned in depth, while the indicator pointer is shared with the
// original. Delayed strikes run on such a clone, so a new field that a strike uses must be added
// here or it will have its default value there. The running cooldown is not assigned here.
Ability Ability::Clone() const {
  Ability a;
  TDItem::Clone(*this, a);
  a.requireTargetSelection = requireTargetSelection;
  a.requireUnitAsTarget = requireUnitAsTarget;
  a.targetType = targetType;
  a.useLimit = useLimit;
  a.useCount = useCount;
  a.cost = cost;
  a.effectType = effectType;
  a.effectDelay = effectDelay;
  a.stats = stats.Clone();
  a.tgtSelectIndicator = tgtSelectIndicator;
  a.effectOnActivate = effectOnActivate.Clone();
  a.effectOnTarget = effectOnTarget.Clone();
  a.soundOnActivate = soundOnActivate;
  a.hideInInspector = hideInInspector;
  a.doubleShoot = doubleShoot;
  a.doubleShootDelay = doubleShootDelay;
  return a;
}

// useCount and currentCD are visited as fields and may come from a file, so both are cleared
// before play. Afterwards tgtSelectIndicator no longer points at the template but at this
// ability's own hidden copy under the manager; a second call would copy that copy.
void Ability::Init(int ID, eng::Transform* abManagerT) {
  instanceID = ID;
  useCount = 0;
  currentCD = 0;
  stats.VerifyBaseStats(false, false, true);
  if (requireTargetSelection && tgtSelectIndicator && abManagerT) {
    eng::GameObject* copy = eng::Instantiate(*tgtSelectIndicator, abManagerT);
    copy->SetActive(false);
    tgtSelectIndicator = copy;
  }
}

// ---- readiness and activation

Ability::_Status Ability::IsReady() const {
  // The order decides which reason is given: an ability that is cooling down and also too dear
  // reports the cooldown.
  if (currentCD > 0) return _Status::OnCooldown;
  if (UseLimitReached()) return _Status::UseLimitReached;
  if (AbilityManager::UseRscManagerForCost()) {
    if (!RscManager::HasSufficientRsc(GetCostRsc())) return _Status::InsufficientRsc;
  } else if (GetCost() > AbilityManager::GetRsc()) {
    // Only a cost above the balance is refused; a cost of 50 with 50 in hand is affordable.
    return _Status::InsufficientRsc;
  }
  return _Status::Ready;
}

// The result is null for Ready, so it must be tested before a string is made from it.
const char* Ability::StatusMessage(_Status status) {
  switch (status) {
    case _Status::OnCooldown:
      return "Ability is on cooldown";
    case _Status::InsufficientRsc:
      return "Insufficient resource";
    case _Status::UseLimitReached:
      return "Use limit exceeded";
    case _Status::Ready:
      break;
  }
  return nullptr;
}

void Ability::Activate(eng::Vec3 pos) {
  useCount += 1;
  // The length is fixed at this moment; a cooldown perk gained later does not shorten the wait
  // already running.
  currentCD = GetCooldown();

  if (AbilityManager::UseRscManagerForCost())
    RscManager::SpendRsc(GetCostRsc());
  else
    AbilityManager::SpendRsc(GetCost());

  effectOnActivate.Spawn(pos);
  AudioManager::PlaySound(soundOnActivate);

  // A Custom ability has been paid for, counted and heard by now, but gets no strike from here.
  if (effectType != _EffectType::Default) return;
  AbilityManager* m = AbilityManager::GetInstance();
  if (!m) return;
  if (doubleShoot)
    m->StartRoutine(DoubleStrike(Clone(), pos));
  else
    m->StartRoutine(AbilityEffect(Clone(), pos));
}

// The parameters are taken by value so that the coroutine keeps its own copies: Activate's
// temporary clone is gone long before the waits end.
eng::Routine Ability::DoubleStrike(Ability ability, eng::Vec3 pos) {
  AbilityManager* m = AbilityManager::GetInstance();
  if (!m) co_return;
  // Each strike waits its own effectDelay as well. With effectDelay 1 and doubleShootDelay 0.5
  // they land at about 1 and 1.5 seconds.
  m->StartRoutine(AbilityEffect(ability.Clone(), pos));
  co_await eng::WaitSeconds(ability.doubleShootDelay);
  // The manager may have gone with its scene while this waited.
  if (AbilityManager* again = AbilityManager::GetInstance())
    again->StartRoutine(AbilityEffect(ability.Clone(), pos));
}

eng::Routine Ability::AbilityEffect(Ability ability, eng::Vec3 pos) {
  eng::Log::Info("AbilityEffect");
  if (ability.effectDelay > 0) co_await eng::WaitSeconds(ability.effectDelay);
  ability.Strike(pos);
  co_await eng::NextFrame();
}

// Hostile gives creeps, Friendly gives towers and All gives creeps followed by towers. Without
// target selection pos and the radius play no part and every active unit of the chosen side is
// taken.
std::vector<Unit*> Ability::GetStrikeTargets(eng::Vec3 pos) const {
  // The authored radius: radius perks grow the marker only.
  const float radius = stats.aoeRange;
  std::vector<Unit*> list;
  if (targetType != _TargetType::Friendly) {
    if (requireTargetSelection) {
      list = SpawnManager::GetUnitsWithinRange(pos, radius, Unit::_TargetGroup::All);
    } else {
      // A copy: kills take creeps off the live list and creeps spawned on death join it.
      list = SpawnManager::GetActiveUnitList();
    }
  }
  if (targetType != _TargetType::Hostile) {
    std::vector<Unit*> towers = requireTargetSelection ? TowerManager::GetUnitsWithinRange(pos, radius)
                                                       : TowerManager::GetActiveUnitList();
    list.insert(list.end(), towers.begin(), towers.end());
  }
  return list;
}

void Ability::Strike(eng::Vec3 pos) const {
  std::vector<Unit*> targets = GetStrikeTargets(pos);
  // The raw pointers are turned into Refs before the first attack, since an attack may remove
  // units that come later in the list.
  std::vector<eng::Ref<Unit>> refs(targets.begin(), targets.end());
  for (const eng::Ref<Unit>& ref : refs) {
    Unit* u = ref.get();
    // Gone or already killed by an earlier part of the strike (a pooled copy may also be
    // back in play as someone else by now).
    if (!u || u->IsDestroyed()) continue;
    // Spawned ahead of the attack, while the unit is still there to give its target point.
    effectOnTarget.Spawn(u->GetTargetPoint());
    u->ApplyAttack(AttackInfo(*this, u, false));
  }
}

// ---- cooldown and use limit

float Ability::GetCDRatio() const {
  // No cooldown counts as fully recovered, which also avoids dividing by zero.
  const float cd = GetCooldown();
  if (cd <= 0) return 1;
  // Rises from 0 just after use towards 1: with 3 of 12 seconds left it is 0.75. It can end
  // slightly above 1, because currentCD stops a little below zero.
  return 1 - currentCD / cd;
}

void Ability::IterateCooldown() {
  // The last step may go below zero, and the value then rests there: with a step of 0.02, 0.01
  // becomes -0.01 and stays. IsReady therefore tests for > 0 and not for equality.
  if (currentCD >= 0) currentCD -= eng::Time::fixedDeltaTime();
}

bool Ability::UseLimitReached() const {
  // An authored limit of 0 or less means unlimited, and it is tested before perks so that a bonus
  // cannot turn an unlimited ability into a limited one.
  return useLimit > 0 && useCount >= GetUseLimit();
}

int Ability::GetUseLimit() const {
  return useLimit + RoundToInt(AbilityPerkQuery::GetMod(AbilityPerkStat::UseLimit, prefabID, 0));
}

std::string Ability::GetUseLimitText() const {
  if (useLimit <= 0) return "";
  const int limit = GetUseLimit();
  // Shows uses left over the total: an authored limit of 3 with a bonus of 2 and one use reads
  // "4/5".
  return std::to_string(limit - useCount) + "/" + std::to_string(limit);
}

// ---- cost

int Ability::GetCost() const {
  const float mod = AbilityPerkQuery::GetMod(AbilityPerkStat::Cost, prefabID, 0);
  const float mul = AbilityPerkQuery::GetMul(AbilityPerkStat::Cost, prefabID, 1);
  // The delta is added before the factor applies: cost 100, delta -20 and factor 0.5 give 40. The
  // sum is made in double and rounded once, at the end.
  return RoundToInt((static_cast<double>(cost) + mod) * mul);
}

std::vector<float> Ability::GetCostRsc() const {
  // Works on a copy, so the authored costs stay as they are and perks do not pile up from call to
  // call.
  std::vector<float> list = stats.cost;
  RscManager::ApplyModifier(list, AbilityPerkQuery::GetModCostRsc(prefabID));
  RscManager::ApplyMultiplier(list, AbilityPerkQuery::GetMulCostRsc(prefabID));
  return list;
}

// ---- effective stats: (authored + perk delta) x perk factor

#define VORN_ABILITY_GETTER(Getter, field, stat)                                          \
  float Ability::Getter() const {                                                         \
    return (stats.field + AbilityPerkQuery::GetMod(AbilityPerkStat::stat, prefabID, 0)) * \
           AbilityPerkQuery::GetMul(AbilityPerkStat::stat, prefabID, 1);                  \
  }
// With damageMin 40, a delta of 10 and a factor of 1.2, the first getter gives 60. The third
// argument must be an enumerator of AbilityPerkStat.
VORN_ABILITY_GETTER(GetDamageMin, damageMin, DmgMin)
VORN_ABILITY_GETTER(GetDamageMax, damageMax, DmgMax)
VORN_ABILITY_GETTER(GetAOERange, aoeRange, AOE)
VORN_ABILITY_GETTER(GetCooldown, cooldown, CD)
VORN_ABILITY_GETTER(GetHit, hit, Hit)
VORN_ABILITY_GETTER(GetCrit, critChance, Crit)
VORN_ABILITY_GETTER(GetCritMultiplier, critMultiplier, CritMul)
VORN_ABILITY_GETTER(GetEffectOnHitChance, effectOnHitChance, EffOnHitChance)
#undef VORN_ABILITY_GETTER

std::vector<Effect> Ability::GetEffectOnHit() const {
  std::vector<Effect> result;
  auto addAll = [&](const std::vector<int>& ids) {
    for (int id : ids) {
      // An unknown id is reported and left out, so the result can be shorter than the id list.
      if (const Effect* tmpl = Effect_DB::GetPrefab(id))
        result.push_back(tmpl->ModifyWithPerk());
      else
        eng::Log::Warning("ability " + name + " (prefabID " + std::to_string(prefabID) +
                          "): no effect with prefabID " + std::to_string(id));
    }
  };
  // A perk's replacement list is taken as it is.
  if (std::optional<std::vector<int>> over = EffectPerkQuery::GetAbilityOverrideOnHitEff(prefabID)) {
    // Returning here passes over the authored ids, the appended ones and the SetType loop.
    addAll(*over);
    return result;
  }
  addAll(stats.effectOnHitIDList);
  if (std::optional<std::vector<int>> extra = EffectPerkQuery::GetAbilityAppendOnHitEff(prefabID))
    addAll(*extra);
  // The index is the place in the finished list, not in the id lists: of ids 7, 9 and 12 with 9
  // unknown, 7 gets 0 and 12 gets 1.
  for (std::size_t i = 0; i < result.size(); ++i) result[i].SetType(static_cast<int>(i), *this);
  return result;
}

void Ability::CheckFields(eng::FieldCheck& check, const std::string& at) {
  constexpr float kNoLimit = std::numeric_limits<float>::infinity();
  // Infinity as the upper bound leaves these values without a ceiling; only the lower bound of 0
  // restricts them.
  check.Within(at + "cost", cost, 0, kNoLimit, 0);
  check.Within(at + "effectDelay", effectDelay, 0, kNoLimit, 0);
  check.Within(at + "doubleShootDelay", doubleShootDelay, 0, kNoLimit, 0);
  stats.CheckAttack(check, at + "stats/");
}

void Ability::VisitFields(eng::FieldVisitor& v) {
  // The same list serves reading and writing, and the quoted names are the keys in the data, so
  // renaming one cuts the link to files that already use it.
  TDItem::VisitFields(v);
  v("requireTargetSelection", requireTargetSelection)("requireUnitAsTarget", requireUnitAsTarget)(
      "targetType", targetType)("useLimit", useLimit)("useCount", useCount)("currentCD", currentCD)(
      "cost", cost)("effectType", effectType)("effectDelay", effectDelay)("stats", stats)(
      "tgtSelectIndicator", tgtSelectIndicator)("effectOnActivate", effectOnActivate)(
      "effectOnTarget", effectOnTarget)("soundOnActivate", soundOnActivate)(
      "hideInInspector", hideInInspector)("doubleShoot", doubleShoot)("doubleShootDelay", doubleShootDelay);
}

}  // namespace vorn
