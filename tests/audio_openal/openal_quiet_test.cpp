// Opening the device on a machine without sound must leave stderr to the game's own warning.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/backend/openal/openal_audio_device.h"

namespace eng {
namespace {

// OpenAL Soft reads its settings once per process, and the wave tests set their own, so the
// open runs in a fresh copy of this binary started with only this test and a clean environment.
constexpr const char* kChildFlag = "VORN_OPENAL_QUIET_CHILD";

TEST(OpenAlQuiet, OpeningTheDeviceWritesNothingToStderr) {
  if (std::getenv(kChildFlag)) {
    std::string why;
    auto device = CreateOpenAlAudioDevice(&why);  // either way, the libraries must stay silent
    return;
  }
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(err[1], 2);
    close(err[0]);
    close(err[1]);
    for (const char* name : {"ALSOFT_DRIVERS", "ALSOFT_CONF", "ALSOFT_LOGLEVEL", "ALSOFT_LOGFILE"})
      unsetenv(name);
    setenv(kChildFlag, "1", 1);
    execl("/proc/self/exe", "test_audio_openal",
          "--gtest_filter=OpenAlQuiet.OpeningTheDeviceWritesNothingToStderr", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(err[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(text, "") << (HasAlsaCard() ? "with" : "without") << " a sound card";
}

TEST(OpenAlQuiet, SettingsTheUserMadeAreKept) {
  struct Case {
    bool card;
    std::map<std::string, std::string> env;
    std::map<std::string, std::string> added;
  } cases[] = {
      {false, {}, {{"ALSOFT_LOGLEVEL", "0"}, {"ALSOFT_DRIVERS", "pulse,jack"}}},
      {true, {}, {{"ALSOFT_LOGLEVEL", "0"}}},
      {false, {{"ALSOFT_LOGLEVEL", "3"}, {"ALSOFT_DRIVERS", "alsa"}}, {}},
      {false, {{"ALSOFT_DRIVERS", ""}}, {{"ALSOFT_LOGLEVEL", "0"}}},
  };
  for (const auto& c : cases) {
    auto get = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::map<std::string, std::string> added;
    for (const auto& [name, value] : QuietOpenAlSettings(c.card, get)) added[name] = value;
    EXPECT_EQ(added, c.added) << "card " << c.card << ", " << c.env.size() << " set by the user";
  }
}

}  // namespace
}  // namespace eng
