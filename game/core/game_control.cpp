#include "game/core/game_control.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/field_check.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/key_value_store.h"
#include "engine/time/clock.h"
#include "game/audio/audio_manager.h"
#include "game/core/object_pool_manager.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/core/vorn_adapter.h"

namespace vorn {

std::span<const char* const> EnumNames(GameControl::_GameState*) {
  static const char* const names[] = {"Init", "Playing", "Paused", "Over"};
  return names;
}

const char* GameControl::StateName(_GameState s) {
  auto names = EnumNames(static_cast<_GameState*>(nullptr));
  const auto i = static_cast<std::size_t>(s);
  return i < names.size() ? names[i] : "?";
}

void GameControl::VisitFields(eng::FieldVisitor& v) {
  v("gameState", gameState)("levelID", levelID)("capLife", capLife)("life", life)("lifeCap", lifeCap)(
      "regenLife", regenLife)("lifeRegen", lifeRegen)("lifeRegenMul", lifeRegenMul)(
      "rscGainOnWin", rscGainOnWin)("perkRscGainOnWin", perkRscGainOnWin)("nextLevelName", nextLevelName)(
      "mainMenuName", mainMenuName);
}

void GameControl::CheckFields(eng::FieldCheck& check) {
  check.Within("life", life, 1, kMaxLife, 10);
  if (capLife) check.Within("lifeCap", lifeCap, 1, kMaxLife, 10);
  check.Within("lifeRegen", lifeRegen, -kMaxLifeRegen, kMaxLifeRegen, 0);
}

void GameControl::Awake() {
  instance = this;
  // The object pool first; the simulation's managers come up on the hub event, in the order
  // the type registration gives them.
  ObjectPoolManager::Init();
  VORN::OnLevelAwake();
  if (highestLevelID < levelID) highestLevelID = levelID;
}

void GameControl::Start() {
  RscManager::MatchRscList(rscGainOnWin, 0.0f);
}

void GameControl::FixedUpdate() {
  RegenerateLife();
}

void GameControl::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

bool GameControl::HasGameStarted() {
  return instance && instance->gameState != _GameState::Init;
}
bool GameControl::IsGamePlaying() {
  return instance && instance->gameState == _GameState::Playing;
}
bool GameControl::IsGameOver() {
  return instance && instance->gameState == _GameState::Over;
}
bool GameControl::IsGamePaused() {
  return instance && instance->gameState == _GameState::Paused;
}
bool GameControl::HasPlayerWon() {
  return instance && instance->playerWon;
}
int GameControl::GetLife() {
  return instance ? instance->life : 0;
}
int GameControl::GetLifeCap() {
  return instance ? instance->lifeCap : 0;
}
bool GameControl::CapLife() {
  return instance && instance->capLife;
}

void GameControl::StartGame() {
  if (instance) instance->gameState = _GameState::Playing;
}

void GameControl::GainLife(int value) {
  if (instance) instance->_GainLife(value);
}

void GameControl::LostLife(int value) {
  if (instance) instance->_LostLife(value);
}

void GameControl::ModifyLifeCap(int value) {
  if (instance) instance->_ModifyLifeCap(value);
}

void GameControl::ModifyLifeRegen(float value) {
  if (instance) instance->lifeRegen += value;
}

void GameControl::ModifyLifeRegenMultiplier(float value) {
  if (instance) instance->lifeRegenMul += value;
}

void GameControl::EndGame() {
  if (instance) instance->_EndGame();
}

void GameControl::_GainLife(int value) {
  // A lost level stays lost: a kill or a cleared wave behind the game-over screen gives none.
  if (value == 0 || gameState == _GameState::Over) return;
  if (capLife) {
    if (life >= lifeCap) return;
    value = std::min(value, lifeCap - life);
  }
  life += value;
  // Authored negative gains (creep, wave or perk rewards) can take life to 0: that is a loss.
  SettleLife();
}

void GameControl::_LostLife(int value) {
  if (value == 0) return;
  life = std::max(0, life - value);
  VORN::OnLifeChanged(life);
  if (life <= 0) {
    _EndGame();
    return;
  }
  AudioManager::OnLostLife();  // not when the loss ended the game: the loss sound plays then
}

void GameControl::_ModifyLifeCap(int value) {
  if (value == 0 || !capLife) return;
  lifeCap += value;
  if (value > 0) life += value;
  life = std::min(life, lifeCap);
  SettleLife();
}

void GameControl::SettleLife() {
  life = std::max(0, life);
  VORN::OnLifeChanged(life);
  if (life <= 0 && gameState != _GameState::Over) _EndGame();
}

void GameControl::RegenerateLife() {
  if (gameState == _GameState::Over) return;  // no life climbing back behind the game-over screen
  if (!regenLife || lifeRegen == 0) return;
  if (capLife && life >= lifeCap) return;
  lifeRegenCached += lifeRegen * lifeRegenMul * eng::Time::fixedDeltaTime();
  if (lifeRegenCached > 1) {
    const float n = std::floor(lifeRegenCached);
    _GainLife(static_cast<int>(n));
    lifeRegenCached -= n;
  }
}

void GameControl::_EndGame() {
  if (gameState == _GameState::Over) return;
  playerWon = life > 0;
  gameState = _GameState::Over;
  if (playerWon) {
    // Paid through the perk-modified generic gain, then kept for the next level.
    RscManager::GainRsc(rscGainOnWin, RscManager::_GainType::Generic);
    VORN::OnLevelWon(perkRscGainOnWin);  // the perk points and the perk progress cache
    RscManager::CachedRsc();
    AudioManager::OnPlayerWon();
  } else {
    AudioManager::OnPlayerLost();
  }
  eng::Log::Info(std::string("Game Over ") + (playerWon ? "True" : "False") + "    " + StateName(gameState));
  VORN::OnGameOver(playerWon);
}

// Through the level adapter on the scene object "VORN" and its loading screen; a level without
// one loads the scene directly, so leaving never gets stuck.
void GameControl::LeaveTo(const std::string& sceneName) {
  if (VORNAdapter* adapter = VORNAdapter::Find()) {
    adapter->LoadScene(sceneName);
  } else {
    eng::Log::Warning("GameControl: no level adapter on a \"VORN\" object; loading scene \"" + sceneName +
                      "\" directly");
    eng::SceneManager::LoadScene(sceneName);
  }
  eng::Time::SetTimeScale(1);
}

// Where a button that leaves the level goes while a scene it names is missing (no main menu or
// next level yet): the level starts again and says why, rather than the button doing nothing.
void GameControl::LeaveOrRestart(const std::string& sceneName, const char* whyRestart) {
  if (VORNAdapter::SceneExists(sceneName)) {
    LeaveTo(sceneName);
    return;
  }
  VORN::PopupMessageNextScene(whyRestart);
  LeaveTo(eng::SceneManager::ActiveName());
}

void GameControl::RestartLevel() {
  eng::Log::Info("Restart level");
  LeaveTo(eng::SceneManager::ActiveName());
}

void GameControl::NextLevel() {
  eng::Log::Info("load next level");
  const std::string menu = instance ? instance->mainMenuName : std::string();
  if (VORNAdapter::SceneExists(menu)) {
    // The main menu opens on the level map while this key exists.
    eng::Store::Get().SetString("OpenMap", "");
    eng::Store::Get().Commit();
    LeaveTo(menu);
    return;
  }
  LeaveOrRestart(instance ? instance->nextLevelName : std::string(),
                 "No next level yet: playing this one again");
}

void GameControl::MainMenu() {
  eng::Log::Info("load main menu");
  LeaveOrRestart(instance ? instance->mainMenuName : std::string(),
                 "No main menu yet: the level starts again");
}

void GameControl::InvalidAction(const std::string& msg) {
  VORN::PopupMessage(msg);
  AudioManager::OnInvalidAction();
}

void GameControl::ResetStatics() {
  highestLevelID = 0;
  instance.reset();
}

}  // namespace vorn
