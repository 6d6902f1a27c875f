#pragma once
// The pause menu: resume, restart, main menu, and the effect and interface volume sliders
// (each slider may be left out). A pausing modal: the game stands while it is open, and Back
// resumes.
//
// Authored fields (object references): "sliderVolumeSFX", "sliderVolumeUI", "buttonResume",
// "buttonRestart", "buttonMainMenu".

#include "engine/scene/component.h"
#include "game/ui/ui_object.h"
#include "game/ui/ui_screen.h"

namespace eng {
class Slider;
}

namespace vorn {

class UIPauseScreen : public UIScreen {
  ENG_COMPONENT(UIPauseScreen)

 public:
  eng::Ref<eng::Slider> sliderVolumeSFX;
  eng::Ref<eng::Slider> sliderVolumeUI;
  UIButton buttonResume;
  UIButton buttonRestart;
  UIButton buttonMainMenu;

  static inline eng::Ref<UIPauseScreen> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Show pauses, Hide resumes; both do nothing without a screen.
  static void Show();
  static void Hide();
  static bool IsActive();

  static void ResetStatics() { instance = nullptr; }

 protected:
  bool OnBack() override;

 private:
  void _ShowPause();
  void _HidePause();
};

}  // namespace vorn
