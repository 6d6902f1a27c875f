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
  bool mouseAsTouch = false;   // the mouse acts as one finger, to try touch paths on a desktop
  bool autoplay = false;       // the built-in player plays the level
  int autoplaySkill = 2;       // how well the built-in player plays, 0..3
  bool campaign = false;       // headless, autoplay: the levels in map order from the stored progress
  bool verbose = false;        // plain log lines too (warnings and errors are always shown)
  std::string scene;           // empty: the first scene (level2 until the main menu exists)
  std::optional<long> frames;  // stop after this many frames
  std::optional<double> maxSeconds;
  std::optional<double> maxRealSeconds;
  std::uint64_t seed = 1;
  std::string assetsDir;  // empty: ./assets if it holds scenes/, else the checkout built from
  std::string dataDir;    // empty: the default data folder
  std::string screenshot;
};

struct ParseResult {
  Options options;
  std::string error;  // one line; empty when the command line is good
};

// Empty values are refused; --scene is passed through SceneNameOf.
ParseResult ParseOptions(const std::vector<std::string>& args);
const char* Usage();

// Checks that need the asset folder or the disk; each returns "" or a one-line error.
// "level1.json", "scenes/level1", "./level1" -> "level1".
std::string SceneNameOf(std::string value);
// Names of <assets>/scenes/**.json without the extension, sorted.
std::vector<std::string> ListScenes(const std::string& assetsDir);
// Also takes a path into the asset folder (assets/scenes/level1.json) and sets `scene` to the
// name; a missing scene's error lists the scenes there are.
std::string CheckScene(const std::string& assetsDir, std::string& scene);
// The folder must exist and take a new file; an existing file must be writable. Run before
// rendering, so a bad path costs nothing.
std::string CheckScreenshotPath(const std::string& path);

}  // namespace vorn
