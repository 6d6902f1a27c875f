#pragma once
// One wave of a level: sub-waves that start together, the countdown that follows it, the
// count of its creeps still alive, and the reward paid once when it is cleared.

#include <vector>

#include "engine/scene/fields.h"
#include "game/spawning/sub_wave.h"

namespace vorn {

class Wave {
 public:
  int waveIdx = -1;  // 0-based; set from the list position at set-up
  std::vector<SubWave> subWaveList{SubWave()};
  float timeToNextWave = 5;
  int activeUnitCount = 0;  // its creeps alive (those spawned by its creeps included)
  bool spawned = false;     // every sub-wave finished spawning
  bool cleared = false;     // cleared and rewarded
  bool clean = true;        // no creep of it reached a destination or looped; nothing reads it
  std::vector<float> rscGainOnCleared;
  int perkRscGainOnCleared = 0;
  int abilityRscGainOnCleared = 0;
  int lifeGainOnCleared = 0;

  Wave() = default;
  explicit Wave(int idx) : waveIdx(idx) {}

  // Authored fields only; the run-time counters and flags start fresh.
  void VisitFields(eng::FieldVisitor& v) {
    v("subWaveList", subWaveList)("timeToNextWave", timeToNextWave)("rscGainOnCleared", rscGainOnCleared)(
        "perkRscGainOnCleared", perkRscGainOnCleared)("abilityRscGainOnCleared", abilityRscGainOnCleared)(
        "lifeGainOnCleared", lifeGainOnCleared);
  }

  // timeToNextWave 0..SubWave::kMaxSeconds (5 instead), then every sub-wave's rules.
  void CheckFields(eng::FieldCheck& check, const std::string& path);
  Wave Clone() const { return *this; }
  float GetSpawnDuration() const;
  bool CheckClear() const { return spawned && activeUnitCount <= 0; }
  bool IsCleared() const { return cleared; }
  // Marks it cleared and pays the reward: life, resources, perk currency, ability energy.
  void Cleared();
};

}  // namespace vorn
