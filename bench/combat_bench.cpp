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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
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
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/statics.h"
#include "engine/scene/transform.h"
#include "engine/serial/json_fields.h"
#include "engine/time/clock.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/paths/path.h"
#include "game/register_types.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_tower.h"
#include "tests/support/temp_dir.h"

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
    bench::UseSourceAssets();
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
  void Frame() { bench::SceneFrame(app_, kStep); }

  std::vector<UnitTower*> towers;
  std::vector<UnitCreep*> creeps;

 private:
  template <class T>
  static T* Template(const char* folder, const char* name) {
    T* t = eng::Resources::LoadTemplateComponent<T>(std::string(folder) + name);
    if (!t) bench::Fail(std::string("combat bench: no template ") + folder + name);
    return t;
  }

  eng::Application app_;
};

void Register() {
  static bool done = false;
  if (done) return;
  done = true;
  vorn::RegisterGameTypes();
}

// The field of the acquisition benchmarks, made once and checked once: both ways choose the
// same targets (the same random draws for Random towers). It must go before another world is
// made and before the program's statics do (ReleaseAcquisitionField).
std::unique_ptr<CombatField> acquisitionField;

void ReleaseAcquisitionField() {
  acquisitionField.reset();
}

CombatField& AcquisitionField() {
  if (acquisitionField) return *acquisitionField;
  Register();
  eng::Log::SetMinLevel(eng::LogLevel::Error);
  acquisitionField = std::make_unique<CombatField>(CombatField::Options{});
  eng::Random::Seed(5);
  const int broad = acquisitionField->Acquire(false);
  const auto broadChoices = acquisitionField->Choices();
  eng::Random::Seed(5);
  const int brute = acquisitionField->Acquire(true);
  if (broad != brute || broadChoices != acquisitionField->Choices()) {
    eng::Log::Error("combat bench: the broad phase and the scan of every creep chose different targets");
    std::exit(1);
  }
  if (broad < static_cast<int>(acquisitionField->towers.size()) / 2) {
    eng::Log::Error("combat bench: too few towers found a target (" + std::to_string(broad) + ")");
    std::exit(1);
  }
  return *acquisitionField;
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

// --- A fight at scale ---------------------------------------------------------------------
// 300 towers of eleven kinds and 3,000 creeps of eight kinds (flyers, shields, a support
// creep, siege creeps that stop to attack towers) on a field of 30 straight lanes, 150 long
// and 5 apart, with a row of towers between each two lanes. The level is a scene file made
// here and read like any level. Creeps start spread along the lanes; each one that is
// destroyed or arrives is replaced at once, so 3,000 stay in play. Towers are made too sturdy
// to fall, so the fight stays the same size however long it is timed. The time column: the
// fixed steps of a frame (manual time), after 10 s of game time that fill the pools and spread
// the shots; the counters give the whole frame beside it (frame_us, fixed_step_us, per creep). The same lanes
// and creeps without towers give the walking-only cost in the same run.
class FightField {
 public:
  static constexpr int kLanes = 30;
  static constexpr float kLength = 150, kSpacing = 5;

  FightField(int towers, int creeps) : target_(creeps) {
    eng::Statics::ResetAll();
    bench::UseSourceAssets();
    app_.clock().fixedDeltaTime = kStep;
    const eng::test::TempDir dir;
    auto scene = bench::LoadSceneOrFail(dir.Write("fight.json", SceneJson(towers).dump()));
    eng::SceneManager::SetActiveScene(std::move(scene));
    eng::Scene* s = eng::SceneManager::Active();
    for (int i = 0; i < kLanes; ++i)
      lanes_.push_back(s->Find("Lane" + std::to_string(i))->GetComponent<vorn::Path>());
    if (eng::GameObject* row = s->Find("Towers")) {
      for (eng::Transform* k : row->transform()->children()) {
        auto* t = k->gameObject()->GetComponent<UnitTower>();
        for (vorn::Stats& st : t->statsList) st.hp = 1e7f;
        towers_.push_back(t);
      }
    }
    const char* kinds[] = {"grunt", "scorpion",   "shield_bearer", "iron_golem",
                           "bat",   "siege_ogre", "shaman",        "golden_beetle"};
    for (const char* k : kinds) {
      kinds_.push_back(
          eng::Resources::LoadTemplateComponent<UnitCreep>(std::string("templates/creeps/") + k));
      if (!kinds_.back()) bench::Fail(std::string("combat bench: no creep template ") + k);
      vorn::ObjectPoolManager::New(kinds_.back()->gameObject(), creeps / 8 + 200);
    }
    for (vorn::Pool& p : vorn::ObjectPoolManager::instance->poolList) p.cap = 1 << 20;
    vorn::GameControl::instance->life = 1 << 30;
    vorn::GameControl::StartGame();
    eng::Random::Seed(13);
    Replenish();
    for (int i = 0; i < 500; ++i) Frame();  // 10 s of game time
    made_ = 0;
  }
  ~FightField() { eng::SceneManager::Shutdown(); }

  bench::FrameTimes Frame() {
    const bench::FrameTimes t = bench::SceneFrame(app_, kStep);
    Replenish();
    return t;
  }

  int Alive() const { return static_cast<int>(SpawnManager::GetActiveUnitList().size()); }
  int Towers() const { return static_cast<int>(towers_.size()); }
  int TowersWithTargets() const {
    int n = 0;
    for (const UnitTower* t : towers_) n += !t->attackTargetList.empty();
    return n;
  }
  int Replaced() const { return made_; }  // creeps made since the timing began

 private:
  static eng::Json SceneJson(int towers) {
    using eng::Json;
    Json objs = Json::array();
    auto manager = [&objs](const char* name, Json fields) {
      fields["type"] = name;
      objs.push_back({{"name", name}, {"components", Json::array({fields})}});
    };
    manager("GameControl", {{"life", 1000}});
    manager("RscManager", {{"rscList", {0, 0}}});
    manager("TowerManager", {{"gridSize", 1}});
    manager("ObjectPoolManager", Json::object());
    // Endless: a level must have waves or be endless; none is ever called here.
    manager("SpawnManager", {{"spawnCDType", "None"}, {"autoStart", false}, {"endlessMode", true}});
    const float h = kLength / 2;
    auto laneZ = [](int i) { return (static_cast<float>(i) - (kLanes - 1) / 2.0f) * kSpacing; };
    for (int i = 0; i < kLanes; ++i) {
      const std::string id = "lane" + std::to_string(i);
      objs.push_back({{"name", "Lane" + std::to_string(i)},
                      {"id", id},
                      {"components", Json::array({{{"type", "Path"},
                                                   {"waypointTList", {"#" + id + "_0", "#" + id + "_1"}}}})},
                      {"children",
                       Json::array({{{"name", "wp0"}, {"id", id + "_0"}, {"position", {-h, 0, laneZ(i)}}},
                                    {{"name", "wp1"}, {"id", id + "_1"}, {"position", {h, 0, laneZ(i)}}}})}});
    }
    const char* kinds[] = {"cannon",     "crossbow", "electricity", "sun_lens",          "frost_slow1",
                           "quake",      "war_drum", "stone_wall",  "crystal_extractor", "repeater_crossbow",
                           "sniper_nest"};
    Json row = Json::array();
    eng::Random::Seed(17);
    for (int i = 0; i < towers; ++i) {
      // Rows between the lanes, the towers of a row spread along it.
      const int gap = i % (kLanes - 1);
      const float x = eng::Random::Range(-h + 5, h - 5);
      const float z = laneZ(gap) + kSpacing / 2;
      row.push_back({{"template", std::string("templates/towers/") + kinds[i % std::size(kinds)]},
                     {"position", {x, 0, z}},
                     {"rotation", {0, eng::Random::Range(0.0f, 360.0f), 0}},
                     {"overrides", {{"UnitTower", {{"prebuilt", true}}}}}});
    }
    objs.push_back({{"name", "Towers"}, {"children", row}});
    return {{"name", "vorn_fight_bench"}, {"objects", objs}};
  }

  // Tops the creeps up to the target: each new one at a random point of a random lane.
  void Replenish() {
    for (int k = 0; Alive() < target_ && k < target_; ++k) {
      vorn::Path* lane = lanes_[static_cast<std::size_t>(eng::Random::Range(0, kLanes))];
      UnitCreep* tmpl =
          kinds_[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(kinds_.size())))];
      UnitCreep* c = SpawnManager::instance->SpawnUnit(tmpl, 0, lane, nullptr);
      if (!c) break;
      SpawnManager::AddActiveUnit(c);
      eng::Vec3 p = c->transform()->position();
      p.x += eng::Random::Range(0.0f, kLength - 2);
      c->transform()->SetPosition(p);
      ++made_;
    }
  }

  eng::Application app_;
  int target_;
  int made_ = 0;
  std::vector<vorn::Path*> lanes_;
  std::vector<UnitTower*> towers_;
  std::vector<UnitCreep*> kinds_;
};

// Runs the fight; answers its mean whole frame and fixed step.
bench::FrameTimes RunFight(benchmark::State& state, int towers, int creeps) {
  ReleaseAcquisitionField();
  Register();
  eng::Log::SetMinLevel(eng::LogLevel::Error);
  FightField field(towers, creeps);
  bench::FrameTimes sum;
  for (auto _ : state) {
    const bench::FrameTimes t = field.Frame();
    sum.fixed += t.fixed;
    sum.whole += t.whole;
    state.SetIterationTime(t.fixed);
  }
  state.counters["towers"] = field.Towers();
  state.counters["creeps"] = field.Alive();
  if (towers > 0) {
    state.counters["towers_fighting"] = field.TowersWithTargets();
    // Creeps destroyed (or arrived) and replaced per game second.
    state.counters["creeps_replaced_per_s"] =
        static_cast<double>(field.Replaced()) / (static_cast<double>(state.iterations()) * kStep);
  }
  bench::ReportFrames(state, sum, creeps);
  const double n = std::max<double>(1, static_cast<double>(state.iterations()));
  return {sum.fixed / n, sum.whole / n};
}

void BM_FixedStep_3000CreepsWalking(benchmark::State& state) {
  RunFight(state, 0, 3000);
}
BENCHMARK(BM_FixedStep_3000CreepsWalking)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FixedStep_300Towers3000CreepsFighting(benchmark::State& state) {
  RunFight(state, 300, 3000);
}
BENCHMARK(BM_FixedStep_300Towers3000CreepsFighting)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- The scaling curve -----------------------------------------------------------------------
// The same lanes with 1,000 to 20,000 creeps and no tower, then 3,000 creeps with 100 to 1,000
// towers; main prints the cost per creep (the frame over the creeps) and per tower (the frame
// over the tower-less one with as many creeps, over the towers).
struct Point {
  int towers, creeps;
  bench::FrameTimes perFrame;
};
std::vector<Point>& Curve() {
  static std::vector<Point> c;
  return c;
}

void BM_Scaling(benchmark::State& state) {
  const int towers = static_cast<int>(state.range(0)), creeps = static_cast<int>(state.range(1));
  Curve().push_back({towers, creeps, RunFight(state, towers, creeps)});
}
BENCHMARK(BM_Scaling)
    ->ArgNames({"towers", "creeps"})
    ->Args({0, 1000})
    ->Args({0, 2000})
    ->Args({0, 3000})
    ->Args({0, 5000})
    ->Args({0, 10000})
    ->Args({0, 20000})
    ->Args({100, 3000})
    ->Args({300, 3000})
    ->Args({1000, 3000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void PrintCurve() {
  const std::vector<Point>& c = Curve();
  if (c.empty()) return;
  const Point* walking3000 = nullptr;
  for (const Point& p : c)
    if (p.towers == 0 && p.creeps == 3000) walking3000 = &p;
  std::printf("\nScaling (one frame of 20 ms game time; whole frame, of it the fixed step)\n");
  std::printf("%7s %7s %10s %10s %14s %14s\n", "towers", "creeps", "frame ms", "fixed ms", "us/creep",
              "us/tower");
  for (const Point& p : c) {
    std::printf("%7d %7d %10.2f %10.2f %14.3f", p.towers, p.creeps, p.perFrame.whole * 1e3,
                p.perFrame.fixed * 1e3, p.perFrame.whole * 1e6 / p.creeps);
    if (p.towers > 0 && walking3000 && p.creeps == walking3000->creeps)
      std::printf(" %14.2f", (p.perFrame.whole - walking3000->perFrame.whole) * 1e6 / p.towers);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReleaseAcquisitionField();
  PrintCurve();
  return 0;
}
