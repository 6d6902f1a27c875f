// The showcase scene (assets/scenes/dev/showcase.json) has every render component and widget:
// it loads without faults, its behaviours run, the renderer draws its effects, the
// transparent pane and the interface, and its widgets lay out and answer clicks.
#include <gtest/gtest.h>

#include "engine/assets/scene_loader.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_types.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "tests/window/gl_window_fixture.h"

namespace eng {
namespace {

TEST_F(GlWindowTest, ShowcaseLoadsRunsAndDraws) {
  RegisterRenderTypes();
  RegisterUiTypes();
  std::vector<std::string> errors;
  auto scene = LoadSceneFile(TestWorld::SourceDir() + "/assets/scenes/dev/showcase.json", &errors);
  ASSERT_TRUE(scene);
  EXPECT_TRUE(errors.empty()) << errors.front();
  world_->Use(std::move(scene));
  world_->StepFrames(60);

  auto* sparks = FindObject("Sparks")->GetComponent<ParticleSystem>();
  EXPECT_GT(sparks->particleCount(), 10);
  auto* trail = FindObject("Shot")->GetComponent<TrailRenderer>();
  EXPECT_GT(trail->positionCount(), 5) << "the orbit animation moves the shot, the trail follows";
  EXPECT_GT(FindObject("Turret")->transform()->localEulerAngles().y, 100) << "the idle clip turns the turret";

  RenderFrame();
  // The additive beam, yellow to orange, over the tower and the crate.
  const Color beam = PixelAt(Vec3(-1.25f, 1.2f, 1.5f));
  EXPECT_GT(beam.r, 0.8f);
  EXPECT_GT(beam.r, beam.b + 0.3f);
  // The translucent pane tints what is behind it but does not hide it.
  const Vec3 paneCentre(1.8f, 0.8f, -1.6f);
  const Color withPane = PixelAt(paneCentre);
  FindObject("Glass")->SetActive(false);
  RenderFrame();
  const Color withoutPane = PixelAt(paneCentre);
  EXPECT_GT(withPane.b - withPane.r, withoutPane.b - withoutPane.r + 0.05f)
      << "pane " << withPane.r << "," << withPane.g << "," << withPane.b;
  // The dark panel in the top-left corner.
  const Color panel = Pixel(width_ * 470 / 1366, height_ - 1 - width_ * 110 / 1366);
  EXPECT_LT(panel.r + panel.g + panel.b, 0.75f);
  EXPECT_GT(panel.b, panel.r);

  // The button row is laid out left to right and a click reaches the button's listeners.
  auto* build = FindObject("Build")->GetComponent<RectTransform>();
  auto* sell = FindObject("Sell")->GetComponent<RectTransform>();
  EXPECT_LT(build->transform()->position().x, sell->transform()->position().x);
  int clicks = 0;
  FindObject("Sell")->GetComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
  EventSystem::SimulateClick(FindObject("Sell"));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace eng
