#pragma once
// A real window and OpenGL renderer for the window tests, plus a small scene of known shapes.
// Skips the test (with the reason) where no display can be opened.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/gl/gl_render_device.h"
#include "engine/backend/glfw/glfw_window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/test_world.h"

namespace eng {

class GlWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override;
  void TearDown() override;

  // Renders the active scene and reads the frame back.
  void RenderFrame();
  Color Pixel(int x, int y) const;
  Color PixelAt(const Vec3& world) const;  // the pixel the main camera projects `world` to

  // Ground, a red cube floating above it, a blue sphere, a sun at 60 degrees and the main camera.
  void BuildShapes();
  MeshRenderer* AddShape(const char* name, PrimitiveType type, const Vec3& pos, const Color& color,
                         const Vec3& scale = Vec3(1));

  std::unique_ptr<TestWorld> world_;
  std::unique_ptr<GlfwWindow> window_;
  std::unique_ptr<GlRenderDevice> device_;
  Camera* camera_ = nullptr;
  Light* light_ = nullptr;
  std::vector<unsigned char> pixels_;
  int width_ = 0, height_ = 0;
};

}  // namespace eng
