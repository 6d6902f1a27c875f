#include "engine/backend/headless/headless_runner.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace eng {
namespace {

TEST(HeadlessRunner, StopsAtTheFirstLimitReached) {
  struct Case {
    HeadlessRunner::Limits limits;
    std::function<bool()> finished;
    long frames;
    const char* reason;
  } cases[] = {
      {{120, std::nullopt}, nullptr, 120, "frames"},
      {{std::nullopt, 1.0}, nullptr, 60, "max-seconds"},
      {{1000, 1.0}, [] { return Time::frameCount() >= 10; }, 10, "finished"},
  };
  for (const auto& c : cases) {
    TestWorld w;
    w.scene();
    HeadlessRunner runner(w.app());
    runner.SetFinished(c.finished);
    auto r = runner.Run(c.limits);
    EXPECT_EQ(r.frames, c.frames);
    EXPECT_EQ(r.stopReason, c.reason);
  }
}

TEST(HeadlessRunner, SummaryIsOneJsonLineWithGameFields) {
  TestWorld w;
  w.scene();
  HeadlessRunner runner(w.app());
  HeadlessRunner::AddSummaryField("state", [] { return HeadlessRunner::Quote("Over \"now\""); });
  auto r = runner.Run({3, std::nullopt});
  const std::string j = HeadlessRunner::SummaryJson(r);
  EXPECT_EQ(j.find('\n'), std::string::npos);
  EXPECT_NE(j.find("\"scene\":\"test\",\"frames\":3,\"game_seconds\":0.05"), std::string::npos) << j;
  EXPECT_NE(j.find("\"state\":\"Over \\\"now\\\"\""), std::string::npos) << j;
}

}  // namespace
}  // namespace eng
