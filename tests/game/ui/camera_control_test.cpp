// Camera control: zoom limits, pan limits linked to zoom, pitch limits, panning in real time
// while paused, drags that start on the interface, pinch and twist, and the main camera
// found again after a scene change.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/key_code.h"
#include "engine/render/camera.h"
#include "engine/time/clock.h"
#include "game/ui/camera_control.h"
#include "tests/engine/ui/ui_fixture.h"

namespace vorn {
namespace {

using eng::Input;
using eng::Vec2;
using eng::Vec3;

// Drives a CameraControl through injected mouse, key, scroll and touch input and reads the result
// from the transforms. The pivot carries the pan position, pitch and yaw, while the camera is its
// child, so the camera's local z is the zoom. Zoom has two values: currentZoom is the target, and
// the camera eases towards it in game time. Input takes effect in the frame stepped after it, so
// each gesture is a chain of inject and step.
class CameraControlTest : public eng::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    pivot = w.scene().CreateObject("Pivot");
    pivot->transform()->SetLocalEulerAngles({45, 0, 0});
    cam = w.scene().CreateObject("MainCamera", pivot->transform());
    cam->AddComponent<eng::Camera>();
    // The zoom tests count from this start: scroll and pinch results are compared with -15.
    cam->transform()->SetLocalPosition({0, 0, -15});
    cc = pivot->AddComponent<CameraControl>();
    // The pointers below travel far out, down to y 0 and x 60; edge scrolling could add pan of its
    // own to what a test measures.
    cc->scrollCursorOnEdge = false;
    Input::InjectMousePosition({683, 384});
    w.StepFrames(1);
  }
  // The camera sits at negative local z, so the flipped sign gives a distance comparable with the
  // zoom limits.
  float Distance() const { return -cam->transform()->localPosition().z; }

  eng::GameObject* pivot = nullptr;
  eng::GameObject* cam = nullptr;
  CameraControl* cc = nullptr;
};

TEST_F(CameraControlTest, WheelZoomStopsAtTheLimits) {
  // At 5 units per scroll step one scroll of 5 asks for 25, more than the whole range from 8 to
  // 30, so the target must be clamped on the way.
  for (int i = 0; i < 30; ++i) {
    Input::InjectScroll({0, 5});
    w.StepFrames(1);
  }
  // The easing needs game time to arrive, hence the wait before the distance is read.
  w.StepSeconds(3);
  EXPECT_NEAR(Distance(), 8, 0.01);
  for (int i = 0; i < 30; ++i) {
    Input::InjectScroll({0, -5});
    w.StepFrames(1);
  }
  w.StepSeconds(3);
  EXPECT_NEAR(Distance(), 30, 0.01);
}

TEST_F(CameraControlTest, KeyPanningRunsWhilePausedZoomSmoothingDoesNot) {
  eng::Time::SetTimeScale(0);
  Input::InjectKey(eng::KeyCode::RightArrow, true);
  w.StepSeconds(1);
  Input::InjectKey(eng::KeyCode::RightArrow, false);
  EXPECT_NEAR(pivot->transform()->position().x, 5, 0.2);  // scrollSpeed 5 for one real second

  Input::InjectScroll({0, 2});
  w.StepSeconds(1);
  EXPECT_NEAR(Distance(), 15, 1e-4);     // the target moved, the camera waits for game time
  EXPECT_FLOAT_EQ(cc->currentZoom, -8);  // -15 + 2 x 5 = -5, clamped to distance 8
  eng::Time::SetTimeScale(1);
  // No new scroll is needed: the target kept from the pause makes the camera cover the 7 units
  // from 15 to 8.
  w.StepSeconds(3);
  EXPECT_NEAR(Distance(), 8, 0.05);
}

TEST_F(CameraControlTest, PanLimitsWidenWithZoomWhenLinked) {
  cc->linkPanLimitToZoom = true;
  cc->limitExtX_ZOut = 4;
  // Target and camera are set to the same zoom, so no easing is under way while the limits are
  // checked.
  cc->currentZoom = -8;
  cam->transform()->SetLocalPosition({0, 0, -8});
  // At the nearest zoom the whole extension is added on both sides, 10 + 4 = 14; at distance 30
  // below nothing is added and 10 remains.
  EXPECT_FLOAT_EQ(cc->GetLimitX().first, -14);
  EXPECT_FLOAT_EQ(cc->GetLimitX().second, 14);
  // The pivot is put outside directly, which shows that the limit holds without any pan input.
  pivot->transform()->SetPosition({100, 0, 0});
  w.StepFrames(1);
  EXPECT_NEAR(pivot->transform()->position().x, 14, 1e-3);

  cc->currentZoom = -30;
  cam->transform()->SetLocalPosition({0, 0, -30});
  pivot->transform()->SetPosition({100, 0, 0});
  w.StepFrames(1);
  EXPECT_NEAR(pivot->transform()->position().x, 10, 1e-3);

  cc->minZoomDistance = cc->maxZoomDistance = 20;  // no range: no widening, no NaN
  EXPECT_FLOAT_EQ(cc->GetLimitX().first, -10);
}

TEST_F(CameraControlTest, OrbitKeepsPitchInRange) {
  Input::InjectMousePosition({683, 384});
  Input::InjectMouseButton(1, true);
  // The press gets a frame of its own, so that the next move is measured from a known starting
  // point.
  w.StepFrames(1);
  Input::InjectMousePosition({783, 1000});  // far up: pitch would go far below 10
  w.StepFrames(1);
  EXPECT_NEAR(pivot->transform()->localEulerAngles().x, 10, 1e-3);
  // The pointer went 783 - 683 = 100 pixels to the right, which turns yaw by one degree per pixel.
  EXPECT_NEAR(pivot->transform()->localEulerAngles().y, 100, 1e-3);
  Input::InjectMousePosition({783, 0});
  w.StepFrames(1);
  EXPECT_NEAR(pivot->transform()->localEulerAngles().x, 89, 1e-3);
  Input::InjectMouseButton(1, false);
  w.StepFrames(1);
  EXPECT_FALSE(cc->IsDragRotating());
}

TEST_F(CameraControlTest, ADragStartedOnTheInterfaceNeverPans) {
  Box("Panel", {0, 0}, {300, 300});
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    cc->useTouchInput = touch;
    // Each pass starts from the origin, or the second would inherit the pan of the first.
    pivot->transform()->SetPosition({0, 0, 0});
    Input::InjectMousePosition({100, 100});
    w.StepFrames(1);
    Input::InjectMouseButton(0, true);
    w.StepFrames(1);
    // The last of the ten moves ends at (700, 400), the very point from which the second drag does
    // pan. Only the place of the press differs, so that is what decides.
    for (int i = 1; i <= 10; ++i) {
      Input::InjectMousePosition({100.f + 60 * i, 100.f + 30 * i});
      w.StepFrames(1);
    }
    Input::InjectMouseButton(0, false);
    w.StepFrames(1);
    EXPECT_EQ(pivot->transform()->position(), Vec3(0));

    // The same drag from the open map moves the pivot against the pointer.
    Input::InjectMousePosition({700, 400});
    w.StepFrames(1);
    Input::InjectMouseButton(0, true);
    w.StepFrames(1);
    Input::InjectMousePosition({760, 400});
    w.StepFrames(1);
    Input::InjectMouseButton(0, false);
    w.StepFrames(1);
    EXPECT_LT(pivot->transform()->position().x, 0);
  }
}

TEST_F(CameraControlTest, ADragStopsAtThePanLimitsWithTheMouseAndWithAFinger) {
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    cc->useTouchInput = touch;
    pivot->transform()->SetPosition({0, 0, 0});
    // Two long drags to the left: the map moves right, past maxPosX if nothing holds it.
    for (int drag = 0; drag < 2; ++drag) {
      Input::InjectMousePosition({1360, 400});
      w.StepFrames(1);
      Input::InjectMouseButton(0, true);
      w.StepFrames(1);
      // Each drag covers 1300 pixels, from x 1360 down to 60, then the button is released before
      // the pointer returns to the right.
      for (int i = 1; i <= 10; ++i) {
        Input::InjectMousePosition({1360.f - 130 * i, 400});
        w.StepFrames(1);
      }
      Input::InjectMouseButton(0, false);
      w.StepFrames(1);
    }
    EXPECT_NEAR(pivot->transform()->position().x, cc->maxPosX, 1e-3);
  }
}

TEST_F(CameraControlTest, DragPanningCanBeSuspended) {
  CameraControl::DisableScrollCursorDrag();
  Input::InjectMousePosition({700, 400});
  w.StepFrames(1);
  Input::InjectMouseButton(0, true);
  w.StepFrames(1);
  Input::InjectMousePosition({800, 400});
  w.StepFrames(1);
  EXPECT_EQ(pivot->transform()->position(), Vec3(0));
  Input::InjectMouseButton(0, false);
  w.StepFrames(1);
  // Switched on again while the button is up, so the following press begins a new drag; 100 pixels
  // to the left then pan to positive x.
  CameraControl::EnableScrollCursorDrag();
  Input::InjectMouseButton(0, true);
  w.StepFrames(1);
  Input::InjectMousePosition({700, 400});
  w.StepFrames(1);
  EXPECT_GT(pivot->transform()->position().x, 0);
}

TEST_F(CameraControlTest, PinchZoomsAndTwistTurns) {
  cc->useTouchInput = true;
  // Drag panning is off, so the finger moves here test zoom and turn alone.
  cc->scrollCursorDrag = false;
  Input::InjectTouchBegin(1, {600, 400});
  Input::InjectTouchBegin(2, {700, 420});
  w.StepFrames(1);
  // The gap shrinks from (100, 20) to (40, 8) with the same slope and the same midpoint (650,
  // 410), so this is a pinch without any turn.
  Input::InjectTouchMove(1, {630, 406});  // pinched together: the camera comes closer
  Input::InjectTouchMove(2, {670, 414});
  w.StepFrames(1);
  EXPECT_GT(cc->currentZoom, -15);
  const float zoomed = cc->currentZoom;

  const float yaw0 = pivot->transform()->localEulerAngles().y;
  // Both fingers move by 20 pixels and keep their gap, so zoom must stay exactly equal while yaw
  // gains one degree.
  Input::InjectTouchMove(1, {650, 406});  // both fingers to the right: yaw turns, no pinch
  Input::InjectTouchMove(2, {690, 414});
  w.StepFrames(1);
  EXPECT_NEAR(pivot->transform()->localEulerAngles().y, yaw0 + 1, 1e-3);
  EXPECT_FLOAT_EQ(cc->currentZoom, zoomed);
  // The fingers are lifted so that no touch stays down after the test.
  Input::InjectTouchEnd(1);
  Input::InjectTouchEnd(2);
  w.StepFrames(1);
}

TEST_F(CameraControlTest, MainCameraIsFoundAgainOnceTheOldOneIsGone) {
  eng::Camera* first = CameraControl::GetMainCam();
  EXPECT_EQ(first, cam->GetComponent<eng::Camera>());
  w.scene().Destroy(cam);
  w.StepFrames(1);
  // The new camera has the same name but is another object, so the getter must not hand out the
  // one it found first.
  auto* other = w.scene().CreateObject("MainCamera")->AddComponent<eng::Camera>();
  EXPECT_EQ(CameraControl::GetMainCam(), other);
  w.scene().Destroy(other->gameObject());
  w.StepFrames(1);
  EXPECT_EQ(CameraControl::GetMainCam(), nullptr);
  EXPECT_TRUE(w.log().Contains("Main camera not found"));
}

}  // namespace
}  // namespace vorn
