/*
 * Checks the command-line layer in three stages: ParseOptions turns the arguments into options or
 * one error text, CheckScene resolves a scene name against the asset folder, and
 * CheckScreenshotPath tests whether the picture could be written. In all three an empty error text
 * means success. Most tests are tables of inputs with the exact message expected, so rewording a
 * message means changing its row here. The last two stages need real files, which come from a
 * temporary tree. The permission cases also need a user who is not root, so they may run in a
 * forked child that sends its answer back through a pipe.
 */
#include "app/options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

TEST(Options, GoodCommandLines) {
  auto r = ParseOptions({"--headless", "--scene", "level1", "--frames", "120", "--max-seconds", "30.5",
                         "--seed", "9", "--assets", "a", "--data-dir", "d", "--no-analytics",
                         "--mouse-as-touch", "--autoplay"});
  // Stops the test here on a failed parse, since the lines below dereference the optional frames
  // and maxSeconds.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.scene, "level1");
  EXPECT_EQ(*r.options.frames, 120);
  EXPECT_DOUBLE_EQ(*r.options.maxSeconds, 30.5);
  EXPECT_EQ(r.options.seed, 9u);
  EXPECT_EQ(r.options.assetsDir, "a");
  EXPECT_EQ(r.options.dataDir, "d");
  EXPECT_TRUE(r.options.noAnalytics && r.options.mouseAsTouch && r.options.autoplay);
  EXPECT_EQ(ParseOptions({}).error, "");
  EXPECT_FALSE(ParseOptions({}).options.autoplay);
  EXPECT_TRUE(ParseOptions({"--validate"}).options.validate);
  EXPECT_FALSE(ParseOptions({}).options.verbose);
  EXPECT_TRUE(ParseOptions({"--verbose"}).options.verbose);
  EXPECT_TRUE(ParseOptions({"--headless", "--autoplay", "--campaign"}).options.campaign);
  EXPECT_FALSE(ParseOptions({"--headless", "--autoplay"}).options.campaign);
  // Without --autoplay-skill the skill is 2. The loop below gives the skill before --autoplay, so
  // the rule that one needs the other has to be judged after all arguments are read, not as each
  // arrives.
  EXPECT_EQ(ParseOptions({"--autoplay"}).options.autoplaySkill, 2);
  for (int k = 0; k <= 3; ++k)
    EXPECT_EQ(ParseOptions({"--autoplay-skill", std::to_string(k), "--autoplay"}).options.autoplaySkill, k);
}

// A following argument that starts with two dashes is not taken as a value (--scene --headless
// lacks one), but -3 is, and then fails as a number. 1e999 is well formed yet too large for a
// double, so it is refused like text.
TEST(Options, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--fast"}, "unknown option \"--fast\""},
      {{"--scene"}, "option --scene needs a value"},
      {{"--scene", "--headless"}, "option --scene needs a value"},
      {{"--frames", "ten"}, "--frames wants a whole number of frames, not \"ten\""},
      {{"--frames", "-3"}, "--frames wants a whole number of frames, not \"-3\""},
      {{"--max-seconds", "1e999"}, "--max-seconds wants a number of seconds, not \"1e999\""},
      {{"--seed", "1.5"}, "--seed wants a whole number, not \"1.5\""},
      {{"--screenshot", "a.png"}, "--screenshot needs --frames N to know when to take it"},
      {{"--headless", "--frames", "2", "--screenshot", "a.png"},
       "--screenshot needs a window; drop --headless (use xvfb-run without a display)"},
      {{"--frames", "0", "--screenshot", "a.png"},
       "--screenshot needs at least one frame rendered: --frames 1 or more"},
      // An empty value (an unset shell variable) is never taken as "use the default".
      {{"--scene", ""}, "option --scene has an empty value"},
      {{"--assets", ""}, "option --assets has an empty value"},
      {{"--data-dir", ""}, "option --data-dir has an empty value"},
      {{"--frames", "3", "--screenshot", ""}, "option --screenshot has an empty value"},
      {{"--seed", ""}, "option --seed has an empty value"},
      {{"--scene", ".json"}, "--scene wants a scene name, not \".json\""},
      {{"--scene", "scenes/"}, "--scene wants a scene name, not \"scenes/\""},
      {{"--headless", "--autoplay", "--campaign", "--scene", "level2"},
       "--campaign starts from the main menu and the stored progress; it takes no --scene"},
      {{"--autoplay", "--campaign"}, "--campaign runs without a window: add --headless"},
      {{"--headless", "--campaign"}, "--campaign needs --autoplay: the built-in player plays the levels"},
      {{"--autoplay", "--autoplay-skill", "4"}, "--autoplay-skill wants 0, 1, 2 or 3, not \"4\""},
      {{"--autoplay", "--autoplay-skill", "-1"}, "--autoplay-skill wants 0, 1, 2 or 3, not \"-1\""},
      {{"--autoplay", "--autoplay-skill", "2.5"}, "--autoplay-skill wants 0, 1, 2 or 3, not \"2.5\""},
      {{"--autoplay", "--autoplay-skill"}, "option --autoplay-skill needs a value"},
      {{"--autoplay-skill", "3"},
       "--autoplay-skill needs --autoplay: it sets how well the built-in player plays"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

// One leading scenes/ folder and one .json ending are dropped, nothing more: levels/a.json keeps
// its folder, and my.json.json becomes my.json.
TEST(Options, SceneNamesAsTheShellCompletesThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"level1", "level1"},
      {"level1.json", "level1"},
      {"scenes/level1", "level1"},
      {"scenes/level1.json", "level1"},
      {"./scenes/level1.json", "level1"},
      {"levels/a.json", "levels/a"},
      {"my.json.json", "my.json"},
  };
  for (const auto& [given, name] : cases)
    EXPECT_EQ(ParseOptions({"--scene", given}).options.scene, name) << given;
}

// A folder under /tmp with an asset tree, removed at the end.
struct TempTree {
  std::string Add(const std::string& rel, const std::string& text = "{}") { return dir.Write(rel, text); }
  // Must stay declared before root: members are initialised in declaration order, and root reads
  // its path from dir.
  eng::test::TempDir dir;
  const std::string root = dir.Path();
};

TEST(Options, AMissingSceneListsTheScenesThereAre) {
  TempTree t;
  t.Add("scenes/level1.json");
  t.Add("scenes/demo.json");
  t.Add("scenes/extra/level9.json");
  // Not a .json file, so it must be missing from the list in the error. That list is sorted, not
  // in the order the files were added: demo, extra/level9, level1.
  t.Add("scenes/notes.txt");
  const std::string assets = t.root + "/assets-that-is-not";  // no scenes at all
  struct Case {
    std::string dir, scene, error, name;
  } cases[] = {
      {t.root, "level1", "", "level1"},
      {t.root, "extra/level9", "", "extra/level9"},
      {t.root, t.root + "/scenes/level1.json", "", "level1"},  // a path into the asset folder
      {t.root, "level2",
       "no scene \"level2\" in " + t.root + "/scenes; the scenes are: demo, extra/level9, level1", "level2"},
      {assets, "level1", "no scene \"level1\" in " + assets + "/scenes (it holds no scenes)", "level1"},
  };
  for (auto& c : cases) {
    // A copy, because CheckScene rewrites its argument to the plain scene name, while the failure
    // message should show the name as given. An unknown name such as level2 comes back unchanged.
    std::string scene = c.scene;
    EXPECT_EQ(CheckScene(c.dir, scene), c.error) << c.scene;
    EXPECT_EQ(scene, c.name);
  }
}

// Runs `check` where the folder's permission bits hold: root writes through them, so as root
// it runs in a child under the "nobody" user.
std::string Unprivileged(const std::function<std::string()>& check) {
  if (geteuid() != 0) return check();
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    // The group goes first: once setuid has given up root, the process may no longer change its
    // group.
    const std::string text = setgid(65534) == 0 && setuid(65534) == 0 ? check() : "cannot drop root";
    if (write(out[1], text.data(), text.size()) < 0) _exit(1);
    // _exit ends the child at once, so it neither runs the remaining tests nor flushes output
    // buffers copied from the parent.
    _exit(0);
  }
  // The parent's own write end has to be closed, or the read loop would never see the end of the
  // pipe and would hang.
  close(out[1]);
  std::string text;
  char buf[256];
  // Reads until the child closes its end; a message longer than 256 bytes arrives in several
  // pieces.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  waitpid(child, nullptr, 0);
  return text;
}

TEST(Options, AScreenshotPathIsCheckedBeforeAnythingRuns) {
  TempTree t;
  const std::string file = t.Add("a/file.png", "x");
  const std::string kept = t.Add("a/kept.png", "x");
  std::filesystem::create_directories(t.root + "/locked");
  // Modes are set with chmod because the umask trims those given at creation. The other user must
  // be able to pass through the root folder and a, and to write file; kept is read-only, and
  // locked can be entered but not written in.
  for (const auto& [path, mode] : {std::pair{t.root, 0777},
                                   {t.root + "/a", 0777},
                                   {file, 0666},
                                   {kept, 0444},
                                   {t.root + "/locked", 0555}})
    chmod(path.c_str(), static_cast<mode_t>(mode));
  const std::string r = t.root;
  struct Case {
    std::string path, error;
  } cases[] = {
      {r + "/a/new.png", ""},
      {file, ""},  // overwritten
      {r + "/missing/x.png", "--screenshot " + r + "/missing/x.png: folder " + r + "/missing does not exist"},
      {file + "/x.png", "--screenshot " + file + "/x.png: " + file + " is not a folder"},
      {r + "/a", "--screenshot " + r + "/a: that is a folder"},
      {kept, "--screenshot " + kept + ": cannot overwrite the file (Permission denied)"},
      {r + "/locked/x.png",
       "--screenshot " + r + "/locked/x.png: cannot write in folder " + r + "/locked (Permission denied)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Unprivileged([&] { return CheckScreenshotPath(c.path); }), c.error);
  // Parsing alone accepts the path in the missing folder, which CheckScreenshotPath refused above:
  // ParseOptions reports only what the arguments themselves show.
  EXPECT_EQ(ParseOptions({"--frames", "1", "--screenshot", r + "/missing/x.png"}).error,
            "");  // told later, by main
}

}  // namespace
}  // namespace vorn
