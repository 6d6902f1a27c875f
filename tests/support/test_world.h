#pragma once
// Headless world for tests: an application with a manual clock, a seeded random source, an
// in-memory store, recorded analytics, captured log lines, input injection and a fresh
// running scene. Every program-run static is reset on construction and destruction.

#include <memory>
#include <string>

#include "engine/analytics/memory_analytics_sink.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/memory_store.h"

namespace eng {

class TestWorld {
 public:
  explicit TestWorld(std::uint64_t seed = 1);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;

  // The active scene; an empty running one is made on first use.
  Scene& scene();
  // Makes `s` the active scene and wakes it.
  Scene& Use(std::unique_ptr<Scene> s);

  void StepFrames(int n = 1, double frameTime = kFrameTime);
  // Steps whole frames until at least `seconds` of real time have passed.
  void StepSeconds(double seconds, double frameTime = kFrameTime);

  Application& app() { return app_; }
  Clock& clock() { return app_.clock(); }
  CaptureLogSink& log() { return log_; }
  MemoryStore& store() { return store_; }
  MemoryAnalyticsSink& analytics() { return analytics_; }

  // Source tree paths (tests run from the build tree).
  static std::string SourceDir();
  static std::string FixturePath(const std::string& relative);

  static constexpr double kFrameTime = 1.0 / 60.0;

 private:
  void ResetStatics();
  Application app_;
  CaptureLogSink log_;
  MemoryStore store_;
  MemoryAnalyticsSink analytics_;
};

}  // namespace eng
