/*
 * Gives a panel its shared showing and hiding by opacity: Awake caches the object, its rectangle
 * and its opacity group, and the show and hide calls then work on those. Until Awake has run there
 * is no group, so both calls return without effect.
 */
#include "game/ui/ui_screen.h"

#include "engine/scene/game_object.h"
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

void UIScreen::_Show(bool instant, float duration) {
  eng::CanvasGroup* cg = canvasGroup.get();
  if (!cg) return;
  cg->interactable = true;
  cg->blocksRaycasts = true;
  if (instant) {
    // Stopped first so that a running fade cannot overwrite the opacity set next.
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

}  // namespace vorn
