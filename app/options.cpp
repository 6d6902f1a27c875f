#include "app/options.h"

#include <charconv>
#include <cmath>

namespace vorn {

const char* Usage() {
  return "usage: vorn [options]\n"
         "  (no options)            window, main menu\n"
         "  --scene NAME            start in scene NAME (assets/scenes/NAME.json)\n"
         "  --headless              no window; runs on a fixed 1/60 s frame as fast as it can and\n"
         "                          prints a JSON summary at exit\n"
         "  --frames N              stop after N frames\n"
         "  --max-seconds S         stop after S seconds of game time\n"
         "  --screenshot FILE.png   save the last rendered frame (with --frames)\n"
         "  --validate              load every catalogue, template and scene; list the errors\n"
         "  --seed N                seed of the random source (default 1)\n"
         "  --assets DIR            asset folder (default: assets)\n"
         "  --data-dir DIR          where the store and analytics files live\n"
         "  --no-analytics          do not write analytics events\n"
         "  --mouse-as-touch        the mouse acts as a single finger (try touch controls)\n"
         "  --help                  this text\n";
}

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--validate") {
      o.validate = true;
    } else if (a == "--no-analytics") {
      o.noAnalytics = true;
    } else if (a == "--mouse-as-touch") {
      o.mouseAsTouch = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return r;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return r;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
    } else if (a == "--frames") {
      if (!value(v)) return r;
      long n = 0;
      if (!ParseNumber(v, n) || n < 0) {
        r.error = "--frames wants a whole number of frames, not \"" + v + "\"";
        return r;
      }
      o.frames = n;
    } else if (a == "--max-seconds") {
      if (!value(v)) return r;
      double s = 0;
      if (!ParseNumber(v, s) || !(s >= 0) || !std::isfinite(s)) {
        r.error = "--max-seconds wants a number of seconds, not \"" + v + "\"";
        return r;
      }
      o.maxSeconds = s;
    } else if (a == "--seed") {
      if (!value(v)) return r;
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
  if (!o.screenshot.empty() && o.headless) {
    r.error = "--screenshot needs a window; drop --headless (use xvfb-run without a display)";
  } else if (!o.screenshot.empty() && !o.frames) {
    r.error = "--screenshot needs --frames N to know when to take it";
  }
  return r;
}

}  // namespace vorn
