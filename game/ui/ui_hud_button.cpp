/*
 * Drives the button that calls the next wave and the timers shown on it. The spawn manager's
 * events switch the button on and off and start the countdown between waves, while Update redraws
 * the time left by asking SpawnManager each frame. Two timers share the same label and slider: the
 * countdown between waves, marked by coutingDown, takes precedence over the one before an
 * automatic first wave. Fast-forward is handed to UIHUD::OnFFButton, and pause goes through the
 * UIControl hook.
 */
#include "game/ui/ui_hud_button.h"

#include <cmath>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/vorn.h"
#include "game/perks/perk_manager.h"
#include "game/spawning/spawn_manager.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_hud.h"
#include "game/ui/ui_perk_screen.h"

namespace vorn {

namespace {

// One decimal, rounded half away from zero ("4.5", "10.0").
std::string OneDecimal(float t) {
  // Rounding to whole tenths first lets the carry reach the integer part: 9.96 becomes 100 tenths
  // and prints "10.0", not "9.10".
  const long tenths = std::lround(static_cast<double>(t) * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(std::labs(tenths % 10));
}

}  // namespace

void UIHUDButton::VisitFields(eng::FieldVisitor& v) {
  v("buttonSpawn", buttonSpawn.rootObj)("sliderSpawnTimer", sliderSpawnTimer)(
      "buttonPerk", buttonPerk.rootObj)("buttonFF", buttonFF.rootObj)("buttonPause", buttonPause.rootObj);
}

void UIHUDButton::OnEnable() {
  VORN::onNewWaveE.Subscribe(this, &UIHUDButton::OnNewWave);
  VORN::onEnableSpawnE.Subscribe(this, &UIHUDButton::OnEnableSpawn);
  VORN::onSpawnCountDownE.Subscribe(this, &UIHUDButton::OnSpawnCountDown);
}

void UIHUDButton::OnDisable() {
  VORN::onNewWaveE.Unsubscribe(this, &UIHUDButton::OnNewWave);
  VORN::onEnableSpawnE.Unsubscribe(this, &UIHUDButton::OnEnableSpawn);
  VORN::onSpawnCountDownE.Unsubscribe(this, &UIHUDButton::OnSpawnCountDown);
}

void UIHUDButton::Start() {
  buttonSpawn.Init();
  if (buttonSpawn.button) buttonSpawn.button->onClick.SetListener([this] { OnSpawnButton(); });
  buttonSpawn.SetActive(true);
  // Hidden until a countdown or an automatic first wave has something to show.
  if (sliderSpawnTimer) sliderSpawnTimer->gameObject()->SetActive(false);

  // The perk screen opens where there is one to open.
  buttonPerk.Init();
  buttonPerk.SetActive(PerkManager::IsEnabled() && UIPerkScreen::instance);
  if (buttonPerk.button) buttonPerk.button->onClick.SetListener([] { UIPerkScreen::Show(); });
  buttonFF.Init();
  if (buttonFF.button) buttonFF.button->onClick.SetListener([this] { UIHUD::OnFFButton(buttonFF); });
  buttonPause.Init();
  if (buttonPause.button)
    buttonPause.button->onClick.SetListener([] {
      if (UIControl::hooks.showPauseScreen) UIControl::hooks.showPauseScreen();
    });
}

void UIHUDButton::OnSpawnButton() {
  SpawnManager::Spawn();
  // Hidden straight after the call, so a second press cannot ask for another wave before
  // OnEnableSpawn shows the button again.
  buttonSpawn.SetActive(false);
}

// Covers the waves that start without a press of the button.
void UIHUDButton::OnNewWave(int /*wave*/) {
  buttonSpawn.SetActive(false);
}

void UIHUDButton::OnEnableSpawn() {
  buttonSpawn.SetActive(true);
}

void UIHUDButton::OnSpawnCountDown() {
  coutingDown = true;
  // Shown first, so a countdown that is already over hides it again at once.
  if (sliderSpawnTimer) sliderSpawnTimer->gameObject()->SetActive(true);
  // Draws the first value now, so the label does not keep its old text until the next Update.
  CountDownStep();
}

void UIHUDButton::Update() {
  if (coutingDown) {
    CountDownStep();
    return;
  }
  // Before the first wave of a level that calls it by itself: the time left on the button.
  const float t = SpawnManager::GetTimeToAutoStart();
  const bool before = t >= 0;
  // A negative time means no automatic start is pending. autoStartShown_ lets one more pass
  // through after it ends: "Spawn (0.3s)" turns into "Spawn" and the slider goes off. From then on
  // this returns early and leaves the "Ready" texts alone.
  if (!before && !autoStartShown_) return;
  autoStartShown_ = before;
  if (buttonSpawn.lbMain) buttonSpawn.lbMain->text = before ? "Spawn (" + OneDecimal(t) + "s)" : "Spawn";
  if (sliderSpawnTimer) {
    sliderSpawnTimer->gameObject()->SetActive(before);
    if (before) sliderSpawnTimer->SetValue(SpawnManager::GetAutoStartRatio());
  }
}

void UIHUDButton::CountDownStep() {
  const float t = SpawnManager::GetTimeToNextWave();
  if (t > 0) {
    if (buttonSpawn.lbMain) buttonSpawn.lbMain->text = "Ready (" + OneDecimal(t) + "s)";
    if (sliderSpawnTimer) sliderSpawnTimer->SetValue(SpawnManager::GetTimeToNextWaveRatio());
  } else {
    // The end of the countdown changes the label and slider but not whether the button is visible;
    // that is left to the spawn events. Clearing the flag returns Update to its other branch.
    if (buttonSpawn.lbMain) buttonSpawn.lbMain->text = "Ready";
    if (sliderSpawnTimer) sliderSpawnTimer->gameObject()->SetActive(false);
    coutingDown = false;
  }
}

}  // namespace vorn
