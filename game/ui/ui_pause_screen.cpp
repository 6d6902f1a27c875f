/*
 * Wires the pause menu to the rest of the interface. Awake publishes the screen through the static
 * instance and the showPauseScreen hook, and Start fills the sliders and binds the buttons. The
 * resume button and Back both end in _HidePause. Opening and closing share the modal state as
 * their guard, so a repeated call does nothing.
 */
#include "game/ui/ui_pause_screen.h"

#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_control.h"
#include "game/ui/ui_control.h"

namespace vorn {

void UIPauseScreen::VisitFields(eng::FieldVisitor& v) {
  v("sliderVolumeSFX", sliderVolumeSFX)("sliderVolumeUI", sliderVolumeUI)(
      "buttonResume", buttonResume.rootObj)("buttonRestart", buttonRestart.rootObj)("buttonMainMenu",
                                                                                    buttonMainMenu.rootObj);
}

void UIPauseScreen::Awake() {
  UIScreen::Awake();
  instance = this;
  UIControl::hooks.showPauseScreen = [] { Show(); };
}

void UIPauseScreen::OnDestroy() {
  UIScreen::OnDestroy();
  // When a later Awake has taken over the instance, the statics belong to that screen and must
  // survive this one's end.
  if (instance.get() != this) return;
  instance = nullptr;
  UIControl::hooks.showPauseScreen = nullptr;
}

void UIPauseScreen::Start() {
  if (eng::Slider* s = sliderVolumeSFX.get()) {
    // The current volume is set silently and before the listener is bound, so filling in the
    // slider does not write it back to AudioManager.
    s->SetValueWithoutNotify(AudioManager::GetVolumeSFX());
    s->onValueChanged.SetListener([](float v) { AudioManager::SetVolumeSFX(v); });
  }
  if (eng::Slider* s = sliderVolumeUI.get()) {
    s->SetValueWithoutNotify(AudioManager::GetVolumeUI());
    s->onValueChanged.SetListener([](float v) { AudioManager::SetVolumeUI(v); });
  }
  buttonResume.Init();
  buttonRestart.Init();
  buttonMainMenu.Init();
  if (buttonResume.button) buttonResume.button->onClick.SetListener([] { Hide(); });
  if (buttonRestart.button) buttonRestart.button->onClick.SetListener([] { GameControl::RestartLevel(); });
  if (buttonMainMenu.button) buttonMainMenu.button->onClick.SetListener([] { GameControl::MainMenu(); });
  // Not when it was opened before its first frame (a press on the first frame).
  if (!IsModalOpen()) _Hide(true);
}

void UIPauseScreen::Show() {
  if (UIPauseScreen* p = instance.get()) p->_ShowPause();
}

void UIPauseScreen::Hide() {
  if (UIPauseScreen* p = instance.get()) p->_HidePause();
}

bool UIPauseScreen::IsActive() {
  return instance && instance->gameObject()->activeSelf() && instance->IsModalOpen();
}

bool UIPauseScreen::OnBack() {
  _HidePause();
  return true;
}

void UIPauseScreen::_ShowPause() {
  // Together with the check in _HidePause this keeps EnterModal and LeaveModal strictly paired.
  if (IsModalOpen()) return;
  EnterModal(true);
  _Show(false);
}

void UIPauseScreen::_HidePause() {
  // A call on a closed menu also stops here, before the store is committed.
  if (!IsModalOpen()) return;
  LeaveModal();
  _Hide(false);
  // The volumes chosen are kept now: a device may end the app without a clean quit.
  eng::Store::Get().Commit();
}

}  // namespace vorn
