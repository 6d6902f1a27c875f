/*
 * Opens a desktop window with an OpenGL 3.3 core context and turns its GLFW events into calls on
 * Input. Create starts GLFW for the first window and makes the context current, and the
 * constructor ties the object to its GLFW handle so that the static callbacks can find it again.
 * PollEvents then drives everything: GLFW runs the callbacks inside it, and they translate keys
 * and cursor positions before injecting them. The cached window and framebuffer sizes feed the
 * cursor conversion, so they are refreshed on resize and after each poll. A shared window count
 * decides when GLFW is started and shut down.
 */
#include "engine/backend/glfw/glfw_window.h"

// epoxy before GLFW, so GLFW brings no GL header of its own.
#include <epoxy/gl.h>

#include <GLFW/glfw3.h>

#include <cstdlib>

#include "engine/input/input.h"
#include "engine/log/log.h"

namespace eng {

namespace {

// Holds the latest GLFW error text as a copy, so Create can still report it after glfwTerminate.
std::string g_glfwError;

void OnGlfwError(int, const char* text) {
  g_glfwError = text ? text : "unknown GLFW error";
}

}  // namespace

// The three range cases rely on KeyCode keeping its letters, digits and function keys consecutive
// and in GLFW's order: GLFW_KEY_C is two past GLFW_KEY_A, so it becomes the value two past
// KeyCode::A. Reordering those enumerators would break the mapping without a compile error.
KeyCode KeyFromGlfw(int key) {
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + key - GLFW_KEY_A);
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + key - GLFW_KEY_0);
  if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + key - GLFW_KEY_F1);
  switch (key) {
    case GLFW_KEY_BACKSPACE:
      return KeyCode::Backspace;
    case GLFW_KEY_TAB:
      return KeyCode::Tab;
    case GLFW_KEY_ENTER:
      return KeyCode::Return;
    // Both Enter keys arrive as Return, so game code cannot tell them apart.
    case GLFW_KEY_KP_ENTER:
      return KeyCode::Return;
    case GLFW_KEY_ESCAPE:
      return KeyCode::Escape;
    case GLFW_KEY_SPACE:
      return KeyCode::Space;
    case GLFW_KEY_DELETE:
      return KeyCode::Delete;
    case GLFW_KEY_INSERT:
      return KeyCode::Insert;
    case GLFW_KEY_HOME:
      return KeyCode::Home;
    case GLFW_KEY_END:
      return KeyCode::End;
    case GLFW_KEY_PAGE_UP:
      return KeyCode::PageUp;
    case GLFW_KEY_PAGE_DOWN:
      return KeyCode::PageDown;
    case GLFW_KEY_UP:
      return KeyCode::UpArrow;
    case GLFW_KEY_DOWN:
      return KeyCode::DownArrow;
    case GLFW_KEY_RIGHT:
      return KeyCode::RightArrow;
    case GLFW_KEY_LEFT:
      return KeyCode::LeftArrow;
    case GLFW_KEY_LEFT_SHIFT:
      return KeyCode::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT:
      return KeyCode::RightShift;
    case GLFW_KEY_LEFT_CONTROL:
      return KeyCode::LeftControl;
    case GLFW_KEY_RIGHT_CONTROL:
      return KeyCode::RightControl;
    case GLFW_KEY_LEFT_ALT:
      return KeyCode::LeftAlt;
    case GLFW_KEY_RIGHT_ALT:
      return KeyCode::RightAlt;
    case GLFW_KEY_MINUS:
      return KeyCode::Minus;
    case GLFW_KEY_EQUAL:
      return KeyCode::Equals;
    case GLFW_KEY_COMMA:
      return KeyCode::Comma;
    case GLFW_KEY_PERIOD:
      return KeyCode::Period;
    case GLFW_KEY_SLASH:
      return KeyCode::Slash;
    default:
      return KeyCode::None;
  }
}

// With an 800 x 600 window on a 1600 x 1200 framebuffer both scales are 2, so the cursor at (100,
// 50) becomes (200, 1200 - 100) = (200, 1100). A window size of zero falls back to scale 1 instead
// of dividing by zero.
Vec2 CursorToScreen(double x, double y, int windowWidth, int windowHeight, int framebufferWidth,
                    int framebufferHeight) {
  const double sx = windowWidth > 0 ? static_cast<double>(framebufferWidth) / windowWidth : 1.0;
  const double sy = windowHeight > 0 ? static_cast<double>(framebufferHeight) / windowHeight : 1.0;
  return Vec2(static_cast<float>(x * sx), static_cast<float>(framebufferHeight - y * sy));
}

namespace {

// Works only for windows whose user pointer the constructor has set.
GlfwWindow* Self(GLFWwindow* w) {
  return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
}

int g_windows = 0;  // GLFW is terminated with the last window

}  // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::Create(int width, int height, const std::string& title,
                                               const GlfwWindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  // Installed before glfwInit, which GLFW permits, so that a failing start also leaves its text in
  // g_glfwError.
  glfwSetErrorCallback(OnGlfwError);
  if (g_windows == 0) {
    g_glfwError.clear();
    if (!glfwInit()) {
      // An unset and an empty variable count the same here. Only when both display variables are
      // missing does the message blame the environment; otherwise it passes on GLFW's own text.
      const char* display = std::getenv("DISPLAY");
      const char* wayland = std::getenv("WAYLAND_DISPLAY");
      if ((!display || !*display) && (!wayland || !*wayland)) return fail("no display (DISPLAY is not set)");
      return fail("cannot open the display: " + g_glfwError);
    }
  }
  // Hints persist from one window to the next, so they are reset before this window's are set.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
  // GLFW may enlarge the requested size by the monitor's content scale, which is one reason the
  // real sizes are read back in RefreshSize.
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  // The renderer draws into its own multisampled target; the window needs no depth or samples.
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  GLFWwindow* w = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  if (!w) {
    // With no other window open, GLFW is shut down again, so the count of zero still means "not
    // started" for the next Create.
    if (g_windows == 0) glfwTerminate();
    return fail("cannot create an OpenGL 3.3 window: " + g_glfwError);
  }
  ++g_windows;
  glfwMakeContextCurrent(w);
  // The swap interval applies to the current context, so this has to follow
  // glfwMakeContextCurrent.
  glfwSwapInterval(options.vsync ? 1 : 0);
  auto win = std::unique_ptr<GlfwWindow>(new GlfwWindow(w));
  return win;
}

std::unique_ptr<Window> CreateGlfwWindow(int width, int height, const std::string& title,
                                         std::string* error) {
  return GlfwWindow::Create(width, height, title, GlfwWindowOptions{}, error);
}

GlfwWindow::GlfwWindow(GLFWwindow* w) : window_(w) {
  // The user pointer goes in before the callbacks, since they reach the object through it.
  glfwSetWindowUserPointer(w, this);
  glfwSetFramebufferSizeCallback(w, OnFramebufferSize);
  glfwSetCursorPosCallback(w, OnCursor);
  glfwSetMouseButtonCallback(w, OnMouseButton);
  glfwSetScrollCallback(w, OnScroll);
  glfwSetKeyCallback(w, OnKey);
  RefreshSize();
}

GlfwWindow::~GlfwWindow() {
  glfwDestroyWindow(window_);
  if (--g_windows == 0) glfwTerminate();
}

void GlfwWindow::RefreshSize() {
  glfwGetFramebufferSize(window_, &fbWidth_, &fbHeight_);
  glfwGetWindowSize(window_, &winWidth_, &winHeight_);
  // A minimised window reports 0 x 0; the input keeps its last real size then.
  if (fbWidth_ > 0 && fbHeight_ > 0) Input::SetScreenSize(fbWidth_, fbHeight_);
}

bool GlfwWindow::ShouldClose() const {
  return glfwWindowShouldClose(window_);
}
void GlfwWindow::PollEvents() {
  glfwPollEvents();
  RefreshSize();
}
void GlfwWindow::SwapBuffers() {
  glfwSwapBuffers(window_);
}
void GlfwWindow::SetTitle(const std::string& title) {
  glfwSetWindowTitle(window_, title.c_str());
}
void GlfwWindow::RequestClose() {
  glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

void GlfwWindow::OnFramebufferSize(GLFWwindow* w, int, int) {
  Self(w)->RefreshSize();
}

void GlfwWindow::OnCursor(GLFWwindow* w, double x, double y) {
  GlfwWindow* self = Self(w);
  Input::InjectMousePosition(
      CursorToScreen(x, y, self->winWidth_, self->winHeight_, self->fbWidth_, self->fbHeight_));
}

void GlfwWindow::OnMouseButton(GLFWwindow*, int button, int action, int) {
  // Input numbers the buttons 0 left, 1 right, 2 middle; extra buttons keep -1 and are dropped.
  int b = -1;
  if (button == GLFW_MOUSE_BUTTON_LEFT) b = 0;
  if (button == GLFW_MOUSE_BUTTON_RIGHT) b = 1;
  if (button == GLFW_MOUSE_BUTTON_MIDDLE) b = 2;
  if (b >= 0 && action != GLFW_REPEAT) Input::InjectMouseButton(b, action == GLFW_PRESS);
}

void GlfwWindow::OnScroll(GLFWwindow*, double dx, double dy) {
  Input::InjectScroll(Vec2(static_cast<float>(dx), static_cast<float>(dy)));
}

void GlfwWindow::OnKey(GLFWwindow*, int key, int, int action, int) {
  // Auto-repeat is dropped, so holding a key injects one press and, later, one release.
  if (action == GLFW_REPEAT) return;
  const KeyCode k = KeyFromGlfw(key);
  if (k != KeyCode::None) Input::InjectKey(k, action == GLFW_PRESS);
}

}  // namespace eng
