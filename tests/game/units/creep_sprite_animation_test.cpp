// The directional sprite animation: the heading picks one of eight frame lists, frames
// advance at the frame rate and wrap, and a direction without frames shows none.
#include "game/units/creep_sprite_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "tests/game/units/unit_fixture.h"

namespace vorn {
namespace {

using Dir = CreepSpriteAnimation::_2DDir;

TEST(CreepSpriteDirection, EachHeadingPicksItsList) {
  const std::vector<std::pair<float, Dir>> cases = {
      {0, Dir::N},    {22.5f, Dir::N},   {22.6f, Dir::NE}, {67.5f, Dir::NE}, {90, Dir::E},  {112.5f, Dir::E},
      {135, Dir::SE}, {180, Dir::S},     {202.5f, Dir::S}, {225, Dir::SW},   {270, Dir::W}, {292.5f, Dir::W},
      {315, Dir::NW}, {337.5f, Dir::NW}, {337.6f, Dir::N}, {359.9f, Dir::N}, {360, Dir::N},
  };
  for (const auto& [angle, dir] : cases) EXPECT_EQ(CreepSpriteAnimation::GetDirection(angle), dir) << angle;
}

eng::Sprite Frame(const std::string& name) {
  eng::Sprite s;
  s.name = name;
  s.texture = "textures/units/test";
  return s;
}

class CreepSpriteAnimationTest : public test::UnitTest {
 protected:
  // A sprite creep facing `yaw` with two frames going north-west, three east, none south.
  CreepSpriteAnimation* MakeCreep(float yaw) {
    MakeUnit([this, yaw](test::FakeUnit& u) {
      u.transform()->SetEulerAngles(eng::Vec3(0, yaw, 0));
      renderer_ = u.gameObject()->AddComponent<eng::SpriteRenderer>();
      anim_ = u.gameObject()->AddComponent<CreepSpriteAnimation>();
      anim_->spriteList_NW = {Frame("nw0"), Frame("nw1")};
      anim_->spriteList_E = {Frame("e0"), Frame("e1"), Frame("e2")};
    });
    return anim_;
  }
  eng::SpriteRenderer* renderer_ = nullptr;
  CreepSpriteAnimation* anim_ = nullptr;
};

TEST_F(CreepSpriteAnimationTest, FramesAdvanceAtTheFrameRateAndWrap) {
  CreepSpriteAnimation* a = MakeCreep(315);  // heading north-west
  std::vector<std::string> shown;
  // Frames of 0.05 s: every second frame is due at 10 frames per second.
  for (int i = 0; i < 5; ++i) {
    w.StepFrames(2, 0.05);
    shown.push_back(renderer_->sprite.name);
  }
  EXPECT_EQ(a->GetSpriteDir(), Dir::NW);
  // The first frame shown is index 1 (the index advances before it shows), then it wraps.
  EXPECT_EQ(shown, (std::vector<std::string>{"nw1", "nw0", "nw1", "nw0", "nw1"}));

  a->transform()->SetEulerAngles(eng::Vec3(0, 90, 0));
  w.StepFrames(2, 0.05);
  EXPECT_EQ(a->GetSpriteDir(), Dir::E);
  EXPECT_EQ(renderer_->sprite.name, "e2") << "the index carries on in the new list";
}

TEST_F(CreepSpriteAnimationTest, ADirectionWithoutFramesShowsNone) {
  CreepSpriteAnimation* a = MakeCreep(180);
  renderer_->sprite = Frame("left over");
  w.StepFrames(2, 0.05);
  EXPECT_EQ(a->GetSpriteDir(), Dir::S);
  EXPECT_TRUE(renderer_->sprite.empty());
  EXPECT_EQ(a->GetSpriteIdx(), 0);
}

}  // namespace
}  // namespace vorn
