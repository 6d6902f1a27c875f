#pragma once
// Runs the application without a window on a fixed virtual frame time, as fast as the machine
// allows, until a frame, game-time or wall-clock limit, a quit request, a stop signal
// (stop_signal.h; the frame in progress finishes), or the game says it is finished.
// At the end it prints one line of JSON: the engine's figures plus whatever the game adds.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/application.h"

namespace eng {

class HeadlessRunner {
 public:
  struct Limits {
    std::optional<long> frames;
    std::optional<double> maxGameSeconds;
    std::optional<double> maxRealSeconds;  // wall clock
  };
  struct Result {
    long frames = 0;
    double gameSeconds = 0;
    double realSeconds = 0;  // wall clock spent
    std::string
        stopReason;  // "frames", "max-seconds", "max-real-seconds", "quit", "finished", "no-scene", "signal"
  };

  static constexpr double kFrameTime = 1.0 / 60.0;

  explicit HeadlessRunner(Application& app) : app_(app) {}

  // The game's end-of-run test (a level won or lost).
  void SetFinished(std::function<bool()> f) { finished_ = std::move(f); }
  Result Run(const Limits& limits);

  // Fields of the summary line: name and a JSON value text ("3", "\"Over\"").
  using Field = std::pair<std::string, std::function<std::string()>>;
  static void AddSummaryField(std::string name, std::function<std::string()> jsonValue);
  static std::string SummaryJson(const Result& r);
  static std::string Quote(const std::string& s);

 private:
  Application& app_;
  std::function<bool()> finished_;
};

}  // namespace eng
