/*
 * Drops lines below a minimum level and passes the rest to one current sink; the sinks here print
 * to stderr or store lines for searching.
 */
#include "engine/log/log.h"

#include <cstdio>

namespace eng {

namespace {
StderrLogSink g_stderr;
// Never null, since SetSink turns nullptr into g_stderr, so Log::Write calls through it unchecked.
LogSink* g_sink = &g_stderr;
LogLevel g_minLevel = LogLevel::Info;
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void StderrLogSink::Write(LogLevel level, std::string_view text) {
  if (level == LogLevel::Info) {
    // The view need not end in a null character, so the precision bounds the read.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  } else {
    std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  }
}

void CaptureLogSink::Write(LogLevel level, std::string_view text) {
  lines_.push_back({level, std::string(text)});
}

bool CaptureLogSink::Contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

bool CaptureLogSink::Contains(LogLevel level, std::string_view text) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

// Counts matching lines, not occurrences: a line "aa" adds one for "a".
int CaptureLogSink::Count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

void Log::Write(LogLevel level, std::string_view text) {
  // Relies on the enumerators' rising order: a Warning minimum drops Info but passes Warning.
  if (level < g_minLevel) return;
  g_sink->Write(level, text);
}

void Log::SetSink(LogSink* sink) {
  g_sink = sink ? sink : &g_stderr;
}
LogSink* Log::Sink() {
  return g_sink;
}
void Log::SetMinLevel(LogLevel level) {
  g_minLevel = level;
}

}  // namespace eng
