// Lines and trails: world/local points, widths and colours along the strip, camera-facing
// ribbons, trail ageing and Clear.
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/render/trail_renderer.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

TEST(LineRenderer, LocalPointsFollowTheObjectAndWidthsBlend) {
  TestWorld w;
  auto* line = w.scene().CreateObject("ring")->AddComponent<LineRenderer>();
  line->transform()->SetPosition(Vec3(10, 0, 0));
  line->SetPositionCount(3);
  line->SetPosition(0, Vec3(0, 0, 0));
  line->SetPosition(1, Vec3(1, 0, 0));
  line->SetPosition(2, Vec3(4, 0, 0));
  line->SetWidth(1, 3);
  line->widthMultiplier = 0.5f;

  line->useWorldSpace = true;
  EXPECT_EQ(line->RibbonPoints()[2].position, Vec3(4, 0, 0));
  line->useWorldSpace = false;
  const auto pts = line->RibbonPoints();
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[2].position, Vec3(14, 0, 0));
  EXPECT_FLOAT_EQ(pts[0].width, 0.5f);
  EXPECT_FLOAT_EQ(pts[1].width, (1 + 2 * 0.25f) * 0.5f) << "width follows the length, not the index";
  EXPECT_FLOAT_EQ(pts[2].width, 1.5f);
  EXPECT_FLOAT_EQ(pts[1].u, 0.25f);
  line->textureMode = LineTextureMode::Tile;
  EXPECT_FLOAT_EQ(line->RibbonPoints()[2].u, 4.0f);
  line->loop = true;
  EXPECT_EQ(line->RibbonPoints().back().position, Vec3(10, 0, 0));

  line->SetPosition(7, Vec3(1));
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "out of range"));
}

TEST(Ribbon, FacesTheCameraWithTheGivenWidth) {
  const RibbonPoint pts[] = {{Vec3(0, 0, 0), 2, Color(), 0}, {Vec3(0, 0, 10), 2, Color(), 1}};
  std::vector<RibbonVertex> out;
  BuildRibbon(pts, Vec3(0, 5, 5), out);  // seen from above: the strip spreads along x
  ASSERT_EQ(out.size(), 6u);
  for (const auto& v : out) {
    EXPECT_NEAR(std::abs(v.position.x), 1, 1e-5f);
    EXPECT_NEAR(v.position.y, 0, 1e-5f);
  }
  out.clear();
  BuildRibbon(std::span(pts, 1), Vec3(0, 5, 5), out);
  EXPECT_TRUE(out.empty());
}

TEST(Ribbon, LiesInThePlaneOfAGivenNormal) {
  // A ring segment on the ground seen from the side: with the ground's normal the strip stays
  // flat (y = 0) instead of turning up towards the camera.
  const RibbonPoint pts[] = {{Vec3(0, 0, 0), 2, Color(), 0}, {Vec3(0, 0, 10), 2, Color(), 1}};
  const Vec3 down(0, -1, 0);
  std::vector<RibbonVertex> out;
  BuildRibbon(pts, Vec3(5, 0.5f, 5), out, &down);
  ASSERT_EQ(out.size(), 6u);
  for (const auto& v : out) {
    EXPECT_NEAR(v.position.y, 0, 1e-5f);
    EXPECT_NEAR(std::abs(v.position.x), 1, 1e-5f);
  }
}

TEST(TrailRenderer, RecordsMovementAgesOutAndClears) {
  TestWorld w;
  auto* trail = w.scene().CreateObject("shot")->AddComponent<TrailRenderer>();
  trail->time = 1.0f;
  trail->minVertexDistance = 0.5f;
  trail->Step(0.0);
  trail->transform()->SetPosition(Vec3(0.2f, 0, 0));
  trail->Step(0.1);  // moved less than minVertexDistance: not recorded
  EXPECT_EQ(trail->positionCount(), 1);
  trail->transform()->SetPosition(Vec3(1, 0, 0));
  trail->Step(0.6);
  trail->transform()->SetPosition(Vec3(2, 0, 0));
  trail->Step(1.2);  // the first point (t = 0) is older than 1 s now
  ASSERT_EQ(trail->positionCount(), 2);
  EXPECT_EQ(trail->GetPosition(0), Vec3(1, 0, 0));
  const auto pts = trail->RibbonPoints(1.2);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_FLOAT_EQ(pts[0].width, trail->startWidth) << "newest point at full width";
  EXPECT_NEAR(pts[1].color.a, 1 - 0.6f, 1e-5f) << "older points fade towards endColor";
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  EXPECT_TRUE(trail->RibbonPoints(1.2).empty());
}

}  // namespace
}  // namespace eng
