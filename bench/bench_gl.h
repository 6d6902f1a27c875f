#pragma once
// The window and OpenGL renderer a GPU bench draws with, made once per process on first use.
// Vsync is off so a frame costs what it costs; under xvfb-run Mesa's llvmpipe rasterises on the
// CPU, so the numbers are CPU time of the whole frame, not a GPU's.

#include <memory>
#include <string>

#include "engine/backend/gl/gl_render_device.h"
#include "engine/backend/glfw/glfw_window.h"

namespace bench {

struct GlBench {
  std::unique_ptr<eng::GlfwWindow> window;
  std::unique_ptr<eng::GlRenderDevice> device;
  std::string error;  // why there is no device

  // GL objects must go while their context still exists: call before leaving main.
  void Release() {
    device.reset();
    window.reset();
  }
};

// The first call fixes the size and title.
inline GlBench& GlContext(int width = 1280, int height = 720, const char* title = "vorn bench") {
  static GlBench gl = [&] {
    GlBench g;
    eng::GlfwWindowOptions o;
    o.vsync = false;
    g.window = eng::GlfwWindow::Create(width, height, title, o, &g.error);
    if (g.window) g.device = eng::GlRenderDevice::Create(eng::GlRenderOptions{}, &g.error);
    return g;
  }();
  return gl;
}

}  // namespace bench
