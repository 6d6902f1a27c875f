/*
 * Forwards each event, packed into an AnalyticsEvent, to one process-wide sink pointer that is
 * never null, so LogEvent needs no check.
 */
#include "engine/analytics/analytics.h"

namespace eng {

namespace {
NullAnalyticsSink g_null;
AnalyticsSink* g_sink = &g_null;
}  // namespace

void Analytics::LogEvent(std::string_view name, AnalyticsEvent::Params params) {
  g_sink->LogEvent(AnalyticsEvent{std::string(name), std::move(params)});
}

void Analytics::SetSink(AnalyticsSink* sink) {
  g_sink = sink ? sink : &g_null;
}
AnalyticsSink& Analytics::Sink() {
  return *g_sink;
}

}  // namespace eng
