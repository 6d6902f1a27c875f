/*
 * Drives the static Input state through its Inject calls and reads it back through the polling
 * getters. Injected events wait until BeginFrame, which turns them into the down, held and up
 * answers for that frame, so the tests repeat the cycle inject, BeginFrame, check. Because the
 * state outlives a test, the fixture resets it on both sides and captures the log to check
 * warnings. Buttons and keys run through one table of scripts; pointer, scroll, axes, screen size
 * and Reset have tests of their own.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log/log.h"

namespace eng {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    // The sink is a member of the fixture, so TearDown has to detach it before the fixture is
    // destroyed.
    Log::SetSink(&log_);
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    Input::Reset();
  }
  CaptureLogSink log_;
};

// Mouse buttons and keys share one timing model; each script runs on every device.
struct Device {
  std::string name;
  // Takes true for a press and false for a release.
  std::function<void(bool)> inject;
  std::function<bool()> held, down, up;
};

// Gives 3 mouse buttons and 5 keys the same interface. The lambdas capture `b` and `k` by value
// because they are called long after the loop variables are gone.
std::vector<Device> Devices() {
  std::vector<Device> out;
  for (int b = 0; b < 3; ++b) {
    out.push_back({"mouse " + std::to_string(b), [b](bool p) { Input::InjectMouseButton(b, p); },
                   [b] { return Input::GetMouseButton(b); }, [b] { return Input::GetMouseButtonDown(b); },
                   [b] { return Input::GetMouseButtonUp(b); }});
  }
  for (KeyCode k : {KeyCode::Escape, KeyCode::R, KeyCode::F9, KeyCode::Space, KeyCode::Alpha3}) {
    out.push_back({"key " + std::to_string(static_cast<int>(k)), [k](bool p) { Input::InjectKey(k, p); },
                   [k] { return Input::GetKey(k); }, [k] { return Input::GetKeyDown(k); },
                   [k] { return Input::GetKeyUp(k); }});
  }
  return out;
}

struct Frame {
  std::vector<bool> events;  // press (true) / release (false), injected before BeginFrame
  // Expected after BeginFrame. down and up are edges within the frame, held is the state at its
  // end, so down and up can both be true.
  bool down, held, up;
};

struct Script {
  const char* name;
  std::vector<Frame> frames;
};

TEST_F(InputTest, ButtonAndKeyTimingOverFrames) {
  // Edges are collected from the events, not by comparing held between frames. Pressed and
  // released in one frame gives down and up with held false; released and pressed again while held
  // gives all three true. A repeated press or a stray release changes no state and so makes no
  // edge.
  const std::vector<Script> scripts = {
      {"press, hold, release",
       {{{true}, true, true, false},
        {{}, false, true, false},
        {{false}, false, false, true},
        {{}, false, false, false}}},
      {"press and release between two frames",
       {{{true, false}, true, false, true}, {{}, false, false, false}}},
      {"release and press again while held",
       {{{true}, true, true, false}, {{false, true}, true, true, true}, {{}, false, true, false}}},
      {"repeated press is not a new down", {{{true}, true, true, false}, {{true}, false, true, false}}},
      {"release of a button never pressed", {{{false}, false, false, false}}},
  };
  const auto devices = Devices();
  for (size_t d = 0; d < devices.size(); ++d) {
    const Device& dev = devices[d];
    // The next device in the list, wrapping from the last to the first, must stay quiet: an event
    // may not leak to another button or key.
    const Device& other = devices[(d + 1) % devices.size()];
    for (const Script& s : scripts) {
      // Each script starts from released, or a button left held by the previous one would swallow
      // its first press.
      Input::Reset();
      for (size_t f = 0; f < s.frames.size(); ++f) {
        SCOPED_TRACE(dev.name + ", " + s.name + ", frame " + std::to_string(f));
        const Frame& fr = s.frames[f];
        const bool heldBefore = dev.held();
        for (bool p : fr.events) dev.inject(p);
        EXPECT_EQ(dev.held(), heldBefore) << "events must wait for BeginFrame";
        Input::BeginFrame();
        EXPECT_EQ(dev.down(), fr.down);
        EXPECT_EQ(dev.held(), fr.held);
        EXPECT_EQ(dev.up(), fr.up);
        EXPECT_FALSE(other.down() || other.held() || other.up());
      }
    }
  }
}

// Mouse buttons 0 to 2 are used elsewhere in these tests; -1, 3 and 5 lie outside them. None and
// Count are not real keys. Such input is dropped and reads false, without a warning.
TEST_F(InputTest, OutOfRangeButtonsAndKeysReadFalse) {
  Input::InjectMouseButton(5, true);
  Input::InjectKey(KeyCode::None, true);
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButton(5) || Input::GetMouseButtonDown(-1) || Input::GetMouseButtonUp(3));
  EXPECT_FALSE(Input::GetKey(KeyCode::None) || Input::GetKeyDown(KeyCode::Count));
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(InputTest, PointerPositionIsBottomLeftPixelsWithZeroDepth) {
  // The position waits for BeginFrame like a button event, so the next check still sees the
  // origin.
  Input::InjectMousePosition({120, 40});
  EXPECT_EQ(Input::mousePosition(), Vec3(0, 0, 0));
  Input::BeginFrame();
  EXPECT_EQ(Input::mousePosition(), Vec3(120, 40, 0));
  // Of several moves in one frame the last one wins; unlike scroll, they are not added.
  Input::InjectMousePosition({1, 2});
  Input::InjectMousePosition({300, 500});
  Input::BeginFrame();
  EXPECT_EQ(Input::mousePosition(), Vec3(300, 500, 0));
}

TEST_F(InputTest, ScrollAddsUpWithinAFrameAndClearsNext) {
  Input::InjectScroll({0, 1});
  Input::InjectScroll({0.5f, 2});
  Input::BeginFrame();
  // 0 + 0.5 across and 1 + 2 down the list give (0.5, 3). The axis reports just the y part, 3, and
  // does not count as a button.
  EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0.5f, 3));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 3);
  EXPECT_FALSE(Input::GetButton("Mouse ScrollWheel"));
  Input::BeginFrame();
  EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse ScrollWheel"), 0);
  Input::InjectScroll({0, -1});
  Input::BeginFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -1);
}

TEST_F(InputTest, AxesFromArrowsAndWasd) {
  using K = KeyCode;
  // `h` and `v` are the expected axis values, the flags tell whether a key of that axis is held.
  // Opposite keys cancel to 0 while the button stays true; two keys for the same side, such as A
  // and LeftArrow, give -1 and not -2.
  struct Case {
    std::vector<K> held;
    float h, v;
    bool hButton, vButton;
  };
  const std::vector<Case> cases = {
      {{}, 0, 0, false, false},
      {{K::LeftArrow}, -1, 0, true, false},
      {{K::A}, -1, 0, true, false},
      {{K::RightArrow}, 1, 0, true, false},
      {{K::D}, 1, 0, true, false},
      {{K::LeftArrow, K::RightArrow}, 0, 0, true, false},
      {{K::A, K::RightArrow}, 0, 0, true, false},
      {{K::A, K::LeftArrow}, -1, 0, true, false},
      {{K::UpArrow}, 0, 1, false, true},
      {{K::W}, 0, 1, false, true},
      {{K::DownArrow}, 0, -1, false, true},
      {{K::S}, 0, -1, false, true},
      {{K::W, K::S}, 0, 0, false, true},
      {{K::LeftArrow, K::W}, -1, 1, true, true},
      {{K::Space, K::Q}, 0, 0, false, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    Input::Reset();
    for (K k : cases[i].held) Input::InjectKey(k, true);
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), cases[i].h);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), cases[i].v);
    // GetAxis must match GetAxisRaw on the very first frame: there is no smoothing towards the
    // value.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), cases[i].h);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), cases[i].v);
    EXPECT_EQ(Input::GetButton("Horizontal"), cases[i].hButton);
    EXPECT_EQ(Input::GetButton("Vertical"), cases[i].vButton);
    // Released keys leave the axis on the next frame.
    for (K k : cases[i].held) Input::InjectKey(k, false);
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_FALSE(Input::GetButton("Vertical"));
  }
}

TEST_F(InputTest, UnknownAxisWarnsOncePerNameAndReadsZero) {
  // With Space held, a 0 from "Jump" shows that the name is not bound to that key.
  Input::InjectKey(KeyCode::Space, true);
  Input::BeginFrame();
  EXPECT_EQ(Input::GetAxis("Fire1"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Fire1"), 0);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  // Three reads through three different getters share one warning. The total of 2 below also shows
  // that the known "Horizontal" logs nothing.
  EXPECT_EQ(log_.Count("\"Fire1\""), 1);
  EXPECT_EQ(log_.Count("\"Jump\""), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "unknown axis \"Fire1\""));
  EXPECT_EQ(log_.Lines().size(), 2u);
}

TEST_F(InputTest, ScreenSizeDefaultsSetAndRefusesBadSizes) {
  EXPECT_EQ(Input::screenWidth(), 1366);
  EXPECT_EQ(Input::screenHeight(), 768);
  Input::SetScreenSize(800, 600);
  // One bad dimension refuses the pair: the width stays 800 and the valid height 480 is not taken
  // either.
  Input::SetScreenSize(0, 480);
  EXPECT_EQ(Input::screenWidth(), 800);
  EXPECT_EQ(Input::screenHeight(), 600);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "screen size 0 x 480 refused; keeping 800 x 600"));
}

TEST_F(InputTest, ResetClearsHeldStateOptionsAndScreen) {
  Input::InjectMouseButton(1, true);
  Input::InjectKey(KeyCode::W, true);
  Input::InjectTouchBegin(4, {10, 10});
  Input::InjectMousePosition({5, 5});
  Input::SetTouchFromMouse(true);
  Input::SetScreenSize(640, 480);
  Input::BeginFrame();
  // Confirms there is state to clear; otherwise the checks after Reset would pass without proving
  // anything.
  ASSERT_TRUE(Input::GetMouseButton(1) && Input::GetKey(KeyCode::W) && Input::touchCount() == 1);
  Input::Reset();
  // A frame is run after Reset to show that clearing a held button does not surface as a release.
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButton(1) || Input::GetMouseButtonUp(1) || Input::GetKey(KeyCode::W));
  EXPECT_EQ(Input::touchCount(), 0);
  // The touch had been holding button 0 as well, so this must be cleared with it.
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(0, 0, 0));
  EXPECT_FALSE(Input::State().TouchFromMouse());
  EXPECT_EQ(Input::screenWidth(), 1366);
}

}  // namespace
}  // namespace eng
