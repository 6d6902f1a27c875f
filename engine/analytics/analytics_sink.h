#pragma once
// Where analytics events go. The game never waits on or checks a sink; one that cannot
// deliver simply drops events.

#include <string>
#include <utility>
#include <vector>

namespace eng {

struct AnalyticsEvent {
  using Params = std::vector<std::pair<std::string, std::string>>;
  std::string name;
  Params params;  // in the order the caller gave them; sinks keep it
  bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void LogEvent(const AnalyticsEvent& event) = 0;
};

// A build without analytics: events go nowhere.
class NullAnalyticsSink : public AnalyticsSink {
 public:
  void LogEvent(const AnalyticsEvent&) override {}
};

}  // namespace eng
