#pragma once
// The spawn button with the countdown to the next wave, and the perk, fast-forward and pause
// buttons. The spawn button calls the next wave; it hides when a wave starts and shows again
// when the spawn manager allows the next call.
//
// Authored fields (object references): "buttonSpawn" (its "Text" reads "Spawn (19.5s)" before a
// first wave that calls itself, "Ready (4.5s)" while a countdown runs, then "Ready"), "sliderSpawnTimer" (the
// fraction of the countdown left), "buttonPerk", "buttonFF" ("Text" ">" / ">>"), "buttonPause". Do not point
// a UIHUD at the same buttons: each would toggle the speed on one press.

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/ui/ui_object.h"

namespace eng {
class Slider;
}

namespace vorn {

class UIHUDButton : public eng::Behaviour {
  ENG_COMPONENT(UIHUDButton)

 public:
  UIButton buttonSpawn;
  eng::Ref<eng::Slider> sliderSpawnTimer;
  UIButton buttonPerk;
  UIButton buttonFF;
  UIButton buttonPause;
  bool coutingDown = false;

  void VisitFields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void OnSpawnButton();
  void OnNewWave(int wave);
  void OnEnableSpawn();
  void OnSpawnCountDown();

 private:
  void CountDownStep();
  bool autoStartShown_ = false;  // the first-wave countdown is on the button
};

}  // namespace vorn
