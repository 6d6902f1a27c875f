#pragma once
// The third level's tutorial: upgrading a tower. Until the player has started an upgrade of
// the crossbow tower that stands at the start, the platforms are locked (off the platform
// layer) and the ability bar is hidden. Closing the opening message (or any later message
// window) starts the step: the game runs at a tenth of its speed and an arrow points at the
// tower; opening its panel moves the arrow to the first upgrade button, whose hint asks for a
// second tap once it is tapped; the next construction ends the step, opens the platforms,
// shows the ability bar and the level's hint pointers and gives the speed back.
//
// Authored fields: "uimodal", "platforms", "abilityButtons", "crossbowTower" (with a hidden
// "TrainingArrow" child), "upgradeButton" (the tower panel's first upgrade button, with hidden
// "TrainingArrow" and "TrainingText" children), "pointers" (inactive until the step ends).
// Interface fields left unset take the level's message window, ability bar and tower panel.

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/frontend/level_training.h"

namespace vorn {

class BuildPlatform;
class UIModal;
class UnitTower;

class Level3Training : public eng::Behaviour {
  ENG_COMPONENT(Level3Training)

 public:
  static constexpr float kSlowSpeed = 0.1f;

  eng::Ref<UIModal> uimodal;
  std::vector<eng::Ref<BuildPlatform>> platforms;
  eng::Ref<eng::GameObject> abilityButtons;
  eng::Ref<UnitTower> crossbowTower;
  eng::Ref<eng::GameObject> upgradeButton;
  eng::Ref<eng::GameObject> pointers;
  bool upgradeTrainingStarted = false;
  eng::Color orange = training::kOrange;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

  float CachedTimeScale() const { return slow_.Cached(); }

 private:
  void OnPopupModalClosed();
  void OnUpgradeMenuOpened(UnitTower* tower);
  void OnUpgradeButtonClicked(UnitTower* tower);
  void OnTowerConstructing(UnitTower* tower);
  void ShowTowerArrow(bool on);

  training::SlowTime slow_;
  std::string upgradeHint_;  // the authored hint text of the upgrade button
  bool subscribed_ = false;
};

}  // namespace vorn
