#include "game/frontend/level_record.h"

#include <cmath>

#include "engine/math/math.h"
#include "engine/time/clock.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/spawning/spawn_manager.h"

namespace vorn {

void LevelRecord::Note(int wave) {
  WaveEnd e;
  e.wave = wave;
  e.seconds = eng::Time::time() - startTime_;
  e.life = GameControl::GetLife();
  // Asked only of a live bank: the look-up warns in a scene without one.
  if (RscManager::instance) e.rsc = RscManager::GetResourceList();
  ends_.push_back(std::move(e));
}

void LevelRecord::Poll() {
  const GameControl* level = GameControl::instance.get();
  if (!level) return;  // the menu, a loading screen: the last level's record stands
  // A restart may put the new controller where the old one was: a level that is not over
  // after this one ended is a new one too.
  if (level != level_ || ends_.empty() || (ended_ && !GameControl::IsGameOver())) {
    level_ = level;
    startTime_ = eng::Time::time();
    cleared_ = 0;
    ended_ = false;
    ends_.clear();
    Note(0);
  }
  if (ended_) return;
  const int cleared = SpawnManager::GetClearedWaveCount();
  while (cleared_ < cleared) Note(++cleared_);
  if (GameControl::IsGameOver()) {
    ended_ = true;
    // Lost (or won) during a wave that was called but not cleared: that wave's end too.
    if (SpawnManager::GetCalledWaveCount() > cleared_) Note(cleared_ + 1);
  }
}

std::string LevelRecord::Json() const {
  std::string s = "[";
  for (const WaveEnd& e : ends_) {
    std::string rsc;
    for (int v : e.rsc) rsc += (rsc.empty() ? "" : ",") + std::to_string(v);
    s += (s.size() > 1 ? ",{" : "{") + std::string("\"wave\":") + std::to_string(e.wave) +
         ",\"at\":" + eng::math::FormatGeneral(std::round(e.seconds * 1000) / 1000) +
         ",\"lives\":" + std::to_string(e.life) + ",\"rsc\":[" + rsc + "]}";
  }
  return s + "]";
}

}  // namespace vorn
