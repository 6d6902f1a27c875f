// The shipped world overlays under the real renderer: hurt creeps get their health bars drawn
// over them, and thirty or three thousand bars with their damage texts cost the same few draw
// calls; a tower being built shows its progress under it. Skips without a display.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/backend/gl/gl_render_device.h"
#include "engine/backend/glfw/glfw_window.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/ui/register_ui_types.h"
#include "game/core/vorn.h"
#include "game/register_types.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_overlay.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_tower.h"
#include "tests/support/game_window_fixture.h"
#include "tests/support/test_world.h"

namespace vorn {
namespace {

class OverlayDrawTest : public test::GameWindowTest {
 protected:
  OverlayDrawTest() : GameWindowTest("overlays") {}

  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;

    eng::Scene& s = world_->scene();
    eng::GameObject* cam = s.CreateObject("MainCamera");
    cam->transform()->SetPosition(eng::Vec3(0, 30, 0));
    cam->transform()->SetEulerAngles(eng::Vec3(90, 0, 0));
    cam->AddComponent<eng::Camera>()->backgroundColor = eng::Color(0.1f, 0.1f, 0.4f);
    auto* control = s.CreateObject("UIControl")->AddComponent<UIControl>();
    control->isGameScene = false;
    control->showTextOverlay = true;
    eng::GameObject* tmpl = eng::Resources::LoadTemplate("templates/ui/overlays");
    ASSERT_TRUE(tmpl);
    s.Instantiate(*tmpl);
  }

  // Hurt creeps on a grid, announced to the overlays, each with a damage text.
  void Creeps(int n) {
    for (int i = 0; i < n; ++i) {
      eng::GameObject* go = world_->scene().CreateObject("Creep");
      // The first stands alone (bars overlap in the crowd); the texts go to a row of their own.
      const int k = static_cast<int>(creeps_.size());
      go->transform()->SetPosition(k == 0 ? eng::Vec3(0, 0, 14)
                                          : eng::Vec3(-20 + (k % 60) * 0.7f, 0, -10 + (k / 60) * 0.4f));
      auto* c = go->AddComponent<UnitCreep>();
      c->statsList[0].hp = 100;
      c->hp = 50;
      creeps_.push_back(c);
      VORN::OnNewUnit(c);
      VORN::TextOverlay("12", eng::Vec3(-20 + (i % 40), 0, -15), i % 3 - 1);
    }
  }
  void Frame() {
    world_->StepFrames(1, 1.0 / 60);
    device_->Render(world_->scene(), kWidth, kHeight);
  }
  eng::Color PixelAt(eng::Vec2 p) {
    int w = 0, h = 0;
    const std::vector<unsigned char> px = device_->ReadPixels(&w, &h);
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    if (x < 0 || y < 0 || x >= w || y >= h) return eng::Color(0, 0, 0, 0);
    const unsigned char* c = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    return eng::Color(c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1);
  }

  std::vector<UnitCreep*> creeps_;
};

TEST_F(OverlayDrawTest, ThousandsOfBarsAndTextsDrawInAFewCalls) {
  Frame();
  const int none = device_->lastDrawCalls();
  Creeps(30);
  Frame();
  const int few = device_->lastDrawCalls();
  EXPECT_LE(few, none + 2) << "one call for the bars, one for the texts";
  Creeps(2970);
  Frame();
  EXPECT_EQ(device_->lastDrawCalls(), few);

  // The first bar: its health fill (green, left half) just above the unit's screen point.
  const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(creeps_[0]->GetPos() + eng::Vec3(0, 0.5f, 0));
  const eng::Color fill = PixelAt(eng::Vec2(s.x - 10, s.y + 10));
  EXPECT_GT(fill.g, 0.6f) << "health fill drawn";
  EXPECT_LT(fill.r, 0.5f);
  const eng::Color empty = PixelAt(eng::Vec2(s.x + 18, s.y + 10));
  EXPECT_LT(empty.g, 0.3f) << "the lost half shows the dark background";
}

TEST_F(OverlayDrawTest, ATowerUnderConstructionShowsItsProgressBarBelowIt) {
  eng::GameObject* go = world_->scene().CreateObject("Tower");
  go->transform()->SetPosition(eng::Vec3(5, 0, 5));
  auto* t = go->AddComponent<UnitTower>();
  t->statsList[0].buildDuration = 10;
  t->Build(false);
  world_->StepSeconds(5);
  Frame();
  ASSERT_TRUE(t->InConstruction());
  const float done = t->GetConstructionStatus();
  ASSERT_GT(done, 0.3f);
  ASSERT_LT(done, 0.7f);
  const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(t->GetPos());
  // The bar hangs from 20 pixels below the tower: filled in orange on its left, dark on its right.
  const eng::Color fill = PixelAt(eng::Vec2(s.x - 25, s.y - 25));
  EXPECT_GT(fill.r, 0.8f) << "progress drawn";
  EXPECT_GT(fill.g, 0.5f);
  EXPECT_LT(fill.b, 0.4f);
  const eng::Color rest = PixelAt(eng::Vec2(s.x + 25, s.y - 25));
  EXPECT_LT(rest.r, 0.3f) << "the part still to build is dark";
}

}  // namespace
}  // namespace vorn
