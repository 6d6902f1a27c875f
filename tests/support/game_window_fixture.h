#pragma once
// A game world under the real renderer, for window tests: every type the executable registers,
// a hidden window and GL device at 1366 x 768, the shipped assets as the asset folder. Skips
// without a display (run under xvfb-run).

#include <gtest/gtest.h>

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
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/register_types.h"
#include "game/ui/ui_modal.h"
#include "game/ui/ui_object.h"
#include "tests/support/display.h"
#include "tests/support/test_world.h"

namespace vorn::test {

class GameWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1366;
  static constexpr int kHeight = 768;

  explicit GameWindowTest(std::string title) : title_(std::move(title)) {}

  void SetUp() override {
    RegisterGameTypes();
    world_ = std::make_unique<eng::TestWorld>();
    std::string error;
    eng::GlfwWindowOptions options;
    options.visible = false;
    options.vsync = false;
    window_ = eng::GlfwWindow::Create(kWidth, kHeight, title_, options, &error);
    if (!window_) VORN_NO_WINDOW(error);
    device_ = eng::GlRenderDevice::Create(eng::GlRenderOptions{}, &error);
    ASSERT_TRUE(device_) << error;
    eng::Input::SetScreenSize(window_->framebufferWidth(), window_->framebufferHeight());
    eng::Resources::SetRoot(eng::TestWorld::SourceDir() + "/assets");
  }
  // The scene goes before the window, whose GL context its renderers' resources live in.
  void TearDown() override {
    eng::SceneManager::Shutdown();
    device_.reset();
    window_.reset();
    world_.reset();
  }

  // The shipped scene `name` (assets/scenes/NAME.json), active and half a second in; a level's
  // opening message is closed with a click on its OK button, as a player does.
  eng::Scene& UseLevel(const std::string& name) {
    std::vector<std::string> errors;
    auto scene =
        eng::LoadSceneFile(eng::TestWorld::SourceDir() + "/assets/scenes/" + name + ".json", &errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    if (!scene) {
      ADD_FAILURE() << name << " did not load";
      return world_->scene();
    }
    eng::Scene& s = world_->Use(std::move(scene));
    world_->StepSeconds(0.5);
    if (UIModal::IsShown() && UIModal::instance->button) {
      Click(Centre(eng::RectTransform::Of(UIModal::instance->button->gameObject())));
      EXPECT_FALSE(UIModal::IsShown()) << "OK closes the opening message";
      world_->StepSeconds(0.3);  // its fade
    }
    return s;
  }

  // Saves what is drawn now as `name` in $VORN_SHOT_DIR, when that is set.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("VORN_SHOT_DIR");
    if (!dir) return;
    RenderFrame();
    EXPECT_TRUE(device_->SaveScreenshot(std::string(dir) + "/" + name));
  }
  // A click on the centre of a shown interface button.
  void ClickButton(const UIButton& b) {
    ASSERT_TRUE(b.rootObj && b.rootObj->activeInHierarchy()) << "the button is shown";
    Click(Centre(b.rectT.get()));
  }

  // Renders the active scene and reads its pixels back (RGBA, bottom row first).
  void RenderFrame() {
    device_->Render(*eng::SceneManager::Active(), window_->framebufferWidth(), window_->framebufferHeight());
    pixels_ = device_->ReadPixels(&width_, &height_);
  }
  eng::Vec3 PixelAt(eng::Vec2 s) const {
    const std::size_t i =
        (static_cast<std::size_t>(s.y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(s.x)) *
        4;
    return eng::Vec3(pixels_[i], pixels_[i + 1], pixels_[i + 2]) / 255.0f;
  }
  static eng::Vec2 Screen(const eng::Vec3& world) {
    const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(world);
    return eng::Vec2(s.x, s.y);
  }
  // The screen point at the centre of an interface element.
  static eng::Vec2 Centre(eng::RectTransform* r) {
    eng::Canvas::ForceUpdateCanvases();
    const auto c = r->GetWorldCorners();
    eng::Canvas* canvas = eng::Canvas::RootCanvasOf(r->gameObject());
    return canvas->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
  }
  // A mouse click at p, a frame for each of move, press and release.
  void Click(eng::Vec2 p) {
    eng::Input::InjectMousePosition(p);
    world_->StepFrames(1);
    eng::Input::InjectMouseButton(0, true);
    world_->StepFrames(1);
    eng::Input::InjectMouseButton(0, false);
    world_->StepFrames(1);
  }

  std::unique_ptr<eng::TestWorld> world_;
  std::unique_ptr<eng::GlfwWindow> window_;
  std::unique_ptr<eng::GlRenderDevice> device_;
  std::vector<unsigned char> pixels_;
  int width_ = 0, height_ = 0;

 private:
  std::string title_;
};

}  // namespace vorn::test
