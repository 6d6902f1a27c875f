// The desktop backend of the vorn executable: a GLFW window and a loop that paces itself, and
// the SQLite store.

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/setup.h"
#include "engine/app/stop_signal.h"
#include "engine/backend/gl/gl_render_device.h"
#include "engine/backend/glfw/glfw_window.h"
#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "engine/time/clock.h"

namespace vorn {

std::unique_ptr<eng::KeyValueStore> OpenStore(const std::string& dataDir) {
  if (dataDir.empty()) {
    eng::Log::Warning("No data folder (set VORN_DATA_DIR or HOME); progress is kept in memory only");
    return std::make_unique<eng::MemoryStore>();
  }
  return std::make_unique<eng::SqliteStore>(dataDir);
}

int RunWindowed(const Options& o, const std::string& firstScene) {
  std::string why;
  auto window = eng::CreateGlfwWindow(1366, 768, "Vorn TD", &why);
  if (!window) {
    std::fprintf(stderr, "vorn: %s; run with --headless, or under xvfb-run -a\n", why.c_str());
    return 1;
  }
  auto render = eng::CreateGlRenderDevice();
  if (!render) {
    std::fprintf(stderr, "vorn: the OpenGL 3.3 renderer could not start; run with --headless\n");
    return 1;
  }
  eng::Window* win = window.get();
  eng::Application app;
  if (!StartWindowed(app, std::move(window), std::move(render), o, firstScene)) return 1;

  using SteadyClock = std::chrono::steady_clock;
  auto last = SteadyClock::now();
  long frames = 0;
  while (!win->ShouldClose() && !eng::Application::QuitRequested() && eng::StopSignal() == 0 &&
         (!o.frames || frames < *o.frames)) {
    const auto now = SteadyClock::now();
    const double dt = FrameStep(o, std::chrono::duration<double>(now - last).count());
    last = now;
    app.Frame(dt);
    ++frames;
    // Paces to the target frame rate when the driver does not wait for the display.
    const int fps = eng::Time::targetFrameRate();
    if (!o.frames && fps > 0) {
      const auto next =
          now + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(next);
    }
  }
  // A run cut short by a signal has not reached the frame the picture was asked for.
  return FinishWindowed(app, o, eng::StopSignal() != 0);
}

}  // namespace vorn
