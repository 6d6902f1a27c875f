#pragma once
// Interfaces between the main loop and the real or headless backends. Only engine/backend/*
// includes GLFW, OpenGL or OpenAL headers.

#include <memory>
#include <string>

namespace eng {

class Scene;

// A window with its input: PollEvents feeds eng::Input through its Inject* calls (y flipped to
// a bottom-left origin) and keeps Input's screen size equal to the framebuffer size.
class Window {
 public:
  virtual ~Window() = default;
  virtual bool ShouldClose() const = 0;
  virtual void PollEvents() = 0;
  virtual void SwapBuffers() = 0;
  virtual int framebufferWidth() const = 0;
  virtual int framebufferHeight() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void RequestClose() = 0;
};

// Draws the active scene: 3D renderers through the main camera, then every canvas.
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual void Render(Scene& scene, int width, int height) = 0;
  // Saves the last rendered frame as PNG; false (with a logged reason) on failure.
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;
  virtual int lastDrawCalls() const = 0;
};

}  // namespace eng
