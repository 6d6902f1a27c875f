/*
 * Runs the headless loop in a test world and checks when it stops, which reason it gives and what
 * its summary says. The finished callback and the frame hooks run as part of the loop, so the
 * tests steer it from there, by frame count or by raising a signal. A caught signal stays recorded
 * for the whole process until it is cleared, and the case that must kill the process runs in a
 * forked child.
 */
#include "engine/backend/headless/headless_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/app/stop_signal.h"

#include "tests/support/test_world.h"

namespace eng {
namespace {

TEST(HeadlessRunner, StopsAtTheFirstLimitReached) {
  // One second is 60 frames here, the same step that makes 3 frames 0.05 seconds in the summary
  // test. In the last case the callback wins at frame 10, ahead of both limits.
  struct Case {
    HeadlessRunner::Limits limits;
    std::function<bool()> finished;
    long frames;
    const char* reason;
  } cases[] = {
      {{120, std::nullopt, std::nullopt}, nullptr, 120, "frames"},
      {{std::nullopt, 1.0, std::nullopt}, nullptr, 60, "max-seconds"},
      {{1000, 1.0, std::nullopt}, [] { return Time::frameCount() >= 10; }, 10, "finished"},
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
  // The callback returns finished JSON text, so a string has to go through Quote to get its quotes
  // and escapes.
  HeadlessRunner::AddSummaryField("state", [] { return HeadlessRunner::Quote("Over \"now\""); });
  auto r = runner.Run({3, std::nullopt, std::nullopt});
  const std::string j = HeadlessRunner::SummaryJson(r);
  EXPECT_EQ(j.find('\n'), std::string::npos);
  EXPECT_NE(j.find("\"scene\":\"test\",\"frames\":3,\"game_seconds\":0.05"), std::string::npos) << j;
  EXPECT_NE(j.find("\"state\":\"Over \\\"now\\\"\""), std::string::npos) << j;
}

TEST(HeadlessRunner, AStopSignalEndsTheRunAfterTheFrameInProgress) {
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    TestWorld w;
    w.scene();
    InstallStopSignals();  // again for the second signal: the handler resets itself when it fires
    long hooksAfterSignal = 0;
    w.app().AddFrameHook([&] {
      // Checked before the raise below, so the frame that raises the signal is not counted; only a
      // later frame could be.
      if (StopSignal()) ++hooksAfterSignal;
      if (Time::frameCount() == 5) raise(sig);
    });
    HeadlessRunner runner(w.app());
    auto r = runner.Run({100000, std::nullopt, std::nullopt});
    EXPECT_EQ(r.stopReason, "signal");
    EXPECT_EQ(r.frames, 5);  // the frame that got the signal ran to its end, no frame after it
    EXPECT_EQ(hooksAfterSignal, 0);
    EXPECT_EQ(StopSignal(), sig);
    // Left recorded, SIGINT would still be pending when the SIGTERM round starts.
    ClearStopSignal();
  }
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
}

TEST(HeadlessRunner, ASecondStopSignalEndsTheProcessAtOnce) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstallStopSignals();
    raise(SIGTERM);  // recorded
    // Exit code 1 means the first signal was not recorded, 2 that the second one was survived; the
    // parent accepts neither, only death by SIGTERM.
    if (StopSignal() != SIGTERM) _exit(1);
    raise(SIGTERM);  // default action: the process ends here
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

}  // namespace
}  // namespace eng
