#pragma once
// The `vorn` command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct Options {
  bool help = false;
  bool headless = false;
  bool validate = false;
  bool noAnalytics = false;
  bool mouseAsTouch = false;  // the mouse acts as one finger, to try touch paths on a desktop
  std::string scene;           // empty: the main menu
  std::optional<long> frames;  // stop after this many frames
  std::optional<double> maxSeconds;
  std::uint64_t seed = 1;
  std::string assetsDir;  // empty: next to the executable's source tree, or ./assets
  std::string dataDir;    // empty: the default data folder
  std::string screenshot;
};

struct ParseResult {
  Options options;
  std::string error;  // one line; empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* Usage();

}  // namespace vorn
