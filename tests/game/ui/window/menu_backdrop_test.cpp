// The title screen drawn over its moving backdrop: wherever the camera's orbit has got to, the
// white lines nearest the bright horizon and clouds (the motto under the name, "Tap to start"
// under Play) sit on a ground dark enough to keep a contrast of at least 3:1, while the middle
// of the screen shows the scenery in full colour. Set VORN_SHOT_DIR to keep the pictures
// (title_0.png ...). Skips without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/rect_transform.h"
#include "tests/support/game_window_fixture.h"

namespace vorn {
namespace {

class MenuBackdropTest : public test::GameWindowTest {
 protected:
  MenuBackdropTest() : GameWindowTest("menu backdrop") {}
  void SetUp() override {
    GameWindowTest::SetUp();
    eng::InstallSceneLoader();
  }
  static float Luminance(eng::Vec3 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }
  // The brightest pixel of the rows just below an interface element, across its width: the
  // ground its text is read against.
  float BrightestUnder(const char* name) {
    eng::GameObject* o = eng::FindObject(name);
    EXPECT_TRUE(o) << name;
    if (!o) return 1;
    eng::Canvas::ForceUpdateCanvases();
    const auto c = eng::RectTransform::Of(o)->GetWorldCorners();
    eng::Canvas* canvas = eng::Canvas::RootCanvasOf(o);
    const eng::Vec2 lo = canvas->WorldToScreenPoint(c[0]), hi = canvas->WorldToScreenPoint(c[2]);
    float brightest = 0;
    for (float y = lo.y - 8; y < lo.y - 2; y += 1)
      for (float x = std::max(lo.x, 0.f); x < std::min(hi.x, static_cast<float>(width_)); x += 2)
        brightest = std::max(brightest, Luminance(PixelAt(eng::Vec2(x, y))));
    return brightest;
  }
  float MeanAround(eng::Vec2 centre, int halfWidth, int halfHeight) {
    float sum = 0;
    int n = 0;
    for (int y = -halfHeight; y < halfHeight; y += 2)
      for (int x = -halfWidth; x < halfWidth; x += 2, ++n)
        sum += Luminance(PixelAt(centre + eng::Vec2(static_cast<float>(x), static_cast<float>(y))));
    return sum / static_cast<float>(n);
  }
};

TEST_F(MenuBackdropTest, TheTitleReadsOverTheSceneryAllTheWayRoundTheOrbit) {
  UseLevel("Map");
  for (int i = 0; i < 4; ++i) {
    RenderFrame();
    Shot("title_" + std::to_string(i) + ".png");
    // Relative luminance; white text on L keeps (1 + 0.05) / (L + 0.05) >= 3 while L <= 0.3.
    EXPECT_LE(BrightestUnder("Motto"), 0.3f) << "view " << i;
    EXPECT_LE(BrightestUnder("TapToStart"), 0.3f) << "view " << i;
    // The island in the middle is not dimmed with them.
    EXPECT_GT(MeanAround(eng::Vec2(kWidth / 2.f, kHeight * 0.5f), 200, 80), 0.3f) << "view " << i;
    world_->StepFrames(240, 0.25);  // a quarter of the orbit
  }
}

}  // namespace
}  // namespace vorn
