// Cost of one fixed step of the demo level (demo_paths) with 5,000 creeps walking its network
// (both start paths, the trunk, the platform's grid route, the longer branch, the ring, flyers
// on their straight lines), against the same level with no creep, in the same run.
//
// Creeps are started a few per frame and replaced when they arrive, and the level runs 40 s of
// game time before timing, so the population spreads along every route. The fixed step is the
// time column (manual time); the counters give it beside the whole frame (fixed_step_us,
// frame_us, and per creep).
// The pools are filled beforehand, so that no copy is made while timing (making copies is a
// cost of spawning rather than of walking). A third benchmark runs the creeps' own fixed steps
// alone, in the spawn manager's order rather than the scene's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_assets.h"
#include "bench/bench_frame.h"
#include "engine/app/application.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/log/log.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/statics.h"
#include "engine/time/clock.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/paths/path.h"
#include "game/register_types.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/unit_creep.h"

namespace {

using vorn::Path;
using vorn::SpawnManager;
using vorn::UnitCreep;

constexpr double kStep = 0.02;

class DemoLevel {
 public:
  explicit DemoLevel(int creeps) : target_(creeps) {
    eng::Statics::ResetAll();
    bench::UseSourceAssets();
    app_.clock().fixedDeltaTime = kStep;
    eng::SceneManager::SetActiveScene(bench::LoadSceneOrFail("scenes/dev/demo_paths.json"));
    // The bench starts the creeps itself and the level must not end.
    SpawnManager::instance->autoStart = false;
    vorn::GameControl::instance->life = 1 << 30;
    vorn::GameControl::StartGame();
    for (const char* name : {"StartA", "StartB", "StartC"})
      starts_.push_back(eng::SceneManager::Active()->Find(name)->GetComponent<Path>());
    grunt_ = eng::Resources::LoadTemplateComponent<UnitCreep>("templates/creeps/grunt");
    bat_ = eng::Resources::LoadTemplateComponent<UnitCreep>("templates/creeps/bat");
    // Enough copies for the creeps alive and those still showing their arrival.
    for (vorn::Pool& p : vorn::ObjectPoolManager::instance->poolList) p.cap = 1 << 20;
    vorn::ObjectPoolManager::New(grunt_->gameObject(), creeps * 95 / 100);
    vorn::ObjectPoolManager::New(bat_->gameObject(), creeps * 28 / 100);
    eng::Random::Seed(7);
    for (int i = 0; i < 2000; ++i) Frame();  // 40 s of game time
  }
  ~DemoLevel() { eng::SceneManager::Shutdown(); }

  // One frame and its times.
  bench::FrameTimes Frame() {
    const bench::FrameTimes t = bench::SceneFrame(app_, kStep);
    Replenish();
    return t;
  }

  // The creeps' own fixed steps, in a fixed step of the clock, without the scene's walk; the
  // whole frame around them.
  bench::FrameTimes CreepSteps() {
    const auto f0 = std::chrono::steady_clock::now();
    eng::Clock& clock = app_.clock();
    clock.BeginFrame(kStep);
    std::vector<vorn::Unit*> creeps = SpawnManager::GetActiveUnitList();
    double t = 0;
    while (clock.BeginFixedStep()) {
      const auto t0 = std::chrono::steady_clock::now();
      for (vorn::Unit* u : creeps) u->FixedUpdate();
      t += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      clock.EndFixedStep();
    }
    eng::Scene* s = eng::SceneManager::Active();
    s->Update();
    s->ResumeRoutines();
    s->LateUpdate();
    s->EndOfFrame();
    Replenish();
    return {t, std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count()};
  }

  int Alive() const { return static_cast<int>(SpawnManager::GetActiveUnitList().size()); }
  int OnPlatform() const {
    int n = 0;
    for (vorn::Unit* u : SpawnManager::GetActiveUnitList()) {
      const UnitCreep* c = u->GetCreep();
      if (c->path && c->path->name() == "North" && c->wpIdx == 1 && !c->flying) ++n;
    }
    return n;
  }

 private:
  // New creeps until the target is alive: 8 a frame for the first fill (which then takes
  // about one crossing of the network, so that creeps spread along it), afterwards every
  // arrival is replaced at once. One in five is a flyer; of the first fill one in ten walks
  // the ring.
  void Replenish() {
    const int perFrame = made_ < target_ ? 8 : target_;
    for (int k = 0; k < perFrame && Alive() < target_; ++k, ++made_) {
      // Creeps on the ring never leave: only the first fill sends some there.
      const bool ring = made_ < target_ && made_ % 10 == 7;
      Path* start = ring ? starts_[2] : starts_[static_cast<std::size_t>(made_ % 2)];
      UnitCreep* tmpl = made_ % 5 == 4 ? bat_ : grunt_;
      if (UnitCreep* c = SpawnManager::instance->SpawnUnit(tmpl, 0, start, nullptr))
        SpawnManager::AddActiveUnit(c);
    }
  }

  eng::Application app_;
  int target_;
  int made_ = 0;
  std::vector<Path*> starts_;
  UnitCreep* grunt_ = nullptr;
  UnitCreep* bat_ = nullptr;
};

void Register() {
  static bool done = false;
  if (done) return;
  done = true;
  vorn::RegisterGameTypes();
}

void RunFixedStep(benchmark::State& state, int creeps, bool creepsOnly = false) {
  Register();
  eng::Log::SetMinLevel(eng::LogLevel::Warning);
  DemoLevel level(creeps);
  bench::FrameTimes sum;
  for (auto _ : state) {
    const bench::FrameTimes t = creepsOnly ? level.CreepSteps() : level.Frame();
    sum.fixed += t.fixed;
    sum.whole += t.whole;
    state.SetIterationTime(t.fixed);
  }
  state.counters["creeps"] = level.Alive();
  state.counters["on_platform_route"] = level.OnPlatform();
  bench::ReportFrames(state, sum, creeps);
}

void BM_FixedStep_EmptyDemoLevel(benchmark::State& state) {
  RunFixedStep(state, 0);
}
BENCHMARK(BM_FixedStep_EmptyDemoLevel)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FixedStep_5000CreepsWalking(benchmark::State& state) {
  RunFixedStep(state, 5000);
}
BENCHMARK(BM_FixedStep_5000CreepsWalking)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CreepStepsOnly_5000Creeps(benchmark::State& state) {
  RunFixedStep(state, 5000, true);
}
BENCHMARK(BM_CreepStepsOnly_5000Creeps)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
