// The range ring: hidden until shown, segment counts of full circles and arcs, the band from
// half the range to the range, placement previews followed every frame, hidden when the unit
// is gone.
#include "game/units/range_indicator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/line_renderer.h"
#include "engine/scene/scene.h"
#include "tests/game/units/unit_fixture.h"

namespace vorn {
namespace {

// Shows units on a range ring, steps frames and reads the drawn line points back. MakeScene has to
// run first: it builds the ring object, stores line_ and ring_ for the checks and returns the unit
// to pass to Show. A further call builds a new ring and points both members at it, which lets one
// test loop over several setups.
class RangeIndicatorTest : public test::UnitTest {
 protected:
  // The ring and one unit with attack range 4 at (2, 0, 1), facing `yaw`.
  test::FakeUnit* MakeScene(float yaw = 0, float fov = 360, float dir = 0, int maxSegments = 50) {
    eng::GameObject* go = Building().CreateObject("RangeIndicator");
    line_ = go->AddComponent<eng::LineRenderer>();
    ring_ = go->AddComponent<RangeIndicator>();
    ring_->maxSegmentCount = maxSegments;
    return MakeUnit([=](test::FakeUnit& u) {
      u.statsList[0].attackRange = 4;
      u.transform()->SetPosition(eng::Vec3(2, 0, 1));
      u.transform()->SetEulerAngles(eng::Vec3(0, yaw, 0));
      u.targetingFov = fov;
      u.targetingDir = dir;
    });
  }
  // Heading of point i seen from the ring's centre, degrees clockwise from forward.
  float PointHeading(int i) const {
    const eng::Vec3 d = line_->GetPosition(i) - ring_->transform()->position();
    // With x as the first argument, 0 lies along +z and angles grow toward +x, so (1, 0, 0) gives
    // 90. Repeat turns negative results such as -45 into 315.
    return eng::math::Repeat(std::atan2(d.x, d.z) * eng::kRad2Deg, 360.0f);
  }
  eng::LineRenderer* line_ = nullptr;
  RangeIndicator* ring_ = nullptr;
};

TEST_F(RangeIndicatorTest, AFullCircleIsABandFromHalfTheRangeToTheRange) {
  test::FakeUnit* u = MakeScene();
  EXPECT_FALSE(ring_->gameObject()->activeSelf()) << "hidden at creation";
  ring_->Show(u);
  EXPECT_TRUE(ring_->gameObject()->activeSelf());
  EXPECT_EQ(ring_->transform()->position(), eng::Vec3(2, 0, 1));
  EXPECT_EQ(ring_->GetSegments(), 50);
  // One point more than segments, because the closing point repeats the first.
  ASSERT_EQ(line_->positionCount(), 51);
  // The line runs along the middle of the band: range 4 gives a band from 2 to 4, so the width is
  // 2 and the points lie 3 from the centre.
  EXPECT_FLOAT_EQ(line_->startWidth, 2);
  EXPECT_FLOAT_EQ(line_->endWidth, 2);
  EXPECT_TRUE(line_->useWorldSpace);
  for (int i = 0; i <= 50; ++i)
    EXPECT_NEAR(eng::math::Distance(line_->GetPosition(i), eng::Vec3(2, 0, 1)), 3, 1e-4f) << i;
  EXPECT_TRUE(eng::math::Approximately(line_->GetPosition(0), eng::Vec3(2, 0, 4))) << "starts straight ahead";
  EXPECT_TRUE(eng::math::Approximately(line_->GetPosition(0), line_->GetPosition(50)));
}

// The first heading is yaw + dir - fov / 2, as in 30 + 20 - 45 = 5. The segment count is the
// circle's count scaled by fov / 360 and rounded up, at least 1: 50 x 90 / 360 = 12.5 gives 13.
struct ArcCase {
  const char* what;
  float yaw, fov, dir;
  int maxSegments;
  int segments;
  float firstHeading;
};

TEST_F(RangeIndicatorTest, DirectionalUnitsGetTheArcTheyCanTarget) {
  const std::vector<ArcCase> cases = {
      {"90 degrees of 50 per circle: 13 segments", 0, 90, 0, 50, 13, 315},
      {"turned 30, looking 20 further", 30, 90, 20, 50, 13, 5},
      {"180 degrees of 12", 0, 180, 0, 12, 6, 270},
      {"a count of 0 still draws one segment", 0, 360, 0, 0, 1, 0},
  };
  for (const ArcCase& c : cases) {
    test::FakeUnit* u = MakeScene(c.yaw, c.fov, c.dir, c.maxSegments);
    ring_->Show(u);
    EXPECT_EQ(ring_->GetSegments(), c.segments) << c.what;
    ASSERT_EQ(line_->positionCount(), c.segments + 1) << c.what;
    EXPECT_NEAR(PointHeading(0), c.firstHeading, 1e-2f) << c.what;
    // An arc ends fov degrees after its start, 315 + 90 wrapping to 45; a full circle ends where
    // it began.
    const float last = eng::math::Repeat(c.firstHeading + (c.fov < 360 ? c.fov : 0), 360.0f);
    // The small nudge carries a heading like 359.9999 past 360, so it compares as about 0 and not
    // a full turn off.
    EXPECT_NEAR(std::fmod(PointHeading(c.segments) + 1e-3f, 360.0f), last, 1e-2f) << c.what;
  }
}

TEST_F(RangeIndicatorTest, APreviewIsFollowedAndAGoneUnitHidesTheRing) {
  test::FakeUnit* u = MakeScene();
  ring_->Show(u);
  u->transform()->SetPosition(eng::Vec3(5, 0, 5));
  w.StepFrames(1);
  EXPECT_EQ(ring_->transform()->position(), eng::Vec3(2, 0, 1)) << "a placed tower is not followed";

  u->preview = true;
  ring_->Show(u);
  u->transform()->SetPosition(eng::Vec3(-1, 0, 3));
  // Changing the range as well as the position means that moving the old ring along is not enough;
  // the points must be computed again, now at 3 + 3 / 2 = 4.5.
  u->statsList[0].attackRange = 6;
  w.StepFrames(1);
  EXPECT_EQ(ring_->transform()->position(), eng::Vec3(-1, 0, 3));
  EXPECT_NEAR(eng::math::Distance(line_->GetPosition(7), eng::Vec3(-1, 0, 3)), 4.5f, 1e-4f) << "redrawn";

  u->gameObject()->scene()->Destroy(u->gameObject());
  w.StepFrames(2);
  EXPECT_FALSE(ring_->gameObject()->activeSelf());
  EXPECT_EQ(ring_->GetActiveUnit(), nullptr);
  // Null is accepted and leaves the ring hidden.
  ring_->Show(nullptr);
  EXPECT_FALSE(ring_->gameObject()->activeSelf());
}

}  // namespace
}  // namespace vorn
