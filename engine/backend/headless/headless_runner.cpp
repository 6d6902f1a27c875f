/*
 * Steps the application by a constant frame time until the first stop condition holds, then
 * formats the outcome as a JSON object. Run tests the signal, the limits and the scene before a
 * frame, and quit and finished after it, so the order of the tests decides the reported reason.
 * Added summary fields live in one list shared by all runners.
 */
#include "engine/backend/headless/headless_runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/app/stop_signal.h"
#include "engine/math/math.h"
#include "engine/scene/scene_manager.h"

namespace eng {

namespace {
// A local static is built on first use, so fields can be added even during static initialisation.
std::vector<HeadlessRunner::Field>& Fields() {
  static std::vector<HeadlessRunner::Field> f;
  return f;
}
}  // namespace

// Adding a name again replaces its function but keeps its place in the output.
void HeadlessRunner::AddSummaryField(std::string name, std::function<std::string()> jsonValue) {
  for (auto& f : Fields()) {
    if (f.first == name) {
      f.second = std::move(jsonValue);
      return;
    }
  }
  Fields().emplace_back(std::move(name), std::move(jsonValue));
}

HeadlessRunner::Result HeadlessRunner::Run(const Limits& limits) {
  Result r;
  const auto start = std::chrono::steady_clock::now();
  // Game time is measured from here, so an application whose clock has already advanced still gets
  // the full allowance.
  const double t0 = app_.clock().time();
  for (;;) {
    if (StopSignal() != 0) {
      r.stopReason = "signal";
      break;
    }
    // A limit of 0 stops before any frame runs; an unset one never stops the loop.
    if (limits.frames && r.frames >= *limits.frames) {
      r.stopReason = "frames";
      break;
    }
    if (limits.maxGameSeconds && app_.clock().time() - t0 >= *limits.maxGameSeconds) {
      r.stopReason = "max-seconds";
      break;
    }
    if (limits.maxRealSeconds &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >=
            *limits.maxRealSeconds) {
      r.stopReason = "max-real-seconds";
      break;
    }
    // A pending load counts as a scene, so the loop goes on while one is waiting.
    if (!SceneManager::Active() && !SceneManager::LoadPending()) {
      r.stopReason = "no-scene";
      break;
    }
    app_.Frame(kFrameTime);
    ++r.frames;
    if (Application::QuitRequested()) {
      r.stopReason = "quit";
      break;
    }
    if (finished_ && finished_()) {
      r.stopReason = "finished";
      break;
    }
  }
  r.gameSeconds = app_.clock().time() - t0;
  r.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}

std::string HeadlessRunner::Quote(const std::string& s) {
  std::string out = "\"";
  // Unsigned, so UTF-8 bytes from 0x80 up do not compare below 0x20 and pass through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Times are rounded to milliseconds, 1.23456 becoming 1.235. The text from each added function
// goes in unquoted, so it must already be valid JSON.
std::string HeadlessRunner::SummaryJson(const Result& r) {
  std::string s = "{\"scene\":" + Quote(SceneManager::ActiveName()) +
                  ",\"frames\":" + std::to_string(r.frames) +
                  ",\"game_seconds\":" + math::FormatGeneral(std::round(r.gameSeconds * 1000) / 1000) +
                  ",\"real_seconds\":" + math::FormatGeneral(std::round(r.realSeconds * 1000) / 1000) +
                  ",\"stop\":" + Quote(r.stopReason);
  for (auto& [name, fn] : Fields()) s += "," + Quote(name) + ":" + fn();
  return s + "}";
}

}  // namespace eng
