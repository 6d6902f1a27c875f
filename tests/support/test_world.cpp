/*
 * Points the engine's global log, store and analytics at this world's own members for as long as
 * it lives, and drives its application one frame at a time. Statics are reset before those are
 * installed and again before they are removed, so whatever the closing scene logs or stores still
 * lands in live members.
 */
#include "tests/support/test_world.h"

#include <cstdlib>

#include "engine/analytics/analytics.h"
#include "engine/math/math.h"
#include "engine/scene/statics.h"
#include "engine/store/key_value_store.h"

namespace eng {

TestWorld::TestWorld(std::uint64_t seed) {
  ResetStatics();
  Log::SetSink(&log_);
  Store::Set(&store_);
  Analytics::SetSink(&analytics_);
  Random::Seed(seed);
}

TestWorld::~TestWorld() {
  SceneManager::Shutdown();
  ResetStatics();
  Log::SetSink(nullptr);
  Store::Set(nullptr);
  Analytics::SetSink(nullptr);
}

void TestWorld::ResetStatics() {
  SceneManager::Shutdown();
  Input::Reset();
  Statics::ResetAll();
}

Scene& TestWorld::scene() {
  if (!SceneManager::Active()) SceneManager::SetActiveScene(std::make_unique<Scene>("test"));
  return *SceneManager::Active();
}

Scene& TestWorld::Use(std::unique_ptr<Scene> s) {
  SceneManager::SetActiveScene(std::move(s));
  return *SceneManager::Active();
}

void TestWorld::StepFrames(int n, double frameTime) {
  for (int i = 0; i < n; ++i) app_.Frame(frameTime);
}

void TestWorld::StepSeconds(double seconds, double frameTime) {
  // The tiny slack absorbs rounding in the summed frame times: 0.5 s at 1/60 ends after 30 frames,
  // not 31.
  const double end = clock().unscaledTime() + seconds - 1e-9;
  while (clock().unscaledTime() < end) app_.Frame(frameTime);
}

std::string TestWorld::SourceDir() {
  const char* d = std::getenv("VORN_SOURCE_DIR");
  return d ? d : VORN_SOURCE_DIR_DEFAULT;
}

std::string TestWorld::FixturePath(const std::string& relative) {
  return SourceDir() + "/tests/fixtures/" + relative;
}

}  // namespace eng
