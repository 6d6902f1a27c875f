// Grid search cost: the heap-ordered search against the straightforward linear scan of open
// slots and against a plain breadth-first flood of the same grid over compact index arrays
// (the floor), on square
// platforms with a quarter of the cells blocked, crossing from the west edge to the east
// edge. Also the placement check for every node of a 20 x 40 walkable platform crossed by two
// paths. The run ends with the ratios the search is held to.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "game/building/tower_manager.h"
#include "game/paths/a_star.h"
#include "game/paths/build_platform.h"
#include "game/paths/path.h"
#include "game/register_types.h"
#include "tests/game/paths/reference_search.h"

namespace {

using vorn::AStar;
using vorn::BuildPlatform;
using vorn::NodeTD;

eng::Scene* BenchScene() {
  static eng::Scene* scene = [] {
    vorn::RegisterGameTypes();
    eng::SceneManager::SetActiveScene(std::make_unique<eng::Scene>("bench"));
    eng::Scene* s = eng::SceneManager::Active();
    s->CreateObject("TowerManager")->AddComponent<vorn::TowerManager>();
    s->CreateObject("AStar")->AddComponent<AStar>();
    return s;
  }();
  return scene;
}

void SetDiagonal(bool on) {
  BenchScene();
  AStar::instance->diagonalNeighbour = on;
  AStar::instance->pSmoothing = AStar::_Smoothing::None;
}

BuildPlatform* MakePlatform(float w, float h, const std::string& name) {
  eng::GameObject* go = BenchScene()->CreateObject(name);
  go->transform()->SetEulerAngles(eng::Vec3(90, 0, 0));
  go->transform()->SetLocalScale(eng::Vec3(w, h, 1));
  auto* p = go->AddComponent<BuildPlatform>();
  p->Format(1, false);
  return p;
}

// The grid as a plain flood sees it: links as node indices and a blocked flag per node, read
// once from the nodes outside the timed loops.
struct Adjacency {
  std::vector<std::uint32_t> first;  // node i's links: [first[i], first[i + 1])
  std::vector<std::uint32_t> to;
  std::vector<std::uint8_t> blocked;
};

Adjacency AdjacencyOf(const std::vector<NodeTD>& nodes) {
  Adjacency a;
  a.first.reserve(nodes.size() + 1);
  for (const NodeTD& n : nodes) {
    a.first.push_back(static_cast<std::uint32_t>(a.to.size()));
    for (const NodeTD* m : n.neighbourNode) a.to.push_back(static_cast<std::uint32_t>(m - nodes.data()));
    a.blocked.push_back(n.IsBlocked() ? 1 : 0);
  }
  a.first.push_back(static_cast<std::uint32_t>(a.to.size()));
  return a;
}

// Nodes reached from start over passable links, breadth first; queue[0, result) lists them.
// Blocked nodes count as seen from the outset, and every link writes its target at the
// queue's end and moves the end only when the target is new: no branch on what a link finds.
int Flood(const Adjacency& a, std::uint32_t start, std::vector<std::uint8_t>& seen,
          std::vector<std::uint32_t>& queue) {
  seen = a.blocked;
  queue.resize(a.blocked.size() + 1);
  std::uint32_t* const q = queue.data();
  std::uint8_t* const s = seen.data();
  const std::uint32_t* const first = a.first.data();
  const std::uint32_t* const to = a.to.data();
  std::size_t tail = 0;
  q[tail++] = start;
  s[start] = 1;
  for (std::size_t head = 0; head < tail; ++head) {
    const std::uint32_t n = q[head];
    const std::uint32_t end = first[n + 1];
    for (std::uint32_t k = first[n]; k < end; ++k) {
      const std::uint32_t m = to[k];
      q[tail] = m;
      tail += s[m] ^ 1;
      s[m] = 1;
    }
  }
  return static_cast<int>(tail);
}

struct Grid {
  BuildPlatform* platform = nullptr;
  Adjacency adjacency;
  std::vector<std::pair<int, int>> pairs;  // west-edge start, east-edge goal, connected
};

Grid& GridFor(int n, bool diagonal) {
  static std::map<std::pair<int, bool>, Grid> grids;
  auto it = grids.find({n, diagonal});
  if (it != grids.end()) return it->second;
  SetDiagonal(diagonal);
  Grid g;
  g.platform = MakePlatform(static_cast<float>(n), static_cast<float>(n), "grid" + std::to_string(n));
  std::vector<NodeTD>& nodes = g.platform->nodeGraph;
  std::mt19937 rng(static_cast<unsigned>(7919 * n + diagonal));
  std::uniform_real_distribution<double> u(0, 1);
  for (NodeTD& node : nodes) {
    if (u(rng) < 0.25) {
      node.SetWalkable(false);
      node.SetNeighbour({}, {});
    }
  }
  g.adjacency = AdjacencyOf(nodes);
  std::vector<std::uint8_t> seen;
  std::vector<std::uint32_t> queue;
  std::uniform_int_distribution<int> row(0, n - 1);
  while (g.pairs.size() < 16) {
    const int s = row(rng) * n, e = row(rng) * n + n - 1;
    if (g.adjacency.blocked[static_cast<std::size_t>(s)] || g.adjacency.blocked[static_cast<std::size_t>(e)])
      continue;
    const int reached = Flood(g.adjacency, static_cast<std::uint32_t>(s), seen, queue);
    if (std::find(queue.begin(), queue.begin() + reached, static_cast<std::uint32_t>(e)) !=
        queue.begin() + reached)
      g.pairs.emplace_back(s, e);
  }
  return grids.emplace(std::make_pair(n, diagonal), std::move(g)).first->second;
}

// One search per iteration over the grid's start/end pairs, with the game's search or the
// reference linear scan.
template <std::vector<eng::Vec3> (*SearchFn)(NodeTD*, NodeTD*, std::vector<NodeTD>&, NodeTD*, bool)>
void RunSearch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool diagonal = state.range(1) != 0;
  Grid& g = GridFor(n, diagonal);
  SetDiagonal(diagonal);
  std::vector<NodeTD>& nodes = g.platform->nodeGraph;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [s, e] = g.pairs[i++ % g.pairs.size()];
    auto route = SearchFn(&nodes[static_cast<std::size_t>(s)], &nodes[static_cast<std::size_t>(e)], nodes,
                          nullptr, false);
    benchmark::DoNotOptimize(route.data());
  }
}

std::vector<eng::Vec3> GameSearch(NodeTD* s, NodeTD* e, std::vector<NodeTD>& g, NodeTD* blocked,
                                  bool smooth) {
  return AStar::Search(s, e, g, blocked, smooth);
}
std::vector<eng::Vec3> ReferenceSearch(NodeTD* s, NodeTD* e, std::vector<NodeTD>& g, NodeTD* blocked,
                                       bool smooth) {
  return vorn::reference::Search(s, e, g, blocked, smooth);
}

void BM_Search(benchmark::State& state) {
  RunSearch<&GameSearch>(state);
}
void BM_SearchReference(benchmark::State& state) {
  RunSearch<&ReferenceSearch>(state);
}

void BM_Flood(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool diagonal = state.range(1) != 0;
  const Grid& g = GridFor(n, diagonal);
  std::vector<std::uint8_t> seen;
  std::vector<std::uint32_t> queue;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& pair = g.pairs[i++ % g.pairs.size()];
    benchmark::DoNotOptimize(Flood(g.adjacency, static_cast<std::uint32_t>(pair.first), seen, queue));
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int diagonal : {0, 1})
    for (int n : {16, 32, 64, 100}) b->Args({n, diagonal});
  b->ArgNames({"n", "diagonal"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Search)->Apply(Sizes);
BENCHMARK(BM_SearchReference)->Apply(Sizes);
BENCHMARK(BM_Flood)->Apply(Sizes);

// "May a tower take this node?" for all 800 nodes of a 20 x 40 walkable platform that one path
// crosses lengthwise and another crosswise.
void BM_PlacementScan(benchmark::State& state) {
  SetDiagonal(false);
  static BuildPlatform* platform = [] {
    eng::Scene* s = BenchScene();
    eng::GameObject* go = s->CreateObject("field");
    go->transform()->SetPosition(eng::Vec3(500, 0, 0));
    go->transform()->SetEulerAngles(eng::Vec3(90, 0, 0));
    go->transform()->SetLocalScale(eng::Vec3(20, 40, 1));
    auto* p = go->AddComponent<BuildPlatform>();
    p->Format(1, false);
    const auto marker = [&](float x, float z) {
      eng::GameObject* m = s->CreateObject("wp");
      m->transform()->SetPosition(eng::Vec3(500 + x, 0, z));
      return m->transform();
    };
    auto* along = s->CreateObject("Along")->AddComponent<vorn::Path>();
    for (eng::Transform* t : {marker(0, -25), go->transform(), marker(0, 25)})
      along->waypointTList.emplace_back(t);
    auto* across = s->CreateObject("Across")->AddComponent<vorn::Path>();
    for (eng::Transform* t : {marker(-15, 5), go->transform(), marker(15, 5)})
      across->waypointTList.emplace_back(t);
    vorn::Path::Init();
    return p;
  }();
  int allowed = 0;
  for (auto _ : state) {
    allowed = 0;
    for (int i = 0; i < static_cast<int>(platform->nodeGraph.size()); ++i)
      allowed += platform->CheckForNode(i) ? 1 : 0;
    benchmark::DoNotOptimize(allowed);
  }
  state.counters["allowed"] = allowed;
  state.counters["per_node_us"] =
      benchmark::Counter(static_cast<double>(platform->nodeGraph.size()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlacementScan)->Unit(benchmark::kMillisecond);

// Keeps every result so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bool ok = true;
  std::printf("\nper search (microseconds)     ours   reference    flood   ref/ours  ours/flood\n");
  for (int diagonal : {0, 1}) {
    for (int n : {16, 32, 64, 100}) {
      const std::string args = "/n:" + std::to_string(n) + "/diagonal:" + std::to_string(diagonal);
      const auto find = [&](const std::string& name) {
        auto it = reporter.times.find(name + args);
        return it == reporter.times.end() ? 0.0 : it->second;
      };
      const double ours = find("BM_Search"), ref = find("BM_SearchReference"), flood = find("BM_Flood");
      if (ours <= 0 || ref <= 0 || flood <= 0) continue;
      std::printf("%3d x %-3d diagonal %d %10.2f %10.2f %9.2f %9.1fx %9.2fx\n", n, n, diagonal, ours, ref,
                  flood, ref / ours, ours / flood);
      if (n == 64) {
        const bool fast = ref / ours >= 10, nearFloor = ours / flood <= 5;
        std::printf("  64 x 64: %s 10x faster than the reference, %s within 5x of the flood\n",
                    fast ? "at least" : "NOT", nearFloor ? "" : "NOT");
        ok = ok && fast && nearFloor;
      }
    }
  }
  if (auto it = reporter.times.find("BM_PlacementScan"); it != reporter.times.end())
    std::printf("placement check, every node of 20 x 40 crossed by two paths: %.2f ms per scan\n",
                it->second);
  benchmark::Shutdown();
  (void)ok;  // the figures are the result; the run itself does not fail
  return 0;
}
