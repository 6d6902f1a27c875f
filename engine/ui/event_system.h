#pragma once
// Pointer events for the interface. Each Update reads eng::Input: touches when there are any
// (one pointer per finger id), the mouse (pointer id -1, primary button) otherwise, and sends
// enter / exit / down / up / click / drag to the components that handle them
// (pointer_events.h). Hit testing follows the draw order: the topmost graphic that takes
// pointer hits (Graphic::IsRaycastable) under the point wins.
//
// Enter and exit: when the element under a pointer changes, every object from the old element
// up to the first ancestor shared with the new one gets an exit (deepest first), then every
// object from the new element up to that ancestor gets an enter. A touch enters at its press
// and exits after its release.
// Down goes to the nearest object from the hit upwards with a down handler; that object (or
// the nearest click handler when none takes the down) is the pressed object. Up goes to it at
// release, then click if the release is over the same click handler. A cancelled touch gets
// up but no click.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

namespace eng {

class Graphic;

class EventSystem final : public Component {
  ENG_COMPONENT(EventSystem)

 public:
  EventSystem() = default;
  // Pointer state is not copied.
  EventSystem(const EventSystem& o) : Component(o) {}
  ~EventSystem() override;

  // The first enabled event system on an active object, or nullptr.
  static EventSystem* current();

  // Whether that pointer (-1 the mouse, else a finger id of this frame's touches) is over an
  // interface element that takes pointer hits. False when there is no event system or no such
  // touch.
  static bool IsPointerOverGameObject(int pointerId = -1);

  // Graphics that take a hit at this screen point, topmost first.
  static std::vector<Graphic*> RaycastAll(Vec2 screen);
  // The object of the topmost one, or nullptr.
  static GameObject* RaycastTop(Vec2 screen);

  // Down, up and click on `go` as if a pointer pressed and released over it, without hit
  // testing. False when `go` is missing or inactive or nothing took the click.
  static bool SimulateClick(GameObject* go, int pointerId = -1);

  // The element under that pointer as of the last Update (nullptr when none).
  GameObject* hovered(int pointerId) const;

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // When and where a pointer's hit was taken: it holds for the rest of that input frame while
  // the interface's hierarchy and rectangles stay as they were.
  struct HitKey {
    Vec2 screen{0, 0};
    std::uint64_t inputFrame = 0, structure = 0, rects = 0;
    bool operator==(const HitKey&) const = default;
  };
  struct Pointer {
    int id = -1;
    HitKey hitKey;
    bool hitValid = false;
    Ref<GameObject> hit;
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    Ref<GameObject> enter;                 // element under the pointer
    std::vector<Ref<GameObject>> entered;  // enter..root, the objects that got an enter
    bool pressed = false;
    Ref<GameObject> press, rawPress, drag;
  };

  Pointer& PointerFor(int id);
  static HitKey KeyNow(Vec2 screen);
  GameObject* HitFor(Pointer& p, Vec2 screen);
  PointerEventData Data(const Pointer& p, Vec2 delta) const;
  void MoveTo(Pointer& p, Vec2 position, GameObject* hit);
  void Press(Pointer& p, GameObject* hit);
  void Release(Pointer& p, GameObject* hit, bool allowClick);
  void Drag(Pointer& p, Vec2 delta);
  // Ends pointers of fingers that are gone without a reported end (no click).
  void DropTouchesExcept(const std::vector<int>& fingerIds);
  void ProcessTouches();
  void ProcessMouse();

  std::vector<Pointer> pointers_;
  // After touches the pointer position stays where the last finger was; the mouse takes over
  // only once it moves or presses, so a lifted finger does not leave a mouse hover behind.
  bool touchOwnsPointer_ = false;
  Vec2 lastTouchPosition_{0, 0};
};

}  // namespace eng
