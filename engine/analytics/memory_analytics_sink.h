#pragma once
// Records every event in arrival order; tests read them back.

#include <vector>

#include "engine/analytics/analytics_sink.h"

namespace eng {

class MemoryAnalyticsSink : public AnalyticsSink {
 public:
  void LogEvent(const AnalyticsEvent& event) override { events_.push_back(event); }
  const std::vector<AnalyticsEvent>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<AnalyticsEvent> events_;
};

}  // namespace eng
