#include "engine/time/clock.h"

namespace eng {

void Clock::BeginFrame(double realDt) {
  if (realDt < 0) realDt = 0;
  ++frameCount_;
  unscaledDeltaTime_ = realDt;
  unscaledTime_ += realDt;
  deltaTime_ = realDt * timeScale;
  time_ += deltaTime_;
  stepsThisFrame_ = 0;
}

bool Clock::BeginFixedStep() {
  // A tiny tolerance so that 50 steps of 0.02 fit in exactly one second of frames.
  const double eps = 1e-9;
  if (fixedTime_ + fixedDeltaTime > time_ + eps) return false;
  if (stepsThisFrame_ >= maxFixedStepsPerFrame) {
    fixedTime_ = time_;  // drop the backlog
    return false;
  }
  ++stepsThisFrame_;
  fixedTime_ += fixedDeltaTime;
  inFixed_ = true;
  return true;
}

void Clock::EndFixedStep() {
  inFixed_ = false;
}

namespace {
Clock g_defaultClock;
Clock* g_clock = &g_defaultClock;
}  // namespace

Clock& Time::clock() {
  return *g_clock;
}
void Time::SetClock(Clock* c) {
  g_clock = c ? c : &g_defaultClock;
}

}  // namespace eng
