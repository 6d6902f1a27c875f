#include "game/spawning/wave.h"

#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"

namespace vorn {

float Wave::GetSpawnDuration() const {
  float d = 0;
  for (const SubWave& s : subWaveList) d += s.GetSpawnDuration();
  return d;
}

void Wave::Cleared() {
  cleared = true;
  // The perk manager's life and energy bonuses on a cleared wave, its perk currency and its
  // wave-cleared grants, and the ability energy, are paid here once those managers exist.
  GameControl::GainLife(lifeGainOnCleared);
  RscManager::GainRsc(rscGainOnCleared, RscManager::_GainType::WaveCleared);
}

}  // namespace vorn
