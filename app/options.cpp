/*
 * Turns the program's arguments into an Options record and checks scene names and screenshot paths
 * against the disk. Parsing touches no files: it walks the arguments once, returns at the first
 * bad one, and weighs options against each other only after the walk. The disk checks are separate
 * calls, since they need an asset folder that is settled after parsing. Problems travel back as
 * text, with an empty string meaning success, so a caller must look at the error before it uses
 * the options.
 */
#include "app/options.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "engine/math/math.h"

namespace vorn {

namespace fs = std::filesystem;

// The text is one string literal, so the pointer stays valid for the whole run and is not freed.
// The defaults it quotes for the skill (2) and the seed (1) are set in Options; change both places
// together.
const char* Usage() {
  return "usage: vorn [options]\n"
         "  (no options)            window, the main menu (scene \"Map\")\n"
         "  --scene NAME            start in scene NAME (assets/scenes/NAME.json; NAME.json and\n"
         "                          scenes/NAME are taken too)\n"
         "  --headless              no window; runs on a fixed 1/60 s frame as fast as it can and\n"
         "                          prints a JSON summary at exit\n"
         "  --autoplay              the built-in player plays the level (headless or in the window)\n"
         "  --autoplay-skill N      with --autoplay: how well it plays, 0 to 3 (default 2): 0 builds\n"
         "                          the first tower it can pay for and nothing else, 1 plays\n"
         "                          without abilities, 3 also mazes walkable grids\n"
         "  --campaign              with --headless --autoplay: from the main menu, the levels in\n"
         "                          map order from the stored progress, each through its game-over\n"
         "                          screen (Continue; Restart after a loss, twice); one summary line\n"
         "                          per level played; the limits below hold for each level\n"
         "  --frames N              stop after N frames\n"
         "  --max-seconds S         stop after S seconds of game time\n"
         "  --max-real-seconds S    stop after S seconds of the wall clock (game time stands\n"
         "                          while a pausing window is open)\n"
         "  --screenshot FILE.png   save the last rendered frame (with --frames N, N >= 1)\n"
         "  --validate              load every catalogue, template and scene; list the errors\n"
         "  --seed N                seed of the random source (default 1)\n"
         "  --assets DIR            asset folder (default: ./assets when it holds scenes/, else\n"
         "                          the assets/ of the checkout vorn was built from)\n"
         "  --data-dir DIR          where the store and analytics files live\n"
         "  --no-analytics          do not write analytics events\n"
         "  --mouse-as-touch        the mouse acts as a single finger (try touch controls)\n"
         "  --verbose               also the plain trace lines on stderr (warnings and errors\n"
         "                          are always shown)\n"
         "  --help                  this text\n";
}

namespace {

// Succeeds only if the whole string is the number. For integers, from_chars stops at the first
// foreign character, so "12x" leaves r.ptr short of the end and fails; a leading space or plus
// sign and a value too large for T fail as well.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  if (s.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    return eng::math::ParseFloat(s, out);
  } else {
    const char* e = s.data() + s.size();
    auto r = std::from_chars(s.data(), e, out);
    return r.ec == std::errc() && r.ptr == e;
  }
}

// The parent of a bare file name is an empty path, which would leave a hole in a message.
std::string DisplayDir(const fs::path& dir) {
  return dir.empty() ? std::string(".") : dir.string();
}

}  // namespace

// The order of the cuts matters: "./scenes/level1.json" loses its suffix, then each leading "./",
// and only then does "scenes/" stand at the front to be removed. The result can be empty, as for
// ".json" or "scenes/".
std::string SceneNameOf(std::string value) {
  if (value.size() >= 5 && value.compare(value.size() - 5, 5, ".json") == 0) value.resize(value.size() - 5);
  while (value.rfind("./", 0) == 0) value.erase(0, 2);
  if (value.rfind("scenes/", 0) == 0) value.erase(0, 7);
  return value;
}

std::vector<std::string> ListScenes(const std::string& assetsDir) {
  std::vector<std::string> names;
  const fs::path root = fs::path(assetsDir) / "scenes";
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing; the walk just ends
  // and the names found so far are returned.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    // Subfolders stay in the name, with forward slashes: scenes/dev/showcase.json gives
    // "dev/showcase".
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      names.push_back(fs::relative(it->path(), root, ec).replace_extension().generic_string());
  }
  // Directory iteration has no defined order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string CheckScene(const std::string& assetsDir, std::string& scene) {
  std::error_code ec;
  // A path into the asset folder, as a shell completes it: assets/scenes/level1.json.
  if (scene.find('/') != std::string::npos) {
    // Both paths are made canonical so that they compare by prefix, and the weak form accepts a
    // file that does not exist. From the folder above assets, "assets/scenes/level1" becomes
    // "level1", while a plain name such as "dev/showcase" resolves outside the root, starts with
    // ".." and is left alone.
    const fs::path root = fs::weakly_canonical(fs::path(assetsDir) / "scenes", ec);
    const fs::path rel = fs::weakly_canonical(scene, ec).lexically_relative(root);
    if (!ec && !rel.empty() && *rel.begin() != "..") scene = SceneNameOf(rel.generic_string());
  }
  // The extension is appended, not replaced, so a name with a dot in it stays whole.
  const fs::path file = fs::path(assetsDir) / "scenes" / (scene + ".json");
  if (fs::is_regular_file(file, ec)) return "";
  std::string list;
  for (const auto& name : ListScenes(assetsDir)) list += (list.empty() ? "" : ", ") + name;
  return "no scene \"" + scene + "\" in " + DisplayDir(fs::path(assetsDir) / "scenes") +
         (list.empty() ? std::string(" (it holds no scenes)") : "; the scenes are: " + list);
}

std::string CheckScreenshotPath(const std::string& path) {
  const std::string what = "--screenshot " + path + ": ";
  std::error_code ec;
  const fs::path file(path);
  if (fs::is_directory(file, ec)) return what + "that is a folder";
  const fs::path dir = file.parent_path();
  const std::string shown = DisplayDir(dir);
  // A bare "shot.png" has no parent to look up; the access call below tests "." for it.
  if (!dir.empty()) {
    if (!fs::exists(dir, ec)) return what + "folder " + shown + " does not exist";
    if (!fs::is_directory(dir, ec)) return what + shown + " is not a folder";
  }
  // Creating a file in a folder takes both write and search permission on it.
  if (::access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) != 0)
    return what + "cannot write in folder " + shown + " (" + std::strerror(errno) + ")";
  // A writable folder can still hold a read-only file; a file that does not exist yet passes.
  if (fs::exists(file, ec) && ::access(path.c_str(), W_OK) != 0)
    return what + "cannot overwrite the file (" + std::strerror(errno) + ")";
  return "";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  // The skill has a default, so its value alone cannot tell whether the option was given.
  bool skillGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i onto it, so the loop does not read it as an option. The
    // reference a still names the option for the messages. Anything starting with "--" counts as a
    // missing value, but "-5" gets through and is left to the range checks.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      // An empty value (an unset shell variable) must not quietly mean the default.
      if (out.empty()) {
        r.error = "option " + a + " has an empty value";
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad argument after --help is still reported as an error.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--validate") {
      o.validate = true;
    } else if (a == "--no-analytics") {
      o.noAnalytics = true;
    } else if (a == "--mouse-as-touch") {
      o.mouseAsTouch = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--autoplay-skill") {
      if (!value(v)) return r;
      int n = -1;
      if (!ParseNumber(v, n) || n < 0 || n > 3) {
        r.error = "--autoplay-skill wants 0, 1, 2 or 3, not \"" + v + "\"";
        return r;
      }
      o.autoplaySkill = n;
      skillGiven = true;
    } else if (a == "--campaign") {
      o.campaign = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return r;
      o.scene = SceneNameOf(o.scene);
      if (o.scene.empty()) {
        // o.scene is empty by now; args[i] is the value as it was typed, because value() advanced
        // i.
        r.error = "--scene wants a scene name, not \"" + args[i] + "\"";
        return r;
      }
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return r;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
    } else if (a == "--frames") {
      if (!value(v)) return r;
      // Zero is a valid limit, distinct from no limit at all, which is why the option is an
      // optional.
      long n = 0;
      if (!ParseNumber(v, n) || n < 0) {
        r.error = "--frames wants a whole number of frames, not \"" + v + "\"";
        return r;
      }
      o.frames = n;
    } else if (a == "--max-seconds") {
      if (!value(v)) return r;
      double s = 0;
      // Written as !(s >= 0) so that NaN, which fails every comparison, is refused along with
      // negatives.
      if (!ParseNumber(v, s) || !(s >= 0) || !std::isfinite(s)) {
        r.error = "--max-seconds wants a number of seconds, not \"" + v + "\"";
        return r;
      }
      o.maxSeconds = s;
    } else if (a == "--max-real-seconds") {
      if (!value(v)) return r;
      double s = 0;
      if (!ParseNumber(v, s) || !(s >= 0) || !std::isfinite(s)) {
        r.error = "--max-real-seconds wants a number of seconds, not \"" + v + "\"";
        return r;
      }
      o.maxRealSeconds = s;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      // Being unsigned, it covers the full 64-bit range, and from_chars refuses a minus sign.
      std::uint64_t s = 0;
      if (!ParseNumber(v, s)) {
        r.error = "--seed wants a whole number, not \"" + v + "\"";
        return r;
      }
      o.seed = s;
    } else {
      r.error = "unknown option \"" + a + "\"";
      return r;
    }
  }
  // These checks wait until all arguments are read, so the order of options does not matter. Only
  // the first conflict is reported: --campaign alone asks for --headless, and --autoplay is asked
  // for once that is there. The last test may dereference o.frames because the branch before it
  // has caught the unset case.
  if (o.campaign && !o.scene.empty()) {
    r.error = "--campaign starts from the main menu and the stored progress; it takes no --scene";
  } else if (o.campaign && !o.headless) {
    r.error = "--campaign runs without a window: add --headless";
  } else if (o.campaign && !o.autoplay) {
    r.error = "--campaign needs --autoplay: the built-in player plays the levels";
  } else if (skillGiven && !o.autoplay) {
    r.error = "--autoplay-skill needs --autoplay: it sets how well the built-in player plays";
  } else if (!o.screenshot.empty() && o.headless) {
    r.error = "--screenshot needs a window; drop --headless (use xvfb-run without a display)";
  } else if (!o.screenshot.empty() && !o.frames) {
    r.error = "--screenshot needs --frames N to know when to take it";
  } else if (!o.screenshot.empty() && *o.frames == 0) {
    r.error = "--screenshot needs at least one frame rendered: --frames 1 or more";
  }
  return r;
}

}  // namespace vorn
