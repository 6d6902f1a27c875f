#pragma once
// A button: a click runs onClick's listeners when the button is interactable. The clickable
// area is the button's graphics (its own Image and those of its children).

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Button final : public Selectable, public IPointerClickHandler {
  ENG_COMPONENT(Button)

 public:
  UiEvent<> onClick;

  Button() = default;
  Button(const Button& o) = default;

  void OnPointerClick(const PointerEventData& e) override;
  // As a click by the player: nothing when not active or not interactable.
  void Press();
};

}  // namespace eng
