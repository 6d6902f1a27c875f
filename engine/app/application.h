#pragma once
// The main loop: one call of Frame() runs every phase of a frame on the active scene.
//   window events → input → pending Starts → fixed steps → Update (interface events are an
//   EventSystem component's Update) → routines → LateUpdate → frame hooks → render →
//   end-of-frame destruction → scene switch

#include <functional>
#include <memory>
#include <vector>

#include "engine/app/platform.h"
#include "engine/time/clock.h"

namespace eng {

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;

  void SetWindow(std::unique_ptr<Window> w) { window_ = std::move(w); }
  void SetRenderDevice(std::unique_ptr<RenderDevice> r) { render_ = std::move(r); }
  Window* window() const { return window_.get(); }
  RenderDevice* renderDevice() const { return render_.get(); }

  // Runs one frame of `realDt` unscaled seconds.
  void Frame(double realDt);
  Clock& clock() { return clock_; }

  // Called after LateUpdate each frame (audio devices, statistics).
  void AddFrameHook(std::function<void()> fn) { frameHooks_.push_back(std::move(fn)); }

  static Application* Current();
  // Asks the main loop to stop after this frame.
  static void Quit();
  static bool QuitRequested();
  // Screen sleep time-out: recorded only; the desktop backend has no screen saver to hold off.
  static void SetSleepTimeoutNever(bool never);

 private:
  Clock clock_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<RenderDevice> render_;
  std::vector<std::function<void()>> frameHooks_;
  bool quit_ = false;
};

}  // namespace eng
