#pragma once
// The window and OpenGL renderer a GPU bench draws with, made once per process on first use.
// Vsync is off so a frame costs what it costs; under xvfb-run Mesa's llvmpipe rasterises on the
// CPU, so the numbers are CPU time of the whole frame, not a GPU's.

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// argv without the bench's own "--NAME=value" options (each a prefix and where its value
// goes); what is left is for the benchmark library.
inline std::vector<char*> TakeOptions(int argc, char** argv,
                                      std::initializer_list<std::pair<const char*, std::string*>> own) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    bool taken = false;
    for (const auto& [prefix, value] : own)
      if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
        *value = argv[i] + std::strlen(prefix);
        taken = true;
      }
    if (!taken) rest.push_back(argv[i]);
  }
  return rest;
}

// Listing the cases needs no window.
inline bool ListingOnly(int argc, char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_list_tests", 22) == 0) return true;
  return false;
}

// Says why a bench that draws cannot run here; the exit code for main.
inline int NoDisplay(const char* bench, const char* argv0, const GlBench& gl) {
  std::fprintf(stderr, "%s needs a display (no OpenGL window: %s); run it as xvfb-run -a %s\n", bench,
               gl.error.c_str(), argv0);
  return 1;
}

}  // namespace bench
