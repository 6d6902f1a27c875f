// What the pointer costs while it moves over a build platform: the placement query the input
// controller makes every frame (GetSelectInfo with id -1, a fresh record with its buildable
// list and route test each time), the drag's query that stays on one node (answered from the
// cache) and the drag's query crossing to a new node every call, against the placement check
// of every node of the same platform (the figure of the path benchmark, measured here in the
// same run). The platform is 20 x 40 cells, walkable, crossed lengthwise and crosswise by two
// paths; the shipped tower catalogue is the buildable list.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_assets.h"
#include "engine/app/application.h"
#include "engine/assets/resources.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/statics.h"
#include "engine/scene/transform.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/vorn.h"
#include "game/paths/build_platform.h"
#include "game/paths/path.h"
#include "game/register_types.h"
#include "game/ui/camera_control.h"

namespace {

using vorn::BuildPlatform;
using vorn::TowerManager;

struct Field {
  eng::Application app;
  BuildPlatform* platform = nullptr;
  std::vector<eng::Vec3> screen;  // screen point of every node, in node order
  eng::Camera* camera = nullptr;  // the pointer's ray is made through it, as the interface does

  Field() {
    vorn::RegisterGameTypes();
    eng::Statics::ResetAll();
    bench::UseSourceAssets();
    eng::Input::SetScreenSize(1366, 768);

    auto scene = std::make_unique<eng::Scene>("select_bench");
    scene->CreateObject("GameControl")->AddComponent<vorn::GameControl>();
    scene->CreateObject("TowerManager")->AddComponent<TowerManager>();
    eng::GameObject* go = scene->CreateObject("field");
    go->transform()->SetPosition(eng::Vec3(500, 0, 0));
    go->transform()->SetEulerAngles(eng::Vec3(90, 0, 0));
    go->transform()->SetLocalScale(eng::Vec3(20, 40, 1));
    go->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(1, 1, 0.1f));
    platform = go->AddComponent<BuildPlatform>();
    const auto marker = [&](float x, float z) {
      eng::GameObject* m = scene->CreateObject("wp");
      m->transform()->SetPosition(eng::Vec3(500 + x, 0, z));
      return m->transform();
    };
    auto* along = scene->CreateObject("Along")->AddComponent<vorn::Path>();
    for (eng::Transform* t : {marker(0, -25), go->transform(), marker(0, 25)})
      along->waypointTList.emplace_back(t);
    auto* across = scene->CreateObject("Across")->AddComponent<vorn::Path>();
    for (eng::Transform* t : {marker(-15, 5), go->transform(), marker(15, 5)})
      across->waypointTList.emplace_back(t);
    eng::GameObject* ground = scene->CreateObject("Terrain");
    ground->SetLayer(vorn::VORN::GetLayerTerrain());
    ground->transform()->SetPosition(eng::Vec3(500, -0.05f, 0));
    ground->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(200, 0.1f, 200));
    eng::GameObject* cam = scene->CreateObject("MainCamera");
    cam->transform()->SetPosition(eng::Vec3(500, 45, 0));
    cam->transform()->SetEulerAngles(eng::Vec3(90, 0, 0));
    cam->AddComponent<eng::Camera>();
    eng::SceneManager::SetActiveScene(std::move(scene));
    app.Frame(1.0 / 60);
    app.Frame(1.0 / 60);

    eng::Camera* c = vorn::CameraControl::GetMainCam();
    camera = c;
    for (const vorn::NodeTD& n : platform->nodeGraph) {
      const eng::Vec3 s = c->WorldToScreenPoint(n.pos);
      screen.emplace_back(s.x, s.y, 0);
    }
    // Every node must resolve to itself, or the figures measure something else.
    for (std::size_t i = 0; i < screen.size(); ++i) {
      vorn::SelectInfoPtr info = TowerManager::GetSelectInfo(c->ScreenPointToRay(screen[i]));
      if (!info || info->platform.get() != platform || info->nodeID != static_cast<int>(i)) {
        std::fprintf(stderr, "select bench: node %zu does not resolve to itself\n", i);
        std::exit(1);
      }
    }
  }
};

Field& TheField() {
  static Field* f = new Field();  // outlives the benchmark run; the process ends with it
  return *f;
}

void BM_PlacementScan(benchmark::State& state) {
  BuildPlatform* platform = TheField().platform;
  int allowed = 0;
  for (auto _ : state) {
    allowed = 0;
    for (int i = 0; i < static_cast<int>(platform->nodeGraph.size()); ++i)
      allowed += platform->CheckForNode(i) ? 1 : 0;
    benchmark::DoNotOptimize(allowed);
  }
  state.counters["allowed"] = allowed;
}
BENCHMARK(BM_PlacementScan)->Unit(benchmark::kMillisecond);

// One query per iteration, the pointer on the next node each time.
void Query(benchmark::State& state, int id, bool stayOnNode) {
  Field& f = TheField();
  std::size_t i = 0;
  const std::size_t n = f.screen.size();
  int buildable = 0;
  for (auto _ : state) {
    if (!stayOnNode) i = (i + 37) % n;  // hops across the platform
    vorn::SelectInfoPtr info = TowerManager::GetSelectInfo(f.camera->ScreenPointToRay(f.screen[i]), id, 1);
    buildable += static_cast<int>(info->buildableList.size());
    benchmark::DoNotOptimize(info.get());
  }
  state.counters["buildable_per_query"] = benchmark::Counter(buildable, benchmark::Counter::kAvgIterations);
}

void BM_SelectInfoInterface(benchmark::State& state) {
  Query(state, -1, false);
}
void BM_SelectInfoDragNewNode(benchmark::State& state) {
  Query(state, 7, false);
}
void BM_SelectInfoDragCached(benchmark::State& state) {
  Query(state, 7, true);
}
BENCHMARK(BM_SelectInfoInterface)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectInfoDragNewNode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectInfoDragCached)->Unit(benchmark::kMicrosecond);

class Keeper : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.time_unit};
    ConsoleReporter::ReportRuns(runs);
  }
  // Microseconds.
  double Us(const std::string& name) const {
    auto it = times.find(name);
    if (it == times.end()) return 0;
    const double mul = it->second.second == benchmark::kMillisecond  ? 1000
                       : it->second.second == benchmark::kNanosecond ? 0.001
                                                                     : 1;
    return it->second.first * mul;
  }
  std::map<std::string, std::pair<double, benchmark::TimeUnit>> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Keeper k;
  benchmark::RunSpecifiedBenchmarks(&k);
  const double scan = k.Us("BM_PlacementScan"), ui = k.Us("BM_SelectInfoInterface"),
               hop = k.Us("BM_SelectInfoDragNewNode"), cached = k.Us("BM_SelectInfoDragCached");
  const double frame = 1e6 / 60;
  std::printf("\n20 x 40 platform crossed by two paths, 800 nodes\n");
  if (scan > 0)
    std::printf("  placement check of every node:   %9.1f us per scan (%.2f us per node)\n", scan,
                scan / 800);
  if (ui > 0)
    std::printf("  GetSelectInfo, interface (-1):   %9.2f us per query (%.3f%% of a 60 Hz frame)\n", ui,
                100 * ui / frame);
  if (hop > 0) std::printf("  GetSelectInfo, drag, new node:   %9.2f us per query\n", hop);
  if (cached > 0)
    std::printf("  GetSelectInfo, drag, same node:  %9.2f us per query (cached; %.0fx cheaper)\n", cached,
                ui / cached);
  std::fflush(stdout);
  // The scene goes before the program's statics do.
  eng::SceneManager::Shutdown();
  benchmark::Shutdown();
  return 0;
}
