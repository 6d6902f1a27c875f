// The static query surface of the applied perks: unit, ability and effect stats, resource
// gains, wave-clear bonuses, upgrade unlocks and perk prices. Every query answers its start
// value (or a neutral list) while no perk manager lives, so the statics of a finished level
// never reach the next one.

#include <algorithm>

#include "engine/log/log.h"
#include "game/core/rounding.h"
#include "game/perks/perk_manager.h"

namespace vorn {

namespace {

// The applied perks of one kind, in order of application.
template <class Fn>
void ForEachPerk(const std::vector<int>& ids, Fn&& fn) {
  if (!PerkManager::IsEnabled()) return;
  // An id that GetPerk cannot resolve is skipped and contributes nothing. An id listed twice is
  // applied twice, since nothing here removes duplicates.
  for (int id : ids)
    if (const Perk* p = PerkManager::GetPerk(id)) fn(*p);
}

// A list whose length differs from the accumulator's is ignored as a whole, never applied in part.
// The accumulators start as copies of the default lists, so the count given to ResetModifiers
// decides which perk lists take effect.
void AddInto(std::vector<float>& acc, const std::optional<std::vector<float>>& add) {
  if (add && add->size() == acc.size())
    for (std::size_t i = 0; i < acc.size(); ++i) acc[i] += (*add)[i];
}
void MulInto(std::vector<float>& acc, const std::optional<std::vector<float>>& mul) {
  if (mul && mul->size() == acc.size())
    for (std::size_t i = 0; i < acc.size(); ++i) acc[i] *= (*mul)[i];
}

// The last answering perk in order of application wins, because each answer replaces the one
// before. An empty list that was answered still counts as an override; nullopt means that no perk
// answered.
std::optional<std::vector<int>> OverrideOf(const std::vector<int>& ids, auto&& answer) {
  std::optional<std::vector<int>> result;
  ForEachPerk(ids, [&](const Perk& p) {
    if (auto list = answer(p)) result = std::move(list);
  });
  return result;
}
// Joins the answers in order of application and keeps duplicates: {3} followed by {3, 5} gives {3,
// 3, 5}.
std::optional<std::vector<int>> AppendOf(const std::vector<int>& ids, auto&& answer) {
  std::optional<std::vector<int>> result;
  ForEachPerk(ids, [&](const Perk& p) {
    if (auto list = answer(p)) {
      // Created at the first answer, so that nullopt stays reserved for the case where no perk
      // answered.
      if (!result) result.emplace();
      result->insert(result->end(), list->begin(), list->end());
    }
  });
  return result;
}

}  // namespace

// Must run before perks are folded into the per-resource lists: while the default lists are empty,
// AddInto and MulInto drop every list that has entries. A negative count is taken as zero. The
// lists of applied perk ids are not touched here.
void PerkManager::ResetModifiers(int rscCount) {
  const auto n = static_cast<std::size_t>(std::max(0, rscCount));
  defaultRsclistMod.assign(n, 0.0f);
  defaultRsclistMul.assign(n, 1.0f);
  for (GainTerms& t : gainTerms_) {
    t.mod = 0;
    t.modList.assign(n, 0);
    t.mul = 1;
    t.mulList.assign(n, 1.0f);
  }
  lifeGainOnWaveClearedMod = 0;
  lifeGainOnWaveClearedMul = 1;
  abRscGainOnWaveClearedMod = 0;
  abRscGainOnWaveClearedMul = 1;
}

void PerkManager::AddRscGainMod(GainSource source, int value) {
  Terms(source).mod += value;
  if (source == GainSource::Generic) eng::Log::Info(std::to_string(Terms(source).mod));
}
void PerkManager::AddRscGainMul(GainSource source, float value) {
  Terms(source).mul *= value;
}
void PerkManager::AddRscGainModList(GainSource source, const std::vector<float>& list) {
  RscManager::ApplyModifier(Terms(source).modList, list);
}
void PerkManager::AddRscGainMulList(GainSource source, const std::vector<float>& list) {
  RscManager::ApplyMultiplier(Terms(source).mulList, list);
}

float PerkManager::GetModUnit(UnitPerkStat stat, int prefabID, float value) {
  // Deltas add up: a start of 10 with deltas 2 and 3 gives 15.
  ForEachPerk(uPIDList, [&](const Perk& p) { value += p.GetMod(stat, prefabID); });
  return value;
}
float PerkManager::GetMulUnit(UnitPerkStat stat, int prefabID, float value) {
  // Factors compound instead of adding up: a start of 10 with 1.5 and 1.2 gives 18, not 17.
  ForEachPerk(uPIDList, [&](const Perk& p) { value *= p.GetMul(stat, prefabID); });
  return value;
}
float PerkManager::GetModAbility(AbilityPerkStat stat, int prefabID, float value) {
  ForEachPerk(aPIDList, [&](const Perk& p) { value += p.GetMod(stat, prefabID); });
  return value;
}
float PerkManager::GetMulAbility(AbilityPerkStat stat, int prefabID, float value) {
  ForEachPerk(aPIDList, [&](const Perk& p) { value *= p.GetMul(stat, prefabID); });
  return value;
}

std::vector<float> PerkManager::GetModUnitCost(int prefabID) {
  // Works on a copy, so the shared neutral list stays all zeros for the next query. With no
  // applied perk the caller gets those zeros, one per resource.
  std::vector<float> r = defaultRsclistMod;
  ForEachPerk(uPIDList, [&](const Perk& p) { AddInto(r, p.GetModCostRsc(prefabID)); });
  return r;
}
std::vector<float> PerkManager::GetMulUnitCost(int prefabID) {
  // The neutral start here is one per resource, since a zero would wipe out every factor
  // multiplied into it.
  std::vector<float> r = defaultRsclistMul;
  ForEachPerk(uPIDList, [&](const Perk& p) { MulInto(r, p.GetMulCostRsc(prefabID)); });
  return r;
}
std::vector<float> PerkManager::GetModUnitRscGain(int prefabID) {
  std::vector<float> r = defaultRsclistMod;
  ForEachPerk(uPIDList, [&](const Perk& p) { AddInto(r, p.GetModRscGain(prefabID)); });
  return r;
}
std::vector<float> PerkManager::GetMulUnitRscGain(int prefabID) {
  std::vector<float> r = defaultRsclistMul;
  ForEachPerk(uPIDList, [&](const Perk& p) { MulInto(r, p.GetMulRscGain(prefabID)); });
  return r;
}
std::vector<float> PerkManager::GetModAbilityCostRsc(int prefabID) {
  std::vector<float> r = defaultRsclistMod;
  ForEachPerk(aPIDList, [&](const Perk& p) { AddInto(r, p.GetModCostRsc(prefabID)); });
  return r;
}
std::vector<float> PerkManager::GetMulAbilityCostRsc(int prefabID) {
  std::vector<float> r = defaultRsclistMul;
  ForEachPerk(aPIDList, [&](const Perk& p) { MulInto(r, p.GetMulCostRsc(prefabID)); });
  return r;
}

std::optional<std::vector<int>> PerkManager::GetUnitOverrideOnHitEff(OnHitList list, int prefabID) {
  return OverrideOf(uPIDList, [&](const Perk& p) { return p.GetOverrideOnHitEff(list, prefabID); });
}
std::optional<std::vector<int>> PerkManager::GetUnitAppendOnHitEff(OnHitList list, int prefabID) {
  return AppendOf(uPIDList, [&](const Perk& p) { return p.GetAppendOnHitEff(list, prefabID); });
}
std::optional<std::vector<int>> PerkManager::GetAbilityOverrideOnHitEff(int prefabID) {
  return OverrideOf(aPIDList,
                    [&](const Perk& p) { return p.GetOverrideOnHitEff(OnHitList::Main, prefabID); });
}
std::optional<std::vector<int>> PerkManager::GetAbilityAppendOnHitEff(int prefabID) {
  return AppendOf(aPIDList, [&](const Perk& p) { return p.GetAppendOnHitEff(OnHitList::Main, prefabID); });
}

void PerkManager::FoldEffectPerks(int effectPrefabID, Effect& mod, Effect& mul) {
  ForEachPerk(ePIDList, [&](const Perk& p) {
    if (!p.CheckID(effectPrefabID)) return;
    // The stun flag is gathered in mul whichever kind the perk is, so a perk whose figures go into
    // mod still passes its stun through mul.
    mul.stun = mul.stun || p.effect.stun;
    if (p.IsMultiplier())
      mul.ApplyMultiplier(p.effect);
    else
      mod.ApplyModifier(p.effect, 1);
  });
}

std::vector<int> PerkManager::GetTowerUpgradeUnlockedList(int pID, int count) {
  std::vector<int> unlocked;
  bool all = false;
  ForEachPerk(tuPIDList, [&](const Perk& p) {
    // Once one perk unlocks everything, the remaining perks cannot add to the result and are
    // passed over.
    if (all || !p.CheckID(pID)) return;
    if (p.unlockAllUpgrade) {
      all = true;
      return;
    }
    for (int option : p.towerUpgradeList) {
      // The cap counts options already taken, so earlier perks have precedence: with count 2, the
      // lists {1, 0} and {2} give {1, 0}.
      if (static_cast<int>(unlocked.size()) >= count) break;
      if (std::find(unlocked.begin(), unlocked.end(), option) == unlocked.end()) unlocked.push_back(option);
    }
  });
  if (all) {
    // Options gathered before the unlock-all perk was met are dropped, otherwise they would appear
    // twice. A count of 3 gives {0, 1, 2}.
    unlocked.clear();
    for (int i = 0; i < count; ++i) unlocked.push_back(i);
  }
  return unlocked;
}

float PerkManager::GetPerkCostMul(int prefabID, float value) {
  ForEachPerk(pPIDList, [&](const Perk& p) { value *= p.GetCostMul(prefabID); });
  return value;
}

std::vector<float> PerkManager::GetPerkCost(int prefabID, const std::vector<float>&) {
  std::vector<float> r = defaultRsclistMul;
  ForEachPerk(pPIDList, [&](const Perk& p) { MulInto(r, p.GetCost(prefabID)); });
  return r;
}

// For an entry of 10, with generic and source additions 2 and 3 and factors 1.5 and 2, the result
// is (10 + 5) * 3 = 45.
std::vector<float>& PerkManager::ApplyRscGain(std::vector<float>& list, GainSource source) {
  if (!IsEnabled()) return list;
  const GainTerms& g = Terms(GainSource::Generic);
  const GainTerms& s = Terms(source);
  // For the Generic source g and s are the same terms, so without this test they would be applied
  // twice.
  const bool specific = source != GainSource::Generic;
  // An entry beyond the end of a term list takes the neutral value there, but the source's scalar
  // mod and mul still apply to it.
  auto at = [](const auto& v, std::size_t i, auto neutral) { return i < v.size() ? v[i] : neutral; };
  for (std::size_t i = 0; i < list.size(); ++i) {
    float add = static_cast<float>(g.mod + at(g.modList, i, 0));
    if (specific) add += static_cast<float>(s.mod + at(s.modList, i, 0));
    list[i] += add;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    float mul = g.mul * at(g.mulList, i, 1.0f);
    if (specific) mul *= s.mul * at(s.mulList, i, 1.0f);
    list[i] *= mul;
  }
  return list;
}

float PerkManager::GetGlobalRscGainMod(int idx) {
  const GainTerms& g = Terms(GainSource::Generic);
  const auto i = static_cast<std::size_t>(idx);
  // An index outside the list, negative ones included, still yields the scalar term that holds for
  // every resource.
  return static_cast<float>(g.mod + (idx >= 0 && i < g.modList.size() ? g.modList[i] : 0));
}
float PerkManager::GetGlobalRscGainMul(int idx) {
  const GainTerms& g = Terms(GainSource::Generic);
  const auto i = static_cast<std::size_t>(idx);
  return g.mul * (idx >= 0 && i < g.mulList.size() ? g.mulList[i] : 1.0f);
}

int PerkManager::GetLifeGainOnWaveCleared(int gain) {
  if (!IsEnabled()) return gain;
  // Only the scaled gain is rounded; the flat bonus is added afterwards and is not multiplied. A
  // gain of 4 with factor 1.5 and bonus 2 gives 2 + 6 = 8.
  return lifeGainOnWaveClearedMod + RoundToInt(static_cast<double>(lifeGainOnWaveClearedMul) * gain);
}
int PerkManager::GetAbRscGainOnWaveCleared(int gain) {
  if (!IsEnabled()) return gain;
  // The flat bonus is paid even when the wave's own gain is zero.
  return abRscGainOnWaveClearedMod + RoundToInt(static_cast<double>(abRscGainOnWaveClearedMul) * gain);
}

}  // namespace vorn
