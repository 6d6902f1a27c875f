/*
 * Clicks and direct presses share one guarded path to onClick.
 */
#include "engine/ui/button.h"

namespace eng {

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace eng
