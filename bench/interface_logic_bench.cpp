// What the interface costs the game's logic, without a window: each figure beside its
// baseline in the same run. The baseline is the same binary with the interface caches off
// (Canvas::uncached: a full layout at every call, draw lists rebuilt at every use, raycasts
// collecting every hit and run without a pointer) and components looked up by dynamic_cast
// (GameObject::lookupByCast), which is how the interface worked before those were added.
//
//   build/default/bench/bench_interface_logic [benchmark flags]
//
// BM_Level2Autoplay/0 (baseline) and /1 (current): the built-in player plays level2 to its
// end on seed 1, as `vorn --headless --autoplay --scene level2` does; x_real_time is game
// seconds per wall second. Both must reach the same result (state, life, kills, builds): a
// difference is an error.
// BM_HealthBars/{0,1} × {0,1}: 3,000 creeps with the shipped health bars, all hurt (shown) or all
// unhurt (hidden); logic_ms is one frame's update and late update with the canvas laid out.
// BM_GetComponent/{0,1}: one lookup on an object of five components.
//
// Exits with 1 when a scene or template does not load or the two modes disagree, from any
// working folder (assets come from VORN_SOURCE_DIR or the source tree).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_types.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/statics.h"
#include "engine/store/key_value_store.h"
#include "engine/store/memory_store.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text.h"
#include "game/core/game_control.h"
#include "game/core/vorn.h"
#include "game/frontend/autoplay.h"
#include "game/register_types.h"
#include "game/spawning/spawn_manager.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_overlay.h"
#include "game/units/unit_creep.h"

namespace {

using namespace eng;

bool g_failed = false;

void Fail(benchmark::State& state, const std::string& why) {
  g_failed = true;
  state.SkipWithError(why.c_str());
}

// Both switches together: the interface as it was, or as it is.
void UseBaseline(bool baseline) {
  Canvas::uncached = baseline;
  GameObject::lookupByCast = baseline;
}

// A fresh start for one case: statics, input, a store of its own, and the asset root again
// (resetting the statics resets it too).
struct Fresh {
  MemoryStore store;
  Fresh() {
    Statics::ResetAll();
    Input::Reset();
    const char* src = std::getenv("VORN_SOURCE_DIR");
    Resources::SetRoot(std::string(src ? src : VORN_SOURCE_DIR_DEFAULT) + "/assets");
    Store::Set(&store);
  }
  ~Fresh() {
    SceneManager::Shutdown();
    Statics::ResetAll();
    Store::Set(nullptr);
    UseBaseline(false);
  }
};

// What must come out the same in both modes.
std::string Result() {
  return std::string(vorn::GameControl::HasPlayerWon() ? "won" : "lost") +
         " life=" + std::to_string(vorn::GameControl::GetLife()) +
         " killed=" + std::to_string(vorn::SpawnManager::GetCreepDestroyedCount()) +
         " builds=" + std::to_string(vorn::Autoplay::instance ? vorn::Autoplay::instance->builds : -1);
}

std::string g_level2Result[2];

void BM_Level2Autoplay(benchmark::State& state) {
  const bool current = state.range(0) != 0;
  double gameSeconds = 0, wallSeconds = 0;
  long frames = 0;
  for (auto _ : state) {
    Fresh fresh;
    UseBaseline(!current);
    Random::Seed(1);
    Application app;
    std::vector<std::string> errors;
    auto scene = LoadSceneFile(Resources::FilePath("scenes/level2.json"), &errors);
    if (!scene) {
      Fail(state, "level2 did not load" + (errors.empty() ? std::string() : ": " + errors[0]));
      return;
    }
    SceneManager::SetActiveScene(std::move(scene));
    SceneManager::Active()->CreateObject("Autoplay")->AddComponent<vorn::Autoplay>();
    constexpr double kDt = 1.0 / 60.0;
    const auto t0 = std::chrono::steady_clock::now();
    long n = 0;
    while (!vorn::GameControl::IsGameOver() && n < 60L * 3600) {
      app.Frame(kDt);
      ++n;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(wall);
    wallSeconds += wall;
    gameSeconds += n * kDt;
    frames += n;
    g_level2Result[current] = Result();
  }
  state.counters["frames"] = static_cast<double>(frames) / state.iterations();
  state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.SetLabel((current ? "current: " : "baseline: ") + g_level2Result[current]);
  if (!g_level2Result[0].empty() && !g_level2Result[1].empty() && g_level2Result[0] != g_level2Result[1])
    Fail(state, "the baseline and the current interface end level2 differently: " + g_level2Result[0] +
                    " / " + g_level2Result[1]);
}

BENCHMARK(BM_Level2Autoplay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// 3,000 standing creeps in an empty scene with a camera looking at them, each announced to the
// shipped health bars: hurt, so every bar shows and is placed each frame, or unhurt, so every
// bar is hidden.
void BM_HealthBars(benchmark::State& state) {
  const bool current = state.range(0) != 0;
  const bool hurt = state.range(1) != 0;
  Fresh fresh;
  UseBaseline(!current);
  constexpr int kCreeps = 3000;
  Application app;
  SceneManager::SetActiveScene(std::make_unique<Scene>("bars"));
  Scene* scene = SceneManager::Active();
  GameObject* cam = scene->CreateObject("MainCamera");
  cam->transform()->SetPosition(Vec3(0, 20, -20));
  cam->transform()->SetRotation(math::LookRotation(-cam->transform()->position()));
  cam->AddComponent<Camera>();
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(kCreeps))));
  std::vector<vorn::UnitCreep*> creeps;
  for (int i = 0; i < kCreeps; ++i) {
    GameObject* go = scene->CreateObject("Creep");
    go->transform()->SetPosition(
        Vec3((i % side - side * 0.5f) * 0.4f, 0.3f, (i / side - side * 0.5f) * 0.4f));
    auto* c = go->AddComponent<vorn::UnitCreep>();
    c->faceTravelingDir = false;
    c->statsList[0].hp = 100;
    c->hp = hurt ? 40 + (i % 60) : 100;
    c->statsList[0].sh = i % 2 ? 20 : 0;
    c->sh = i % 2 ? (hurt ? 10 : 20) : 0;
    creeps.push_back(c);
  }
  GameObject* ctl = scene->CreateObject("UIControl");
  ctl->AddComponent<vorn::UIControl>()->isGameScene = false;
  GameObject* tmpl = Resources::LoadTemplate("templates/ui/overlays");
  vorn::UIOverlayHP* bars =
      tmpl ? scene->Instantiate(*tmpl)->GetComponentInChildren<vorn::UIOverlayHP>() : nullptr;
  if (!bars) {
    Fail(state, "templates/ui/overlays did not load");
    return;
  }
  auto frame = [&] {
    Time::clock().BeginFrame(1.0 / 60.0);
    Input::BeginFrame();
    scene->RunPendingStarts();
    scene->Update();
    scene->LateUpdate();
    scene->EndOfFrame();
    Canvas::RefreshCanvases();  // what the renderer would find to do before drawing
  };
  frame();
  for (vorn::UnitCreep* c : creeps) vorn::VORN::OnNewUnit(c);
  for (int i = 0; i < 30; ++i) frame();
  if (bars->BusyCount() != kCreeps) {
    Fail(state, "only " + std::to_string(bars->BusyCount()) + " bars follow a creep");
    return;
  }
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["bars"] = bars->BusyCount();
  state.SetLabel(std::string(current ? "current" : "baseline") + (hurt ? ", bars shown" : ", bars hidden"));
}

BENCHMARK(BM_HealthBars)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);

void BM_GetComponent(benchmark::State& state) {
  const bool current = state.range(0) != 0;
  Fresh fresh;
  UseBaseline(!current);
  Scene scene("lookup");
  GameObject* go = scene.CreateObject("Element");
  go->AddComponent<RectTransform>();
  go->AddComponent<CanvasGroup>();
  go->AddComponent<Image>();
  go->AddComponent<Text>();
  int found = 0;
  for (auto _ : state) {
    // A miss (the last component's class is asked for by its base) and a hit.
    found += go->GetComponent<Canvas>() != nullptr;
    found += go->GetComponent<Graphic>() != nullptr;
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(current ? "current (type ids)" : "baseline (dynamic_cast)");
}

BENCHMARK(BM_GetComponent)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vorn::RegisterGameTypes();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_failed) std::fprintf(stderr, "bench_interface_logic: a case failed (see above)\n");
  return g_failed ? 1 : 0;
}
