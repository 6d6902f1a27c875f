// A global ability striking 3,000 creeps, in the same run as an ordinary frame of the same
// field. The creeps are the shipped grunts, scorpions, shield bearers and bats standing on a
// 150 x 150 field (taken from the object pool); the ability is a copy of the shipped
// Thunderstorm (a lightning visual on every creep), made to hit and kill every creep.
//
//   BM_Frame_3000Creeps_Ordinary      one frame with nothing cast
//   BM_Frame_3000Creeps_GlobalStrike  the frame that casts and strikes: the activation (which
//                                     strikes at once) and the rest of that frame
//   ..._NoTargetVisual                the same without the lightning shown on each creep
//   counters of the strike benchmarks: the slowest of the frames after the strike until every
//   dead creep is back in the pool (max_after_us), and how many frames that took.
//
// Before timing, the strike must leave no creep alive and every one of them inactive in the
// pool within a few seconds, or the program stops.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_assets.h"
#include "bench/bench_frame.h"
#include "engine/app/application.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_types.h"
#include "engine/log/log.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/statics.h"
#include "engine/time/clock.h"
#include "game/abilities/ability_db.h"
#include "game/abilities/ability_manager.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/core/rsc_manager.h"
#include "game/register_types.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/unit_creep.h"

namespace {

using vorn::AbilityManager;
using vorn::SpawnManager;
using vorn::UnitCreep;

constexpr double kStep = 0.02;
constexpr int kCreeps = 3000;

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

class StrikeField {
 public:
  StrikeField() {
    eng::Statics::ResetAll();
    bench::UseSourceAssets();
    app_.clock().fixedDeltaTime = kStep;

    // The shipped Thunderstorm, alone in the catalogue, struck once and deadly.
    vorn::Ability storm = *vorn::Ability_DB::GetPrefab(1);
    storm.doubleShoot = false;
    storm.stats.damageMin = storm.stats.damageMax = 1e6f;
    storm.stats.cooldown = 0;
    storm.stats.hit = 2;  // past every creep's dodge: all of them die
    vorn::Ability_DB::GetList() = {storm};

    auto scene = std::make_unique<eng::Scene>("abilities_bench");
    auto* gc = scene->CreateObject("GameControl")->AddComponent<vorn::GameControl>();
    gc->life = 1 << 30;
    scene->CreateObject("RscManager")->AddComponent<vorn::RscManager>();
    scene->CreateObject("TowerManager")->AddComponent<vorn::TowerManager>();
    scene->CreateObject("SpawnManager")->AddComponent<SpawnManager>()->spawnCDType =
        SpawnManager::_SpawnCDType::None;
    auto* abm = scene->CreateObject("AbilityManager")->AddComponent<AbilityManager>();
    abm->tgtSelectIndicator = scene->CreateObject("Marker");
    abm->rscCap = 1 << 30;
    eng::SceneManager::SetActiveScene(std::move(scene));
    for (int i = 0; i < 3; ++i) Frame();
    vorn::GameControl::StartGame();
    eng::Random::Seed(3);
  }
  ~StrikeField() { eng::SceneManager::Shutdown(); }

  // Fills the field with standing creeps again (from the pool after the first time).
  void Populate() {
    const char* kinds[] = {"grunt", "scorpion", "shield_bearer", "grunt", "bat"};
    for (int i = 0; i < kCreeps; ++i) {
      UnitCreep* tmpl =
          eng::Resources::LoadTemplateComponent<UnitCreep>(std::string("templates/creeps/") + kinds[i % 5]);
      if (!tmpl) Fail("no creep template");
      const eng::Vec3 at(eng::Random::Range(-75.0f, 75.0f), 0, eng::Random::Range(-75.0f, 75.0f));
      eng::GameObject* go = vorn::ObjectPoolManager::Spawn(tmpl->gameObject(), at, eng::math::Identity());
      auto* c = go->GetComponent<UnitCreep>();
      c->faceTravelingDir = false;
      // On no path, as a wave would initialise it (a pooled copy carries nothing of its last use).
      c->Init(-1, nullptr, 0, 0, false, false, nullptr, nullptr);
      SpawnManager::SubUnitSpawned(c);
      creeps_.push_back(c);
    }
    for (int i = 0; i < 2; ++i) Frame();
    if (static_cast<int>(SpawnManager::GetActiveUnitList().size()) != kCreeps)
      Fail("the creeps are not all live");
  }

  // Casts the ability (it strikes at once) and runs the rest of that frame; seconds taken.
  double StrikeFrame(bool targetVisual = true) {
    vorn::Ability& a = AbilityManager::GetInstance()->abilityList[0];
    a.currentCD = -1;
    if (!stormVisual_) stormVisual_ = a.effectOnTarget.obj;
    a.effectOnTarget.obj = targetVisual ? stormVisual_ : eng::Ref<eng::GameObject>();
    if (AbilityManager::IsReady(0) != vorn::Ability::_Status::Ready) Fail("the ability is not ready");
    const auto t0 = std::chrono::steady_clock::now();
    AbilityManager::ActivateAbility(0, eng::Vec3(0));
    Frame();
    return Since(t0);
  }

  // Frames until every creep struck is back in the pool: the slowest frame and the count.
  void Drain(double* slowest, int* frames) {
    *slowest = 0;
    *frames = 0;
    while (!AllPooled()) {
      if (++*frames > 10 / kStep) {
        int active = 0, alive = 0;
        for (const UnitCreep* c : creeps_) active += c->gameObject()->activeSelf(), alive += c->hp > 0;
        Fail("the creeps struck did not go back to the pool (" + std::to_string(active) + " active, " +
             std::to_string(alive) + " alive, " + std::to_string(SpawnManager::GetActiveUnitList().size()) +
             " live)");
      }
      const auto t0 = std::chrono::steady_clock::now();
      Frame();
      *slowest = std::max(*slowest, Since(t0));
    }
    if (!SpawnManager::GetActiveUnitList().empty()) Fail("creeps survived the strike");
    creeps_.clear();
  }

  double OrdinaryFrame() {
    const auto t0 = std::chrono::steady_clock::now();
    Frame();
    return Since(t0);
  }

 private:
  bool AllPooled() const {
    for (const UnitCreep* c : creeps_)
      if (c->gameObject()->activeSelf()) return false;
    return true;
  }

  void Frame() { bench::SceneFrame(app_, kStep); }

  [[noreturn]] static void Fail(const std::string& why) {
    eng::Log::Error("abilities bench: " + why);
    std::_Exit(1);  // the field's scene is still up: no static teardown
  }

  eng::Application app_;
  std::vector<UnitCreep*> creeps_;
  eng::Ref<eng::GameObject> stormVisual_;
};

std::unique_ptr<StrikeField> field;

StrikeField& Field() {
  if (field) return *field;
  vorn::RegisterGameTypes();
  eng::Log::SetMinLevel(eng::LogLevel::Error);
  field = std::make_unique<StrikeField>();
  return *field;
}

void BM_Frame_3000Creeps_Ordinary(benchmark::State& state) {
  StrikeField& f = Field();
  f.Populate();
  for (auto _ : state) state.SetIterationTime(f.OrdinaryFrame());
  f.StrikeFrame();
  double slowest = 0;
  int frames = 0;
  f.Drain(&slowest, &frames);
}
BENCHMARK(BM_Frame_3000Creeps_Ordinary)->UseManualTime()->Unit(benchmark::kMicrosecond);

void RunStrike(benchmark::State& state, bool targetVisual) {
  StrikeField& f = Field();
  double slowestAfter = 0;
  int drainFrames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.Populate();
    state.ResumeTiming();
    state.SetIterationTime(f.StrikeFrame(targetVisual));
    state.PauseTiming();
    double slowest = 0;
    f.Drain(&slowest, &drainFrames);
    slowestAfter = std::max(slowestAfter, slowest);
    state.ResumeTiming();
  }
  state.counters["max_after_us"] = slowestAfter * 1e6;
  state.counters["frames_to_pool"] = drainFrames;
  state.counters["creeps"] = kCreeps;
}

void BM_Frame_3000Creeps_GlobalStrike(benchmark::State& state) {
  RunStrike(state, true);
}
BENCHMARK(BM_Frame_3000Creeps_GlobalStrike)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_Frame_3000Creeps_GlobalStrike_NoTargetVisual(benchmark::State& state) {
  RunStrike(state, false);
}
BENCHMARK(BM_Frame_3000Creeps_GlobalStrike_NoTargetVisual)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  field.reset();
  return 0;
}
