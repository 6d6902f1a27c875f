#include "game/spawning/wave.h"

#include "game/abilities/ability_manager.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"

namespace vorn {

void Wave::CheckFields(eng::FieldCheck& check, const std::string& path) {
  check.Within(path + "/timeToNextWave", timeToNextWave, 0, SubWave::kMaxSeconds, 5);
  for (std::size_t i = 0; i < subWaveList.size(); ++i)
    subWaveList[i].CheckFields(check, path + "/subWaveList/" + std::to_string(i));
}

float Wave::GetSpawnDuration() const {
  float d = 0;
  for (const SubWave& s : subWaveList) d += s.GetSpawnDuration();
  return d;
}

void Wave::Cleared() {
  cleared = true;
  // The perk manager's life and energy bonuses on a cleared wave, its perk currency and its
  // wave-cleared grants are paid here once that manager exists.
  GameControl::GainLife(lifeGainOnCleared);
  RscManager::GainRsc(rscGainOnCleared, RscManager::_GainType::WaveCleared);
  AbilityManager::GainRsc(abilityRscGainOnCleared);
}

}  // namespace vorn
