/*
 * Starts coroutines on a component in a simulated world, steps that world frame by frame, and
 * compares what the bodies logged, and in which frame, with the expected lines. The bodies append
 * to one shared log through Mark, so a test that reads it clears it before starting a routine.
 * StartRoutine runs a body up to its first wait, StepFrames resumes it, and the returned handle
 * tells whether it is still running. The last test needs no world: it drives a Clock alone and
 * counts its fixed steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

std::vector<std::string> g_log;
// The frame number is read at the call, so "end@3" pins down the frame in which the body was
// resumed, not merely that it was.
void Mark(const std::string& s) {
  g_log.push_back(s + "@" + std::to_string(Time::frameCount()));
}

class Host : public Behaviour {
  ENG_COMPONENT(Host)
};

using V = std::vector<std::string>;

Routine Seconds(double s) {
  Mark("begin");
  co_await WaitSeconds(s);
  Mark("end");
}
Routine RealSeconds(double s) {
  Mark("begin");
  co_await WaitRealSeconds(s);
  Mark("end");
}
Routine Frames(int n) {
  Mark("begin");
  co_await WaitFrames(n);
  Mark("end");
}
Routine Inner() {
  Mark("inner");
  co_await NextFrame();
  Mark("inner-done");
}
Routine Outer() {
  Mark("outer");
  co_await Inner();
  Mark("outer-done");
}
bool g_flag = false;
Routine Until() {
  Mark("begin");
  co_await WaitUntil([] { return g_flag; });
  Mark("end");
}
// Has no end of its own, so a handle that stops running can only have been ended from outside the
// body.
Routine Forever() {
  for (;;) {
    Mark("tick");
    co_await NextFrame();
  }
}

TEST(Routine, WaitTimingTable) {
  struct Case {
    const char* name;
    // A factory, so the routine is created only after its own world, log and time scale are in
    // place.
    std::function<Routine()> make;
    double timeScale;
    int frames;
    V expected;
  };
  // 0.1 s frames.
  const std::vector<Case> cases = {
      {"runs synchronously up to the first wait", [] { return Seconds(0.25); }, 1, 3, {"begin@0", "end@3"}},
      {"zero wait resumes next frame", [] { return Seconds(0); }, 1, 2, {"begin@0", "end@1"}},
      {"game seconds stop at time scale 0", [] { return Seconds(0.1); }, 0, 5, {"begin@0"}},
      {"real seconds run at time scale 0", [] { return RealSeconds(0.2); }, 0, 3, {"begin@0", "end@2"}},
      {"frames", [] { return Frames(2); }, 1, 3, {"begin@0", "end@2"}},
      {"awaiting another routine runs it to its end",
       [] { return Outer(); },
       1,
       3,
       {"outer@0", "inner@0", "inner-done@1", "outer-done@1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    g_log.clear();
    w.clock().timeScale = c.timeScale;
    auto* h = w.scene().CreateObject("h")->AddComponent<Host>();
    h->StartRoutine(c.make());
    // With 0.1 s frames a 0.25 s wait is first covered at 0.3 s, hence "end@3". At time scale 0
    // game time stands still, so the 0.1 s wait outlasts five frames while the real 0.2 s wait
    // ends in frame 2.
    w.StepFrames(c.frames, 0.1);
    EXPECT_EQ(g_log, c.expected);
  }
}

TEST(Routine, WaitUntilIsPolledFromTheNextFrame) {
  TestWorld w;
  g_log.clear();
  // The condition holds before the wait begins; a check made at once would end the routine in
  // frame 0 and log "end@0".
  g_flag = true;
  auto* h = w.scene().CreateObject("h")->AddComponent<Host>();
  RoutineHandle r = h->StartRoutine(Until());
  EXPECT_TRUE(r.IsRunning());
  w.StepFrames(1);
  EXPECT_FALSE(r.IsRunning());
  EXPECT_EQ(g_log, (V{"begin@0", "end@1"}));
  g_flag = false;
}

TEST(Routine, EndsWithOwnerDestroyedOrDeactivatedButNotDisabled) {
  TestWorld w;
  g_log.clear();
  auto* h = w.scene().CreateObject("h")->AddComponent<Host>();
  RoutineHandle r = h->StartRoutine(Forever());
  w.StepFrames(1);
  h->SetEnabled(false);
  w.StepFrames(1);
  EXPECT_TRUE(r.IsRunning());
  h->gameObject()->SetActive(false);
  // No frame has been stepped since SetActive(false): deactivating ends the routine at once.
  EXPECT_FALSE(r.IsRunning());
  h->gameObject()->SetActive(true);
  w.StepFrames(1);
  EXPECT_EQ(g_log, (V{"tick@0", "tick@1", "tick@2"}));  // no resume after reactivation

  r = h->StartRoutine(Forever());
  EXPECT_TRUE(r.IsRunning());
  Destroy(h->gameObject());
  w.StepFrames(1);
  EXPECT_FALSE(r.IsRunning());
  // Both Forever routines were ended from outside; a count of zero shows that the scheduler keeps
  // neither.
  EXPECT_EQ(w.scene().routines().Count(), 0u);
}

TEST(Routine, RefusedOnInactiveObjectAndStoppableFromInside) {
  TestWorld w;
  auto* h = w.scene().CreateObject("h")->AddComponent<Host>();
  h->gameObject()->SetActive(false);
  EXPECT_FALSE(h->StartRoutine(Forever()).IsRunning());
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "inactive"));
  h->gameObject()->SetActive(true);

  // A routine that deactivates its own owner stops cleanly.
  struct Self {
    static Routine Run(Host* host) {
      Mark("a");
      host->gameObject()->SetActive(false);
      Mark("b");  // the body goes on to its next wait, then ends
      co_await NextFrame();
      Mark("never");
    }
  };
  g_log.clear();
  RoutineHandle r = h->StartRoutine(Self::Run(h));
  EXPECT_FALSE(r.IsRunning());
  w.StepFrames(2);
  EXPECT_EQ(g_log, (V{"a@0", "b@0"}));
}

TEST(Routine, StartedInOrderResumeInOrder) {
  TestWorld w;
  std::vector<int> order;
  auto* h = w.scene().CreateObject("h")->AddComponent<Host>();
  for (int i = 0; i < 3; ++i) {
    // Pointer and index are parameters because a coroutine copies its parameters into its frame.
    // Captures would live in the lambda, a temporary that is gone before the first resume.
    h->StartRoutine([](std::vector<int>* o, int k) -> Routine {
      co_await NextFrame();
      o->push_back(k);
    }(&order, i));
  }
  w.StepFrames(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

// Each level awaits the next; the innermost waits a frame. Handing control down and back up
// goes through the scheduler's loop, so a deep chain neither nests resumes on the stack nor
// loses a level; a nested resume per level would overflow the stack long before 200000.
Routine Chain(int depth, int* unwound) {
  if (depth == 0) {
    co_await NextFrame();
  } else {
    co_await Chain(depth - 1, unwound);
  }
  ++*unwound;
}

TEST(Routine, DeepChainOfAwaitsRunsInALoop) {
  TestWorld w;
  auto* h = w.scene().CreateObject("h")->AddComponent<Host>();
  int unwound = 0;
  constexpr int kDepth = 200000;
  RoutineHandle r = h->StartRoutine(Chain(kDepth, &unwound));
  EXPECT_TRUE(r.IsRunning());
  EXPECT_EQ(unwound, 0);
  w.StepFrames(1);
  EXPECT_FALSE(r.IsRunning());
  // Depths kDepth down to 0 make 200001 bodies, each adding one, all unwound within the one
  // stepped frame.
  EXPECT_EQ(unwound, kDepth + 1);
}

TEST(Clock, FixedStepsFollowScaledTimeAndAreCapped) {
  Clock c;
  int steps = 0;
  for (int f = 0; f < 60; ++f) {
    c.BeginFrame(1.0 / 60.0);
    while (c.BeginFixedStep()) {
      ++steps;
      EXPECT_DOUBLE_EQ(c.deltaTime(), 0.02);
      EXPECT_LE(c.time(), c.frameTime() + 1e-9);
      c.EndFixedStep();
    }
  }
  // Sixty frames of 1/60 s make one second, which holds 50 steps of 0.02 s.
  EXPECT_EQ(steps, 50);
  c.BeginFrame(10.0);  // a long stall
  int burst = 0;
  while (c.BeginFixedStep()) {
    ++burst;
    c.EndFixedStep();
  }
  // Ten seconds would ask for 500 steps of 0.02 s; the loop must stop at the cap instead.
  EXPECT_EQ(burst, c.maxFixedStepsPerFrame);
  c.timeScale = 0.001;
  const double before = c.time();
  c.BeginFrame(1.0 / 60.0);
  EXPECT_GT(c.time(), before);  // doubles: game time still advances
}

}  // namespace
}  // namespace eng
