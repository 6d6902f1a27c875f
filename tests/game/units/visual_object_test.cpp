// One-shot visuals come from the pool at a point and go back after their duration.
#include "game/units/visual_object.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "game/core/object_pool_manager.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

class VisualObjectTest : public test::GameTest {};

// The 0.5 s duration is straddled on purpose: after 0.4 s the copy must still be active, and after
// 0.2 s more, 0.6 s in total, it must be inactive.
TEST_F(VisualObjectTest, SpawnsAPooledCopyAndReturnsItAfterItsDuration) {
  Building();
  eng::Scene& s = Wake();
  eng::GameObject* spark = s.CreateObject("Spark");
  VisualObject vo;
  vo.obj = spark;
  vo.duration = 0.5f;
  eng::GameObject* copy = vo.Spawn(eng::Vec3(1, 2, 3), eng::math::Euler(0, 90, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, spark);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_TRUE(eng::math::Approximately(copy->transform()->position(), eng::Vec3(1, 2, 3)));
  EXPECT_NEAR(copy->transform()->eulerAngles().y, 90, 1e-3f);
  w.StepSeconds(0.4);
  EXPECT_TRUE(copy->activeInHierarchy());
  w.StepSeconds(0.2);
  EXPECT_FALSE(copy->activeInHierarchy()) << "back in the pool";
}

TEST_F(VisualObjectTest, WithoutAutoDestroyTheCopyStaysAndWithoutATemplateNothingShows) {
  Building();
  eng::Scene& s = Wake();
  VisualObject vo;
  // obj is still unset at this point, so Spawn has nothing to copy and gives null.
  EXPECT_EQ(vo.Spawn(eng::Vec3(0)), nullptr);
  vo.obj = s.CreateObject("Banner");
  vo.autoDestroy = false;
  eng::GameObject* copy = vo.Spawn(eng::Vec3(0));
  ASSERT_NE(copy, nullptr);
  // Five seconds is well past the 1.5 s that vo still has as its duration, so it is autoDestroy
  // being false that keeps the copy active.
  w.StepSeconds(5);
  EXPECT_TRUE(copy->activeInHierarchy());
  // The clone points at the same template object, and its 1.5 s is the default, since duration is
  // not assigned in this test.
  const VisualObject c = vo.Clone();
  EXPECT_EQ(c.obj.get(), vo.obj.get());
  EXPECT_FALSE(c.autoDestroy);
  EXPECT_EQ(c.duration, 1.5f);
}

}  // namespace
}  // namespace vorn
