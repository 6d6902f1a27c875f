#pragma once
// Base of the widgets a player operates (Button, Slider): the interactable flag, combined with
// the enclosing canvas groups, and the pointer state the widget sees. A widget that is not
// interactable still takes pointer hits (through its graphics) but does not act.

#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

namespace eng {

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
  ENG_COMPONENT_BASE(Selectable)

 public:
  bool interactable = true;

  void VisitFields(FieldVisitor& v) override { v("interactable", interactable); }

  // interactable, and every enclosing canvas group allows interaction.
  bool IsInteractable() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerEnter(const PointerEventData&) override { pointerInside_ = true; }
  void OnPointerExit(const PointerEventData&) override { pointerInside_ = false; }
  void OnPointerDown(const PointerEventData&) override { pointerDown_ = true; }
  void OnPointerUp(const PointerEventData&) override { pointerDown_ = false; }
  void OnDisable() override { pointerInside_ = pointerDown_ = false; }

 protected:
  Selectable() = default;
  Selectable(const Selectable& o) : Component(o), interactable(o.interactable) {}

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

}  // namespace eng
