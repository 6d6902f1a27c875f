/*
 * Checks a wave's authored fields together with its sub-waves, and pays the reward for clearing it
 * through the life, resource, perk and ability managers.
 */
#include "game/spawning/wave.h"

#include "game/abilities/ability_manager.h"
#include "game/content/content_check.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/perks/perk_manager.h"

namespace vorn {

void Wave::CheckFields(eng::FieldCheck& check, const std::string& path) {
  check.Within(path + "/timeToNextWave", timeToNextWave, 0, SubWave::kMaxSeconds, 5);
  content_check::Amounts(check, path + "/rscGainOnCleared", rscGainOnCleared);
  // The index in the path tells which sub-wave failed: the second one reports below subWaveList/1.
  for (std::size_t i = 0; i < subWaveList.size(); ++i)
    subWaveList[i].CheckFields(check, path + "/subWaveList/" + std::to_string(i));
}

float Wave::GetSpawnDuration() const {
  float d = 0;
  for (const SubWave& s : subWaveList) d += s.GetSpawnDuration();
  return d;
}

// Pays on each call, so the caller has to test IsCleared first.
void Wave::Cleared() {
  cleared = true;
  GameControl::GainLife(PerkManager::GetLifeGainOnWaveCleared(lifeGainOnCleared));
  RscManager::GainRsc(rscGainOnCleared, RscManager::_GainType::WaveCleared);
  PerkManager::GainRsc(perkRscGainOnCleared);
  AbilityManager::GainRsc(PerkManager::GetAbRscGainOnWaveCleared(abilityRscGainOnCleared));
  // Perks get a 1-based number: waveIdx 0 is reported as 1.
  PerkManager::WaveCleared(waveIdx + 1);
}

}  // namespace vorn
