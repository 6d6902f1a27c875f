// level2 with 3,000 creeps walking its three roads, drawn by the real OpenGL renderer (run it
// under xvfb-run: Mesa llvmpipe renders on the CPU), the units fitted to their size on screen
// (Arg 1, what the game does) and at full detail with one call per see-through item (Arg 0,
// the reference), in the same run.
//
//   xvfb-run -a build/default/bench/bench_crowd [--screenshot=FILE.png] [benchmark flags]
//
// Counters, per frame: draw_calls and triangles of the whole frame (the interface's draw
// calls included, its triangles not), render_cpu_ms (the render call) and frame_ms (the
// render call, the swap and glFinish; the game's own frame is not in it). --screenshot saves
// the fitted frame in FILE.png and the reference in FILE.png.full.png.
// Without a display it says so and exits 1; a scene or template that does not load exits 1.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_assets.h"
#include "bench/bench_frame.h"
#include "bench/bench_gl.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/math/math.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/statics.h"
#include "engine/store/key_value_store.h"
#include "engine/store/memory_store.h"
#include "engine/ui/canvas.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/paths/path.h"
#include "game/register_types.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/unit_creep.h"

namespace {

using namespace eng;

constexpr int kWidth = 1366, kHeight = 768;  // the size the level's layout was made for
constexpr int kCreeps = 3000;
constexpr double kStep = 1.0 / 60.0;
std::string g_screenshot;

// level2 with kCreeps creeps spread along its roads: started a few per frame and replaced
// when they arrive, for 30 s of game time before drawing.
class Crowd {
 public:
  Crowd() {
    Statics::ResetAll();
    bench::UseSourceAssets();
    Input::Reset();
    Store::Set(&store_);
    Input::SetScreenSize(kWidth, kHeight);
    SceneManager::SetActiveScene(bench::LoadSceneOrFail("scenes/level2.json"));
    app_.clock().fixedDeltaTime = 0.02;
    vorn::SpawnManager::instance->autoStart = false;
    vorn::GameControl::instance->life = 1 << 30;
    vorn::GameControl::StartGame();
    for (const char* name : {"PathWest", "PathNorth", "PathEast"}) {
      GameObject* go = SceneManager::Active()->Find(name);
      if (!go || !go->GetComponent<vorn::Path>()) bench::Fail(std::string("level2 has no path ") + name);
      paths_.push_back(go->GetComponent<vorn::Path>());
    }
    for (const char* k : {"grunt", "scorpion", "shield_bearer", "spiderling", "bat"}) {
      auto* c = Resources::LoadTemplateComponent<vorn::UnitCreep>(std::string("templates/creeps/") + k);
      if (!c) bench::Fail(std::string("no creep template ") + k);
      kinds_.push_back(c);
      vorn::ObjectPoolManager::New(c->gameObject(), kCreeps / 5 + 100);
    }
    for (vorn::Pool& p : vorn::ObjectPoolManager::instance->poolList) p.cap = 1 << 20;
    Random::Seed(5);
    for (int i = 0; i < 1800; ++i) Frame();
    if (Alive() < kCreeps * 9 / 10)
      bench::Fail("the crowd did not fill: " + std::to_string(Alive()) + " creeps");
  }
  ~Crowd() {
    SceneManager::Shutdown();
    Statics::ResetAll();
    Store::Set(nullptr);
  }

  void Frame() {
    bench::SceneFrame(app_, kStep);
    for (int k = 0; k < (made_ < kCreeps ? 4 : kCreeps) && Alive() < kCreeps; ++k, ++made_) {
      vorn::UnitCreep* tmpl = kinds_[static_cast<std::size_t>(made_) % kinds_.size()];
      vorn::Path* path = paths_[static_cast<std::size_t>(made_ / 5) % paths_.size()];
      if (vorn::UnitCreep* c = vorn::SpawnManager::instance->SpawnUnit(tmpl, 0, path, nullptr))
        vorn::SpawnManager::AddActiveUnit(c);
    }
  }
  int Alive() const { return static_cast<int>(vorn::SpawnManager::GetActiveUnitList().size()); }

 private:
  MemoryStore store_;  // nothing of the bench reaches the player's saved data
  Application app_;
  std::vector<vorn::Path*> paths_;
  std::vector<vorn::UnitCreep*> kinds_;
  int made_ = 0;
};

void BM_Level2Crowd(benchmark::State& state) {
  bench::GlBench& gl = bench::GlContext();
  const bool fit = state.range(0) != 0;
  Crowd crowd;
  gl.device->SetFitDetail(fit);
  Scene& scene = *SceneManager::Active();
  const int w = gl.window->framebufferWidth(), h = gl.window->framebufferHeight();
  double renderMs = 0, frameMs = 0;
  int measured = 0;
  auto frame = [&](bool measure) {
    crowd.Frame();
    Canvas::ForceUpdateCanvases();
    const auto t0 = std::chrono::steady_clock::now();
    gl.device->Render(scene, w, h);
    const auto t1 = std::chrono::steady_clock::now();
    gl.window->SwapBuffers();
    glFinish();  // llvmpipe renders in worker threads: count the whole frame
    const auto t2 = std::chrono::steady_clock::now();
    if (!measure) return;
    renderMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    frameMs += std::chrono::duration<double, std::milli>(t2 - t0).count();
    ++measured;
  };
  for (int i = 0; i < 3; ++i) frame(false);  // meshes uploaded, glyphs rasterised
  for (auto _ : state) frame(true);
  state.counters["creeps"] = crowd.Alive();
  state.counters["draw_calls"] = gl.device->lastDrawCalls();
  state.counters["triangles"] = static_cast<double>(gl.device->lastTriangles());
  state.counters["render_cpu_ms"] = measured ? renderMs / measured : 0;
  state.counters["frame_ms"] = measured ? frameMs / measured : 0;
  state.SetLabel(fit ? "fitted to the screen" : "full detail (reference)");
  if (!g_screenshot.empty()) gl.device->SaveScreenshot(fit ? g_screenshot : g_screenshot + ".full.png");
  gl.device->SetFitDetail(true);
}

BENCHMARK(BM_Level2Crowd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args = bench::TakeOptions(argc, argv, {{"--screenshot=", &g_screenshot}});
  int n = static_cast<int>(args.size());
  vorn::RegisterGameTypes();
  Log::SetMinLevel(LogLevel::Error);
  const bool listOnly = bench::ListingOnly(argc, argv);
  benchmark::Initialize(&n, args.data());
  if (!listOnly && !bench::GlContext(kWidth, kHeight, "vorn crowd bench").device)
    return bench::NoDisplay("bench_crowd", argv[0], bench::GlContext());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::GlContext().Release();
  return 0;
}
