#pragma once
// The first level's tutorial: wave 1 teaches building a crossbow tower, wave 2 an electricity
// tower, wave 3 casting an ability; then every platform and button opens up. It drives the
// ordinary level through the hub: a step waits a few seconds of game time, shows its message
// (not pausing), slows the game to an almost-stop and points the arrows at what to press;
// the right press ends the step and gives the speed back. Until a step needs them, the
// platforms are locked (off the platform layer), the ability bar is hidden and the terrain's
// box collider is off (the ability's target zone has a collider of its own).
//
// Authored fields: "uimodal", "platforms" (index 0 the crossbow spot, 5 the electricity spot,
// each with a hidden "TrainingArrow" child), "crossbowSprite", "electricitySprite",
// "crownSprite" (texture paths), "terrain", "abilityButtons" (the parent of the ability
// buttons "Button0", "Button1"), "abilityTargetArrow", "abilityParticle", "uiAbilityButton",
// "enemyInfo", "enemyInfoModal" (inactive until the end). Interface fields left unset take the
// level's one message window, ability bar and new-enemy bar: those live inside the interface
// template, which the scene file cannot point into.
//
// Couplings: build button 2 is the crossbow tower and 1 the electricity tower (the level's
// buildable order); "Button1" is an ability that needs a target.

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "game/frontend/level_training.h"
#include "game/ui/ui_object.h"

namespace vorn {

class Ability;
class BuildPlatform;
class UIAbilityButton;
class UIModal;
class UnitTower;

class Level1Training : public eng::Behaviour {
  ENG_COMPONENT(Level1Training)

 public:
  static constexpr float kSlowSpeed = 0.001f;
  static constexpr int kCrossbowPlatform = 0;
  static constexpr int kElectricityPlatform = 5;
  static constexpr int kCrossbowButton = 2;
  static constexpr int kElectricityButton = 1;
  static constexpr int kTargetAbility = 1;  // "Button1"
  static constexpr float kCrossbowDelay = 5;
  static constexpr float kElectricityDelay = 11;
  static constexpr float kAbilityDelay = 18;
  static constexpr float kClosingDelay = 2;
  static constexpr float kArrowsShownFor = 10;

  eng::Ref<UIModal> uimodal;
  std::vector<eng::Ref<BuildPlatform>> platforms;
  std::string crossbowSprite;
  std::string electricitySprite;
  std::string crownSprite;
  eng::Ref<eng::GameObject> terrain;
  eng::Ref<eng::GameObject> abilityButtons;
  eng::Ref<eng::GameObject> abilityTargetArrow;
  eng::Ref<eng::GameObject> abilityParticle;
  eng::Ref<UIAbilityButton> uiAbilityButton;
  eng::Ref<eng::GameObject> enemyInfo;
  eng::Ref<eng::GameObject> enemyInfoModal;

  bool crossbowTowerTrainingStarted = false;
  bool electricityTowerTrainingStarted = false;
  bool abilityTrainingStarted = false;
  // The build buttons of the last build-menu-opened event.
  std::vector<UIButton> buildButtons;
  int currentWave = 0;
  eng::Color orange = training::kOrange;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  // The speed the game returns to when the running steps end.
  float CachedTimeScale() const { return slow_.Cached(); }
  // The ability step has picked its ability and shows where to aim it.
  bool AbilityTargetShown() const { return abilityPicked_; }
  bool ClosingDone() const { return closingDone_; }

  BuildPlatform* Platform(int idx) const;

 private:
  // One of the two build steps.
  struct BuildStep {
    bool* started;
    int platform;
    int button;
    bool slowed = false;
  };
  BuildStep crossbowStep_{&crossbowTowerTrainingStarted, kCrossbowPlatform, kCrossbowButton};
  BuildStep electricityStep_{&electricityTowerTrainingStarted, kElectricityPlatform, kElectricityButton};
  // The running build step the build menu serves (the earlier one when both run).
  BuildStep* RunningBuildStep();

  eng::Routine BuildStepRoutine(BuildStep* step, float delay, std::string title, std::string text,
                                std::string sprite);
  eng::Routine AbilityStepRoutine();
  eng::Routine ClosingRoutine();
  eng::Routine HideArrowsLater();
  void EndBuildStep(BuildStep& step, UnitTower* tower);
  void ShowPlatformArrow(int idx, bool on);
  UIButton* BuildButton(int idx);
  eng::GameObject* AbilityButton(const char* name) const;
  void ShowAbilityBar(bool on);
  void SetTerrainCollider(bool on);

  void OnNewWave(int wave);
  void OnTowerConstructing(UnitTower* tower);
  void OnBuildMenuOpen(const std::vector<UIButton*>& buttons);
  void OnBuildMenuClose();
  void OnBuildMenuTowerSelect(UnitTower* tower);
  void OnSelectAbility(Ability* ability);
  void OnActivateAbility(Ability* ability);
  void OnPopupModalClosed();

  training::SlowTime slow_;
  bool subscribed_ = false;
  bool abilitySlowed_ = false;
  bool abilityPicked_ = false;
  bool armedSeen_ = false;  // the picked ability has been armed since the pick
  bool closingDone_ = false;
};

}  // namespace vorn
