// The units gallery under the real renderer: the scene and its unit templates load cleanly,
// the units come alive (clip overrides, the walk bob, every wisp of the ring on the frames of
// its own heading) and the range ring shows on the tower. Skips without a display; set
// VORN_SCREENSHOT to a PNG path to keep the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_types.h"
#include "engine/backend/gl/gl_render_device.h"
#include "engine/backend/glfw/glfw_window.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/register_ui_types.h"
#include "game/audio/audio_manager.h"
#include "game/register_types.h"
#include "game/units/creep_sprite_animation.h"
#include "game/units/range_indicator.h"
#include "game/units/unit.h"
#include "tests/support/game_window_fixture.h"
#include "tests/support/test_world.h"

namespace vorn {
namespace {

class UnitsGalleryTest : public test::GameWindowTest {
 protected:
  UnitsGalleryTest() : GameWindowTest("units gallery") {}
  float Brightness(const eng::Vec3& world) const {
    const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(world);
    const std::size_t i = (static_cast<std::size_t>(s.y) * width_ + static_cast<std::size_t>(s.x)) * 4;
    return (pixels_[i] + pixels_[i + 1] + pixels_[i + 2]) / (3 * 255.0f);
  }
  eng::GameObject* Find(const char* name) const { return eng::SceneManager::Active()->Find(name); }
};

TEST_F(UnitsGalleryTest, UnitsLoadComeAliveAndShowTheirRange) {
  std::vector<std::string> errors;
  auto scene =
      eng::LoadSceneFile(eng::TestWorld::SourceDir() + "/assets/scenes/dev/units_gallery.json", &errors);
  ASSERT_TRUE(scene);
  ASSERT_TRUE(errors.empty()) << errors.front();
  world_->Use(std::move(scene));
  world_->StepFrames(5);

  Unit* tower = Find("CannonTower")->GetComponent<Unit>();
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(tower->shootPoint.size(), 2u);
  ASSERT_NE(tower->GetAnimator(), nullptr);
  EXPECT_FLOAT_EQ(tower->GetAnimator()->GetClipLength("DummyAttack"), 0.35f)
      << "the recoil replaces the placeholder";
  EXPECT_FLOAT_EQ(tower->AnimPlayAttack(), 0.08f);

  ASSERT_TRUE(AudioManager::instance);
  for (const AudioManager::Clip* c :
       {&AudioManager::instance->playerWon, &AudioManager::instance->invalidAction})
    EXPECT_TRUE(*c) << "the generated event sounds load";
  AudioManager::OnPlayerWon();
  EXPECT_TRUE(AudioManager::instance->audioSourceList_UI[0]->isPlaying());

  eng::Transform* model = Find("Grunt")->transform()->Find("Model");
  ASSERT_NE(model, nullptr);
  float low = 1, high = -1;
  for (int i = 0; i < 30; ++i) {
    world_->StepFrames(1);
    low = std::min(low, model->localPosition().y);
    high = std::max(high, model->localPosition().y);
  }
  EXPECT_GT(high - low, 0.08f) << "the walk clip bobs the grunt";

  using Dir = CreepSpriteAnimation::_2DDir;
  const std::vector<std::pair<const char*, Dir>> ring = {{"E", Dir::E},   {"NE", Dir::NE}, {"N", Dir::N},
                                                         {"NW", Dir::NW}, {"W", Dir::W},   {"SW", Dir::SW},
                                                         {"S", Dir::S},   {"SE", Dir::SE}};
  for (const auto& [name, dir] : ring) {
    eng::GameObject* wisp = Find((std::string("RingWisp_") + name).c_str());
    ASSERT_NE(wisp, nullptr) << name;
    EXPECT_EQ(wisp->GetComponent<CreepSpriteAnimation>()->GetSpriteDir(), dir) << name;
    const eng::Sprite& shown =
        wisp->transform()->Find("Sprite")->gameObject()->GetComponent<eng::SpriteRenderer>()->sprite;
    EXPECT_EQ(shown.name.rfind(std::string("wisp_") + name + "_", 0), 0u) << name << " shows " << shown.name;
  }

  // The ring around the tower brightens the ground in the band from half the range to the range.
  // The effects' particles are cleared first: where they fly is up to their random draws.
  for (eng::ParticleSystem* ps : eng::SceneManager::Active()->FindObjectsOfType<eng::ParticleSystem>())
    ps->Stop(true);
  const eng::Vec3 band = tower->GetPos() + eng::Vec3(0, 0.02f, -0.75f * tower->GetAttackRange());
  RenderFrame();
  const float without = Brightness(band);
  RangeIndicator* ri = nullptr;  // hidden, so not found by name
  for (const auto& go : eng::SceneManager::Active()->objects())
    if (auto* r = go->GetComponent<RangeIndicator>()) ri = r;
  ASSERT_NE(ri, nullptr);
  ri->Show(tower);
  world_->StepFrames(1);
  RenderFrame();
  EXPECT_GT(Brightness(band), without + 0.05f);
  if (const char* out = std::getenv("VORN_SCREENSHOT")) {
    EXPECT_TRUE(device_->SaveScreenshot(out));
  }
}

}  // namespace
}  // namespace vorn
