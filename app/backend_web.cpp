// clang-format off
// The JavaScript in this file's EM_JS and EM_ASM blocks is not C++: the formatter would split
// its operators (=== becomes == =), so the file is kept as written.
// The web backend of the vorn executable: the page's canvas, frames driven by the browser
// (requestAnimationFrame through emscripten's main loop), and the browser's storage.

#include <emscripten/emscripten.h>

#include <cstdio>

#include "app/setup.h"
#include "engine/backend/gl/gl_render_device.h"
#include "engine/backend/web/web_store.h"
#include "engine/backend/web/web_window.h"
#include "game/ui/camera_control.h"
#include "game/ui/ui_control.h"

namespace vorn {

namespace {

EM_JS(int, web_has_touch, (), { return (navigator.maxTouchPoints || 0) > 0 || ('ontouchstart' in window) ? 1 : 0; });

// On a touch screen the level's camera and build menu take their touch controls (two-finger
// pinch and turn, two taps to build), in every level the app opens.
void InstallTouchControls(eng::Application& app) {
  if (!web_has_touch()) return;
  app.AddFrameHook([] {
    if (CameraControl::instance) CameraControl::instance->useTouchInput = true;
    if (UIControl::instance) UIControl::instance->touchMode = true;
  });
}

struct WebRun {
  Options options;
  eng::Application app;
  double lastMs = 0;
  long frames = 0;
};

void OneFrame(void* arg) {
  auto* run = static_cast<WebRun*>(arg);
  const double now = emscripten_get_now();
  run->app.Frame(FrameStep(run->options, (now - run->lastMs) / 1000.0));
  run->lastMs = now;
  // The time the frame took in the game's code (not the browser's drawing), kept by the page.
  EM_ASM({
    var t = Module.frameMs || (Module.frameMs = []);
    t.push($0);
    if (t.length > 600) t.shift();
  }, emscripten_get_now() - now);
  if (++run->frames == 1) {
    // The page's loading screen goes and the page notes when the game was first seen.
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
  const bool done = run->options.frames && run->frames >= *run->options.frames;
  if (done || eng::Application::QuitRequested()) {
    emscripten_cancel_main_loop();
    FinishWindowed(run->app, run->options, false);
    EM_ASM({
      if (Module.onGameEnded) Module.onGameEnded();
    });
  }
}

}  // namespace

std::unique_ptr<eng::KeyValueStore> OpenStore(const std::string&) { return std::make_unique<eng::WebStore>(); }

int RunWindowed(const Options& o, const std::string& firstScene) {
  std::string why;
  auto window = eng::CreateWebWindow("#canvas", &why);
  if (!window) {
    std::fprintf(stderr, "vorn: %s\n", why.c_str());
    return 1;
  }
  auto render = eng::CreateGlRenderDevice();
  if (!render) {
    std::fprintf(stderr, "vorn: the WebGL2 renderer could not start\n");
    return 1;
  }
  // Lives as long as the page: the browser calls back into it after main has returned.
  auto* run = new WebRun{o, {}, emscripten_get_now(), 0};
  if (!StartWindowed(run->app, std::move(window), std::move(render), o, firstScene)) return 1;
  InstallTouchControls(run->app);
  emscripten_set_main_loop_arg(OneFrame, run, 0, 0);
  return kFramesHandedOver;
}

}  // namespace vorn
