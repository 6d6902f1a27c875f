/*
 * Builds waves from curves over the wave index. Generate first fits the per-resource curves
 * through Init, then gathers the creep types open to the wave with their weights, draws the
 * rewards and interval, and fills the sub-waves one by one with creeps, stats and a route. Creep
 * counts by weight are shared out last, since they need the weights of all the sub-waves. The
 * random draws are made in code order, so moving a step changes the waves a given seed produces.
 */
#include "game/spawning/spawn_generator.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/math/math.h"
#include "game/content/creep_db.h"
#include "game/core/game_control.h"
#include "game/core/rounding.h"
#include "game/core/rsc_manager.h"
#include "game/paths/path.h"
#include "game/units/unit_creep.h"

namespace vorn {

namespace {

// Makes the list exactly count long, with a negative count taken as 0. Surplus curves are cut from
// the end and missing ones are added as curves that yield 0: three curves for two resources lose
// the third, one curve for two gains a zero curve.
void FitCurves(std::vector<GenAttribute>& list, int count) {
  const auto n = static_cast<std::size_t>(std::max(0, count));
  if (list.size() > n) list.resize(n);
  while (list.size() < n) list.push_back(GenAttribute::Disabled());
}

}  // namespace

// --- curves ------------------------------------------------------------------------------------

float GenAttribute::GetValue(int waveIdx, bool) const {
  // The spread is drawn anew on every call, so two calls for the same wave differ unless deviation
  // is 0. With startValue 10, incrementRate 2 and deviation 0.2, wave 5 gives 20 before the spread
  // and 16 to 24 after it; a limitMax of 22 then caps the result.
  const float d = eng::Random::Range(-deviation, deviation);
  float v = (startValue + incrementRate * static_cast<float>(waveIdx)) * (1 + d);
  // A limit of 0 counts as a limit; negative ones are ignored. std::clamp needs its bounds in
  // order, so limits entered the wrong way round are sorted first.
  const bool hasMin = limitMin >= 0, hasMax = limitMax >= 0;
  if (hasMin && hasMax)
    v = std::clamp(v, std::min(limitMin, limitMax), std::max(limitMin, limitMax));
  else if (hasMax)
    v = std::min(v, limitMax);
  else if (hasMin)
    v = std::max(v, limitMin);
  return v;
}

// Rounds after the limits have been applied, on a fresh draw of the curve.
int GenAttribute::GetValueInt(int waveIdx, bool debug) const {
  return RoundToInt(GetValue(waveIdx, debug));
}

void GenAttribute::VisitFields(eng::FieldVisitor& v) {
  v("startValue", startValue)("incrementRate", incrementRate)("deviation", deviation)("limitMin", limitMin)(
      "limitMax", limitMax);
}

// --- creep types -------------------------------------------------------------------------------

GenItem::GenItem(UnitCreep* creep) : unitPrefabID(creep ? creep->prefabID : -1), prefab(creep) {
  // A new item has no bounty curves yet, so this gives it one zero curve per resource.
  VerifyRsc(RscManager::GetResourceCount());
}

// Both wave bounds are inclusive and count from 0: minWave 2 with maxWave 4 admits waves 2, 3 and
// 4. The odds test comes last and is itself a random draw, so the weight it sees is not the one
// Generate stores.
bool GenItem::IsAvailable(int waveIdx) const {
  if (!enabled || !prefab || minWave > waveIdx) return false;
  if (maxWave >= 1 && waveIdx > maxWave) return false;
  return GetOdds(waveIdx) > 0;
}

void GenItem::VerifyRsc(int count) {
  FitCurves(attRscGain, count);
}

// Returns one amount per curve, in resource order. A curve that falls below 0 gives 0, so a bounty
// never takes resources away.
std::vector<int> GenItem::GetRscGain(int waveIdx) const {
  std::vector<int> r;
  for (const GenAttribute& a : attRscGain) r.push_back(std::max(0, a.GetValueInt(waveIdx)));
  return r;
}

void GenItem::VisitFields(eng::FieldVisitor& v) {
  v("unitPrefabID", unitPrefabID)("prefab", prefab)("enabled", enabled)("minWave", minWave)(
      "maxWave", maxWave)("attOdds", attOdds)("attInterval", attInterval)(
      "enableHPOverride", enableHPOverride)("enableSHOverride", enableSHOverride)(
      "enableSpeedOverride", enableSpeedOverride)("enableRscOverride", enableRscOverride)("attHP", attHP)(
      "attSH", attSH)("attSpeed", attSpeed)("attRscGain", attRscGain);
}

// --- the generator -----------------------------------------------------------------------------

void SpawnGenerator::VisitFields(eng::FieldVisitor& v) {
  v("attSubWaveCount", attSubWaveCount)("attTotalUnitCount", attTotalUnitCount)(
      "attLifeGainOnCleared", attLifeGainOnCleared)("attRscGainOnCleared", attRscGainOnCleared)(
      "attPerkRscGainOnCleared", attPerkRscGainOnCleared)(
      "attAbilityRscGainOnCleared", attAbilityRscGainOnCleared)("waveIntervalMin", waveIntervalMin)(
      "waveIntervalMax", waveIntervalMax)("useAllPath", useAllPath)(
      "limitSubWaveCountToPath", limitSubWaveCountToPath)("similarSubWave", similarSubWave)("genItemList",
                                                                                            genItemList);
}

void SpawnGenerator::Init() {
  // Until the game has started the lists are fitted again on every call, which picks up changes to
  // the items or the resource count; after that the first fitting stands.
  if (init && GameControl::HasGameStarted()) return;
  init = true;
  const int count = RscManager::GetResourceCount();
  FitCurves(attRscGainOnCleared, count);
  for (GenItem& item : genItemList) item.VerifyRsc(count);
}

// Callers that index with the result must rule out -1 first; Generate does so by returning early
// when there are no routes.
int SpawnGenerator::ChooseOption(int count) {
  return count > 0 ? eng::Random::Range(0, count) : -1;
}

// Odds {1, 3, 0} give running sums {1, 4, 4}: a draw of 0.5 picks index 0 and a draw of 2.5 picks
// index 1. The strict comparison passes over zero weights, as their sum equals the one before.
int SpawnGenerator::ChooseOption(const std::vector<float>& odds) {
  if (odds.empty()) return -1;
  std::vector<float> sums;
  float total = 0;
  for (float o : odds) {
    total += std::max(0.0f, o);
    sums.push_back(total);
  }
  // Nothing to weigh by: every option is as likely (a weight drawn again can fall to 0).
  if (total <= 0) return ChooseOption(static_cast<int>(odds.size()));
  const float r = eng::Random::Range(0.0f, total);
  for (std::size_t i = 0; i < sums.size(); ++i)
    if (sums[i] > r) return static_cast<int>(i);
  // Reached when the draw equals the total, which no running sum exceeds.
  return 0;
}

// Without items, eligible creeps or routes the wave comes back early, with a warning. The interval
// and rewards are drawn before the routes are looked up, so a wave that fails for want of a route
// still carries them.
Wave SpawnGenerator::Generate(int waveIdx) {
  Init();
  Wave wave(waveIdx);
  const std::string label = "Error generating wave-" + std::to_string(waveIdx);
  if (genItemList.empty()) {
    eng::Log::Warning(label + ", there's no unit information");
    return wave;
  }
  // At least one creep, and no more sub-waves than creeps, so the division below never gives a
  // sub-wave 0 creeps.
  const int total = std::max(1, attTotalUnitCount.GetValueInt(waveIdx));
  int subCount = std::min(total, attSubWaveCount.GetValueInt(waveIdx));

  // The two lists run in parallel: an index drawn from odds also selects the item. The pointers go
  // into genItemList, which must not change until the wave is finished.
  std::vector<const GenItem*> eligible;
  std::vector<float> odds;
  for (const GenItem& item : genItemList) {
    if (!item.IsAvailable(waveIdx)) continue;
    eligible.push_back(&item);
    odds.push_back(item.GetOdds(waveIdx));
  }
  if (eligible.empty()) {
    eng::Log::Warning(label + ", no unit is eligible");
    return wave;
  }

  wave.timeToNextWave = eng::Random::Range(waveIntervalMin, waveIntervalMax);
  wave.lifeGainOnCleared = attLifeGainOnCleared.GetValueInt(waveIdx);
  wave.rscGainOnCleared.clear();
  for (const GenAttribute& a : attRscGainOnCleared)
    wave.rscGainOnCleared.push_back(static_cast<float>(a.GetValueInt(waveIdx)));
  wave.perkRscGainOnCleared = attPerkRscGainOnCleared.GetValueInt(waveIdx);
  wave.abilityRscGainOnCleared = attAbilityRscGainOnCleared.GetValueInt(waveIdx);

  wave.subWaveList.clear();
  const std::vector<eng::Ref<Path>> routes = Path::GetAllStartingPath();
  if (routes.empty()) {
    eng::Log::Warning(label + ", the level has no start route");
    return wave;
  }
  const int routeCount = static_cast<int>(routes.size());
  // Random starting point for the round over the routes, so successive waves don't all begin on
  // the same one.
  int routeIdx = ChooseOption(routeCount);
  std::vector<float> routeWeights(routes.size(), 1.0f);
  if (limitSubWaveCountToPath) subCount = std::min(subCount, routeCount);
  // The sub-wave curve may reach 0 or below; the wave then has rewards and an interval but no
  // sub-waves.
  if (subCount <= 0) return wave;

  std::vector<float> picked;
  float weightSum = 0;
  for (int i = 0; i < subCount; ++i) {
    SubWave sub;
    // Later sub-waves repeat the first one's creep, stats and zero delay, so they start together;
    // the route is still chosen separately below. With 10 creeps in 3 such sub-waves each gets 10
    // / 3 = 3.
    if (i > 0 && similarSubWave) {
      const SubWave& first = wave.subWaveList.front();
      sub.prefab = first.prefab;
      sub.delay = first.delay;
      sub.spacing = first.spacing;
      sub.spawnCount = first.spawnCount;
      sub.HP = first.HP;
      sub.SH = first.SH;
      sub.speed = first.speed;
      sub.overrideRscGain = first.overrideRscGain;
      sub.rscGain = first.rscGain;
    } else {
      const int pick = ChooseOption(odds);
      const GenItem& item = *eligible[static_cast<std::size_t>(std::max(0, pick))];
      sub.prefab = item.prefab;
      // The first sub-wave starts at once, later ones up to 5 seconds after the wave is called.
      sub.delay = i == 0 ? 0 : eng::Random::Range(0.0f, 5.0f);
      sub.spacing = item.GetInterval(waveIdx);
      if (subCount == 1)
        sub.spawnCount = total;
      else if (similarSubWave)
        sub.spawnCount = total / subCount;
      // Negative weights count as 0 here as they do in ChooseOption, so the shares match the
      // chances.
      const float w = std::max(0.0f, odds[static_cast<std::size_t>(std::max(0, pick))]);
      picked.push_back(w);
      weightSum += w;
      sub.HP = item.GetHP(waveIdx);
      sub.SH = item.GetSH(waveIdx);
      sub.speed = item.GetSpeed(waveIdx);
      sub.overrideRscGain = item.enableRscOverride;
      if (sub.overrideRscGain) sub.rscGain = item.GetRscGain(waveIdx);
    }
    // With at least as many sub-waves as routes, stepping round the list uses every route. With 3
    // routes and a start of 2 the order is 0, 1, 2. Otherwise a used route keeps a quarter of its
    // weight: of two routes, the one just taken has 0.25 / 1.25, or 20 %, for the next draw.
    if (useAllPath && subCount >= routeCount) {
      routeIdx = (routeIdx + 1) % routeCount;
      sub.path = routes[static_cast<std::size_t>(routeIdx)];
    } else {
      const int r = ChooseOption(routeWeights);
      sub.path = routes[static_cast<std::size_t>(r)];
      routeWeights[static_cast<std::size_t>(r)] *= 0.25f;
    }
    wave.subWaveList.push_back(std::move(sub));
  }

  // Weights 3 and 1 split 20 creeps into 15 and 5. Rounding and the minimum of one can move the
  // sum off the total: weights 1 and 30 split 10 creeps into 1 and 10.
  if (subCount >= 2 && !similarSubWave) {
    for (std::size_t i = 0; i < wave.subWaveList.size(); ++i) {
      int n;
      if (weightSum > 0) {
        n = std::max(1, RoundToInt(picked[i] / weightSum * static_cast<float>(total)));
      } else {  // no weights to share by: evenly, the remainder to the first sub-waves
        // 7 creeps over 3 sub-waves give 3, 2 and 2.
        n = std::max(1, total / subCount + (static_cast<int>(i) < total % subCount ? 1 : 0));
      }
      wave.subWaveList[i].spawnCount = n;
    }
  }
  return wave;
}

// The result follows the catalogue's order: a known creep keeps its item with its tuned curves, a
// new one gets an item with all overrides on, and items whose creep is no longer listed drop out.
// The old list is replaced only after the loop, because the search still reads it.
void SpawnGenerator::UpdateUnitList() {
  std::vector<GenItem> updated;
  for (const eng::Ref<UnitCreep>& ref : Creep_DB::GetList(true)) {
    UnitCreep* creep = ref.get();
    if (!creep) continue;
    auto it = std::find_if(genItemList.begin(), genItemList.end(),
                           [&](const GenItem& g) { return g.unitPrefabID == creep->prefabID; });
    if (it != genItemList.end()) {
      updated.push_back(*it);
    } else {
      GenItem item(creep);
      item.SetAllOverride(true);
      updated.push_back(std::move(item));
    }
  }
  genItemList = std::move(updated);
}

}  // namespace vorn
