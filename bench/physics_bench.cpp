// Physics queries with thousands of moving creeps: 5,000 colliders (spheres and boxes) over a
// 200 x 200 level, 4,000 of them moving every step. Each iteration moves the 4,000, then
// answers a batch of sphere overlaps or ray casts, once with the broad phase and once with
// the brute-force reference (every collider tested, shape read from its transform).
// Reported per query: the query alone (for the broad phase this includes refreshing the
// moved colliders) and the query with its share of the moves. Ends with the speed-up ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene_manager.h"

namespace {

using eng::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kColliders = 5000;
constexpr int kMoving = 4000;
constexpr int kQueriesPerStep = 100;
constexpr float kHalfLevel = 100;

struct Level {
  std::vector<eng::Transform*> movers;
  std::mt19937 rng{7};

  float U(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

  Level() {
    auto s = std::make_unique<eng::Scene>("bench");
    eng::Scene* scene = s.get();
    eng::SceneManager::SetActiveScene(std::move(s));
    eng::GameObject* ground = scene->CreateObject("terrain");
    ground->SetLayer(31);
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->transform()->SetLocalScale({2 * kHalfLevel, 1, 2 * kHalfLevel});
    ground->AddComponent<eng::BoxCollider>();
    for (int i = 1; i < kColliders; ++i) {
      eng::GameObject* go = scene->CreateObject("c");
      go->transform()->SetPosition({U(-kHalfLevel, kHalfLevel), U(0, 2), U(-kHalfLevel, kHalfLevel)});
      if (i % 2) {
        go->SetLayer(27);  // creeps
        go->AddComponent<eng::SphereCollider>()->SetRadius(U(0.3f, 0.8f));
      } else {
        go->SetLayer(i % 4 ? 28 : 26);  // towers and obstacles
        go->transform()->SetEulerAngles({0, U(0, 360), 0});
        go->AddComponent<eng::BoxCollider>()->SetSize({U(0.5f, 2), U(0.5f, 3), U(0.5f, 2)});
      }
      if (int(movers.size()) < kMoving) movers.push_back(go->transform());
    }
  }
  ~Level() { eng::SceneManager::Shutdown(); }

  void Step() {
    for (eng::Transform* t : movers) {
      Vec3 p = t->localPosition() + Vec3(U(-0.2f, 0.2f), 0, U(-0.2f, 0.2f));
      p.x = std::clamp(p.x, -kHalfLevel, kHalfLevel);
      p.z = std::clamp(p.z, -kHalfLevel, kHalfLevel);
      t->SetLocalPosition(p);
    }
  }
};

struct Figures {
  double queryNs = 0;      // per query, moves excluded (the broad phase's refresh included)
  double withMovesNs = 0;  // per query, moves of the step shared out
  double refreshNs = 0;    // per step: bringing the broad phase up to date with the moves
};
std::map<std::string, Figures>& Results() {
  static std::map<std::string, Figures> r;
  return r;
}

enum class Kind { kOverlap, kRay };

template <Kind kind, bool brute>
void BM_Query(benchmark::State& state) {
  Level level;
  std::vector<Vec3> points, dirs;
  for (int i = 0; i < kQueriesPerStep; ++i) {
    points.push_back({level.U(-kHalfLevel, kHalfLevel), 1, level.U(-kHalfLevel, kHalfLevel)});
    // Camera-like rays: from above the level, slanting down.
    dirs.push_back(glm::normalize(Vec3(level.U(-1, 1), -1.5f, level.U(-1, 1))));
  }
  const int notTerrain = ~(1 << 31);
  std::size_t found = 0;
  double moveNs = 0, refreshNs = 0, queryNs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    level.Step();
    const auto t1 = Clock::now();
    // Queries would do this themselves; done apart here so its share can be shown.
    if (!brute) eng::Physics::SyncTransforms();
    const auto t1b = Clock::now();
    refreshNs += std::chrono::duration<double, std::nano>(t1b - t1).count();
    for (int i = 0; i < kQueriesPerStep; ++i) {
      if constexpr (kind == Kind::kOverlap) {
        const auto r = brute ? eng::Physics::OverlapSphereBruteForce(points[i], 3, notTerrain)
                             : eng::Physics::OverlapSphere(points[i], 3, notTerrain);
        found += r.size();
      } else {
        eng::RaycastHit hit;
        const Vec3 o = points[i] + Vec3(0, 30, 0);
        const bool h =
            brute ? eng::Physics::RaycastBruteForce(o, dirs[i], hit) : eng::Physics::Raycast(o, dirs[i], hit);
        found += h && hit.collider->gameObject()->layer() != 31;
      }
    }
    const auto t2 = Clock::now();
    moveNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    queryNs += std::chrono::duration<double, std::nano>(t2 - t1b).count();
  }
  benchmark::DoNotOptimize(found);
  const double q = double(state.iterations()) * kQueriesPerStep;
  queryNs += refreshNs;
  Figures f{queryNs / q, (queryNs + moveNs) / q, refreshNs / double(state.iterations())};
  state.counters["ns_per_query"] = f.queryNs;
  state.counters["ns_per_query_with_moves"] = f.withMovesNs;
  state.counters["found_per_query"] = double(found) / q;
  if (!brute) {
    state.counters["refresh_ns_per_step"] = f.refreshNs;
    state.counters["refresh_ns_per_moved_collider"] = f.refreshNs / kMoving;
  }
  Results()[std::string(kind == Kind::kOverlap ? "overlap" : "ray") + (brute ? "/brute" : "/grid")] = f;
}

BENCHMARK_TEMPLATE(BM_Query, Kind::kOverlap, false)
    ->Name("OverlapSphere_r3/broad_phase")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Query, Kind::kOverlap, true)
    ->Name("OverlapSphere_r3/brute_force")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Query, Kind::kRay, false)->Name("Raycast/broad_phase")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Query, Kind::kRay, true)->Name("Raycast/brute_force")->Unit(benchmark::kMillisecond);

void PrintRatio(const char* what) {
  auto& r = Results();
  const std::string k = what;
  if (!r.count(k + "/grid") || !r.count(k + "/brute")) return;
  const Figures& g = r[k + "/grid"];
  const Figures& b = r[k + "/brute"];
  std::printf(
      "%-8s per query: broad phase %9.0f ns (%9.0f ns with moves), brute force %9.0f ns (%9.0f ns with "
      "moves)\n",
      what, g.queryNs, g.withMovesNs, b.queryNs, b.withMovesNs);
  std::printf(
      "%-8s broad phase refresh of the moved colliders: %.0f ns per step (%.0f ns per query, %.1f ns per "
      "moved collider)\n",
      what, g.refreshNs, g.refreshNs / kQueriesPerStep, g.refreshNs / kMoving);
  std::printf("%-8s speed-up: %.1fx (query), %.1fx (with moves)\n", what, b.queryNs / g.queryNs,
              b.withMovesNs / g.withMovesNs);
}

}  // namespace

int main(int argc, char** argv) {
  eng::RegisterPhysicsTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%d colliders, %d moving per step, %d queries per step\n", kColliders, kMoving,
              kQueriesPerStep);
  PrintRatio("overlap");
  PrintRatio("ray");
  return 0;
}
