#pragma once
// One frame of the active scene on the application's clock, its phases in the main loop's
// order, without input and rendering. Answers the wall time of its fixed steps, which the
// benchmarks report apart from the rest of the frame.

#include <chrono>

#include "engine/app/application.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace bench {

inline double SceneFrame(eng::Application& app, double step) {
  eng::Scene* s = eng::SceneManager::Active();
  eng::Clock& clock = app.clock();
  clock.BeginFrame(step);
  s->RunPendingStarts();
  const auto t0 = std::chrono::steady_clock::now();
  while (clock.BeginFixedStep()) {
    s->FixedUpdate();
    clock.EndFixedStep();
  }
  const auto t1 = std::chrono::steady_clock::now();
  s->Update();
  s->ResumeRoutines();
  s->LateUpdate();
  s->EndOfFrame();
  return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace bench
