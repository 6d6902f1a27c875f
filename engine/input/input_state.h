#pragma once
// Everything the input facade knows, in one object: raw events arrive through the Inject*
// calls at any time, BeginFrame() turns them into the state the game reads for one frame.
// Reads never see events injected after the last BeginFrame().

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/math.h"

namespace eng {

class InputState {
 public:
  static constexpr int kMouseButtons = 3;  // 0 primary, 1 secondary, 2 middle
  static constexpr int kDefaultScreenWidth = 1366;
  static constexpr int kDefaultScreenHeight = 768;

  // --- injection (backends, tests) ---
  // Buttons beyond the middle one and KeyCode::None are ignored: backends may forward them.
  void InjectMouseButton(int button, bool pressed);
  // Screen pixels, origin bottom-left (a backend with a top-left origin flips y first).
  void InjectMousePosition(Vec2 position);
  // Wheel movement; several events in one frame add up.
  void InjectScroll(Vec2 delta);
  void InjectKey(KeyCode key, bool pressed);
  // A begin for a finger that is already down counts as a move; a move or end for a finger that
  // is not down is ignored. Both warn: they mean the backend lost an event.
  void InjectTouchBegin(int fingerId, Vec2 position);
  void InjectTouchMove(int fingerId, Vec2 position);
  void InjectTouchEnd(int fingerId);
  void InjectTouchCancel(int fingerId);

  // Makes the real primary mouse button act as finger 0 (and not as a mouse button), so touch
  // paths can be tried with a mouse. Switching ends a press in progress of the old kind.
  void SetTouchFromMouse(bool on);
  bool TouchFromMouse() const { return touchFromMouse_; }

  // Non-positive sizes are refused with a warning.
  void SetScreenSize(int width, int height);

  // Start of a frame: events since the previous call become this frame's state.
  void BeginFrame();
  // Back to a fresh start: no events, nothing held, default options and screen size.
  void Reset();

  // --- reads (this frame) ---
  // Button 0 is the real primary button or the touch-driven one (touchHeld_ below).
  bool MouseButton(int button) const;
  bool MouseButtonDown(int button) const;
  bool MouseButtonUp(int button) const;
  Vec3 MousePosition() const { return Vec3(pointer_, 0.0f); }
  // Whether there is a pointer at all: true from the frame the mouse first moved or pressed or
  // a finger first touched. A headless run has none, so nothing is under it.
  bool PointerPresent() const { return pointerPresent_; }
  // BeginFrame calls so far.
  std::uint64_t FrameCount() const { return frames_; }
  Vec2 MouseScrollDelta() const { return scroll_; }

  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // Out of range gives a default touch (finger id -1) and a warning.
  Touch GetTouch(int index) const;

  bool Key(KeyCode key) const;
  bool KeyDown(KeyCode key) const;
  bool KeyUp(KeyCode key) const;

  // "Horizontal", "Vertical": -1, 0 or +1 from the held keys; "Mouse ScrollWheel": scroll y.
  // An unknown name warns once and reads 0.
  float AxisRaw(std::string_view name);
  // True while a key of the axis is held (never for the wheel).
  bool AxisButton(std::string_view name);

  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }

 private:
  // Raw held state plus the transitions seen since the last frame, latched into frame state.
  template <int N>
  struct ButtonSet {
    std::array<bool, N> raw{}, pendingDown{}, pendingUp{};
    std::array<bool, N> held{}, down{}, up{};
    void Set(int i, bool pressed);
    void Latch();
  };

  // A finger from its begin event until the frame after its end was reported.
  struct TouchTrack {
    int fingerId;
    Vec2 position;
    Vec2 lastFramePosition;
    bool beganReported = false;
    TouchPhase endPhase = TouchPhase::Stationary;  // Ended or Canceled once lifted
    bool lifted = false;
    bool endReported = false;
  };

  enum class AxisKind { Horizontal, Vertical, ScrollWheel, Unknown };
  AxisKind Lookup(std::string_view name);
  TouchTrack* ActiveTrack(int fingerId);
  void LiftTouch(int fingerId, TouchPhase phase, const char* what);

  ButtonSet<kMouseButtons> mouse_;
  ButtonSet<kKeyCodeCount> keys_;
  Vec2 mouseRaw_{0, 0};
  bool mouseMoved_ = false;
  bool mouseSeen_ = false;  // a mouse event since the last frame start
  bool pointerPresent_ = false;
  std::uint64_t frames_ = 0;
  Vec2 scrollPending_{0, 0};
  std::vector<TouchTrack> tracks_;
  bool touchFromMouse_ = false;
  bool mouseTouchDown_ = false;

  Vec2 pointer_{0, 0};
  Vec2 scroll_{0, 0};
  std::vector<Touch> touches_;
  // Touch-driven primary button: held while any finger is down, so a pinch that lifts the
  // first finger does not read as a release and a new press.
  bool touchHeld_ = false, touchDown_ = false, touchUp_ = false;

  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
  std::set<std::string, std::less<>> warnedAxes_;
};

}  // namespace eng
