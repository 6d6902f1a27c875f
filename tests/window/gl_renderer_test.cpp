// The real renderer under a window (Xvfb in CI): known shapes at known pixels, shadows, camera
// movement, screenshots, instancing, effects and the interface on top.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "engine/assets/texture_check.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/window/gl_window_fixture.h"

namespace eng {
namespace {

// "Mostly red": the named channel leads the others by a margin.
bool Dominant(const Color& c, int channel, float margin = 0.15f) {
  // Channels are 0 red, 1 green, 2 blue. With the default margin (0.6, 0.3, 0.4) passes for red,
  // as 0.6 reaches 0.4 + 0.15, while (0.5, 0.4, 0.1) fails against green.
  const float v[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i)
    if (i != channel && v[channel] < v[i] + margin) return false;
  return true;
}

std::string Describe(const Color& c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
  return buf;
}

float Luma(const Color& c) {
  // The weights add up to 1, so a grey keeps its own value and white gives 1.
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

TEST_F(GlWindowTest, ShapesShowTheirColoursAndCastShadows) {
  BuildShapes();
  RenderFrame();
  std::set<int> colours;
  for (int y = 0; y < height_; y += 4)
    for (int x = 0; x < width_; x += 4) {
      const Color c = Pixel(x, y);
      // Each channel is cut to 0..15 and packed into its own four bits, so near-equal shades count
      // once: (1, 0.5, 0) becomes 15 * 256 + 7 * 16 + 0 = 3952.
      colours.insert(int(c.r * 15) * 256 + int(c.g * 15) * 16 + int(c.b * 15));
    }
  EXPECT_GT(colours.size(), 20u) << "the frame is (nearly) blank";

  const Color cube = PixelAt(Vec3(0, 1.5f, -0.5f));  // the face towards the camera
  EXPECT_TRUE(Dominant(cube, 0)) << "cube front " << Describe(cube);
  const Color sphere = PixelAt(Vec3(-3, 1, 0));
  EXPECT_TRUE(Dominant(sphere, 2)) << "sphere " << Describe(sphere);
  // Row 0 is the bottom of the frame, so this samples just below the top edge. The sky needs a
  // lead of just 0.05 in blue.
  const Color sky = Pixel(width_ / 2, height_ - 2);
  EXPECT_TRUE(Dominant(sky, 2, 0.05f)) << "sky " << Describe(sky);

  // The sun at 60 degrees throws the floating cube's shadow 0.87 units towards +z.
  const Color shadow = PixelAt(Vec3(0, 0, 0.87f));
  // The same ground at the same depth, moved 2.5 units sideways out of the shadow, so the two
  // samples differ mainly in whether the sun reaches them.
  const Color lit = PixelAt(Vec3(2.5f, 0, 0.87f));
  EXPECT_LT(Luma(shadow), Luma(lit) * 0.7f) << "shadow " << Describe(shadow) << " vs lit " << Describe(lit);
  // Turning shadows off must bring the dark spot up to the lit value kept from the first frame,
  // which shows the darkness was the shadow and not the ground's colour.
  light_->shadows = false;
  RenderFrame();
  EXPECT_NEAR(Luma(PixelAt(Vec3(0, 0, 0.87f))), Luma(lit), 0.03f) << "without shadows the ground is even";
}

TEST_F(GlWindowTest, ImageChangesWhenTheCameraMoves) {
  BuildShapes();
  RenderFrame();
  // A copy, because the next RenderFrame overwrites pixels_.
  const std::vector<unsigned char> before = pixels_;
  camera_->transform()->Translate(Vec3(2, 0, 0), Space::World);
  RenderFrame();
  ASSERT_EQ(before.size(), pixels_.size());
  size_t changed = 0;
  // Four bytes per pixel with alpha left out. A pixel counts as changed when its three byte
  // differences add up to more than 24, so slight noise is ignored.
  for (size_t i = 0; i < before.size(); i += 4)
    if (std::abs(before[i] - pixels_[i]) + std::abs(before[i + 1] - pixels_[i + 1]) +
            std::abs(before[i + 2] - pixels_[i + 2]) >
        24)
      ++changed;
  EXPECT_GT(changed, before.size() / 4 / 20) << "fewer than 5% of the pixels changed";
}

TEST_F(GlWindowTest, ScreenshotIsAPngOfTheFrame) {
  EXPECT_FALSE(device_->SaveScreenshot(::testing::TempDir() + "never.png")) << "nothing rendered yet";
  BuildShapes();
  RenderFrame();
  const std::string path = ::testing::TempDir() + "vorn_window_test.png";
  std::remove(path.c_str());
  ASSERT_TRUE(device_->SaveScreenshot(path));
  TexturePixels png;
  std::string why;
  ASSERT_TRUE(DecodeTextureFile(path, &png, &why)) << "cannot read back " << why;
  EXPECT_EQ(png.width, width_);
  EXPECT_EQ(png.height, height_);
  // Decoded rows run bottom-up, as the frame's do.
  const Vec3 s = Camera::main()->WorldToScreenPoint(Vec3(0, 1.5f, -0.5f));
  const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
  const unsigned char* p = png.rgba.data() + (static_cast<std::size_t>(y) * png.width + x) * 4;
  const Color frame = Pixel(x, y);
  EXPECT_NEAR(p[0] / 255.0f, frame.r, 0.01f);
  EXPECT_NEAR(p[2] / 255.0f, frame.b, 0.01f);
  EXPECT_FALSE(device_->SaveScreenshot("/nonexistent-dir/x.png"));
  EXPECT_TRUE(world_->log().Contains(LogLevel::Error, "/nonexistent-dir/x.png"));
}

TEST_F(GlWindowTest, SharedMeshAndMaterialDrawInOneInstancedCall) {
  BuildShapes();
  auto shared = std::make_shared<Material>("Crowd");
  shared->color = Color(0.2f, 0.8f, 0.3f);
  MeshRenderer* last = nullptr;
  auto crowd = [&](int n) {
    for (int i = 0; i < n; ++i) {
      MeshRenderer* r = AddShape("c", PrimitiveType::Capsule,
                                 Vec3(-4 + (i % 20) * 0.4f, 0.5f, 2 + (i / 20) * 0.4f), Color(), Vec3(0.2f));
      // Separate but equal materials batch too (files author materials inline).
      if (i % 2)
        r->SetSharedMaterial(shared);
      else
        r->SetSharedMaterial(std::make_shared<Material>(*shared));
      last = r;
    }
  };
  RenderFrame();
  const int base = device_->lastDrawCalls();
  crowd(10);
  RenderFrame();
  const int ten = device_->lastDrawCalls();
  crowd(290);
  RenderFrame();
  const int all = device_->lastDrawCalls();
  EXPECT_EQ(ten, base + 2) << "one shadow and one colour call for the whole crowd";
  // The far rows are smaller on screen and may be drawn with a coarser capsule: a call more in
  // each pass, however many there are.
  EXPECT_LE(all, ten + 2);
  EXPECT_TRUE(Dominant(PixelAt(Vec3(-4 + 0.4f * 5, 0.5f, 2)), 1)) << "the crowd is drawn";
  // A renderer's own changed instance leaves the group.
  last->material()->color = Color(1, 0, 1);
  RenderFrame();
  EXPECT_EQ(device_->lastDrawCalls(), all + 1);
}

TEST_F(GlWindowTest, EffectsAndInterfaceAreDrawn) {
  BuildShapes();
  // A thick yellow line across the ground in front of the cube.
  GameObject* beam = world_->scene().CreateObject("Beam");
  auto* line = beam->AddComponent<LineRenderer>();
  line->SetPositions(std::vector<Vec3>{Vec3(-3, 0.2f, -2), Vec3(3, 0.2f, -2)});
  line->SetWidth(0.6f, 0.6f);
  line->material()->color = Color(1, 0.9f, 0);
  line->material()->SetMainTexture("builtin:white");

  // Particles and a sprite must not break the frame (their look is checked by eye).
  GameObject* fx = world_->scene().CreateObject("Sparks");
  fx->transform()->SetPosition(Vec3(3, 0.5f, 0));
  fx->AddComponent<ParticleSystem>()->Simulate(0.5f);
  GameObject* sp = world_->scene().CreateObject("Sprite");
  sp->transform()->SetPosition(Vec3(-1.5f, 2.5f, 0));
  sp->AddComponent<SpriteRenderer>()->sprite.texture = "builtin:circle";

  // A magenta panel in the top-left corner with white text in it.
  GameObject* canvasGo = world_->scene().CreateObject("Canvas");
  canvasGo->AddComponent<Canvas>();
  GameObject* panel = world_->scene().CreateObject("Panel", canvasGo->transform());
  RectTransform* rt = RectTransform::Of(panel);
  // Anchors and pivot all sit at the top-left corner, so the panel covers 20 to 520 units from the
  // left and 20 to 220 down from the top.
  rt->SetAnchors(Vec2(0, 1), Vec2(0, 1));
  rt->SetPivot(Vec2(0, 1));
  rt->SetAnchoredPosition(Vec2(20, -20));
  rt->SetSizeDelta(Vec2(500, 200));
  panel->AddComponent<Image>()->color = Color(1, 0, 1, 1);
  GameObject* label = world_->scene().CreateObject("Label", panel->transform());
  RectTransform* lrt = RectTransform::Of(label);
  // Anchors spread over the whole parent with a zero size delta make the label exactly as large as
  // the panel.
  lrt->SetAnchors(Vec2(0, 0), Vec2(1, 1));
  lrt->SetSizeDelta(Vec2(0, 0));
  Text* text = label->AddComponent<Text>();
  text->text = "WWWWWW";
  text->fontSize = 120;
  text->color = Color(1, 1, 1, 1);

  RenderFrame();
  const Color yellow = PixelAt(Vec3(-1, 0.2f, -2));
  EXPECT_GT(yellow.r, 0.8f) << Describe(yellow);
  EXPECT_GT(yellow.g, 0.7f) << Describe(yellow);
  EXPECT_LT(yellow.b, 0.2f) << Describe(yellow);

  // Canvas units to pixels: width / 1366. The panel's lower-right corner area has no text.
  const float k = static_cast<float>(width_) / 1366.0f;
  // The point lies 500 units across and 210 down, 20 inside the panel's right edge and 10 above
  // its lower one. Rows count from the bottom, so the distance down is subtracted from height_ -
  // 1.
  const Color corner =
      Pixel(static_cast<int>((20 + 480) * k), height_ - 1 - static_cast<int>((20 + 190) * k));
  EXPECT_NEAR(corner.r, 1, 0.02f) << Describe(corner);
  EXPECT_NEAR(corner.g, 0, 0.02f) << Describe(corner);
  EXPECT_NEAR(corner.b, 1, 0.02f) << Describe(corner);
  int white = 0;
  // Scans the panel's rectangle. Magenta has no green, so a green value above 0.8 marks a glyph
  // pixel.
  for (int y = height_ - 1 - static_cast<int>(220 * k); y < height_ - static_cast<int>(20 * k); ++y)
    for (int x = static_cast<int>(20 * k); x < static_cast<int>(520 * k); ++x)
      if (Pixel(x, y).g > 0.8f) ++white;
  EXPECT_GT(white, 30) << "the label's glyphs are drawn";
  // With the label off, the same scan must find nothing, which ties the white pixels to the text
  // and not to the scene behind the panel.
  text->SetEnabled(false);
  RenderFrame();
  int whiteAfter = 0;
  for (int y = height_ - 1 - static_cast<int>(220 * k); y < height_ - static_cast<int>(20 * k); ++y)
    for (int x = static_cast<int>(20 * k); x < static_cast<int>(520 * k); ++x)
      if (Pixel(x, y).g > 0.8f) ++whiteAfter;
  EXPECT_EQ(whiteAfter, 0);
}

}  // namespace
}  // namespace eng
