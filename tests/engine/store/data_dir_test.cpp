/*
 * Checks which folder DefaultDataDir picks from three environment variables. Each table row builds
 * an Env, which saves and replaces the variables, then makes the call and lets the destructor
 * restore them before the next row. VORN_DATA_DIR is used as it stands, while the other two get a
 * subfolder added. The environment belongs to the whole process, so rows must run one after
 * another.
 */
#include "engine/store/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

namespace eng {
namespace {

// Sets the three variables for one case and puts the originals back afterwards.
class Env {
 public:
  Env(std::optional<std::string> vorn, std::optional<std::string> xdg, std::optional<std::string> home) {
    Put("VORN_DATA_DIR", vorn);
    Put("XDG_DATA_HOME", xdg);
    Put("HOME", home);
  }
  ~Env() {
    for (auto& [name, value] : saved_) {
      // A variable that was unset is removed again, since unset and empty are different states.
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }

 private:
  void Put(const char* name, const std::optional<std::string>& value) {
    const char* old = getenv(name);
    // Copied before the change below, because setenv may invalidate the pointer from getenv.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(DefaultDataDir, PicksTheFirstUsableVariable) {
  const std::nullopt_t unset = std::nullopt;
  struct Case {
    std::optional<std::string> vorn, xdg, home;
    std::string expected;
  } cases[] = {
      {"/data/v", "/xdg", "/home/p", "/data/v"},
      {unset, "/xdg", "/home/p", "/xdg/vorn"},
      {"", "/xdg", "/home/p", "/xdg/vorn"},
      {unset, unset, "/home/p", "/home/p/.local/share/vorn"},
      {unset, "relative/xdg", "/home/p", "/home/p/.local/share/vorn"},
      {unset, "", "/home/p", "/home/p/.local/share/vorn"},
      {unset, unset, unset, ""},
  };
  for (const auto& c : cases) {
    Env env(c.vorn, c.xdg, c.home);
    EXPECT_EQ(DefaultDataDir(), c.expected) << c.vorn.value_or("(unset)") << " " << c.xdg.value_or("(unset)")
                                            << " " << c.home.value_or("(unset)");
  }
}

}  // namespace
}  // namespace eng
