// The interface batch under the real renderer: how many draw calls a canvas costs when plain
// images, texts and sprites of several textures interleave, and that every quad still samples
// its own texture after the batch shares units between them.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/temp_dir.h"
#include "tests/window/gl_window_fixture.h"

namespace eng {
namespace {

class GlUiBatchTest : public GlWindowTest {
 protected:
  void SetUp() override {
    GlWindowTest::SetUp();
    if (IsSkipped()) return;
    oldRoot_ = Resources::Root();
    dir_ = temp_.Path();
    Resources::SetRoot(dir_.string());
    BuildShapes();
    canvas_ = world_->scene().CreateObject("Canvas")->AddComponent<Canvas>();
  }
  void TearDown() override {
    if (!dir_.empty()) {
      Resources::SetRoot(oldRoot_);
    }
    GlWindowTest::TearDown();
  }

  // A 4 x 4 texture of one colour, as a sprite name under the test's asset folder.
  std::string SolidTexture(int i, const Color& c) {
    const std::string name = "solid" + std::to_string(i);
    std::vector<unsigned char> px;
    for (int k = 0; k < 16; ++k)
      px.insert(px.end(), {static_cast<unsigned char>(c.r * 255), static_cast<unsigned char>(c.g * 255),
                           static_cast<unsigned char>(c.b * 255), 255});
    EXPECT_TRUE(stbi_write_png((dir_ / (name + ".png")).string().c_str(), 4, 4, 4, px.data(), 16));
    return name;
  }
  // A square in canvas units (1366 wide) with its lower-left corner at (x, y) from the bottom-left.
  Image* Square(float x, float y, float size, const Color& c, const std::string& texture = "") {
    GameObject* go = world_->scene().CreateObject("Cell", canvas_->transform());
    RectTransform* rt = RectTransform::Of(go);
    rt->SetAnchors(Vec2(0, 0), Vec2(0, 0));
    rt->SetPivot(Vec2(0, 0));
    rt->SetAnchoredPosition(Vec2(x, y));
    rt->SetSizeDelta(Vec2(size, size));
    Image* img = go->AddComponent<Image>();
    img->color = c;
    img->sprite.texture = texture;
    return img;
  }
  void Label(Image* on, const char* s) {
    GameObject* go = world_->scene().CreateObject("Label", on->transform());
    RectTransform* rt = RectTransform::Of(go);
    rt->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    rt->SetSizeDelta(Vec2(0, 0));
    Text* t = go->AddComponent<Text>();
    t->text = s;
    t->fontSize = 50;
    t->color = Color(1, 1, 1, 1);
  }
  // Draw calls of the canvas alone: the frame with it less the frame without.
  int CanvasCalls() {
    canvas_->SetEnabled(false);
    RenderFrame();
    const int without = device_->lastDrawCalls();
    canvas_->SetEnabled(true);
    RenderFrame();
    return device_->lastDrawCalls() - without;
  }
  Color CanvasPixel(float x, float y) const {  // canvas units from the bottom-left
    const float k = static_cast<float>(width_) / 1366.0f;
    return Pixel(static_cast<int>(x * k), static_cast<int>(y * k));
  }

  test::TempDir temp_;
  std::filesystem::path dir_;
  std::string oldRoot_;
  Canvas* canvas_ = nullptr;
};

// Hues far enough apart to tell apart in an 8-bit frame.
Color Hue(int i) {
  const float r = (i & 1) ? 0.9f : 0.1f, g = (i & 2) ? 0.9f : 0.1f, b = (i & 4) ? 0.9f : 0.1f;
  return (i & 8) ? Color(r * 0.5f + 0.05f, g * 0.5f + 0.05f, b * 0.5f + 0.05f, 1) : Color(r, g, b, 1);
}

TEST_F(GlUiBatchTest, InterleavedImagesTextsAndSpritesShareCallsAndKeepTheirTextures) {
  struct Case {
    const char* what;
    int sprites;  // distinct sprite textures, each between a plain cell and its label
    int calls;
  };
  // Every call holds the white texture and the font atlas, so six sprites fit beside them.
  const Case cases[] = {
      {"plain cells and labels only", 0, 1}, {"six sprites fill one call", 6, 1},
      {"a seventh opens a second", 7, 2},    {"twelve fill two", 12, 2},
      {"thirteen need three", 13, 3},
  };
  int next = 0;  // texture files are never reused, so no case finds another's upload
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    canvas_->SetEnabled(false);  // the last case's canvas stays off
    canvas_ = world_->scene().CreateObject("Canvas")->AddComponent<Canvas>();
    const int cells = std::max(c.sprites, 6);
    std::vector<Image*> sprites;
    std::vector<Image*> plain;
    for (int i = 0; i < cells; ++i) {
      const float x = 20 + (i % 8) * 160.0f, y = 100 + (i / 8) * 160.0f;
      plain.push_back(Square(x, y, 60, Color(0.5f, 0.5f, 0.5f, 1)));
      if (i < c.sprites)
        sprites.push_back(Square(x + 70, y, 60, Color(1, 1, 1, 1), SolidTexture(next++, Hue(i))));
      Label(plain.back(), "W");
    }
    EXPECT_EQ(CanvasCalls(), c.calls);
    for (int i = 0; i < c.sprites; ++i) {
      const Color want = Hue(i);
      const Color got = CanvasPixel(20 + (i % 8) * 160.0f + 100, 100 + (i / 8) * 160.0f + 30);
      EXPECT_NEAR(got.r, want.r, 0.03f) << "sprite " << i;
      EXPECT_NEAR(got.g, want.g, 0.03f) << "sprite " << i;
      EXPECT_NEAR(got.b, want.b, 0.03f) << "sprite " << i;
    }
    // The labels still sample the atlas (white glyphs on grey), not a sprite or the white square.
    const int last = cells - 1;
    const float x0 = 20 + (last % 8) * 160.0f, y0 = 100 + (last / 8) * 160.0f;
    int white = 0, grey = 0;
    for (float y = y0 + 2; y < y0 + 58; y += 2)
      for (float x = x0 + 2; x < x0 + 58; x += 2) {
        const Color p = CanvasPixel(x, y);
        if (p.r > 0.85f && p.g > 0.85f && p.b > 0.85f) ++white;
        if (std::abs(p.r - 0.5f) < 0.03f && std::abs(p.b - 0.5f) < 0.03f) ++grey;
      }
    EXPECT_GT(white, 3) << "the last label's glyph is drawn";
    EXPECT_GT(grey, white) << "the glyph covers only part of its cell";
  }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Canvas groups multiply down the hierarchy, stop at one that ignores its parents, and count
// from above the canvas too; a group at zero hides what it holds.
TEST_F(GlUiBatchTest, CanvasGroupsFadeEverythingUnderThem) {
  auto group = [&](GameObject* parent, float alpha, bool ignoreParents = false) {
    GameObject* go = world_->scene().CreateObject("Group", parent->transform());
    RectTransform* rt = RectTransform::Of(go);
    rt->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    rt->SetSizeDelta(Vec2(0, 0));
    auto* g = go->AddComponent<CanvasGroup>();
    g->alpha = alpha;
    g->ignoreParentGroups = ignoreParents;
    return go;
  };
  const Color red(1, 0, 0, 1);
  auto redUnder = [&](float x, GameObject* parent) {
    Image* img = Square(x, 100, 100, red);
    if (parent) img->transform()->SetParent(parent->transform(), false);
    return img;
  };
  GameObject* root = canvas_->gameObject();
  redUnder(100, group(root, 0.5f));
  redUnder(300, group(root, 0));
  Image* ignoring = redUnder(500, group(root, 0));
  ignoring->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
  redUnder(700, group(group(root, 0.5f), 0.5f));
  redUnder(900, nullptr);

  canvas_->SetEnabled(false);
  RenderFrame();
  std::vector<Color> bg;
  for (int i = 0; i < 5; ++i) bg.push_back(CanvasPixel(150 + i * 200.0f, 150));
  canvas_->SetEnabled(true);
  auto expect = [&](const std::vector<float>& alphas, const char* phase) {
    RenderFrame();
    for (int i = 0; i < 5; ++i) {
      const Color got = CanvasPixel(150 + i * 200.0f, 150);
      const float a = alphas[static_cast<std::size_t>(i)];
      EXPECT_NEAR(got.r, bg[i].r * (1 - a) + a, 0.03f) << phase << ", square " << i;
      EXPECT_NEAR(got.g, bg[i].g * (1 - a), 0.03f) << phase << ", square " << i;
    }
  };
  // Half, hidden, ignoring its hidden parent, half of half, no group.
  expect({0.5f, 0, 1, 0.25f, 1}, "groups inside the canvas");
  GameObject* holder = world_->scene().CreateObject("Holder");
  holder->AddComponent<CanvasGroup>()->alpha = 0.5f;
  root->transform()->SetParent(holder->transform(), false);
  expect({0.25f, 0, 1, 0.125f, 0.5f}, "a half group above the canvas");
}

}  // namespace
}  // namespace eng
