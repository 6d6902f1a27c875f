/*
 * Turns mouse and touch input into enter, exit, down, drag, up and click calls on interface
 * objects. Each update refreshes the canvases, raycasts once per pointer and compares the hit with
 * what that pointer entered and pressed before. Events go to the nearest ancestor of the hit that
 * handles them, except enter and exit, which reach the whole chain up to the root. While touches
 * are present they take over from the mouse, which stays ignored afterwards until it moves or is
 * pressed.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {

// Kept in the order of enabling, and the first active entry serves as the current system.
std::vector<EventSystem*>& Enabled() {
  static std::vector<EventSystem*> v;
  return v;
}

template <class I>
bool HasHandler(const GameObject* go) {
  for (const auto& c : go->components())
    if (dynamic_cast<I*>(c.get()) && !c->destroyPending() && c->isActiveAndEnabled()) return true;
  return false;
}

// Nearest object from `go` upwards with an active handler of I.
template <class I>
GameObject* FindHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (HasHandler<I>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Calls fn on every active handler of I on `go`; handlers may disable or destroy each other.
template <class I, class Fn>
bool Execute(GameObject* go, Fn&& fn) {
  if (!go) return false;
  // Targets are gathered before any handler runs, since a handler may change the component list.
  // Each Ref is checked again just before its call.
  std::vector<std::pair<Ref<Component>, I*>> targets;
  // Inactive components are gathered too, so one that an earlier handler enables still gets the
  // event.
  for (const auto& c : go->components())
    if (I* h = dynamic_cast<I*>(c.get()); h && !c->destroyPending()) targets.emplace_back(c.get(), h);
  bool any = false;
  for (const auto& [r, h] : targets) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    fn(*h);
    any = true;
  }
  return any;
}

// Innermost object first, held by Ref because handlers may destroy objects while the chain is in
// use.
std::vector<Ref<GameObject>> ChainOf(GameObject* go) {
  std::vector<Ref<GameObject>> out;
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) out.emplace_back(t->gameObject());
  return out;
}

}  // namespace

EventSystem::~EventSystem() {
  std::erase(Enabled(), this);
}

void EventSystem::OnEnable() {
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void EventSystem::OnDisable() {
  std::erase(Enabled(), this);
}

EventSystem* EventSystem::current() {
  for (EventSystem* e : Enabled())
    if (e->isActiveAndEnabled()) return e;
  return nullptr;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screen) {
  Canvas::RefreshCanvases();
  std::vector<Graphic*> out;
  const std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
  // Canvases come back to front, so walking them in reverse keeps the joined list topmost first.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) (*c)->RaycastAll(screen, out);
  return out;
}

GameObject* EventSystem::RaycastTop(Vec2 screen) {
  if (Canvas::uncached) {
    const std::vector<Graphic*> hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front()->gameObject();
  }
  Canvas::RefreshCanvases();
  const std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
  // Stops at the first canvas that is hit, so those below it are not tested.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
    if (Graphic* g = (*c)->RaycastTop(screen)) return g->gameObject();
  return nullptr;
}

EventSystem::HitKey EventSystem::KeyNow(Vec2 screen) {
  return HitKey{screen, Input::State().FrameCount(), GameObject::structureVersion(),
                RectTransform::changeVersion()};
}

GameObject* EventSystem::HitFor(Pointer& p, Vec2 screen) {
  // The key is taken before the raycast. If refreshing the canvases changes a rectangle, the
  // stored hit stops matching and the next query raycasts afresh.
  p.hitKey = KeyNow(screen);
  p.hit = RaycastTop(screen);
  p.hitValid = true;
  return p.hit.get();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  if (!current()) return false;
  // Negative ids mean the mouse, while ids from 0 up are looked up among the current touches and
  // give false when not found.
  if (pointerId < 0 && !Input::pointerPresent() && !Canvas::uncached) return false;
  Vec2 position(Input::mousePosition());
  if (pointerId >= 0) {
    bool found = false;
    for (int i = 0; i < Input::touchCount() && !found; ++i) {
      const Touch t = Input::GetTouch(i);
      if (t.fingerId == pointerId) {
        position = t.position;
        found = true;
      }
    }
    if (!found) return false;
  }
  // This frame's hit of that pointer when nothing was shown, hidden or moved since.
  if (!Canvas::uncached)
    for (const Pointer& p : current()->pointers_)
      if (p.id == pointerId && p.hitValid && p.hitKey == KeyNow(position)) return p.hit.get() != nullptr;
  return RaycastTop(position) != nullptr;
}

// Runs down, up and click without touching pointers_, so hover and press state of real pointers
// stay as they were. Returns true only when a click handler ran.
bool EventSystem::SimulateClick(GameObject* go, int pointerId) {
  if (!go || !go->activeInHierarchy()) return false;
  PointerEventData e;
  e.pointerId = pointerId;
  e.pointerEnter = go;
  e.rawPointerPress = go;
  // A point on the element, for widgets that read where they were pressed (sliders).
  if (Canvas* c = Canvas::RootCanvasOf(go)) {
    RectTransform* rt = RectTransform::Of(go);
    const auto corners = rt->GetWorldCorners();
    // The midpoint of two opposite corners is the element's centre.
    e.position = c->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    e.pressPosition = e.position;
  }
  GameObject* down = FindHandler<IPointerDownHandler>(go);
  e.pointerPress = down;
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  GameObject* press = down ? down : FindHandler<IPointerClickHandler>(go);
  e.pointerPress = press;
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  // The click needs its nearest handler to be the pressed object. If a child handles down and only
  // its parent handles click, the parent gets no click.
  if (!press || FindHandler<IPointerClickHandler>(go) != press) return false;
  return Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

GameObject* EventSystem::hovered(int pointerId) const {
  for (const Pointer& p : pointers_)
    if (p.id == pointerId) return p.enter.get();
  return nullptr;
}

// The reference holds only until pointers_ gains or loses an entry.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return p;
  pointers_.push_back(Pointer{});
  pointers_.back().id = id;
  return pointers_.back();
}

PointerEventData EventSystem::Data(const Pointer& p, Vec2 delta) const {
  PointerEventData e;
  e.pointerId = p.id;
  e.position = p.position;
  e.delta = delta;
  e.pressPosition = p.pressPosition;
  e.pointerEnter = p.enter.get();
  e.pointerPress = p.press.get();
  e.rawPointerPress = p.rawPress.get();
  return e;
}

void EventSystem::MoveTo(Pointer& p, Vec2 position, GameObject* hit) {
  p.position = position;
  // A null hit with a non-empty chain goes on, since the entered object may have been destroyed
  // while its ancestors still need their exit.
  if (hit == p.enter.get() && (hit || p.entered.empty())) return;
  std::vector<Ref<GameObject>> chain = ChainOf(hit);
  // The innermost object on both chains. Moving from A to B inside one panel finds the panel, so A
  // gets exit, B gets enter and the panel gets neither.
  GameObject* common = nullptr;
  for (const Ref<GameObject>& n : chain) {
    for (const Ref<GameObject>& o : p.entered)
      if (o.get() && o.get() == n.get()) common = n.get();
    if (common) break;
  }
  const std::vector<Ref<GameObject>> old = std::move(p.entered);
  p.enter = hit;
  p.entered = chain;
  // Built after p.enter changes, so exit handlers already see the new object in pointerEnter.
  PointerEventData e = Data(p, Vec2(0, 0));
  for (const Ref<GameObject>& o : old) {
    GameObject* g = o.get();
    if (!g) continue;
    // From here up the objects remain under the pointer. With nothing in common the loop runs
    // through to the root.
    if (g == common) break;
    Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  }
  for (const Ref<GameObject>& n : chain) {
    GameObject* g = n.get();
    if (!g) continue;
    if (g == common) break;
    Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
  }
}

void EventSystem::Press(Pointer& p, GameObject* hit) {
  p.pressed = true;
  p.pressPosition = p.position;
  p.rawPress = hit;
  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  p.press = down;
  const PointerEventData e = Data(p, Vec2(0, 0));
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  // Without a down handler the nearest click handler counts as pressed, so an object that handles
  // only clicks can still be clicked.
  p.press = down ? down : FindHandler<IPointerClickHandler>(hit);
  // Looked up apart from the press, so a drag may go to a different ancestor.
  p.drag = FindHandler<IDragHandler>(hit);
}

void EventSystem::Drag(Pointer& p, Vec2 delta) {
  const PointerEventData e = Data(p, delta);
  // Goes to the handler found at the press, even when the pointer has since left it.
  Execute<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(Pointer& p, GameObject* hit, bool allowClick) {
  PointerEventData e = Data(p, Vec2(0, 0));
  e.pointerEnter = hit;
  GameObject* press = p.press.get();
  // The press state is cleared before any handler runs, while `e` and `press` keep the old values
  // for the calls below.
  p.pressed = false;
  p.press = nullptr;
  p.rawPress = nullptr;
  p.drag = nullptr;
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  // Pressing a button's label and releasing on its icon still clicks, since both lead up to the
  // same button.
  if (allowClick && press && FindHandler<IPointerClickHandler>(hit) == press)
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

void EventSystem::DropTouchesExcept(const std::vector<int>& fingerIds) {
  // Ids are collected first because the loop below erases from pointers_. Negative ids are passed
  // over, which keeps the mouse.
  std::vector<int> gone;
  for (const Pointer& p : pointers_)
    if (p.id >= 0 && std::find(fingerIds.begin(), fingerIds.end(), p.id) == fingerIds.end())
      gone.push_back(p.id);
  for (int id : gone) {
    Pointer& p = PointerFor(id);
    // A touch that vanished gets its up without a click, then leaves what it had entered.
    if (p.pressed) Release(p, nullptr, false);
    MoveTo(p, p.position, nullptr);
    std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
  }
}

void EventSystem::ProcessTouches() {
  // Touches also move the mouse pointer: the mouse's own pointer leaves the interface meanwhile.
  for (Pointer& m : pointers_) {
    if (m.id != -1) continue;
    if (m.pressed) Release(m, nullptr, false);
    MoveTo(m, m.position, nullptr);
    break;
  }
  touchOwnsPointer_ = true;
  std::vector<int> live, ended;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch t = Input::GetTouch(i);
    live.push_back(t.fingerId);
    Pointer& p = PointerFor(t.fingerId);
    // A new touch has no earlier position to measure from, so its first delta is zero.
    const Vec2 delta = t.phase == TouchPhase::Began ? Vec2(0, 0) : t.position - p.position;
    GameObject* hit = HitFor(p, t.position);
    switch (t.phase) {
      case TouchPhase::Began:
        MoveTo(p, t.position, hit);
        Press(p, hit);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        MoveTo(p, t.position, hit);
        if (p.pressed && delta != Vec2(0, 0)) Drag(p, delta);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        // Set directly rather than through MoveTo, so lifting a finger over a new element does not
        // enter it first.
        p.position = t.position;
        // A cancelled touch gets its up but no click.
        if (p.pressed) Release(p, hit, t.phase == TouchPhase::Ended);
        MoveTo(p, t.position, nullptr);
        // Erased after the loop, since ended touches are also in `live` and DropTouchesExcept
        // keeps them.
        ended.push_back(t.fingerId);
        break;
    }
  }
  lastTouchPosition_ = Vec2(Input::mousePosition());
  DropTouchesExcept(live);
  for (int id : ended) std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
}

void EventSystem::ProcessMouse() {
  if (!Input::pointerPresent() && !Canvas::uncached) return;
  const Vec2 pos(Input::mousePosition());
  if (touchOwnsPointer_) {
    // Until the mouse leaves the position it had during the last touches, or is pressed, it would
    // only repeat the finger's place and cause a false hover.
    if (pos == lastTouchPosition_ && !Input::GetMouseButtonDown(0)) return;
    touchOwnsPointer_ = false;
  }
  Pointer& p = PointerFor(-1);
  GameObject* hit = HitFor(p, pos);
  // Measured before MoveTo overwrites the old position.
  const Vec2 delta = pos - p.position;
  MoveTo(p, pos, hit);
  // Press, drag and release are checked in this order, so a button pressed and released within one
  // frame still makes a full click.
  if (Input::GetMouseButtonDown(0)) Press(p, hit);
  if (p.pressed && Input::GetMouseButton(0) && delta != Vec2(0, 0)) Drag(p, delta);
  if (Input::GetMouseButtonUp(0) && p.pressed) Release(p, hit, true);
}

void EventSystem::Update() {
  // Raycasts test the rectangles of the last layout, so changes made since then must be laid out
  // first.
  Canvas::RefreshCanvases();
  if (Input::touchCount() > 0) {
    ProcessTouches();
  } else {
    // No touches are left, so pointers of fingers that went away without an end phase are released
    // here.
    DropTouchesExcept({});
    ProcessMouse();
  }
}

}  // namespace eng
