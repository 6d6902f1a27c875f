// Cost of the fixed step per behaviour with 10,000 behaviours, against a bare loop of the same
// virtual calls (what the scene's ordering and liveness checks add).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/application.h"
#include "engine/scene/scene_manager.h"

namespace {

// The step is a single float add, so the measured time is mostly the cost of reaching each
// behaviour, not its work.
class Mover : public eng::Behaviour {
  ENG_COMPONENT(Mover)
 public:
  float t = 0;
  void FixedUpdate() override { t += 0.02f; }
};

constexpr int kCount = 10000;

void BM_SceneFixedStep(benchmark::State& state) {
  eng::Application app;
  eng::SceneManager::SetActiveScene(std::make_unique<eng::Scene>("bench"));
  // A borrowed pointer: the manager took the scene over, and it is not used after Shutdown.
  eng::Scene* s = eng::SceneManager::Active();
  for (int i = 0; i < kCount; ++i) s->CreateObject("m")->AddComponent<Mover>();
  // Starts queued by creating the objects run here, outside the timed loop.
  s->RunPendingStarts();
  for (auto _ : state) s->FixedUpdate();
  // Rate divides the number of calls by the time and Invert flips that to seconds per call: 50 us
  // per iteration over 10,000 behaviours gives 5e-9, or 5 ns.
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  eng::SceneManager::Shutdown();
}
BENCHMARK(BM_SceneFixedStep)->Unit(benchmark::kMicrosecond);

void BM_BareVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Mover>> v;
  // Separate heap objects reached through pointers, with no scene or game object around them.
  for (int i = 0; i < kCount; ++i) v.push_back(std::make_unique<Mover>());
  for (auto _ : state)
    for (auto& m : v) static_cast<eng::Component*>(m.get())->FixedUpdate();
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareVirtualLoop)->Unit(benchmark::kMicrosecond);

// There is no per-behaviour counter here: the time covers all 10,000 movers, so 100 us means 10 ns
// each.
void BM_WholeFrame(benchmark::State& state) {
  eng::Application app;
  eng::SceneManager::SetActiveScene(std::make_unique<eng::Scene>("bench"));
  eng::Scene* s = eng::SceneManager::Active();
  for (int i = 0; i < kCount; ++i) s->CreateObject("m")->AddComponent<Mover>();
  for (auto _ : state) app.Frame(0.02);  // one fixed step + update + late per frame
  eng::SceneManager::Shutdown();
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
