/*
 * Presents the result of a level and offers the ways on from it. Awake registers a hook in
 * UIControl, through which the end of a level reaches the static Show and then _ShowResult on the
 * current instance. The shown_ flag records that a result is up; it keeps a late Start from hiding
 * it and answers IsActive.
 */
#include "game/ui/ui_game_over_screen.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_control.h"
#include "game/core/vorn_adapter.h"
#include "game/ui/ui_control.h"

namespace vorn {

namespace {

void SetActive(const eng::Ref<eng::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

}  // namespace

void UIGameOverScreen::VisitFields(eng::FieldVisitor& v) {
  v("lbGameOverMsg", lbGameOverMsg)("buttonContinue", buttonContinue.rootObj)(
      "buttonRestart", buttonRestart.rootObj)("buttonMainMenu", buttonMainMenu.rootObj)("skull", skull)(
      "oneStar", oneStar)("twoStars", twoStars)("threeStars", threeStars);
}

void UIGameOverScreen::Awake() {
  UIScreen::Awake();
  instance = this;
  UIControl::hooks.showGameOver = [](bool won) { Show(won); };
}

void UIGameOverScreen::OnDestroy() {
  UIScreen::OnDestroy();
  // If another screen has become the instance, the hook now serves that one and must not be
  // cleared here.
  if (instance.get() != this) return;
  instance = nullptr;
  UIControl::hooks.showGameOver = nullptr;
}

void UIGameOverScreen::Start() {
  buttonContinue.Init();
  buttonRestart.Init();
  buttonMainMenu.Init();
  if (buttonContinue.button) buttonContinue.button->onClick.SetListener([] { GameControl::NextLevel(); });
  if (buttonRestart.button) buttonRestart.button->onClick.SetListener([] { GameControl::RestartLevel(); });
  if (buttonMainMenu.button) buttonMainMenu.button->onClick.SetListener([] { GameControl::MainMenu(); });
  // A level over before this first frame has already shown the result.
  if (!shown_) _Hide(true);
}

void UIGameOverScreen::Show(bool playerWon) {
  if (UIGameOverScreen* s = instance.get()) s->_ShowResult(playerWon);
}

void UIGameOverScreen::Hide() {
  UIGameOverScreen* s = instance.get();
  // Hiding a screen that is already off would leave a modal state it is not in.
  if (!s || !s->gameObject()->activeSelf()) return;
  s->shown_ = false;
  s->LeaveModal();
  s->_Hide(false);
}

bool UIGameOverScreen::IsActive() {
  return instance && instance->shown_;
}

void UIGameOverScreen::_ShowResult(bool playerWon) {
  // Set before anything else is shown, because Start tests it to decide whether to hide the
  // screen.
  shown_ = true;
  // All four marks go off first, so a result shown earlier leaves none behind.
  for (const auto* obj : {&skull, &oneStar, &twoStars, &threeStars}) SetActive(*obj, false);
  if (playerWon) {
    if (lbGameOverMsg) lbGameOverMsg->text = "Level Completed ";
    const int stars = VORNAdapter::CurrentStars();
    // 2 and 1 pick their own object; any other value shows three stars.
    SetActive(stars == 2 ? twoStars : stars == 1 ? oneStar : threeStars, true);
  } else {
    if (lbGameOverMsg) lbGameOverMsg->text = "Game Over";
    SetActive(skull, true);
  }
  buttonContinue.SetActive(playerWon);
  if (buttonContinue.button) buttonContinue.button->interactable = playerWon;
  // False leaves the game running behind the screen.
  EnterModal(false);
  _Show(false);
}

}  // namespace vorn
