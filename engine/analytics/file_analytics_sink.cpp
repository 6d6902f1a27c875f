/*
 * Turns each event into a line of JSON appended to a file that stays open between events. A
 * non-null file_ marks a working sink: the constructor opens it, LogEvent writes through it, and
 * Fail closes and nulls it. From then on LogEvent returns at once, so the warning comes only once.
 */
#include "engine/analytics/file_analytics_sink.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace eng {

FileAnalyticsSink::FileAnalyticsSink(std::string path, Clock now)
    : path_(std::move(path)), now_(std::move(now)) {
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  std::error_code ec;
  // An error here is ignored because the open below then fails and reports it.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  file_ = std::fopen(path_.c_str(), "a");
  if (!file_) Fail(std::string("cannot open it: ") + std::strerror(errno));
}

FileAnalyticsSink::~FileAnalyticsSink() {
  if (file_) std::fclose(file_);
}

void FileAnalyticsSink::Fail(const std::string& what) {
  Log::Warning("Analytics log " + path_ + ": " + what + "; events will be dropped");
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void FileAnalyticsSink::LogEvent(const AnalyticsEvent& event) {
  if (!file_) return;
  // Explicit arrays: a braced {string, string} would be read as an object member.
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  for (const auto& [key, value] : event.params) params.push_back(nlohmann::ordered_json::array({key, value}));
  nlohmann::ordered_json line;
  line["event"] = event.name;
  line["params"] = std::move(params);
  line["time"] = FormatTime(now_());
  // The default handler would throw on invalid UTF-8.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  // The message is built before Fail closes the file, so errno still belongs to the failed write.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    Fail(std::string("cannot write it: ") + std::strerror(errno));
  }
}

std::string FileAnalyticsSink::FormatTime(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  // Rounding down keeps the millisecond part within 0 to 999 even before 1970: -1 ms becomes
  // second -1 plus 999 ms.
  const auto ms = floor<milliseconds>(t);
  const std::time_t secs = system_clock::to_time_t(floor<seconds>(ms));
  std::tm utc{};
  gmtime_r(&secs, &utc);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>((ms - floor<seconds>(ms)).count()));
  return buf;
}

}  // namespace eng
