#pragma once
// Waves made from rules instead of authored data, for endless levels and levels that ask for
// generated waves. Every number is a curve over the wave index (GenAttribute: a linear ramp
// with a random spread and optional limits); each creep type has a GenItem with its own
// eligibility, odds, spacing and stat curves. A wave picks creep types by weighted chance,
// splits its creep count among sub-waves by the picked weights and spreads the sub-waves over
// the start routes, preferring routes not yet used. Draws come from the game's random source,
// so a seed gives the same waves.

#include <vector>

#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "game/spawning/wave.h"

namespace vorn {

class UnitCreep;

class GenAttribute {
 public:
  float startValue = 1;
  float incrementRate = 1;
  float deviation = 0;  // relative: 0.2 spreads the value by up to 20 % either way
  float limitMin = -1;  // negative: no limit
  float limitMax = -1;

  GenAttribute() = default;
  static GenAttribute Disabled() {
    GenAttribute a;
    a.Disable();
    return a;
  }
  void Disable() { startValue = incrementRate = deviation = 0; }

  float GetValue(int waveIdx, bool debug = false) const;
  int GetValueInt(int waveIdx, bool debug = false) const;

  void VisitFields(eng::FieldVisitor& v);
};

class GenItem {
 public:
  int unitPrefabID = -1;
  eng::Ref<UnitCreep> prefab;
  bool enabled = true;
  int minWave = 0;
  int maxWave = -1;  // below 1: no limit
  GenAttribute attOdds;
  GenAttribute attInterval;
  bool enableHPOverride = true, enableSHOverride = true, enableSpeedOverride = true, enableRscOverride = true;
  GenAttribute attHP, attSH, attSpeed;
  std::vector<GenAttribute> attRscGain;  // one per resource

  GenItem() = default;
  explicit GenItem(UnitCreep* creep);

  bool IsAvailable(int waveIdx) const;
  void VerifyRsc(int count);
  float GetOdds(int waveIdx) const { return attOdds.GetValue(waveIdx); }
  float GetInterval(int waveIdx) const { return attInterval.GetValue(waveIdx); }
  // -1 (keep the template's) when that override is off.
  float GetHP(int waveIdx) const { return enableHPOverride ? attHP.GetValue(waveIdx) : -1; }
  float GetSH(int waveIdx) const { return enableSHOverride ? attSH.GetValue(waveIdx) : -1; }
  float GetSpeed(int waveIdx) const { return enableSpeedOverride ? attSpeed.GetValue(waveIdx) : -1; }
  std::vector<int> GetRscGain(int waveIdx) const;
  void SetAllOverride(bool flag) {
    enableHPOverride = enableSHOverride = enableSpeedOverride = enableRscOverride = flag;
  }

  void VisitFields(eng::FieldVisitor& v);
};

class SpawnGenerator {
 public:
  GenAttribute attSubWaveCount;
  GenAttribute attTotalUnitCount;
  GenAttribute attLifeGainOnCleared;
  std::vector<GenAttribute> attRscGainOnCleared;  // fitted to the resource count on first use
  GenAttribute attPerkRscGainOnCleared;
  GenAttribute attAbilityRscGainOnCleared;
  float waveIntervalMin = 5;
  float waveIntervalMax = 10;
  bool useAllPath = false;
  bool limitSubWaveCountToPath = true;
  bool similarSubWave = false;
  std::vector<GenItem> genItemList;

  Wave Generate(int waveIdx);
  void Init();
  // Weighted: the first index whose running sum passes a draw in [0, total]; negative weights
  // count as 0 and an all-zero list picks uniformly (-1 only for an empty list).
  static int ChooseOption(const std::vector<float>& odds);
  // Uniform in [0, count); -1 for no options.
  static int ChooseOption(int count);
  // Rebuilds genItemList from the creep catalogue, keeping the items it has.
  void UpdateUnitList();

  void VisitFields(eng::FieldVisitor& v);

 private:
  bool init = false;
};

}  // namespace vorn
