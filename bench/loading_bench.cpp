// What loading costs, for every level scene that ships ("level" + n) beside a baseline:
//
//   BM_SceneLoad/NAME       the scene file alone, cold: read, parsed, its objects built, the
//                           templates and catalogues it names loaded (caches emptied first).
//                           Baseline: an empty scene.
//   BM_MenuToLevel/NAME     from the main menu ("Map", running and drawn) to the level's first
//                           drawn frame, as a click on its place on the map does it: the frames
//                           of the loading picture, the scene's load, the switch (the menu
//                           unloaded, the level woken: bring-up of paths, grids, managers), and
//                           the level's first frame, its logic and its drawing. Baseline: the
//                           menu to an empty scene.
//   BM_VornToMenu/HOW       the vorn program started to the first drawn frame of the main menu
//                           (`vorn --frames 1`), beside `vorn --headless --frames 1` (no window)
//                           and `vorn --help` (the process alone).
//
//   xvfb-run -a build/default/bench/bench_loading
//
// Times are milliseconds: cpu_ms is this thread's CPU time (the game's own work), process_ms
// the whole process's (under xvfb-run Mesa's llvmpipe draws on the CPU in worker threads, so
// that includes rasterising a GPU would do), wall_ms the clock. The vorn cases take the child
// process's CPU time. At the end a table names the largest part of each level's cost.
// Needs a display (xvfb-run -a); without one it says so and exits 1, as it does when a scene
// does not load.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_assets.h"
#include "bench/bench_gl.h"
#include "engine/app/application.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/statics.h"
#include "engine/store/key_value_store.h"
#include "engine/store/memory_store.h"
#include "game/frontend/main_menu.h"
#include "game/register_types.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace eng;

constexpr int kWidth = 1366, kHeight = 768;
constexpr double kDt = 1.0 / 60.0;
constexpr const char* kEmpty = "bench_empty";
constexpr const char* kMenu = "Map";
bool g_failed = false;
std::string g_emptyFile;  // the baseline scene, written at start

// Wall, thread and process clocks, in milliseconds.
struct Clocks {
  double wall = 0, thread = 0, process = 0;
  static Clocks Now() {
    const auto ms = [](clockid_t id) {
      timespec t{};
      clock_gettime(id, &t);
      return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    return {ms(CLOCK_MONOTONIC), ms(CLOCK_THREAD_CPUTIME_ID), ms(CLOCK_PROCESS_CPUTIME_ID)};
  }
  Clocks operator-(const Clocks& o) const { return {wall - o.wall, thread - o.thread, process - o.process}; }
  Clocks& operator+=(const Clocks& o) {
    wall += o.wall, thread += o.thread, process += o.process;
    return *this;
  }
};

// The parts of the menu-to-level path, summed over a case's iterations.
struct Parts {
  Clocks menuFrames, load, wake, logic, render;
  Clocks Total() const {
    Clocks t = menuFrames;
    t += load, t += wake, t += logic, t += render;
    return t;
  }
};

Clocks g_loaderTime;  // the loader's share of the switch that just ran

void InstallTimedLoader() {
  SceneManager::SetLoader([](const std::string& name, std::string* error) {
    const Clocks t0 = Clocks::Now();
    std::unique_ptr<Scene> s = name == kEmpty ? LoadSceneFile(g_emptyFile) : SceneLoader(name, error);
    g_loaderTime += Clocks::Now() - t0;
    return s;
  });
}

// A fresh program state: empty caches, the shipped assets, a store that keeps nothing.
void Fresh(MemoryStore& store) {
  SceneManager::Shutdown();
  Statics::ResetAll();
  bench::UseSourceAssets();
  Input::Reset();
  Input::SetScreenSize(kWidth, kHeight);
  Store::Set(&store);
  InstallTimedLoader();
}

// One frame in the main loop's order (Application::Frame) with the interface drawn, timed by
// part: the scene's logic and drawing into *logic and *render, the scene switch at its end
// into *load (the loader) and *wake (the rest of the switch).
void Frame(Application& app, bench::GlBench& gl, Clocks* logic, Clocks* render, Clocks* load, Clocks* wake) {
  const Clocks t0 = Clocks::Now();
  Input::BeginFrame();
  app.clock().BeginFrame(kDt);
  Scene* s = SceneManager::Active();
  if (s) {
    s->RunPendingStarts();
    while (app.clock().BeginFixedStep()) {
      s->FixedUpdate();
      app.clock().EndFixedStep();
    }
    s->Update();
    s->ResumeRoutines();
    s->LateUpdate();
  }
  const Clocks t1 = Clocks::Now();
  if (s) gl.device->Render(*s, gl.window->framebufferWidth(), gl.window->framebufferHeight());
  gl.window->SwapBuffers();
  glFinish();  // llvmpipe draws in worker threads: the frame is drawn when they are done
  const Clocks t2 = Clocks::Now();
  if (s) s->EndOfFrame();
  g_loaderTime = {};
  SceneManager::ProcessPendingLoad();
  const Clocks t3 = Clocks::Now();
  *logic += t1 - t0;
  *render += t2 - t1;
  *load += g_loaderTime;
  *wake += (t3 - t2) - g_loaderTime;
}

std::vector<std::string> LevelScenes() {
  std::vector<std::string> out;
  for (int n = 1; n <= vorn::MainMenuController::kMaxLevel; ++n) {
    const std::string name = vorn::MainMenuController::LevelScene(n);
    if (std::filesystem::exists(Resources::FilePath("scenes/" + name + ".json"))) out.push_back(name);
  }
  return out;
}

void SetCounters(benchmark::State& state, const Clocks& sum) {
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["cpu_ms"] = sum.thread / n;
  state.counters["process_ms"] = sum.process / n;
  state.counters["wall_ms"] = sum.wall / n;
}

void BM_SceneLoad(benchmark::State& state, const std::string& scene) {
  MemoryStore store;
  Clocks sum;
  for (auto _ : state) {
    state.PauseTiming();
    Fresh(store);
    state.ResumeTiming();
    const Clocks t0 = Clocks::Now();
    std::unique_ptr<Scene> s =
        bench::LoadSceneOrFail(scene == kEmpty ? g_emptyFile : "scenes/" + scene + ".json");
    sum += Clocks::Now() - t0;
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  SetCounters(state, sum);
  Store::Set(nullptr);
}

std::map<std::string, Parts> g_parts;  // per scene, the means of BM_MenuToLevel

void BM_MenuToLevel(benchmark::State& state, const std::string& scene) {
  bench::GlBench& gl = bench::GlContext();
  MemoryStore store;
  Parts sum;
  for (auto _ : state) {
    state.PauseTiming();
    Fresh(store);
    Application app;
    Clocks ignore;
    SceneManager::LoadScene(kMenu);
    SceneManager::ProcessPendingLoad();
    vorn::MainMenuController* menu = FindObjectOfType<vorn::MainMenuController>();
    if (!menu) {
      g_failed = true;
      state.SkipWithError("the main menu did not load");
      break;
    }
    for (int i = 0; i < 3; ++i) Frame(app, gl, &ignore, &ignore, &ignore, &ignore);  // the menu up and drawn
    state.ResumeTiming();
    // What a click on the level's place on the map does (MainMenuController::OnLevelClicked).
    const Clocks t0 = Clocks::Now();
    menu->LoadScene(scene);
    Clocks before = Clocks::Now() - t0;
    int frames = 0;
    while (SceneManager::ActiveName() == kMenu && frames++ < 10)
      Frame(app, gl, &before, &before, &sum.load, &sum.wake);
    sum.menuFrames += before;
    const bool arrived = SceneManager::ActiveName() == (scene == kEmpty ? std::string(kEmpty) : scene);
    Clocks load, wake;
    if (arrived) Frame(app, gl, &sum.logic, &sum.render, &load, &wake);  // the level's first frame
    state.PauseTiming();
    if (!arrived) {
      g_failed = true;
      state.SkipWithError(("the menu did not open " + scene).c_str());
      break;
    }
    SceneManager::Shutdown();
    state.ResumeTiming();
  }
  SetCounters(state, sum.Total());
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  Parts& mean = g_parts[scene];
  for (auto [from, to] : {std::pair{&sum.menuFrames, &mean.menuFrames},
                          {&sum.load, &mean.load},
                          {&sum.wake, &mean.wake},
                          {&sum.logic, &mean.logic},
                          {&sum.render, &mean.render}})
    *to = {from->wall / n, from->thread / n, from->process / n};
  Store::Set(nullptr);
}

// `vorn` run to its end; the child's CPU time (user + system) and the wall clock.
Clocks RunVorn(const std::vector<std::string>& args, int* status) {
  const Clocks t0 = Clocks::Now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    static std::string exe = VORN_EXE;
    argv.push_back(exe.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  rusage ru{};
  wait4(pid, status, 0, &ru);
  Clocks c = Clocks::Now() - t0;
  c.process = c.thread = ru.ru_utime.tv_sec * 1e3 + ru.ru_utime.tv_usec / 1e3 + ru.ru_stime.tv_sec * 1e3 +
                         ru.ru_stime.tv_usec / 1e3;
  return c;
}

void BM_VornToMenu(benchmark::State& state, const std::vector<std::string>& how) {
  const eng::test::TempDir data;
  std::vector<std::string> args = how;
  for (const char* a : {"--no-analytics", "--data-dir"}) args.push_back(a);
  args.push_back(data.Path());
  args.push_back("--assets");
  args.push_back(Resources::Root());
  Clocks sum;
  for (auto _ : state) {
    int status = 0;
    const Clocks c = RunVorn(args, &status);
    state.SetIterationTime(c.wall / 1e3);
    sum += c;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      g_failed = true;
      state.SkipWithError(("vorn exited with " + std::to_string(WEXITSTATUS(status))).c_str());
      break;
    }
  }
  SetCounters(state, sum);
}

// The part of the path that costs most, by this thread's CPU time.
void PrintParts() {
  if (g_parts.empty()) return;
  std::printf("\nmenu to first frame, CPU ms of this thread (process ms in brackets), per part:\n");
  std::printf("%-14s %14s %14s %14s %14s %14s %14s  largest\n", "scene", "menu frames", "load", "switch",
              "first logic", "first draw", "total");
  for (const auto& [scene, p] : g_parts) {
    const std::pair<const char*, Clocks> parts[] = {{"menu frames", p.menuFrames},
                                                    {"load", p.load},
                                                    {"switch (wake)", p.wake},
                                                    {"first frame logic", p.logic},
                                                    {"first frame drawing", p.render}};
    const auto* largest = &parts[0];
    std::printf("%-14s", scene.c_str());
    for (const auto& part : parts) {
      std::printf(" %6.1f (%5.1f)", part.second.thread, part.second.process);
      if (part.second.thread > largest->second.thread) largest = &part;
    }
    const Clocks t = p.Total();
    std::printf(" %6.1f (%5.1f)  %s\n", t.thread, t.process, largest->first);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetMinLevel(LogLevel::Warning);  // the levels' trace lines are not the figures
  bench::UseSourceAssets();
  vorn::RegisterGameTypes();
  const eng::test::TempDir dir;
  g_emptyFile = dir.Write(std::string(kEmpty) + ".json",
                          std::string(R"({"name": ")") + kEmpty + R"(", "objects": []})");

  std::vector<std::string> scenes = {kEmpty};
  for (const std::string& s : LevelScenes()) scenes.push_back(s);
  for (const std::string& s : scenes)
    benchmark::RegisterBenchmark(("BM_SceneLoad/" + s).c_str(), BM_SceneLoad, s)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(8);
  for (const std::string& s : scenes)
    benchmark::RegisterBenchmark(("BM_MenuToLevel/" + s).c_str(), BM_MenuToLevel, s)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  const std::pair<const char*, std::vector<std::string>> runs[] = {
      {"help", {"--help"}}, {"headless", {"--headless", "--frames", "1"}}, {"window", {"--frames", "1"}}};
  for (const auto& [name, args] : runs)
    benchmark::RegisterBenchmark((std::string("BM_VornToMenu/") + name).c_str(), BM_VornToMenu, args)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);

  const bool listOnly = bench::ListingOnly(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Made once, first, as in vorn: the window, the GL context and the renderer's shaders.
  const Clocks made0 = Clocks::Now();
  const bool haveGl = listOnly || bench::GlContext(kWidth, kHeight, "vorn loading bench").device;
  const Clocks made = Clocks::Now() - made0;
  if (!haveGl) return bench::NoDisplay("bench_loading", argv[0], bench::GlContext());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!listOnly)
    std::printf(
        "\nwindow and renderer made (once, before the cases): %.1f ms CPU of this thread, %.1f of the "
        "process, %.1f wall\n",
        made.thread, made.process, made.wall);
  PrintParts();
  SceneManager::Shutdown();
  bench::GlContext().Release();
  if (g_failed) std::fprintf(stderr, "bench_loading: a case failed (see above)\n");
  return g_failed ? 1 : 0;
}
