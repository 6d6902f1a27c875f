#pragma once
// Diagnostics: fixed-text lines at three levels, sent to one sink (stderr by default).

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

class StderrLogSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view text) override;
};

// Keeps every line; tests read it back.
class CaptureLogSink : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  void Write(LogLevel level, std::string_view text) override;
  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Replaces the sink; nullptr restores stderr. The sink is not owned.
  static void SetSink(LogSink* sink);
  static LogSink* Sink();
  // Lines below this level are dropped before any sink sees them (vorn drops plain lines
  // unless run with --verbose; tests keep every level).
  static void SetMinLevel(LogLevel level);
};

}  // namespace eng
