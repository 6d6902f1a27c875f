/*
 * Follows analytics events from the static Analytics calls to whichever sink is installed, and
 * from a file sink to the JSON lines it leaves on disk. The first test swaps a memory sink in and
 * out of the shared slot; the others build a FileAnalyticsSink directly and, where it can open its
 * file, read that back. Passing FixedTime as the clock makes the time field predictable, so whole
 * lines can be compared. The analytics and log slots outlive a test, so each test that fills one
 * clears it while its local sink still exists.
 */
#include "engine/analytics/analytics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/analytics/file_analytics_sink.h"
#include "engine/analytics/memory_analytics_sink.h"
#include "engine/log/log.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

using test::TempDir;

// Splits on '\n' alone, and binary mode leaves any '\r' in place, so a stray line ending would
// show up in a comparison. A file that cannot be opened gives no lines.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// 2021-03-04T05:06:07.089Z
system_clock::time_point FixedTime() {
  return system_clock::time_point(milliseconds(1614834367089));
}

TEST(Analytics, EventsReachTheInstalledSinkInOrderWithParamsInOrder) {
  MemoryAnalyticsSink sink;
  Analytics::LogEvent(Analytics::kLevelStart, {{Analytics::kLevelName, "dropped"}});  // null sink: nowhere
  Analytics::SetSink(&sink);
  Analytics::LogEvent(Analytics::kLevelStart, {{Analytics::kLevelName, "level1"}});
  Analytics::LogEvent(Analytics::kLevelEnd, {{Analytics::kLevelName, "level1"}, {Analytics::kSuccess, "3"}});
  Analytics::LogEvent("custom", {{"z", "1"}, {"a", "2"}, {"m", "3"}});
  // Clearing the slot brings back a NullAnalyticsSink, as the last check shows, so "after" goes
  // nowhere.
  Analytics::SetSink(nullptr);
  Analytics::LogEvent("after", {});

  // Spelled out as plain strings, so a changed value of a constant such as kLevelStart fails here.
  // The z, a, m order would expose a sink that sorts its params.
  const std::vector<AnalyticsEvent> expected = {
      {"level_start", {{"level_name", "level1"}}},
      {"level_end", {{"level_name", "level1"}, {"success", "3"}}},
      {"custom", {{"z", "1"}, {"a", "2"}, {"m", "3"}}},
  };
  EXPECT_EQ(sink.Events(), expected);
  EXPECT_NE(dynamic_cast<NullAnalyticsSink*>(&Analytics::Sink()), nullptr);
}

TEST(FileAnalyticsSink, AppendsOneFlushedJsonLinePerEvent) {
  TempDir dir;
  const std::string path = dir.Sub("sub/analytics.jsonl");  // the folder does not exist yet
  {
    FileAnalyticsSink sink(path, FixedTime);
    ASSERT_TRUE(sink.IsOpen());
    sink.LogEvent({"level_start", {{"level_name", "level1"}}});
    // Flushed already: readable while the sink is still open.
    EXPECT_EQ(ReadLines(path).size(), 1u);
  }
  {
    // Opening the same path again must append: truncating would lose level_start and leave two
    // lines, not three.
    FileAnalyticsSink sink(path, FixedTime);
    sink.LogEvent({"level_end", {{"level_name", "level1"}, {"success", "3"}}});
    sink.LogEvent({"no_params", {}});
  }
  // Params are written as an array of pairs, which keeps their order; an event without params
  // still gets an empty array.
  const std::vector<std::string> expected = {
      R"({"event":"level_start","params":[["level_name","level1"]],"time":"2021-03-04T05:06:07.089Z"})",
      R"({"event":"level_end","params":[["level_name","level1"],["success","3"]],)"
      R"("time":"2021-03-04T05:06:07.089Z"})",
      R"({"event":"no_params","params":[],"time":"2021-03-04T05:06:07.089Z"})",
  };
  EXPECT_EQ(ReadLines(path), expected);
}

TEST(FileAnalyticsSink, OddStringsComeBackFromTheJson) {
  // The explicit length of 14 keeps the NUL and the "end" after it; built from a bare literal, the
  // string would stop after 10 characters.
  struct Case {
    std::string written, readBack;
  } cases[] = {
      {"say \"hi\"", "say \"hi\""},
      {"back\\slash", "back\\slash"},
      {"two\nlines\r\ttab", "two\nlines\r\ttab"},
      {std::string("ctrl\x01\x1f nul\0end", 14), std::string("ctrl\x01\x1f nul\0end", 14)},
      {"Sağa gelsin ☃", "Sağa gelsin ☃"},
      {"bad \xff utf8", "bad \xef\xbf\xbd utf8"},  // replaced by U+FFFD
      {"</script>{}[],:", "</script>{}[],:"},
  };
  TempDir dir;
  const std::string path = dir.Sub("analytics.jsonl");
  {
    FileAnalyticsSink sink(path, FixedTime);
    // Each string serves as event name, param key and param value, so escaping is checked in all
    // three places. The "after" param shows that what follows an odd string survives.
    for (const auto& c : cases) sink.LogEvent({c.written, {{c.written, c.written}, {"after", "x"}}});
  }
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), std::size(cases));  // no raw newline leaked into a line
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto j = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(j["event"], cases[i].readBack) << lines[i];
    EXPECT_EQ(j["params"][0][0], cases[i].readBack) << lines[i];
    EXPECT_EQ(j["params"][0][1], cases[i].readBack) << lines[i];
    EXPECT_EQ(j["params"][1][0], "after") << lines[i];
  }
}

TEST(FileAnalyticsSink, FormatsTimesAsIsoUtcWithMilliseconds) {
  // The last case is the final millisecond of a leap day: rounding up instead of truncating would
  // turn it into 1 March.
  const std::pair<long long, const char*> cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1614834367089, "2021-03-04T05:06:07.089Z"},
      {1709251199999, "2024-02-29T23:59:59.999Z"},
  };
  for (const auto& [ms, text] : cases) {
    EXPECT_EQ(FileAnalyticsSink::FormatTime(system_clock::time_point(milliseconds(ms))), text);
  }
}

TEST(FileAnalyticsSink, AnUnopenablePathWarnsOnceAndDropsEvents) {
  TempDir dir;
  std::ofstream(dir.Sub("file")) << "x";
  const std::string path = dir.Sub("file/analytics.jsonl");  // a regular file stands where the folder goes
  CaptureLogSink log;
  Log::SetSink(&log);
  {
    FileAnalyticsSink sink(path);
    EXPECT_FALSE(sink.IsOpen());
    for (int i = 0; i < 3; ++i) sink.LogEvent({"level_start", {{"level_name", "level1"}}});
  }
  Log::SetSink(nullptr);
  // Stops the test here on a wrong count, because the checks below index the first line. Three
  // dropped events must add nothing to the one warning.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;
  EXPECT_TRUE(log.Contains("cannot open"));
}

}  // namespace
}  // namespace eng
