#pragma once
// The desktop window: GLFW with an OpenGL 3.3 core context, feeding eng::Input. Mouse and
// keys arrive through GLFW callbacks and are injected with y flipped to a bottom-left origin
// and scaled to framebuffer pixels (high-density screens report a larger framebuffer than
// window); Input's screen size follows the framebuffer.

#include <memory>
#include <string>

#include "engine/app/platform.h"
#include "engine/input/key_code.h"
#include "engine/math/math.h"

struct GLFWwindow;

namespace eng {

struct GlfwWindowOptions {
  bool visible = true;
  bool resizable = true;
  bool vsync = true;  // off for benchmarks
};

class GlfwWindow final : public Window {
 public:
  // nullptr with *error set (one line) when GLFW or the display is unavailable.
  static std::unique_ptr<GlfwWindow> Create(int width, int height, const std::string& title,
                                            const GlfwWindowOptions& options, std::string* error);
  ~GlfwWindow() override;

  bool ShouldClose() const override;
  void PollEvents() override;
  void SwapBuffers() override;
  int framebufferWidth() const override { return fbWidth_; }
  int framebufferHeight() const override { return fbHeight_; }
  void SetTitle(const std::string& title) override;
  void RequestClose() override;

  GLFWwindow* handle() const { return window_; }

 private:
  explicit GlfwWindow(GLFWwindow* w);
  static void OnFramebufferSize(GLFWwindow* w, int width, int height);
  static void OnCursor(GLFWwindow* w, double x, double y);
  static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
  static void OnScroll(GLFWwindow* w, double dx, double dy);
  static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
  void RefreshSize();

  GLFWwindow* window_;
  int fbWidth_ = 0, fbHeight_ = 0;
  int winWidth_ = 0, winHeight_ = 0;
};

std::unique_ptr<Window> CreateGlfwWindow(int width, int height, const std::string& title, std::string* error);

// The game's key for a GLFW key number; KeyCode::None for keys the game does not name.
KeyCode KeyFromGlfw(int glfwKey);
// A GLFW cursor position (window units, origin top-left) in framebuffer pixels with the origin
// at the bottom left.
Vec2 CursorToScreen(double x, double y, int windowWidth, int windowHeight, int framebufferWidth,
                    int framebufferHeight);

}  // namespace eng
