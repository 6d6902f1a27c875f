// clang-format off
// The JavaScript in this file's EM_JS and EM_ASM blocks is not C++: the formatter would split
// its operators (=== becomes == =), so the file is kept as written.
#include "engine/backend/web/web_window.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/backend/gl/gl_api.h"
#include "engine/input/input.h"

namespace eng {

namespace {

WebWindow* Self(void* user) { return static_cast<WebWindow*>(user); }

bool g_audioWoken = false;

// Forwards the changed fingers of one browser event to Input. The page's touch identifier doubles
// as the finger id, and it stays the same from a finger's start to its end, which is what
// InputState needs to match moves and ends to a track.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  const WebWindow* w = Self(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event also lists fingers that did not change. Without this test, a second finger landing
    // would begin the first one again, and one finger lifting would end those still down.
    if (!t.isChanged) continue;
    const int id = static_cast<int>(t.identifier);
    const Vec2 p = w->ToScreen(t.targetX, t.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: Input::InjectTouchBegin(id, p); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: Input::InjectTouchMove(id, p); break;
      case EMSCRIPTEN_EVENT_TOUCHEND: Input::InjectTouchEnd(id); break;
      default: Input::InjectTouchCancel(id); break;
    }
  }
  // Browsers count a finger lifting as the user's action, but not a touch start, so the audio is
  // woken only here.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) WakeWebAudio();
  return EM_TRUE;  // no scrolling, zooming or emulated mouse events from the page
}

// The position goes in before the button. When the mouse stands in for a finger, InputState begins
// that touch at the last mouse position, so the other order would start it at an old point.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  Input::InjectMousePosition(Self(user)->ToScreen(e->targetX, e->targetY));
  // The page numbers the middle button 1 and the right button 2; the engine has them the other way
  // round. Further buttons become -1 and fail the tests below.
  const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && button >= 0) {
    Input::InjectMouseButton(button, true);
    WakeWebAudio();
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && button >= 0) {
    Input::InjectMouseButton(button, false);
  }
  // Presses and releases are kept from the page's default handling, while plain moves are left to
  // it.
  return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
  // One notch of a mouse wheel is about 100 CSS pixels; the desktop reports it as 1.
  const double scale = e->deltaMode == DOM_DELTA_PIXEL ? 0.01 : e->deltaMode == DOM_DELTA_LINE ? 1.0 / 3 : 1;
  // The page's deltas grow downwards and to the right, hence the minus signs. A pixel delta of 100
  // down gives 100 * 0.01 = 1 and is injected as -1; a line delta of 3 gives the same.
  Input::InjectScroll(Vec2(static_cast<float>(-e->deltaX * scale), static_cast<float>(-e->deltaY * scale)));
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  if (e->repeat) return EM_FALSE;
  // The code names the key's physical place and not the letter printed on it, so movement keys
  // keep their positions on other keyboard layouts.
  const KeyCode k = KeyFromDomCode(e->code);
  if (k == KeyCode::None) return EM_FALSE;
  Input::InjectKey(k, type == EMSCRIPTEN_EVENT_KEYDOWN);
  WakeWebAudio();
  return EM_FALSE;  // the page keeps its own keys (reload, developer tools)
}

}  // namespace

// Tries letters, digits and function keys by arithmetic, then the table of names. The arithmetic
// relies on A to Z, Alpha0 to Alpha9 and F1 to F12 each being consecutive in KeyCode. A code that
// matches nothing gives None, which OnKey drops.
KeyCode KeyFromDomCode(const std::string& code) {
  // Requires the prefix and exactly one more character, so reading code[n] afterwards is within
  // the string: "KeyA" has 3 + 1 characters.
  auto starts = [&](const char* p, std::size_t n) { return code.size() == n + 1 && code.compare(0, n, p) == 0; };
  if (starts("Key", 3) && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + code[3] - 'A');
  if (starts("Digit", 5) && code[5] >= '0' && code[5] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + code[5] - '0');
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    // "F5" gives 5 and so F1 + 4. Text that is not a number gives 0, fails the range test and goes
    // on to the table.
    const int n = std::atoi(code.c_str() + 1);
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  }
  static const std::pair<const char*, KeyCode> kNamed[] = {
      {"Backspace", KeyCode::Backspace},      {"Tab", KeyCode::Tab},
      {"Enter", KeyCode::Return},             {"NumpadEnter", KeyCode::Return},
      {"Escape", KeyCode::Escape},            {"Space", KeyCode::Space},
      {"Delete", KeyCode::Delete},            {"Insert", KeyCode::Insert},
      {"Home", KeyCode::Home},                {"End", KeyCode::End},
      {"PageUp", KeyCode::PageUp},            {"PageDown", KeyCode::PageDown},
      {"ArrowUp", KeyCode::UpArrow},          {"ArrowDown", KeyCode::DownArrow},
      {"ArrowRight", KeyCode::RightArrow},    {"ArrowLeft", KeyCode::LeftArrow},
      {"ShiftLeft", KeyCode::LeftShift},      {"ShiftRight", KeyCode::RightShift},
      {"ControlLeft", KeyCode::LeftControl},  {"ControlRight", KeyCode::RightControl},
      {"AltLeft", KeyCode::LeftAlt},          {"AltRight", KeyCode::RightAlt},
      {"Minus", KeyCode::Minus},              {"Equal", KeyCode::Equals},
      {"Comma", KeyCode::Comma},              {"Period", KeyCode::Period},
      {"Slash", KeyCode::Slash},
  };
  for (const auto& [name, key] : kNamed)
    if (code == name) return key;
  return KeyCode::None;
}

// Does its work on the first call only. Browsers honour resume() while they handle a user's
// action, so the input callbacks call this directly instead of leaving it to the next PollEvents.
void WakeWebAudio() {
  if (g_audioWoken) return;
  g_audioWoken = true;
  // emscripten's OpenAL keeps one AudioContext per context it made; each starts suspended.
  EM_ASM({
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
    }
  });
}

// The context comes first, because without it there is no window to return; size and callbacks
// follow once the object exists. The caller may pass a null error.
std::unique_ptr<WebWindow> WebWindow::Create(const std::string& canvasSelector, std::string* error) {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = EM_FALSE;
  a.antialias = EM_FALSE;  // the renderer draws into its own multisampled target
  a.depth = EM_TRUE;
  a.stencil = EM_FALSE;
  a.premultipliedAlpha = EM_FALSE;
  // The canvas's content is not kept once the browser has shown it, so a frame cannot build on the
  // pixels of the one before.
  a.preserveDrawingBuffer = EM_FALSE;
  a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(canvasSelector.c_str(), &a);
  // Zero and negative handles both mean failure; a negative one is an error code, which goes into
  // the message.
  if (ctx <= 0) {
    if (error) *error = "no WebGL2 on the canvas " + canvasSelector + " (error " + std::to_string(ctx) + ")";
    return nullptr;
  }
  emscripten_webgl_make_context_current(ctx);
  auto w = std::unique_ptr<WebWindow>(new WebWindow(canvasSelector));
  // From here on the destructor releases the context.
  w->context_ = static_cast<int>(ctx);
  // Must run before the callbacks are installed, so that the first event is scaled by the real
  // canvas size and not by the initial 1 x 1.
  w->FollowPageSize();
  w->InstallCallbacks();
  return w;
}

std::unique_ptr<Window> CreateWebWindow(const std::string& canvasSelector, std::string* error) {
  return WebWindow::Create(canvasSelector, error);
}

// Passing a null function removes a callback. Each target must match the one in InstallCallbacks,
// since the page would otherwise go on calling with a pointer to a destroyed window.
WebWindow::~WebWindow() {
  const char* c = selector_.c_str();
  emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
  emscripten_set_wheel_callback(c, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

// Each callback receives this as its user pointer, so the window must stay at one address while
// they are installed; Create keeps it on the heap for its whole life.
void WebWindow::InstallCallbacks() {
  const char* c = selector_.c_str();
  emscripten_set_touchstart_callback(c, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(c, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(c, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(c, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(c, this, EM_TRUE, OnMouse);
  // Moves and releases outside the canvas still belong to a drag that began on it.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(c, this, EM_TRUE, OnWheel);
  // Listening on the browser window means keys arrive even when the canvas does not have the
  // focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

// Scales by buffer size over page size, then flips y. With a 400 x 300 canvas at ratio 2 the
// buffer is 800 x 600, and the point (100, 50) becomes (200, 600 - 100) = (200, 500). Points off
// the canvas are not clamped.
Vec2 WebWindow::ToScreen(double cssX, double cssY) const {
  const double sx = cssWidth_ > 0 ? width_ / cssWidth_ : 1.0;
  const double sy = cssHeight_ > 0 ? height_ / cssHeight_ : 1.0;
  return Vec2(static_cast<float>(cssX * sx), static_cast<float>(height_ - cssY * sy));
}

void WebWindow::FollowPageSize() {
  double w = 0, h = 0;
  if (emscripten_get_element_css_size(selector_.c_str(), &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w <= 0 || h <= 0)
    return;  // hidden: keep the last size
  const double ratio = emscripten_get_device_pixel_ratio();
  // Rounds to whole pixels and keeps at least 1, so a tiny canvas never yields a zero-sized
  // buffer: 333.5 at ratio 1.5 is 500.25 and becomes 500.
  const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
  const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
  // Stored even when the pixel size stays the same, because ToScreen divides by these values.
  cssWidth_ = w;
  cssHeight_ = h;
  // Setting a canvas's size clears it, even to the size it already has, so this is done only on a
  // real change.
  if (pw != width_ || ph != height_) {
    emscripten_set_canvas_element_size(selector_.c_str(), pw, ph);
    width_ = pw;
    height_ = ph;
  }
  // Sent on each call, changed or not, so the right size returns at the next poll after
  // Input::Reset has put back the default.
  Input::SetScreenSize(width_, height_);
}

void WebWindow::PollEvents() {
  // The events themselves arrived between frames, through the callbacks above.
  FollowPageSize();
}

void WebWindow::SetTitle(const std::string& title) { emscripten_set_window_title(title.c_str()); }

}  // namespace eng
