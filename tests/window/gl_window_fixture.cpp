/*
 * Gives a window test its own world, hidden window and GL device, and reads the drawn frame back
 * for colour checks. RenderFrame copies the frame into pixels_, width_ and height_, which Pixel
 * and PixelAt then index. A colour query therefore needs a RenderFrame before it, and later scene
 * changes don't show until the next one.
 */
#include "tests/window/gl_window_fixture.h"

#include "engine/scene/scene_manager.h"
#include "tests/support/display.h"

namespace eng {

void GlWindowTest::SetUp() {
  world_ = std::make_unique<TestWorld>();
  std::string error;
  GlfwWindowOptions options;
  options.visible = false;
  options.vsync = false;
  window_ = GlfwWindow::Create(kWidth, kHeight, "vorn window test", options, &error);
  if (!window_) VORN_NO_WINDOW(error);
  GlRenderOptions ro;
  // Comes after the window, since GL calls need a current context.
  device_ = GlRenderDevice::Create(ro, &error);
  ASSERT_TRUE(device_) << error;
  Input::SetScreenSize(window_->framebufferWidth(), window_->framebufferHeight());
}

// The device goes before the window, because GL objects can be freed only while their context
// exists.
void GlWindowTest::TearDown() {
  SceneManager::Shutdown();
  device_.reset();
  window_.reset();
  world_.reset();
}

void GlWindowTest::RenderFrame() {
  device_->Render(*SceneManager::Active(), window_->framebufferWidth(), window_->framebufferHeight());
  pixels_ = device_->ReadPixels(&width_, &height_);
  // Four bytes per pixel. A failed ASSERT leaves just this function, so the calling test runs on.
  ASSERT_EQ(pixels_.size(), static_cast<size_t>(width_ * height_ * 4));
}

Color GlWindowTest::Pixel(int x, int y) const {
  // In a frame 320 wide, pixel (2, 1) starts at byte (320 + 2) * 4 = 1288.
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  return Color(pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, 1);
}

Color GlWindowTest::PixelAt(const Vec3& world) const {
  const Vec3 s = Camera::main()->WorldToScreenPoint(world);
  return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
}

MeshRenderer* GlWindowTest::AddShape(const char* name, PrimitiveType type, const Vec3& pos,
                                     const Color& color, const Vec3& scale) {
  GameObject* go = world_->scene().CreateObject(name);
  go->transform()->SetPosition(pos);
  go->transform()->SetLocalScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = type;
  auto m = std::make_shared<Material>(name);
  m->color = color;
  r->SetSharedMaterial(m);
  return r;
}

void GlWindowTest::BuildShapes() {
  AddShape("Ground", PrimitiveType::Plane, Vec3(0, 0, 0), Color(0.8f, 0.8f, 0.8f), Vec3(2));
  AddShape("RedCube", PrimitiveType::Cube, Vec3(0, 1.5f, 0), Color(0.9f, 0.1f, 0.1f));
  AddShape("BlueSphere", PrimitiveType::Sphere, Vec3(-3, 1, 1), Color(0.1f, 0.2f, 0.9f), Vec3(2));

  GameObject* sun = world_->scene().CreateObject("Sun");
  sun->transform()->SetEulerAngles(Vec3(60, 0, 0));  // shines down and towards +z
  light_ = sun->AddComponent<Light>();

  GameObject* cam = world_->scene().CreateObject("MainCamera");
  cam->transform()->SetPosition(Vec3(0, 6, -8));
  // LookRotation gets a direction, target minus position: (0, -5.5, 8).
  cam->transform()->SetRotation(math::LookRotation(Vec3(0, 0.5f, 0) - Vec3(0, 6, -8)));
  camera_ = cam->AddComponent<Camera>();
}

}  // namespace eng
