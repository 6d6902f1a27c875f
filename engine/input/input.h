#pragma once
// The input the game reads: mouse, touches, keys, named axes and the screen size, all as of
// the last BeginFrame(). Touches also drive mouse button 0 and the pointer position, so code
// written for a mouse works on a touch screen. The state lives in one InputState (State()).

#include <string_view>

#include "engine/input/input_state.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/math.h"

namespace eng {

class Input {
 public:
  // --- reads ---
  // Buttons: 0 primary, 1 secondary, 2 middle; other numbers read false.
  static bool GetMouseButton(int button) { return State().MouseButton(button); }
  static bool GetMouseButtonDown(int button) { return State().MouseButtonDown(button); }
  static bool GetMouseButtonUp(int button) { return State().MouseButtonUp(button); }
  // Screen pixels, origin bottom-left, z = 0.
  static Vec3 mousePosition() { return State().MousePosition(); }
  static bool pointerPresent() { return State().PointerPresent(); }
  static Vec2 mouseScrollDelta() { return State().MouseScrollDelta(); }

  static int touchCount() { return State().TouchCount(); }
  static Touch GetTouch(int index) { return State().GetTouch(index); }

  static bool GetKey(KeyCode key) { return State().Key(key); }
  static bool GetKeyDown(KeyCode key) { return State().KeyDown(key); }
  static bool GetKeyUp(KeyCode key) { return State().KeyUp(key); }

  // No smoothing: GetAxis is the raw value, the game's camera does its own easing.
  static float GetAxis(std::string_view name) { return State().AxisRaw(name); }
  static float GetAxisRaw(std::string_view name) { return State().AxisRaw(name); }
  // True while a key of the named axis is held.
  static bool GetButton(std::string_view axisName) { return State().AxisButton(axisName); }

  static int screenWidth() { return State().ScreenWidth(); }
  static int screenHeight() { return State().ScreenHeight(); }
  static void SetScreenSize(int width, int height) { State().SetScreenSize(width, height); }

  static void SetTouchFromMouse(bool on) { State().SetTouchFromMouse(on); }
  static bool TouchFromMouse() { return State().TouchFromMouse(); }

  // --- frame and injection (the engine loop, backends, tests) ---
  static void BeginFrame() { State().BeginFrame(); }
  static void Reset() { State().Reset(); }
  static void InjectMouseButton(int button, bool pressed) { State().InjectMouseButton(button, pressed); }
  static void InjectMousePosition(Vec2 position) { State().InjectMousePosition(position); }
  static void InjectScroll(Vec2 delta) { State().InjectScroll(delta); }
  static void InjectKey(KeyCode key, bool pressed) { State().InjectKey(key, pressed); }
  static void InjectTouchBegin(int fingerId, Vec2 position) { State().InjectTouchBegin(fingerId, position); }
  static void InjectTouchMove(int fingerId, Vec2 position) { State().InjectTouchMove(fingerId, position); }
  static void InjectTouchEnd(int fingerId) { State().InjectTouchEnd(fingerId); }
  static void InjectTouchCancel(int fingerId) { State().InjectTouchCancel(fingerId); }

  // Built on first use, so other statics may read input while they start up.
  static InputState& State();
};

}  // namespace eng
