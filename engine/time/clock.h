#pragma once
// Game clock. Game (scaled) and real time are doubles so that they strictly advance between
// frames even at a time scale of 0.001. Inside a fixed step, time() reads the fixed-step clock
// and deltaTime() the step length.

#include <cstdint>

namespace eng {

class Clock {
 public:
  double timeScale = 1.0;
  double fixedDeltaTime = 0.02;
  int maxFixedStepsPerFrame = 20;  // beyond this a slow frame drops game time instead of spiralling
  int targetFrameRate = 60;        // the window backend paces to it; headless ignores it

  // Starts a frame of `realDt` unscaled seconds.
  void BeginFrame(double realDt);
  // Fixed steps due this frame: call BeginFixedStep() while it returns true, EndFixedStep() after each.
  bool BeginFixedStep();
  void EndFixedStep();

  double time() const { return inFixed_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  double deltaTime() const { return inFixed_ ? fixedDeltaTime : deltaTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double fixedTime() const { return fixedTime_; }
  double frameTime() const { return time_; }  // the frame's game time, also inside a fixed step
  std::int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixed_; }

 private:
  double time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedTime_ = 0;
  std::int64_t frameCount_ = 0;
  int stepsThisFrame_ = 0;
  bool inFixed_ = false;
};

// Static facade over the running clock, as game code reads it.
class Time {
 public:
  static Clock& clock();
  static void SetClock(Clock* c);  // nullptr restores the default clock
  static double time() { return clock().time(); }
  static double unscaledTime() { return clock().unscaledTime(); }
  static float deltaTime() { return static_cast<float>(clock().deltaTime()); }
  static float unscaledDeltaTime() { return static_cast<float>(clock().unscaledDeltaTime()); }
  static float fixedDeltaTime() { return static_cast<float>(clock().fixedDeltaTime); }
  static float timeScale() { return static_cast<float>(clock().timeScale); }
  static void SetTimeScale(float s) { clock().timeScale = s < 0 ? 0 : s; }
  static std::int64_t frameCount() { return clock().frameCount(); }
  static void SetTargetFrameRate(int fps) { clock().targetFrameRate = fps; }
  static int targetFrameRate() { return clock().targetFrameRate; }
};

}  // namespace eng
