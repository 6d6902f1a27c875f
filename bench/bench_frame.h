#pragma once
// One frame of the active scene on the application's clock, its phases in the main loop's
// order, without input and rendering. Answers the wall time of the whole frame and of its
// fixed steps, which the benchmarks report side by side.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/app/application.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace bench {

struct FrameTimes {
  double fixed = 0;  // seconds in the fixed steps
  double whole = 0;  // seconds of the whole frame, the fixed steps included
};

inline FrameTimes SceneFrame(eng::Application& app, double step) {
  eng::Scene* s = eng::SceneManager::Active();
  eng::Clock& clock = app.clock();
  const auto t0 = std::chrono::steady_clock::now();
  clock.BeginFrame(step);
  s->RunPendingStarts();
  const auto f0 = std::chrono::steady_clock::now();
  while (clock.BeginFixedStep()) {
    s->FixedUpdate();
    clock.EndFixedStep();
  }
  const auto f1 = std::chrono::steady_clock::now();
  s->Update();
  s->ResumeRoutines();
  s->LateUpdate();
  s->EndOfFrame();
  const auto t1 = std::chrono::steady_clock::now();
  return {std::chrono::duration<double>(f1 - f0).count(), std::chrono::duration<double>(t1 - t0).count()};
}

// Counters of the frames a benchmark ran: the fixed step and the whole frame in microseconds,
// and per unit in nanoseconds when `units` > 0.
inline void ReportFrames(benchmark::State& state, const FrameTimes& sum, int units) {
  const double n = static_cast<double>(state.iterations());
  if (n <= 0) return;
  state.counters["fixed_step_us"] = sum.fixed / n * 1e6;
  state.counters["frame_us"] = sum.whole / n * 1e6;
  if (units > 0) {
    state.counters["fixed_ns_per_unit"] = sum.fixed / n / units * 1e9;
    state.counters["frame_ns_per_unit"] = sum.whole / n / units * 1e9;
  }
}

}  // namespace bench
