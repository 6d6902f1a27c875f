#pragma once
// The level controller: state (not started, playing, over), the player's life and its
// regeneration, the rewards of a won level, and leaving the level (restart, continue, main
// menu). Its creation brings up the level's other managers in a fixed order. Every other class
// reaches it through the static operations, which act on the scene's single controller and do
// nothing (or answer the defaults) when there is none.

#include <span>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace vorn {

class GameControl : public eng::Behaviour {
  ENG_COMPONENT(GameControl)

 public:
  // Paused is defined and queried but never set: pausing uses the engine's time scale.
  enum class _GameState { Init, Playing, Paused, Over };

  _GameState gameState = _GameState::Init;
  int levelID = -1;
  // Highest level number entered since the program started; not stored on the device.
  static inline int highestLevelID = 0;
  bool capLife = false;
  int life = 10;
  int lifeCap = 10;
  bool regenLife = false;
  float lifeRegen = 0;              // life per second
  float lifeRegenMul = 1;           // raised additively by perks
  std::vector<float> rscGainOnWin;  // a resource list
  int perkRscGainOnWin = 0;
  static inline eng::Ref<GameControl> instance;
  // Continuing goes to the main menu's level map; while the main menu scene is missing, to
  // nextLevelName, and while that is missing too, the level restarts with a notice.
  std::string nextLevelName;
  std::string mainMenuName;

  void VisitFields(eng::FieldVisitor& v) override;
  // life 1..kMaxLife (10 instead), lifeCap 1..kMaxLife when capLife (10 instead), lifeRegen
  // within +-kMaxLifeRegen (0 instead).
  void CheckFields(eng::FieldCheck& check) override;
  static constexpr int kMaxLife = 1000000;
  static constexpr float kMaxLifeRegen = 1000;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  static bool HasGameStarted();
  static bool IsGamePlaying();
  static bool IsGameOver();
  static bool IsGamePaused();
  static bool HasPlayerWon();
  static int GetHighestLevelID() { return highestLevelID; }
  static int GetLife();
  static int GetLifeCap();
  static bool CapLife();

  // The first wave was called.
  static void StartGame();
  static void GainLife(int value);
  static void LostLife(int value);
  static void ModifyLifeCap(int value);
  static void ModifyLifeRegen(float value);
  static void ModifyLifeRegenMultiplier(float value);
  // Ends the level once: won when life is left.
  static void EndGame();
  static void RestartLevel();
  static void NextLevel();
  static void MainMenu();
  // Refuses a player action: a floating notice with msg and the invalid-action sound.
  static void InvalidAction(const std::string& msg);

  static const char* StateName(_GameState s);
  static void ResetStatics();

 private:
  void _GainLife(int value);
  void _LostLife(int value);
  void _ModifyLifeCap(int value);
  void _EndGame();
  void RegenerateLife();
  // After a change that may have taken life to 0 or below: clamp and end the level.
  void SettleLife();
  static void LeaveTo(const std::string& sceneName);
  static void LeaveOrRestart(const std::string& sceneName, const char* whyRestart);

  bool playerWon = false;
  float lifeRegenCached = 0;  // fractional life accumulated by regeneration
};

std::span<const char* const> EnumNames(GameControl::_GameState*);

}  // namespace vorn
