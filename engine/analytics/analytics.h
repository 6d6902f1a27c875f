#pragma once
// The game's analytics entry point. Calls never fail and never block the game; where the
// events go is the installed sink (a null sink until the app sets one).

#include <string>
#include <string_view>

#include "engine/analytics/analytics_sink.h"

namespace eng {

class Analytics {
 public:
  static constexpr const char* kLevelStart = "level_start";
  static constexpr const char* kLevelEnd = "level_end";
  static constexpr const char* kLevelName = "level_name";
  static constexpr const char* kSuccess = "success";

  static void LogEvent(std::string_view name, AnalyticsEvent::Params params = {});
  // Not owned; nullptr goes back to the null sink.
  static void SetSink(AnalyticsSink* sink);
  static AnalyticsSink& Sink();
};

}  // namespace eng
