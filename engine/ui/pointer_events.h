#pragma once
// What the event system tells interface components about a pointer. A component takes an event
// by also deriving from its handler interface; only enabled components on active objects get
// events. Down, up, click and drag go to the nearest object from the hit element upwards that
// has a handler; enter and exit go to every object entered or left (see EventSystem).

#include "engine/math/math.h"

namespace eng {

class GameObject;

struct PointerEventData {
  // -1 for the mouse, the finger id for a touch.
  int pointerId = -1;
  Vec2 position{0, 0};  // screen pixels, origin bottom-left
  Vec2 delta{0, 0};     // since the previous frame
  Vec2 pressPosition{0, 0};
  // Valid for the call only.
  GameObject* pointerEnter = nullptr;     // element under the pointer
  GameObject* pointerPress = nullptr;     // object that took the press
  GameObject* rawPointerPress = nullptr;  // element hit by the press
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// Press and release over the same click handler.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// Each frame the pointer moves while pressed, to the drag handler found at the press.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

}  // namespace eng
