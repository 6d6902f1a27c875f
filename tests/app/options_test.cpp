#include "app/options.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(Options, GoodCommandLines) {
  auto r = ParseOptions({"--headless", "--scene", "level1", "--frames", "120", "--max-seconds", "30.5", "--seed", "9",
                         "--assets", "a", "--data-dir", "d", "--no-analytics", "--mouse-as-touch"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.scene, "level1");
  EXPECT_EQ(*r.options.frames, 120);
  EXPECT_DOUBLE_EQ(*r.options.maxSeconds, 30.5);
  EXPECT_EQ(r.options.seed, 9u);
  EXPECT_EQ(r.options.assetsDir, "a");
  EXPECT_EQ(r.options.dataDir, "d");
  EXPECT_TRUE(r.options.noAnalytics && r.options.mouseAsTouch);
  EXPECT_EQ(ParseOptions({}).error, "");
  EXPECT_TRUE(ParseOptions({"--validate"}).options.validate);
}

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
  };
  for (const auto& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

}  // namespace
}  // namespace vorn
