/*
 * Collects input events as they arrive and turns them, once per frame, into a state that stays
 * fixed until the next frame. The Inject calls write only raw and pending data: button
 * transitions, summed scroll, the mouse position and a list of finger tracks. BeginFrame latches
 * the buttons, reports each track's next phase, and derives from the touches a primary button and
 * a pointer position. The read methods use just those results, so an event injected after
 * BeginFrame shows up in the following frame.
 */
#include "engine/input/input_state.h"

#include <initializer_list>
#include <string>

#include "engine/log/log.h"

namespace eng {

// Does not check i, so callers must pass an index within N, as the Inject methods do by testing
// first.
template <int N>
void InputState::ButtonSet<N>::Set(int i, bool pressed) {
  if (raw[i] == pressed) return;  // key repeat or a duplicate event
  raw[i] = pressed;
  (pressed ? pendingDown : pendingUp)[i] = true;
}

// Held is the state at the frame start, so a press and release between two frames reads as
// down and up in the same frame but not as held.
template <int N>
void InputState::ButtonSet<N>::Latch() {
  // The raw state is copied and not cleared, so a key stays held frame after frame until its
  // release arrives; only the pending transitions start afresh.
  held = raw;
  down = pendingDown;
  up = pendingUp;
  pendingDown.fill(false);
  pendingUp.fill(false);
}

void InputState::InjectMouseButton(int button, bool pressed) {
  if (button < 0 || button >= kMouseButtons) return;
  mouseSeen_ = true;
  // In this mode the primary button never reaches mouse_; it drives finger 0 instead.
  // mouseTouchDown_ filters out duplicate presses and stray releases, which would otherwise make
  // the touch methods warn.
  if (button == 0 && touchFromMouse_) {
    if (pressed && !mouseTouchDown_) {
      mouseTouchDown_ = true;
      InjectTouchBegin(0, mouseRaw_);
    } else if (!pressed && mouseTouchDown_) {
      mouseTouchDown_ = false;
      InjectTouchEnd(0);
    }
    return;
  }
  mouse_.Set(button, pressed);
}

void InputState::InjectMousePosition(Vec2 position) {
  mouseRaw_ = position;
  mouseMoved_ = true;
  mouseSeen_ = true;
  if (mouseTouchDown_) InjectTouchMove(0, position);
}

void InputState::InjectScroll(Vec2 delta) {
  scrollPending_ += delta;
}

void InputState::InjectKey(KeyCode key, bool pressed) {
  const int i = static_cast<int>(key);
  // Index 0 is KeyCode::None, so the valid range starts at 1.
  if (i <= 0 || i >= kKeyCodeCount) return;
  keys_.Set(i, pressed);
}

// Skips lifted tracks, so a finger id that is reused at once finds its new touch and not the one
// still waiting to report its end. The pointer is good only until tracks_ next grows or shrinks.
InputState::TouchTrack* InputState::ActiveTrack(int fingerId) {
  for (auto& t : tracks_)
    if (t.fingerId == fingerId && !t.lifted) return &t;
  return nullptr;
}

void InputState::InjectTouchBegin(int fingerId, Vec2 position) {
  if (TouchTrack* t = ActiveTrack(fingerId)) {
    Log::Warning("Input: touch begin for finger " + std::to_string(fingerId) +
                 " which is already down; taken as a move");
    t->position = position;
    return;
  }
  // A lifted track with the same id may still wait to report its end; the new one is separate.
  tracks_.push_back(TouchTrack{fingerId, position, position});
}

void InputState::InjectTouchMove(int fingerId, Vec2 position) {
  if (TouchTrack* t = ActiveTrack(fingerId)) {
    t->position = position;
    return;
  }
  Log::Warning("Input: touch move for finger " + std::to_string(fingerId) + " which is not down; ignored");
}

// Only marks the track. It must stay in the list until BeginFrame has reported the end phase, and
// for a short tap the begin before that.
void InputState::LiftTouch(int fingerId, TouchPhase phase, const char* what) {
  if (TouchTrack* t = ActiveTrack(fingerId)) {
    t->lifted = true;
    t->endPhase = phase;
    return;
  }
  Log::Warning(std::string("Input: touch ") + what + " for finger " + std::to_string(fingerId) +
               " which is not down; ignored");
}

void InputState::InjectTouchEnd(int fingerId) {
  LiftTouch(fingerId, TouchPhase::Ended, "end");
}
void InputState::InjectTouchCancel(int fingerId) {
  LiftTouch(fingerId, TouchPhase::Canceled, "cancel");
}

void InputState::SetTouchFromMouse(bool on) {
  if (on == touchFromMouse_) return;
  // Releases a press already in progress. Once the mode is on, the physical release takes the
  // touch path, so the old button would otherwise stay held.
  if (on && mouse_.raw[0]) mouse_.Set(0, false);
  // The reverse case: finger 0 is lifted here because the later physical release will go to
  // mouse_, where it changes nothing.
  if (!on && mouseTouchDown_) {
    mouseTouchDown_ = false;
    InjectTouchEnd(0);
  }
  touchFromMouse_ = on;
}

void InputState::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("Input: screen size " + std::to_string(width) + " x " + std::to_string(height) +
                 " refused; keeping " + std::to_string(screenWidth_) + " x " + std::to_string(screenHeight_));
    return;
  }
  screenWidth_ = width;
  screenHeight_ = height;
}

void InputState::BeginFrame() {
  mouse_.Latch();
  keys_.Latch();
  scroll_ = scrollPending_;
  scrollPending_ = Vec2(0, 0);

  // Touches: each phase is shown for one frame, so a tap shorter than a frame still reads as
  // Began in one frame and Ended in the next.
  std::erase_if(tracks_, [](const TouchTrack& t) { return t.endReported; });
  touches_.clear();
  for (auto& t : tracks_) {
    // Moves within a frame merge into one delta: a finger going from x 10 to 14 and then 20
    // reports 10.
    Touch out{t.fingerId, t.position, t.position - t.lastFramePosition, TouchPhase::Stationary};
    if (!t.beganReported) {
      t.beganReported = true;
      out.phase = TouchPhase::Began;
      // A finger may have moved between its begin event and this frame; that distance is dropped,
      // so a new touch always starts with no movement.
      out.deltaPosition = Vec2(0, 0);
    } else if (t.lifted) {
      // The touch stays readable for this frame; the next BeginFrame removes its track.
      t.endReported = true;
      out.phase = t.endPhase;
    } else if (out.deltaPosition != Vec2(0, 0)) {
      out.phase = TouchPhase::Moved;
    }
    t.lastFramePosition = t.position;
    touches_.push_back(out);
  }

  bool anyDown = false;
  for (const auto& t : touches_)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) anyDown = true;
  // Compares with the previous frame's touchHeld_, so both transitions must be worked out before
  // it is overwritten. If one finger ends in the frame where another begins, anyDown stays true
  // and neither a release nor a press is seen.
  touchDown_ = anyDown && !touchHeld_;
  touchUp_ = !anyDown && touchHeld_;
  touchHeld_ = anyDown;

  // The pointer follows the first touch; after the last finger lifts it stays there until the
  // real mouse moves.
  if (!touches_.empty()) {
    // New tracks go to the back and removal keeps their order, so the front is the finger that has
    // been tracked longest.
    pointer_ = touches_.front().position;
  } else if (mouseMoved_) {
    pointer_ = mouseRaw_;
  }
  // Cleared even when a touch took precedence, so a mouse move made during a touch does not pull
  // the pointer away after the finger lifts.
  mouseMoved_ = false;
  // Once true it stays true until Reset.
  pointerPresent_ = pointerPresent_ || mouseSeen_ || !touches_.empty();
  ++frames_;
  mouseSeen_ = false;
}

// Replacing the whole object also turns the touch-from-mouse option off and forgets the axis names
// already warned about.
void InputState::Reset() {
  *this = InputState();
}

bool InputState::MouseButton(int button) const {
  if (button < 0 || button >= kMouseButtons) return false;
  return mouse_.held[button] || (button == 0 && touchHeld_);
}

bool InputState::MouseButtonDown(int button) const {
  if (button < 0 || button >= kMouseButtons) return false;
  return mouse_.down[button] || (button == 0 && touchDown_);
}

bool InputState::MouseButtonUp(int button) const {
  if (button < 0 || button >= kMouseButtons) return false;
  return mouse_.up[button] || (button == 0 && touchUp_);
}

Touch InputState::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) {
    Log::Warning("Input: GetTouch(" + std::to_string(index) + ") with " + std::to_string(TouchCount()) +
                 " touches this frame");
    return Touch{};
  }
  return touches_[index];
}

bool InputState::Key(KeyCode key) const {
  const int i = static_cast<int>(key);
  return i > 0 && i < kKeyCodeCount && keys_.held[i];
}

bool InputState::KeyDown(KeyCode key) const {
  const int i = static_cast<int>(key);
  return i > 0 && i < kKeyCodeCount && keys_.down[i];
}

bool InputState::KeyUp(KeyCode key) const {
  const int i = static_cast<int>(key);
  return i > 0 && i < kKeyCodeCount && keys_.up[i];
}

// Names must match exactly, including case. Inserting into warnedAxes_ succeeds only the first
// time, which limits the warning to one per name; this is also why the axis reads are not const.
InputState::AxisKind InputState::Lookup(std::string_view name) {
  if (name == "Horizontal") return AxisKind::Horizontal;
  if (name == "Vertical") return AxisKind::Vertical;
  if (name == "Mouse ScrollWheel") return AxisKind::ScrollWheel;
  if (warnedAxes_.insert(std::string(name)).second) {
    Log::Warning("Input: unknown axis \"" + std::string(name) +
                 "\" (known: Horizontal, Vertical, Mouse ScrollWheel)");
  }
  return AxisKind::Unknown;
}

float InputState::AxisRaw(std::string_view name) {
  auto pair = [this](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    const bool neg = Key(neg1) || Key(neg2);
    const bool pos = Key(pos1) || Key(pos2);
    // Opposite directions cancel: LeftArrow with D gives 1 - 1 = 0, while LeftArrow with A is
    // still -1.
    return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
  };
  switch (Lookup(name)) {
    case AxisKind::Horizontal:
      return pair(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    case AxisKind::Vertical:
      return pair(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    case AxisKind::ScrollWheel:
      // This is the frame's summed scroll and is not limited to the range -1 to 1.
      return scroll_.y;
    case AxisKind::Unknown:
      break;
  }
  return 0.0f;
}

// Unlike AxisRaw, opposite keys do not cancel here: with A and D both held this is true although
// the axis reads 0.
bool InputState::AxisButton(std::string_view name) {
  auto any = [this](std::initializer_list<KeyCode> ks) {
    for (KeyCode k : ks)
      if (Key(k)) return true;
    return false;
  };
  switch (Lookup(name)) {
    case AxisKind::Horizontal:
      return any({KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D});
    case AxisKind::Vertical:
      return any({KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W});
    case AxisKind::ScrollWheel:
    case AxisKind::Unknown:
      break;
  }
  return false;
}

}  // namespace eng
