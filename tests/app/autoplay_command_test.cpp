// `vorn --headless --autoplay` on the shipped combat demo: the built-in player is there, plays,
// and the summary line carries its figures; without the option nobody builds.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

std::string AssetsDir() {
  const char* src = std::getenv("VORN_SOURCE_DIR");
  return (src ? std::string(src) : std::string(".")) + "/assets";
}

std::string Summary(const std::string& extra, const std::string& scene = "combat_demo --seed 3") {
  const eng::test::TempDir dir;
  const std::string& data = dir.Path();
  const std::string cmd = std::string(VORN_EXE) + " --headless --scene " + scene +
                          " --no-analytics --assets " + AssetsDir() + " --data-dir " + data + " " + extra +
                          " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    // The summary is the last line; its per-wave record makes it long.
    static char buf[1 << 16];
    while (std::fgets(buf, sizeof buf, p)) out = buf;
    pclose(p);
  }
  return out;
}

std::string Field(const std::string& summary, const std::string& name) {
  std::smatch m;
  return std::regex_search(summary, m, std::regex("\"" + name + R"(":(\[[^\]]*\]|[^,}]+))")) ? m[1].str()
                                                                                             : "";
}

TEST(AutoplayCommand, ThePlayerWinsAndTheSummaryCarriesItsFigures) {
  const std::string played = Summary("--autoplay");
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(Field(played, "autoplay"), "true") << played;
  EXPECT_EQ(Field(played, "won"), "true") << played;
  EXPECT_EQ(Field(played, "life_total"), "20") << played;
  EXPECT_GT(std::stoi(Field(played, "builds")), 0) << played;
  EXPECT_NE(Field(played, "upgrades"), "") << played;
  EXPECT_TRUE(std::regex_match(Field(played, "rsc_left"), std::regex(R"(\[\d+,\d+\])"))) << played;

  const std::string alone = Summary("--max-seconds 30");
  EXPECT_EQ(Field(alone, "autoplay"), "false") << alone;
  EXPECT_EQ(Field(alone, "builds"), "0") << alone;
}

}  // namespace

namespace {

// Every shipped level that has an end, from its opening message to the game-over screen: the
// level helpers tune their levels so that the built-in player wins them.
TEST(AutoplayCommand, EveryShippedLevelIsWonToItsGameOverScreen) {
  int levels = 0;
  for (int n = 1; n <= 99; ++n) {
    const std::string scene = "level" + std::to_string(n);
    if (!std::filesystem::is_regular_file(AssetsDir() + "/scenes/" + scene + ".json")) continue;
    ++levels;
    // A level with an end is over well within the limit; the endless one is cut there.
    const std::string played = Summary("--autoplay --seed 1 --max-seconds 900", scene);
    ASSERT_FALSE(played.empty()) << scene;
    if (Field(played, "endless") == "true") continue;
    EXPECT_EQ(Field(played, "stop"), "\"finished\"") << played;
    EXPECT_EQ(Field(played, "won"), "true") << played;
    EXPECT_EQ(Field(played, "game_over_shown"), "true") << played;
  }
  EXPECT_GT(levels, 0);
}

}  // namespace

namespace {

// The per-wave record of a played level: from the start to the end the summary reports, a
// wave at a time, in game-time order.
TEST(AutoplayCommand, ThePerWaveRecordRunsFromTheStartToTheSummarysEnd) {
  for (const char* scene : {"level2 --seed 2", "combat_demo --seed 3"}) {
    const nlohmann::json s = nlohmann::json::parse(Summary("--autoplay", scene), nullptr, false);
    ASSERT_TRUE(s.is_object()) << scene;
    const nlohmann::json& waves = s["per_wave"];
    ASSERT_GE(waves.size(), 2u) << scene;
    EXPECT_EQ(waves.front()["wave"], 0);
    EXPECT_EQ(waves.front()["at"], 0);
    EXPECT_EQ(waves.front()["lives"], s["life_total"]);
    for (std::size_t i = 1; i < waves.size(); ++i) {
      EXPECT_EQ(waves[i]["wave"], i) << scene;
      EXPECT_GT(waves[i]["at"].get<double>(), waves[i - 1]["at"].get<double>()) << scene;
    }
    // Won: every wave cleared, and the last entry is the level's end.
    ASSERT_EQ(s["won"], true) << scene;
    EXPECT_EQ(waves.back()["wave"], s["waves_cleared"]) << scene;
    EXPECT_EQ(waves.back()["lives"], s["life"]) << scene;
    EXPECT_EQ(waves.back()["rsc"], s["rsc_left"]) << scene;
    EXPECT_NEAR(waves.back()["at"].get<double>(), s["game_seconds"].get<double>(), 0.1) << scene;
  }
}

}  // namespace

namespace {

int Waves(const std::string& summary) {
  const std::string w = Field(summary, "waves_cleared");
  return w.empty() ? -1 : std::stoi(w);
}

// The skill setting: a run is decided by the seed and the skill alone, and on the endless
// level the best player lasts longer than the one that plays without abilities or a maze.
TEST(AutoplayCommand, TheSkillSettingIsRepeatableAndTheBestSkillLastsLonger) {
  const std::string level7 = "level7 --max-seconds 600 --seed ";
  const std::string once = Summary("--autoplay --autoplay-skill 3", level7 + "3");
  ASSERT_FALSE(once.empty());
  EXPECT_EQ(Field(once, "autoplay_skill"), "3") << once;
  // The wall clock differs between runs; everything the game did must not.
  const auto played = [](std::string s) {
    return std::regex_replace(s, std::regex(R"("real_seconds":[^,]+,)"), "");
  };
  EXPECT_EQ(played(Summary("--autoplay --autoplay-skill 3", level7 + "3")), played(once));
  for (const char* seed : {"3", "7"}) {
    const std::string best = Summary("--autoplay --autoplay-skill 3", level7 + seed);
    const std::string plain = Summary("--autoplay --autoplay-skill 1", level7 + seed);
    EXPECT_GT(Waves(best), Waves(plain)) << "seed " << seed << "\n" << best << "\n" << plain;
  }
}

}  // namespace
