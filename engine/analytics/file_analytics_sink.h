#pragma once
// Appends one JSON object per line and flushes it, so a crash loses at most the line being
// written:
//   {"event":"level_end","params":[["level_name","level1"],["success","3"]],
//    "time":"2024-05-01T12:34:56.789Z"}     (all on one line)
// Params are pairs rather than an object so their order survives. Bytes that are not valid
// UTF-8 are written as U+FFFD. The parent folder is created if missing. A file that cannot be
// opened or written gives one warning naming it; later events are dropped.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/analytics/analytics_sink.h"

namespace eng {

class FileAnalyticsSink : public AnalyticsSink {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // `now` stamps each line; tests pass a fixed clock.
  explicit FileAnalyticsSink(std::string path, Clock now = std::chrono::system_clock::now);
  ~FileAnalyticsSink() override;
  FileAnalyticsSink(const FileAnalyticsSink&) = delete;
  FileAnalyticsSink& operator=(const FileAnalyticsSink&) = delete;

  void LogEvent(const AnalyticsEvent& event) override;
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }

  // ISO-8601 UTC with milliseconds, e.g. 2024-05-01T12:34:56.789Z.
  static std::string FormatTime(std::chrono::system_clock::time_point t);

 private:
  void Fail(const std::string& what);

  std::string path_;
  Clock now_;
  std::FILE* file_ = nullptr;
};

}  // namespace eng
