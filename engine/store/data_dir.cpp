/*
 * Works out the data folder from the environment afresh on each call; it neither creates the
 * folder nor checks that it exists.
 */
#include "engine/store/data_dir.h"

#include <cstdlib>

namespace eng {

namespace {
std::string Env(const char* name) {
  // Unset and empty variables look the same to the caller.
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

std::string DefaultDataDir() {
  if (std::string dir = Env("VORN_DATA_DIR"); !dir.empty()) return dir;
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') return xdg + "/vorn";
  if (std::string home = Env("HOME"); !home.empty()) return home + "/.local/share/vorn";
  return {};
}

}  // namespace eng
