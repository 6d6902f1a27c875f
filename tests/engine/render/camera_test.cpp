// Camera projections: world -> screen -> world and screen -> ray round trips, the screen
// origin and depth conventions, and which camera is the main one.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

struct Pose {
  const char* name;
  bool ortho;
  Vec3 position;
  Vec3 euler;
};

class CameraProjection : public ::testing::TestWithParam<Pose> {};

TEST_P(CameraProjection, WorldScreenWorldAndRayRoundTrip) {
  TestWorld w;
  Input::SetScreenSize(1280, 720);
  const Pose& pose = GetParam();
  auto* cam = w.scene().CreateObject("cam")->AddComponent<Camera>();
  cam->orthographic = pose.ortho;
  cam->transform()->SetPosition(pose.position);
  cam->transform()->SetEulerAngles(pose.euler);

  const Vec3 points[] = {{0, 0, 0}, {3, 1, -2}, {-4, 0.5f, 6}, {1.5f, -1, 2}};
  for (const Vec3& p : points) {
    const Vec3 s = cam->WorldToScreenPoint(p);
    ASSERT_GT(s.z, 0) << "point should be in front of the " << pose.name << " camera";
    const Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back - p), 0, 1e-3f) << pose.name;
    // The ray through the pixel passes through the point, ahead of its origin.
    const Ray r = cam->ScreenPointToRay(s);
    EXPECT_NEAR(glm::length(r.direction), 1, 1e-5f);
    const float t = glm::dot(p - r.origin, r.direction);
    EXPECT_GT(t, 0) << pose.name;
    EXPECT_NEAR(glm::length(r.origin + r.direction * t - p), 0, 1e-3f) << pose.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraProjection,
                         ::testing::Values(Pose{"perspective tilted", false, {0, 12, -10}, {50, 10, 0}},
                                           Pose{"perspective rolled", false, {2, 3, -15}, {10, -5, 20}},
                                           Pose{"orthographic top-down", true, {0, 20, 0}, {90, 0, 0}},
                                           Pose{"orthographic tilted", true, {-3, 10, -8}, {45, 30, 0}}),
                         [](const auto& param) {
                           std::string n = param.param.name;
                           for (char& c : n)
                             if (c == ' ' || c == '-') c = '_';
                           return n;
                         });

TEST(Camera, ScreenOriginIsBottomLeftAndZIsDepthAlongForward) {
  TestWorld w;
  Input::SetScreenSize(800, 600);
  auto* cam = w.scene().CreateObject("cam")->AddComponent<Camera>();
  cam->fieldOfView = 90;  // tan(45) = 1: a point at depth d and height d sits on the top edge
  cam->transform()->SetPosition(Vec3(1, 2, 3));

  EXPECT_TRUE(math::Approximately(cam->WorldToScreenPoint(Vec3(1, 2, 13)), Vec3(400, 300, 10)));
  EXPECT_TRUE(math::Approximately(cam->WorldToScreenPoint(Vec3(1, 12, 13)), Vec3(400, 600, 10)));
  const Vec3 leftDown = cam->WorldToScreenPoint(Vec3(0, 1, 13));  // left of and below the centre
  EXPECT_LT(leftDown.x, 400);
  EXPECT_LT(leftDown.y, 300);
  // Screen to world: "depth 15 in front of the camera under the pointer".
  EXPECT_TRUE(math::Approximately(cam->ScreenToWorldPoint(Vec3(400, 300, 15)), Vec3(1, 2, 18)));
  // Turned +90 about y the camera looks along +x.
  cam->transform()->SetEulerAngles(Vec3(0, 90, 0));
  EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(11, 2, 3)).z, 10, 1e-4f);
  EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(11, 2, 3)).x, 400, 1e-2f);
}

TEST(Camera, MainPrefersMainCameraNameThenFirstEnabled) {
  TestWorld w;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* first = w.scene().CreateObject("Side")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);
  auto* named = w.scene().CreateObject("MainCamera")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), named);
  named->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  named->SetEnabled(true);
  named->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), first);
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, ACloneIsACameraOfItsOwn) {
  TestWorld w;
  auto* original = w.scene().CreateObject("MainCamera")->AddComponent<Camera>();
  Camera* copy = Instantiate(*original, Vec3(0, 5, 0), math::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Camera::allCameras().size(), 2u);
  w.scene().DestroyImmediate(original->gameObject());
  EXPECT_EQ(Camera::main(), copy);
}

}  // namespace
}  // namespace eng
