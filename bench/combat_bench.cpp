// Target acquisition of 300 towers against 3,000 creeps: every tower drops its targets and
// chooses afresh, once with candidates from the physics broad phase (what the game does) and
// once with candidates from a scan of every live creep per tower, in the same run. Before
// timing, both ways must choose exactly the same targets for every tower, or the program
// stops.
//
// The field is built in code from the shipped tower and creep templates: towers of six turret
// kinds (their own ranges, target modes and groups) and creeps of four kinds, one in five a
// flyer, scattered over a 150 x 150 field; creeps stand still. CombatField is the shared
// set-up, so that later benchmarks (a whole fight, with creeps walking and shots flying) can
// build on the same world.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/statics.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/register_types.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_tower.h"

namespace {

using vorn::SpawnManager;
using vorn::Unit;
using vorn::UnitCreep;
using vorn::UnitTower;

constexpr double kStep = 0.02;

class CombatField {
 public:
  struct Options {
    int towers = 300;
    int creeps = 3000;
    float size = 150;  // the field is size x size, centred on the origin
    std::uint64_t seed = 11;
  };

  explicit CombatField(const Options& o) {
    eng::Statics::ResetAll();
    const char* src = std::getenv("VORN_SOURCE_DIR");
    eng::Resources::SetRoot(std::string(src ? src : VORN_SOURCE_DIR_DEFAULT) + "/assets");
    app_.clock().fixedDeltaTime = kStep;

    auto scene = std::make_unique<eng::Scene>("combat_bench");
    scene->CreateObject("GameControl")->AddComponent<vorn::GameControl>()->life = 1 << 30;
    scene->CreateObject("TowerManager")->AddComponent<vorn::TowerManager>();
    scene->CreateObject("SpawnManager")->AddComponent<SpawnManager>()->spawnCDType =
        SpawnManager::_SpawnCDType::None;
    eng::SceneManager::SetActiveScene(std::move(scene));

    eng::Random::Seed(o.seed);
    const float h = o.size * 0.5f;
    auto spot = [h] { return eng::Vec3(eng::Random::Range(-h, h), 0, eng::Random::Range(-h, h)); };

    const char* towerKinds[] = {"cannon",      "crossbow", "electricity",
                                "sniper_nest", "sun_lens", "frost_slow1"};
    for (int i = 0; i < o.towers; ++i) {
      UnitTower* tmpl = Template<UnitTower>("templates/towers/", towerKinds[i % std::size(towerKinds)]);
      eng::GameObject* go = eng::Instantiate(*tmpl->gameObject(), spot(),
                                             eng::math::Euler(0, eng::Random::Range(0.0f, 360.0f), 0));
      towers.push_back(go->GetComponent<UnitTower>());
    }
    const char* creepKinds[] = {"grunt", "scorpion", "shield_bearer", "grunt", "bat"};
    for (int i = 0; i < o.creeps; ++i) {
      UnitCreep* tmpl = Template<UnitCreep>("templates/creeps/", creepKinds[i % std::size(creepKinds)]);
      eng::GameObject* go = vorn::ObjectPoolManager::Spawn(tmpl->gameObject(), spot(), eng::math::Identity());
      auto* c = go->GetComponent<UnitCreep>();
      c->faceTravelingDir = false;
      c->hp = eng::Random::Range(1.0f, c->GetFullHP());
      SpawnManager::SubUnitSpawned(c);
      creeps.push_back(c);
    }
    // Towers register on their first frames; the game is not started, so nothing fires.
    for (int i = 0; i < 3; ++i) Frame();
    eng::Physics::SyncTransforms();
  }
  ~CombatField() { eng::SceneManager::Shutdown(); }

  // Every tower drops its targets and chooses again; how many targets were chosen.
  int Acquire(bool bruteForce) {
    int chosen = 0;
    for (UnitTower* t : towers) {
      t->ClearTarget();
      if (bruteForce)
        t->ScanForTargetBruteForce();
      else
        t->ScanForTarget();
      chosen += static_cast<int>(t->attackTargetList.size());
    }
    return chosen;
  }

  std::vector<std::vector<Unit*>> Choices() const {
    std::vector<std::vector<Unit*>> out;
    for (const UnitTower* t : towers) {
      out.emplace_back();
      for (const eng::Ref<Unit>& u : t->attackTargetList) out.back().push_back(u.get());
    }
    return out;
  }

  // One whole frame of the scene.
  void Frame() {
    eng::Scene* s = eng::SceneManager::Active();
    eng::Clock& clock = app_.clock();
    clock.BeginFrame(kStep);
    s->RunPendingStarts();
    while (clock.BeginFixedStep()) {
      s->FixedUpdate();
      clock.EndFixedStep();
    }
    s->Update();
    s->ResumeRoutines();
    s->LateUpdate();
    s->EndOfFrame();
  }

  std::vector<UnitTower*> towers;
  std::vector<UnitCreep*> creeps;

 private:
  template <class T>
  static T* Template(const char* folder, const char* name) {
    T* t = eng::Resources::LoadTemplateComponent<T>(std::string(folder) + name);
    if (!t) {
      eng::Log::Error(std::string("combat bench: no template ") + folder + name);
      std::exit(1);
    }
    return t;
  }

  eng::Application app_;
};

void Register() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::RegisterPhysicsTypes();
  eng::RegisterRenderTypes();
  vorn::RegisterGameTypes();
}

// The field of the acquisition benchmarks, made once and checked once: both ways choose the
// same targets (the same random draws for Random towers).
CombatField& AcquisitionField() {
  static std::unique_ptr<CombatField> field;
  if (field) return *field;
  Register();
  eng::Log::SetMinLevel(eng::LogLevel::Error);
  field = std::make_unique<CombatField>(CombatField::Options{});
  eng::Random::Seed(5);
  const int broad = field->Acquire(false);
  const auto broadChoices = field->Choices();
  eng::Random::Seed(5);
  const int brute = field->Acquire(true);
  if (broad != brute || broadChoices != field->Choices()) {
    eng::Log::Error("combat bench: the broad phase and the scan of every creep chose different targets");
    std::exit(1);
  }
  if (broad < static_cast<int>(field->towers.size()) / 2) {
    eng::Log::Error("combat bench: too few towers found a target (" + std::to_string(broad) + ")");
    std::exit(1);
  }
  return *field;
}

double Seconds(CombatField& field, bool bruteForce, int passes) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < passes; ++i) field.Acquire(bruteForce);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / passes;
}

// The scan's time over the broad phase's, measured side by side here as well.
double SpeedUp(CombatField& field) {
  const double broad = Seconds(field, false, 20);
  const double scan = Seconds(field, true, 3);
  return scan / broad;
}

void RunAcquisition(benchmark::State& state, bool bruteForce) {
  CombatField& field = AcquisitionField();
  int chosen = 0;
  for (auto _ : state) {
    chosen = field.Acquire(bruteForce);
    benchmark::DoNotOptimize(chosen);
  }
  state.counters["towers"] = static_cast<double>(field.towers.size());
  state.counters["creeps"] = static_cast<double>(field.creeps.size());
  state.counters["targets"] = chosen;
  state.counters["time_per_tower"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(field.towers.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (!bruteForce) state.counters["times_faster_than_the_scan"] = SpeedUp(field);
}

void BM_TargetAcquisition_300Towers3000Creeps_BroadPhase(benchmark::State& state) {
  RunAcquisition(state, false);
}
BENCHMARK(BM_TargetAcquisition_300Towers3000Creeps_BroadPhase)->Unit(benchmark::kMicrosecond);

void BM_TargetAcquisition_300Towers3000Creeps_ScanEveryCreep(benchmark::State& state) {
  RunAcquisition(state, true);
}
BENCHMARK(BM_TargetAcquisition_300Towers3000Creeps_ScanEveryCreep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
