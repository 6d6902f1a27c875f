// Scenery that moves: each decoration as authored over frames of game (or real) time, the
// authored zeros that would divide by zero, and scenery never drawing on the game's own rolls.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/math/math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "game/decor/decor_random.h"
#include "game/decor/flock.h"
#include "game/decor/motion.h"
#include "game/decor/texture_motion.h"
#include "game/decor/ui_decor.h"
#include "tests/game/core/game_test.h"

namespace vorn::test {
namespace {

class DecorTest : public GameTest {
 protected:
  // Adds the component while the scene is still being built. Set its authored fields between this
  // call and Wake(), so that they are in place when it starts.
  template <class T>
  T* Make(const char* name = "Decor") {
    return Building().CreateObject(name)->AddComponent<T>();
  }
  void Step(int n, double dt = 0.1) { w.StepFrames(n, dt); }
};

TEST_F(DecorTest, OscillateRotateWaitsThenAlternatesTurnsAndPausesFlippingEachTime) {
  auto* r = Make<OscillateRotate>();
  r->axis = DecorAxis::Y;
  Wake();
  // Per frame of 0.1 s: did it turn, and which way (the first way is random)?
  std::vector<int> turns;
  float last = r->transform()->eulerAngles().y;
  // 65 frames are 6.5 s. The phases before the third turn take 0.5 + 1 + 1 + 2 + 1 = 5.5 s, so the
  // run ends partway through that turn.
  for (int i = 0; i < 65; ++i) {
    Step(1);
    const float now = r->transform()->eulerAngles().y;
    float d = now - last;
    // Euler angles wrap at 360: a turn from 359 to 4 degrees reads as -355 and becomes 5, which
    // keeps the direction right.
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    // Changes below a thousandth of a degree count as standing still, so rounding is not taken for
    // a turn.
    turns.push_back(std::fabs(d) < 1e-3f ? 0 : (d > 0 ? 1 : -1));
    last = now;
  }
  // 0.5 s still, 1 s turning, 1 s still, 2 s turning the other way, 1 s still, 2 s back. Frames
  // next to a change are left out: the step that flips also turns once, the new way.
  auto still = [&](int from, int to) {
    for (int i = from; i <= to; ++i) EXPECT_EQ(turns[i], 0) << "frame " << i;
  };
  auto turning = [&](int from, int to) {
    for (int i = from; i <= to; ++i) EXPECT_EQ(turns[i], turns[from]) << "frame " << i;
    EXPECT_NE(turns[from], 0) << "frame " << from;
    return turns[from];
  };
  still(0, 3);
  // The first way is random, so the later turns are checked against it and not against a fixed
  // sign.
  const int first = turning(6, 12);
  still(16, 22);
  EXPECT_EQ(turning(26, 41), -first);
  still(45, 51);
  EXPECT_EQ(turning(55, 63), first);
}

TEST_F(DecorTest, ATiledTextureFlipsThroughItsTilesAndZeroTilesPlayOne) {
  auto* a = Make<AnimateTiledTexture>();
  auto* mesh = a->gameObject()->AddComponent<eng::MeshRenderer>();
  mesh->SetSharedMaterial(std::make_shared<eng::Material>());
  auto* broken = Make<AnimateTiledTexture>("Broken");
  broken->columns = 0;
  broken->rows = 0;
  Wake();
  // Even a very short first frame moves on from tile 0, so the recorded run begins at 1.
  Step(1, 0.001);
  EXPECT_EQ(mesh->sharedMaterial()->mainTextureScale(), eng::Vec2(0.5f, 0.5f));
  std::vector<int> seen{a->index};
  for (int i = 0; i < 4; ++i) {
    // At ten flips a second, each step of 0.1 s is one flip. The scale of 0.5 by 0.5 means four
    // tiles, so index 3 is followed by 0.
    Step(1, 0.1);
    seen.push_back(a->index);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1})) << "ten frames a second";
  // Index 1 is the second column of the first row, half a texture along x.
  EXPECT_EQ(mesh->sharedMaterial()->mainTextureOffset(), eng::Vec2(0.5f, 0));
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning, "must be above 0"));
  EXPECT_EQ(broken->index, 0) << "one tile, no division by zero";
}

TEST_F(DecorTest, FlashingStaysBetweenItsLimitsAtAnyFrequency) {
  auto* f = Make<UI_Flashing>();
  f->frequency = 2;
  // Below 1 Hz the fade reaches its far end early and holds there, never past it.
  auto* slow = Make<UI_Flashing>("Slow");
  slow->frequency = 0.5f;
  slow->min = 0.3f;
  auto* still = Make<UI_Flashing>("Still");
  // A frequency of zero leaves the alpha at 1 instead of dividing by it.
  still->frequency = 0;
  Wake();
  float lowest = 1, slowLowest = 1, slowHighest = 0;
  int slowAtMin = 0;
  // 200 frames of 0.02 s are 4 s, which is two full cycles of the slow one at 0.5 Hz.
  for (int i = 0; i < 200; ++i) {
    Step(1, 0.02);
    lowest = std::min(lowest, f->GetComponent<eng::CanvasGroup>()->alpha);
    const float a = slow->GetComponent<eng::CanvasGroup>()->alpha;
    slowLowest = std::min(slowLowest, a);
    slowHighest = std::max(slowHighest, a);
    // Exact equality is meant: while it holds, the alpha is the minimum itself, not a value close
    // to it. Half of the 200 frames should count.
    slowAtMin += a == 0.3f;
  }
  EXPECT_NEAR(lowest, 0.52f, 0.03f);
  EXPECT_GT(lowest, 0.5f - 1e-4f);
  EXPECT_FLOAT_EQ(slowLowest, 0.3f);
  EXPECT_GT(slowHighest, 0.95f);
  EXPECT_NEAR(slowAtMin, 100, 3) << "the second half of each 2 s cycle holds at the minimum";
  EXPECT_FLOAT_EQ(still->GetComponent<eng::CanvasGroup>()->alpha, 1);
}

TEST_F(DecorTest, MotionFollowsItsFormulas) {
  auto* bob = Make<OscillateMove>();
  bob->axis = DecorAxis::Y;
  bob->transform()->SetLocalPosition(eng::Vec3(1, 2, 3));
  auto* mill = Make<RotateYAxis>();
  auto* uv = Make<ScrollingUVs>();
  uv->uvAnimationRate = eng::Vec2(0.5f, 0);
  auto* water = uv->gameObject()->AddComponent<eng::MeshRenderer>();
  water->SetSharedMaterial(std::make_shared<eng::Material>());
  Wake();
  // Ten frames of 0.1 s make one second, so the rates per second below can be read directly as
  // amounts.
  Step(10, 0.1);
  // The bob follows the clock's absolute time, so its expected height is worked out from the clock
  // and not from the second just stepped.
  const float t = static_cast<float>(eng::Time::time());
  EXPECT_NEAR(bob->transform()->localPosition().y, 2 + 0.5f * std::sin(5 * t), 1e-4f);
  // Only the chosen axis moves; x keeps its authored value.
  EXPECT_FLOAT_EQ(bob->transform()->localPosition().x, 1);
  EXPECT_NEAR(mill->transform()->eulerAngles().y, std::fmod(5 * 35 * 1.0f, 360.0f), 0.05f)
      << "175 degrees a second";
  EXPECT_NEAR(water->sharedMaterial()->mainTextureOffset().x, 0.5f, 1e-4f);
}

TEST_F(DecorTest, ASwarmSpawnsItsBirdsAroundItselfEvenWithAZeroSpacing) {
  eng::GameObject* birdTmpl = eng::Resources::TemplateStore().CreateObject("Bird");
  birdTmpl->AddComponent<Bird>()->amplitudeY = 0.2f;
  auto* s = Make<Swarm>();
  s->bird = birdTmpl;
  s->birdsCount = 5;
  s->swarmRadius = 2;
  s->birdsDistance = 0.5f;
  // Away from the origin, so birds placed around the world's centre instead of the swarm would
  // fail the range check.
  s->transform()->SetPosition(eng::Vec3(10, 5, 0));
  auto* odd = Make<Swarm>("Odd");
  odd->bird = birdTmpl;
  odd->birdsCount = 2;
  odd->birdsDistance = 0;
  Wake();
  Step(3, 0.02);
  ASSERT_EQ(s->transform()->childCount(), 5);
  for (int i = 0; i < 5; ++i) {
    const eng::Vec3 d = s->transform()->GetChild(i)->position() - s->transform()->position();
    // Birds start 0 to 2 units from the swarm along each axis, not centred on it. The extra 0.3
    // leaves room for their wobble over the three frames.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(d[k] >= -0.3f && d[k] <= 2.3f) << i << "," << k;
  }
  ASSERT_EQ(odd->transform()->childCount(), 2);
  // Dividing by the zero spacing could give a position that is not a number, and no error would
  // show it.
  EXPECT_FALSE(std::isnan(odd->transform()->GetChild(0)->position().x));
}

TEST_F(DecorTest, SceneryDrawsNoneOfTheGamesRandomNumbers) {
  eng::Random::Seed(7);
  // The comma drops the first draw, so this is the second value after seed 7. The run below seeds
  // again, draws once and lets the scenery work; had that used the game's generator, the last draw
  // would be a later value.
  const float expected = (eng::Random::Value(), eng::Random::Value());
  eng::Random::Seed(7);
  eng::Random::Value();
  for (int i = 0; i < 20; ++i) DecorRandom::Range(0, 360);
  // This decoration picks its first direction at random, so waking it does draw a number, from the
  // decorations' own source.
  auto* rot = Make<OscillateRotate>();
  (void)rot;
  Wake();
  Step(2);
  EXPECT_EQ(eng::Random::Value(), expected);
}

}  // namespace
}  // namespace vorn::test
