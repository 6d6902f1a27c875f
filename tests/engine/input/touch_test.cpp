/*
 * Plays finger events into Input and checks, frame by frame, the list of touches together with the
 * mouse state derived from it. A test injects begin, move, end or cancel, calls BeginFrame, then
 * hands the whole expected frame to Check. That way a change to touch handling that disturbs
 * button 0 or the pointer shows up in the same step. The later tests swap the direction and let
 * the mouse act as a finger, or send events that do not fit the fingers that are down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/log/log.h"

namespace eng {
namespace {

class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Log::SetSink(&log_);
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    Input::Reset();
  }
  CaptureLogSink log_;
};

// What one frame should show: the touches in order, and mouse button 0 as touches drive it.
struct Seen {
  int fingerId;
  // `delta` is the movement since the previous frame, zero in the frame where the touch begins.
  Vec2 position, delta;
  TouchPhase phase;
};
struct Expect {
  std::vector<Seen> touches;
  bool down, held, up;
  // The pointer is expected even with no touches, since it keeps its last position.
  Vec2 pointer;
};

void Check(const Expect& e) {
  // A wrong count leaves Check here, before the loop can ask for touches that do not exist. It
  // leaves the helper alone; the calling test goes on.
  ASSERT_EQ(Input::touchCount(), static_cast<int>(e.touches.size()));
  for (size_t i = 0; i < e.touches.size(); ++i) {
    SCOPED_TRACE("touch " + std::to_string(i));
    const Touch t = Input::GetTouch(static_cast<int>(i));
    EXPECT_EQ(t.fingerId, e.touches[i].fingerId);
    EXPECT_EQ(t.position, e.touches[i].position);
    EXPECT_EQ(t.deltaPosition, e.touches[i].delta);
    EXPECT_EQ(t.phase, e.touches[i].phase);
  }
  EXPECT_EQ(Input::GetMouseButtonDown(0), e.down);
  EXPECT_EQ(Input::GetMouseButton(0), e.held);
  EXPECT_EQ(Input::GetMouseButtonUp(0), e.up);
  EXPECT_EQ(Input::mousePosition(), Vec3(e.pointer, 0));
}

using P = TouchPhase;

TEST_F(TouchTest, OneTouchIsThePrimaryButtonAndThePointer) {
  Input::InjectTouchBegin(2, {100, 200});
  Input::BeginFrame();
  Check({{{2, {100, 200}, {0, 0}, P::Began}}, true, true, false, {100, 200}});

  Input::InjectTouchMove(2, {105, 200});
  // Two moves merge into one: the last position counts and the delta spans both, (110, 190) -
  // (100, 200) = (10, -10).
  Input::InjectTouchMove(2, {110, 190});
  Input::BeginFrame();
  Check({{{2, {110, 190}, {10, -10}, P::Moved}}, false, true, false, {110, 190}});

  Input::BeginFrame();
  Check({{{2, {110, 190}, {0, 0}, P::Stationary}}, false, true, false, {110, 190}});

  Input::InjectTouchMove(2, {120, 190});
  // A move and an end in one frame share a single Ended entry, which still carries the move: 120 -
  // 110 = 10.
  Input::InjectTouchEnd(2);
  Input::BeginFrame();
  Check({{{2, {120, 190}, {10, 0}, P::Ended}}, false, false, true, {120, 190}});

  // Gone the frame after its end; the pointer stays where the finger left.
  Input::BeginFrame();
  Check({{}, false, false, false, {120, 190}});
  Input::InjectMousePosition({7, 8});
  Input::BeginFrame();
  Check({{}, false, false, false, {7, 8}});
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(TouchTest, TapShorterThanAFrameShowsBeganThenEnded) {
  Input::InjectTouchBegin(0, {30, 40});
  // The end is held back one frame so that polling code sees Began first. A plain mouse button
  // differs: pressed and released between frames, it shows down and up together.
  Input::InjectTouchEnd(0);
  Input::BeginFrame();
  Check({{{0, {30, 40}, {0, 0}, P::Began}}, true, true, false, {30, 40}});
  Input::BeginFrame();
  Check({{{0, {30, 40}, {0, 0}, P::Ended}}, false, false, true, {30, 40}});
  Input::BeginFrame();
  Check({{}, false, false, false, {30, 40}});
}

TEST_F(TouchTest, CanceledTouchReleasesThePrimaryButton) {
  Input::InjectTouchBegin(1, {5, 5});
  Input::BeginFrame();
  // Cancel reports its own phase, but button 0 gets the same up as from a normal end.
  Input::InjectTouchCancel(1);
  Input::BeginFrame();
  Check({{{1, {5, 5}, {0, 0}, P::Canceled}}, false, false, true, {5, 5}});
}

// Two fingers (a pinch): touches keep begin order and their ids; the pointer is the first
// touch; the primary button stays held until the last finger lifts.
TEST_F(TouchTest, TwoTouchesKeepIdsAndOrder) {
  const Vec2 a{100, 100}, b{300, 100};
  Input::InjectTouchBegin(3, a);
  Input::BeginFrame();
  Check({{{3, a, {0, 0}, P::Began}}, true, true, false, a});

  // The second finger brings no new down, because button 0 is already held by the first.
  Input::InjectTouchBegin(7, b);
  Input::InjectTouchMove(3, a + Vec2(-4, 0));
  Input::BeginFrame();
  Check({{{3, a + Vec2(-4, 0), {-4, 0}, P::Moved}, {7, b, {0, 0}, P::Began}},
         false,
         true,
         false,
         a + Vec2(-4, 0)});

  Input::InjectTouchMove(7, b + Vec2(6, 2));
  // Finger 3 is listed for one more frame as Ended. It is still first, so the pointer stays on it,
  // and finger 7 keeps the button held without an up.
  Input::InjectTouchEnd(3);
  Input::BeginFrame();
  Check({{{3, a + Vec2(-4, 0), {0, 0}, P::Ended}, {7, b + Vec2(6, 2), {6, 2}, P::Moved}},
         false,
         true,
         false,
         a + Vec2(-4, 0)});

  Input::BeginFrame();
  // With finger 3 gone, finger 7 is first and the pointer jumps from (96, 100) to (306, 102). That
  // jump is not a move: the phase is Stationary with zero delta.
  Check({{{7, b + Vec2(6, 2), {0, 0}, P::Stationary}}, false, true, false, b + Vec2(6, 2)});

  Input::InjectTouchEnd(7);
  Input::BeginFrame();
  Check({{{7, b + Vec2(6, 2), {0, 0}, P::Ended}}, false, false, true, b + Vec2(6, 2)});
}

TEST_F(TouchTest, FingerIdReusedRightAfterItsEndIsANewTouch) {
  Input::InjectTouchBegin(0, {1, 1});
  Input::BeginFrame();
  Input::InjectTouchEnd(0);
  // The new touch shares the frame with the ended one, so id 0 appears twice and cannot serve as a
  // unique key there. Button 0 stays held with neither down nor up, and the pointer moves to the
  // new touch a frame later.
  Input::InjectTouchBegin(0, {50, 50});
  Input::BeginFrame();
  Check({{{0, {1, 1}, {0, 0}, P::Ended}, {0, {50, 50}, {0, 0}, P::Began}}, false, true, false, {1, 1}});
  Input::BeginFrame();
  Check({{{0, {50, 50}, {0, 0}, P::Stationary}}, false, true, false, {50, 50}});
}

TEST_F(TouchTest, MouseActsAsFingerZeroWhenAsked) {
  // Off: the mouse is only a mouse.
  Input::InjectMousePosition({50, 60});
  Input::InjectMouseButton(0, true);
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // Releases the real button and lets a frame take it in, so the switch below starts with nothing
  // pressed.
  Input::InjectMouseButton(0, false);
  Input::BeginFrame();

  Input::SetTouchFromMouse(true);
  Input::InjectMousePosition({70, 60});  // hovering is not a touch
  Input::BeginFrame();
  Check({{}, false, false, false, {70, 60}});

  Input::InjectMouseButton(0, true);
  Input::BeginFrame();
  Check({{{0, {70, 60}, {0, 0}, P::Began}}, true, true, false, {70, 60}});

  Input::InjectMousePosition({75, 58});
  // Button 1 reports its down directly and adds no touch, while the finger from button 0 moves by
  // (75, 58) - (70, 60) = (5, -2).
  Input::InjectMouseButton(1, true);  // other buttons stay mouse buttons
  Input::BeginFrame();
  Check({{{0, {75, 58}, {5, -2}, P::Moved}}, false, true, false, {75, 58}});
  EXPECT_TRUE(Input::GetMouseButtonDown(1));

  Input::InjectMouseButton(0, false);
  Input::BeginFrame();
  Check({{{0, {75, 58}, {0, 0}, P::Ended}}, false, false, true, {75, 58}});
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(TouchTest, SwitchingTouchFromMouseEndsThePressOfTheOldKind) {
  Input::InjectMouseButton(0, true);
  Input::BeginFrame();
  // Switched while the button is down: the mouse press ends with an up, though the real button is
  // still held. Its later release must not produce a touch.
  Input::SetTouchFromMouse(true);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Input::InjectMouseButton(0, false);
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);

  Input::InjectMouseButton(0, true);
  // A repeated press must not begin a second touch.
  Input::InjectMouseButton(0, true);
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  // The other way round, the open touch is ended for the finger it stood for, and that supplies
  // the up for button 0.
  Input::SetTouchFromMouse(false);
  Input::BeginFrame();
  Check({{{0, {0, 0}, {0, 0}, P::Ended}}, false, false, true, {0, 0}});
  Input::InjectMouseButton(0, false);  // the release of that press is not a mouse up
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// Moves and ends for an unknown finger are dropped with a warning. A second begin for finger 4
// warns too, but restarts the touch: one entry, Began at (2, 2), with no delta from (1, 1).
TEST_F(TouchTest, LostTouchEventsWarnAndDoNotCrash) {
  Input::InjectTouchMove(9, {1, 1});
  Input::InjectTouchEnd(9);
  Input::InjectTouchBegin(4, {1, 1});
  Input::InjectTouchBegin(4, {2, 2});
  Input::BeginFrame();
  Check({{{4, {2, 2}, {0, 0}, P::Began}}, true, true, false, {2, 2}});
  const Touch none = Input::GetTouch(1);
  // An index past the end gives a Touch with id -1, so callers can tell it from a real finger.
  EXPECT_EQ(none.fingerId, -1);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "touch move for finger 9 which is not down"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "touch end for finger 9 which is not down"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "touch begin for finger 4 which is already down"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "GetTouch(1) with 1 touches"));
  // Four bad calls, four warnings: the valid begin and the frame itself add none.
  EXPECT_EQ(log_.Lines().size(), 4u);
}

}  // namespace
}  // namespace eng
