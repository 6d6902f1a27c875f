/*
 * Combines a widget's own flag, tested first, with its canvas groups.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace eng {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

}  // namespace eng
