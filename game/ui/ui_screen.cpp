/*
 * Switches a panel between hidden and shown and keeps the books on open modals. Awake fetches the
 * opacity group that _Show and _Hide then set directly or hand to a fade. EnterModal and
 * LeaveModal work through two flags in each screen, so a repeated call counts once, and closing
 * and destruction both leave through DropHold. The modal list, the hold count and the remembered
 * speed are shared by all screens.
 */
#include "game/ui/ui_screen.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui.h"

namespace vorn {

void UIScreen::Awake() {
  thisObj = gameObject();
  eng::RectTransform* r = eng::RectTransform::Of(gameObject());
  rectT = r;
  eng::CanvasGroup* cg = gameObject()->GetComponent<eng::CanvasGroup>();
  if (!cg) cg = gameObject()->AddComponent<eng::CanvasGroup>();
  canvasGroup = cg;
  cg->alpha = 0;
  r->SetAnchoredPosition({0, 0});
}

void UIScreen::OnDestroy() {
  DropHold(false);
}

void UIScreen::_Show(bool instant, float duration) {
  eng::CanvasGroup* cg = canvasGroup.get();
  if (!cg) return;
  cg->interactable = true;
  cg->blocksRaycasts = true;
  if (instant) {
    UI::StopFade(cg);
    cg->alpha = 1;
    thisObj->SetActive(true);
  } else {
    UI::FadeIn(cg, duration, thisObj.get());
  }
}

void UIScreen::_Hide(bool instant, float duration) {
  eng::CanvasGroup* cg = canvasGroup.get();
  if (!cg) return;
  if (instant) {
    UI::StopFade(cg);
    cg->alpha = 0;
    thisObj->SetActive(false);
  } else {
    UI::FadeOut(cg, duration, thisObj.get());
  }
}

void UIScreen::EnterModal(bool pausing) {
  if (!inStack_) {
    inStack_ = true;
    modalStack_.emplace_back(this);
  }
  if (pausing && !holdsPause_) {
    holdsPause_ = true;
    // Only the step from 0 to 1 reads the speed. A second pausing modal would read the 0 set by
    // the first, and the game would stay frozen after both had closed.
    if (pauseHolds_++ == 0) {
      cachedTimeScale_ = eng::Time::timeScale();
      eng::Time::SetTimeScale(0);
    }
  }
}

void UIScreen::LeaveModal() {
  DropHold(true);
}

void UIScreen::DropHold(bool restoreSpeed) {
  if (inStack_) {
    inStack_ = false;
    std::erase_if(modalStack_, [this](const eng::Ref<UIScreen>& s) { return !s || s.get() == this; });
  }
  if (!holdsPause_) return;
  holdsPause_ = false;
  if (--pauseHolds_ > 0) return;
  // ResetStatics zeroes the count but not a screen's own flag, so a later release can bring it to
  // -1.
  pauseHolds_ = 0;
  if (restoreSpeed) eng::Time::SetTimeScale(cachedTimeScale_);
}

UIScreen* UIScreen::TopModal() {
  std::erase_if(modalStack_, [](const eng::Ref<UIScreen>& s) { return !s; });
  return modalStack_.empty() ? nullptr : modalStack_.back().get();
}

bool UIScreen::HandleBack() {
  UIScreen* top = TopModal();
  if (!top) return false;
  top->OnBack();
  return true;
}

void UIScreen::ResetStatics() {
  modalStack_.clear();
  pauseHolds_ = 0;
  cachedTimeScale_ = 1;
}

}  // namespace vorn
