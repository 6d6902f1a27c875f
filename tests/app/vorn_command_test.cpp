// The vorn executable as a script sees it: exit codes, the summary line, stop signals.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// An asset folder of two scenes, one of which uses a template cut off mid-file.
struct Fixture {
  Fixture() {
    Write("assets/scenes/plain.json", R"({"name": "plain", "objects": [{"name": "a"}]})");
    Write("assets/scenes/broken.json", R"({"name": "broken", "objects": [{"template": "templates/bad"}]})");
    Write("assets/templates/bad.json", R"({"name": "bad", "compo)");
  }
  void Write(const std::string& rel, const std::string& text) { dir.Write(rel, text); }
  std::string Assets() const { return root + "/assets"; }
  std::string Data() const { return root + "/data"; }
  eng::test::TempDir dir;
  const std::string root = dir.Path();
};

struct Outcome {
  int exitCode = -1;  // -1 when ended by a signal
  int signal = 0;
  std::string out, err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct How {
  std::function<void(pid_t)> during;  // runs while vorn does, given its pid
  bool unprivileged = false;          // as root, vorn runs as "nobody", for whom permission bits hold
  bool analytics = false;
};

// Starts vorn with the fixture's folders and `args`.
Outcome RunVorn(const Fixture& f, std::vector<std::string> args, const How& how = {}) {
  // Run as "nobody", vorn may not reach the build folder (a clone in a private folder), so it
  // runs from a copy in the fixture's folder, which anyone may enter.
  std::string exe = VORN_EXE;
  if (how.unprivileged && geteuid() == 0) {
    exe = f.root + "/vorn";
    std::error_code ec;
    fs::copy_file(VORN_EXE, exe, fs::copy_options::overwrite_existing, ec);
    chmod(f.root.c_str(), 0755);
    chmod(exe.c_str(), 0755);
  }
  args.insert(args.begin(), {exe, "--assets", f.Assets(), "--data-dir", f.Data()});
  if (!how.analytics) args.push_back("--no-analytics");
  const std::string out = f.root + "/stdout", err = f.root + "/stderr";
  const pid_t child = fork();
  if (child == 0) {
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    unsetenv("DISPLAY");  // a window run must not find one by chance
    unsetenv("WAYLAND_DISPLAY");
    if (how.unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(126);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  if (how.during) how.during(child);
  int status = 0;
  waitpid(child, &status, 0);
  Outcome o;
  if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  o.out = ReadFile(out);
  o.err = ReadFile(err);
  return o;
}

int LoadErrors(const std::string& summary) {
  std::smatch m;
  return std::regex_search(summary, m, std::regex(R"("load_errors":(\d+))")) ? std::stoi(m[1]) : -1;
}

TEST(VornCommand, ExitCodesTellWhatHappened) {
  Fixture f;
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string inErr;  // a piece of what stderr says
  } cases[] = {
      {{"--headless", "--scene", "plain.json", "--frames", "5"}, 0, ""},
      {{"--headless", "--scene", "broken", "--frames", "5"}, 3, "content error(s) while loading"},
      {{"--validate"}, 3, ""},
      {{"--headless", "--scene", "level1"},
       2,
       "no scene \"level1\" in " + f.Assets() + "/scenes; the scenes are: broken, plain"},
      {{"--headless", "--scene", ""}, 2, "option --scene has an empty value"},
      // Told before a window is looked for (there is no display here).
      {{"--scene", "plain", "--frames", "3", "--screenshot", f.root + "/missing/x.png"},
       2,
       "folder " + f.root + "/missing does not exist"},
      {{"--headless", "--assets", f.root + "/nothing"}, 2, "--assets " + f.root + "/nothing: no such folder"},
      {{"--headless", "--autoplay", "--campaign"},
       2,
       "--campaign starts from the main menu: no scene \"Map\" in " + f.Assets() + "/scenes"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const Outcome o = RunVorn(f, c.args);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
    EXPECT_NE(o.err.find(c.inErr), std::string::npos) << o.err;
  }
}

TEST(VornCommand, ValidateNamesAnImageThatIsNoPng) {
  Fixture f;
  // A 16-bit PGM saved under a texture's name: the old all-format reader overran its buffer.
  f.Write("assets/textures/units/wisp.png", std::string("P5\n8000 2000\n65535\n\xff\xff\xff", 22));
  const Outcome o = RunVorn(f, {"--validate"});
  EXPECT_EQ(o.signal, 0);
  EXPECT_EQ(o.exitCode, 3) << o.err;
  EXPECT_NE(o.out.find(f.Assets() + "/textures/units/wisp.png is not a PNG image (it is a PNM"),
            std::string::npos)
      << o.out;
}

TEST(VornCommand, TheSummaryCountsLoadErrors) {
  Fixture f;
  const Outcome good = RunVorn(f, {"--headless", "--scene", "plain", "--frames", "5"});
  EXPECT_EQ(LoadErrors(good.out), 0) << good.out;
  const Outcome bad = RunVorn(f, {"--headless", "--scene", "broken", "--frames", "5"});
  EXPECT_GE(LoadErrors(bad.out), 1) << bad.out;
  EXPECT_NE(bad.out.find("\"stop\":\"frames\""), std::string::npos) << bad.out;  // it did run
}

TEST(VornCommand, AStopSignalEndsAHeadlessRunWithItsSummary) {
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    Fixture f;
    // A scene that never finishes and a limit that is never reached: only the signal ends it.
    How how;
    how.during = [&](pid_t pid) {
      // The store opens after the handlers are in place: its file says the run is under way.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!fs::exists(f.Data() + "/store.sqlite3") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      kill(pid, sig);
    };
    const Outcome o = RunVorn(f, {"--headless", "--scene", "plain", "--max-seconds", "1e9"}, how);
    EXPECT_EQ(o.signal, 0) << "killed instead of stopping";
    EXPECT_EQ(o.exitCode, 128 + sig) << o.err;
    EXPECT_NE(o.out.find("\"stop\":\"signal\""), std::string::npos) << o.out;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
  }
}

TEST(VornCommand, AReadOnlyDataFolderIsReadAndSaidOnce) {
  Fixture f;
  // A store (and an analytics file) from an earlier run, in a folder then made read-only.
  How how;
  how.analytics = true;
  ASSERT_EQ(RunVorn(f, {"--headless", "--scene", "plain", "--frames", "1"}, how).exitCode, 0);
  ASSERT_TRUE(fs::exists(f.Data() + "/store.sqlite3"));
  chmod(f.root.c_str(), 0755);
  chmod(f.Data().c_str(), 0555);
  how.unprivileged = true;
  const Outcome o = RunVorn(f, {"--headless", "--scene", "plain", "--frames", "1"}, how);
  chmod(f.Data().c_str(), 0755);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  EXPECT_NE(o.err.find("the folder is read-only; saved values are loaded; nothing will be saved"),
            std::string::npos)
      << o.err;
}

}  // namespace
