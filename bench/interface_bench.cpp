// Frame cost of level2's whole interface under the real OpenGL renderer (run it under
// xvfb-run: Mesa llvmpipe renders on the CPU). The level is loaded, a click on a terrace opens
// the build ring, and then the same frame is drawn with every canvas shown (Arg 1) and with
// every canvas hidden (Arg 0), so the difference is the interface's own cost.
//
//   xvfb-run -a build/default/bench/bench_interface [--screenshot=FILE.png] [benchmark flags]
//
// --screenshot saves the last frame with the interface in FILE.png, without it in FILE.png.bare.png.
//
// Counters, per frame: draw_calls of the whole frame, graphics (images and texts the canvases
// hold, shown or not), logic_ms (one game frame: input, updates, canvas events),
// canvas_layout_ms, render_cpu_ms (the render call: 3D pass and interface batch, and whatever of
// llvmpipe's rasterising the driver waits for) and frame_ms (all of it, with the swap and
// glFinish). The CPU column is the bench thread's own time; llvmpipe's workers are not in it.
// On a busy machine the wall times swing by tens of percent: compare the two cases of one run.
// Without a display it says so and exits 1; so it does when level2 does not load or the menu
// does not open. Assets come from VORN_SOURCE_DIR or the source tree, whatever the working folder.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_gl.h"
#include "engine/app/application.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_types.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/statics.h"
#include "engine/store/key_value_store.h"
#include "engine/store/memory_store.h"
#include "engine/ui/canvas.h"
#include "game/paths/build_platform.h"
#include "game/register_types.h"
#include "game/ui/ui_build_button.h"

namespace {

using namespace eng;

constexpr int kWidth = 1366, kHeight = 768;  // the size the level's layout was made for
constexpr double kDt = 1.0 / 60.0;
std::string g_screenshot;
bool g_failed = false;  // a case could not run: the exit status says so

// Resetting the statics resets the asset root too, so each case sets it again.
void SetAssetRoot() {
  const char* src = std::getenv("VORN_SOURCE_DIR");
  Resources::SetRoot(std::string(src ? src : VORN_SOURCE_DIR_DEFAULT) + "/assets");
}

void Step(Application& app, double seconds) {
  for (double t = 0; t < seconds; t += kDt) app.Frame(kDt);
}

void Click(Application& app, Vec2 p) {
  Input::InjectMousePosition(p);
  app.Frame(kDt);
  Input::InjectMouseButton(0, true);
  app.Frame(kDt);
  Input::InjectMouseButton(0, false);
  app.Frame(kDt);
}

// level2 running with the build ring open on the first node of terrace P_C; "" or what failed.
std::string OpenLevel2WithBuildMenu(Application& app) {
  std::vector<std::string> errors;
  auto scene = LoadSceneFile(Resources::FilePath("scenes/level2.json"), &errors);
  if (!scene) return "level2 did not load" + (errors.empty() ? std::string() : ": " + errors[0]);
  // The pointer starts mid-screen: at a corner the camera would scroll away from the framing.
  Input::InjectMousePosition(Vec2(Input::screenWidth() / 2.0f, Input::screenHeight() / 2.0f));
  SceneManager::SetActiveScene(std::move(scene));
  Step(app, 0.5);
  vorn::BuildPlatform* terrace = nullptr;
  for (vorn::BuildPlatform* p : SceneManager::Active()->FindObjectsOfType<vorn::BuildPlatform>())
    if (p->gameObject()->name() == "P_C") terrace = p;
  if (!terrace || !Camera::main()) return "level2 has no terrace P_C or no main camera";
  const Vec3 s = Camera::main()->WorldToScreenPoint(terrace->GetNode(0)->pos);
  Click(app, Vec2(s.x, s.y));
  Step(app, 0.5);  // the ring's fade in
  if (!vorn::UIBuildButton::IsActive()) return "the click on P_C did not open the build menu";
  return "";
}

void BM_Level2Interface(benchmark::State& state) {
  bench::GlBench& gl = bench::GlContext();
  if (!gl.device) {
    state.SkipWithError(("no OpenGL window: " + gl.error + " (run under xvfb-run)").c_str());
    return;
  }
  const bool withInterface = state.range(0) != 0;
  Statics::ResetAll();
  SetAssetRoot();
  Input::Reset();
  MemoryStore store;  // nothing of the bench reaches the player's saved data
  Store::Set(&store);
  {
    Application app;
    const int w = gl.window->framebufferWidth(), h = gl.window->framebufferHeight();
    Input::SetScreenSize(w, h);
    const std::string failed = OpenLevel2WithBuildMenu(app);
    if (!failed.empty()) {
      g_failed = true;
      state.SkipWithError(failed.c_str());
    } else {
      int graphics = 0;
      const std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
      for (Canvas* c : canvases) graphics += static_cast<int>(c->GraphicsInDrawOrder().size());
      // The canvases switched off, not their objects: the menu stays open underneath.
      if (!withInterface)
        for (Canvas* c : canvases) c->SetEnabled(false);
      Scene& scene = *SceneManager::Active();
      double logicMs = 0, layoutMs = 0, renderMs = 0, frameMs = 0;
      int measured = 0;
      auto frame = [&](bool measure) {
        const auto t0 = std::chrono::steady_clock::now();
        app.Frame(kDt);  // no window in the application: it runs the game, the bench draws
        const auto t1 = std::chrono::steady_clock::now();
        Canvas::ForceUpdateCanvases();  // the render call's own pass then finds nothing to lay out
        const auto t2 = std::chrono::steady_clock::now();
        gl.device->Render(scene, w, h);
        const auto t3 = std::chrono::steady_clock::now();
        gl.window->SwapBuffers();
        glFinish();  // llvmpipe renders in worker threads: count the whole frame
        const auto t4 = std::chrono::steady_clock::now();
        if (!measure) return;
        logicMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        layoutMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        renderMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
        frameMs += std::chrono::duration<double, std::milli>(t4 - t0).count();
        ++measured;
      };
      for (int i = 0; i < 30; ++i) frame(false);  // glyphs rasterised, textures uploaded
      for (auto _ : state) frame(true);
      if (!vorn::UIBuildButton::IsActive()) {
        g_failed = true;
        state.SkipWithError("the build menu closed during the run");
      }
      state.counters["draw_calls"] = gl.device->lastDrawCalls();
      state.counters["graphics"] = graphics;
      state.counters["logic_ms"] = measured ? logicMs / measured : 0;
      state.counters["canvas_layout_ms"] = measured ? layoutMs / measured : 0;
      state.counters["render_cpu_ms"] = measured ? renderMs / measured : 0;
      state.counters["frame_ms"] = measured ? frameMs / measured : 0;
      state.SetLabel(withInterface ? "level2, HUD and build menu" : "level2, no interface");
      if (!g_screenshot.empty())
        gl.device->SaveScreenshot(withInterface ? g_screenshot : g_screenshot + ".bare.png");
    }
    SceneManager::Shutdown();
  }
  Statics::ResetAll();
  Store::Set(nullptr);
}

BENCHMARK(BM_Level2Interface)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args = bench::TakeOptions(argc, argv, {{"--screenshot=", &g_screenshot}});
  int n = static_cast<int>(args.size());
  SetAssetRoot();
  vorn::RegisterGameTypes();
  const bool listOnly = bench::ListingOnly(argc, argv);
  benchmark::Initialize(&n, args.data());
  if (!listOnly && !bench::GlContext(kWidth, kHeight, "vorn interface bench").device)
    return bench::NoDisplay("bench_interface", argv[0], bench::GlContext());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::GlContext().Release();
  if (g_failed) std::fprintf(stderr, "bench_interface: a case failed (see above)\n");
  return g_failed ? 1 : 0;
}
