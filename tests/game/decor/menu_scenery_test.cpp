// The title screen's scenery as shipped in "Map": each decoration is on the object it is meant
// for and moves within a second, the camera's orbit keeps the island in view under the title
// all the way round, and F9 starts the camera rig's fly-by.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/decor/flock.h"
#include "game/decor/motion.h"
#include "game/decor/select_indicator.h"
#include "game/decor/texture_motion.h"
#include "game/decor/ui_decor.h"
#include "game/frontend/main_menu.h"
#include "tests/game/core/game_test.h"

namespace vorn::test {
namespace {

class MenuSceneryTest : public GameTest {
 protected:
  void SetUp() override {
    UseRealAssets();
    LoadShippedScene("Map");
  }
  // The one component of type T in the scene; a failure when there are none or several.
  template <class T>
  T* One(const char* what) {
    const auto all = eng::FindObjectsOfType<T>();
    EXPECT_EQ(all.size(), 1u) << what;
    return all.empty() ? nullptr : all[0];
  }
  static bool IsBelow(const eng::Transform* t, const eng::Transform* ancestor) {
    for (const eng::Transform* p = t; p; p = p->parent())
      if (p == ancestor) return true;
    return false;
  }
};

TEST_F(MenuSceneryTest, EveryDecorationIsInPlaceAndMovesWithinASecond) {
  auto* swarm = One<Swarm>("Swarm");
  auto* centre = One<SwarmCenter>("SwarmCenter");
  const auto clouds = eng::FindObjectsOfType<ScrollingUVs>();
  auto* fall = One<AnimateTiledTexture>("AnimateTiledTexture");
  auto* pulse = One<UI_AnimateScale>("UI_AnimateScale");
  auto* flash = One<UI_Flashing>("UI_Flashing");
  auto* menu = One<MainMenuController>("MainMenuController");
  eng::Camera* cam = eng::Camera::main();
  ASSERT_TRUE(swarm && centre && fall && pulse && flash && menu && cam);

  // The flock: eight birds, each with its flight animation, carried round by the centre.
  ASSERT_EQ(swarm->transform()->childCount(), 8);
  EXPECT_TRUE(IsBelow(swarm->transform(), centre->transform()));
  std::vector<eng::Vec3> birds;
  for (eng::Transform* b : swarm->transform()->children()) {
    ASSERT_TRUE(b->gameObject()->GetComponent<Bird>());
    ASSERT_TRUE(b->gameObject()->GetComponent<Bird>()->anim) << "a bird without its animator";
    birds.push_back(b->localPosition());
  }
  // The camera hangs under the fly-by rig.
  auto* director = cam->transform()->parent()->gameObject()->GetComponent<Director>();
  ASSERT_TRUE(director) << "the main camera's parent carries the fly-by";
  const eng::Vec3 camAt = cam->transform()->position();
  // The cloud layers and the waterfall move their own textures.
  ASSERT_FALSE(clouds.empty());
  std::vector<eng::Vec2> cloudAt;
  for (ScrollingUVs* c : clouds) {
    eng::Renderer* r = c->GetComponent<eng::Renderer>();
    ASSERT_TRUE(r && r->sharedMaterial() && r->sharedMaterial()->HasTexture(c->textureName)) << c->name();
    cloudAt.push_back(r->sharedMaterial()->GetTextureOffset(c->textureName));
  }
  ASSERT_TRUE(fall->GetComponent<eng::Renderer>());
  const eng::Vec2 fallAt = fall->GetComponent<eng::Renderer>()->sharedMaterial()->mainTextureOffset();
  // Play pulses inside the start button; the flashing line says what the button does.
  EXPECT_TRUE(IsBelow(pulse->transform(), menu->startButton->transform()));
  const eng::Vec3 pulseAt = pulse->transform()->localScale();
  auto* tapText = flash->GetComponent<eng::Text>();
  ASSERT_TRUE(tapText);
  EXPECT_EQ(tapText->text, "Tap to start");
  auto* group = flash->GetComponent<eng::CanvasGroup>();
  ASSERT_TRUE(group);
  const float alphaAt = group->alpha;
  // The invisible blocker: a collider, nothing drawn.
  auto* gizmo = One<GizmoCollider>("GizmoCollider");
  ASSERT_TRUE(gizmo);
  EXPECT_TRUE(gizmo->GetComponent<eng::Collider>());
  EXPECT_FALSE(gizmo->GetComponent<eng::Renderer>());

  w.StepFrames(20, 1.0 / 30);

  for (int i = 0; i < 8; ++i)
    EXPECT_GT(glm::distance(swarm->transform()->GetChild(i)->localPosition(), birds[i]), 1e-3f)
        << "bird " << i << " wobbles";
  EXPECT_GT(glm::distance(cam->transform()->position(), camAt), 1e-3f) << "the camera orbits";
  for (std::size_t i = 0; i < clouds.size(); ++i)
    EXPECT_NE(
        clouds[i]->GetComponent<eng::Renderer>()->sharedMaterial()->GetTextureOffset(clouds[i]->textureName),
        cloudAt[i])
        << clouds[i]->name();
  EXPECT_NE(fall->GetComponent<eng::Renderer>()->sharedMaterial()->mainTextureOffset(), fallAt);
  EXPECT_NE(pulse->transform()->localScale(), pulseAt);
  EXPECT_NE(group->alpha, alphaAt);
  EXPECT_FALSE(director->started) << "the fly-by waits for F9";
  // Over a few seconds: the flashing line never fades out of sight, and a bird, done
  // flapping, reaches the tagged state and picks its next flight.
  float lowest = 1;
  for (int i = 0; i < 90; ++i) {
    w.StepFrames(1, 1.0 / 30);
    lowest = std::min(lowest, group->alpha);
  }
  EXPECT_GE(lowest, 0.3f) << "\"Tap to start\" stays readable";
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Info, "Bird anim: "));
}

// All the way round its orbit the camera sees the island's centre near the middle of the
// screen and the top of the keep below the title and motto (the upper fifth of a 16:9 screen).
TEST_F(MenuSceneryTest, TheOrbitKeepsTheIslandInViewUnderTheTitle) {
  eng::Camera* cam = eng::Camera::main();
  eng::GameObject* backdrop = eng::FindObject("Backdrop");
  ASSERT_TRUE(cam && backdrop);
  eng::Transform* keep = backdrop->transform()->Find("Keep");
  ASSERT_TRUE(keep);
  auto ndc = [&](eng::Vec3 world) {
    const eng::Vec4 clip =
        cam->ProjectionMatrix(16.0f / 9) * cam->worldToCameraMatrix() * eng::Vec4(world, 1);
    EXPECT_GT(clip.w, 0) << "in front of the camera";
    return eng::Vec2(clip.x / clip.w, clip.y / clip.w);
  };
  float turned = 0, last = cam->transform()->eulerAngles().y;
  while (turned < 360) {
    const eng::Vec2 centre = ndc(eng::Vec3(0));
    EXPECT_LT(glm::abs(centre.x), 0.2f) << "after " << turned << " degrees";
    EXPECT_LT(glm::abs(centre.y), 0.4f) << "after " << turned << " degrees";
    EXPECT_LT(ndc(keep->position() + eng::Vec3(0, 4.5f, 0)).y, 0.5f) << "keep's roofs, after " << turned;
    w.StepFrames(40, 0.25);
    const float now = cam->transform()->eulerAngles().y;
    float d = now - last;
    if (d < -180) d += 360;
    if (d > 180) d -= 360;
    ASSERT_GT(d, 1) << "the orbit turns";
    turned += d;
    last = now;
  }
}

TEST_F(MenuSceneryTest, F9StartsTheFlyByWhichMovesTheRigByItsOffsetEveryFrame) {
  auto* director = eng::Camera::main()->transform()->parent()->gameObject()->GetComponent<Director>();
  ASSERT_TRUE(director);
  const eng::Vec3 offset(director->offsetX, director->offsetY, director->offsetZ);
  ASSERT_GT(glm::length(offset), 0) << "a fly-by that goes somewhere";
  const eng::Vec3 before = director->transform()->localPosition();
  eng::Input::InjectKey(eng::KeyCode::F9, true);
  w.StepFrames(1);
  eng::Input::InjectKey(eng::KeyCode::F9, false);
  w.StepFrames(9);
  EXPECT_TRUE(director->started);
  const eng::Vec3 moved = director->transform()->localPosition() - before;
  EXPECT_NEAR(moved.x, offset.x * 10, 1e-4f);
  EXPECT_NEAR(moved.y, offset.y * 10, 1e-4f);
  EXPECT_NEAR(moved.z, offset.z * 10, 1e-4f);
}

}  // namespace
}  // namespace vorn::test
