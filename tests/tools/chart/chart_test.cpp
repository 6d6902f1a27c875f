// The balance report's line charts: a PNG of the asked size, each series' colour on the pixels
// its data puts it, and clear refusals of a broken chart file.

#include "tools/chart/chart.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "tests/support/temp_dir.h"

namespace vorn::chart {
namespace {

// Both life series start at (0, 20) and overlap there, so the tests sample to the right of that
// point, where the lines have parted.
Chart TwoSeries() {
  Chart c;
  c.width = 640;
  c.height = 480;
  // Life falls on one seed and stays on the other; gold climbs.
  c.panels.push_back({"life", {{"seed 1", {{0, 20}, {10, 0}}}, {"seed 2", {{0, 20}, {10, 20}}}}});
  c.panels.push_back({"gold", {{"seed 1", {{0, 0}, {10, 300}}}}});
  return c;
}

TEST(Chart, EachSeriesIsDrawnWhereItsDataSays) {
  const Chart c = TwoSeries();
  const Image img = Draw(c);
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 480);
  const Frame life = PanelFrame(c, 0), gold = PanelFrame(c, 1);
  EXPECT_LT(life.bottom, gold.top);                                  // stacked, one below the other
  EXPECT_LT(life.PixelOf(0, 20).second, life.PixelOf(0, 0).second);  // more is higher up
  // The points follow from the ends of each line: the first life series is 20 - 2x, so x = 5 gives
  // 10 and x = 2.5 gives 15; the second stays at 20; gold is 30x, so 5 gives 150 and 8 gives 240.
  struct Case {
    const Frame& frame;
    double x, y;
    std::size_t series;
  } on[] = {{life, 5, 10, 0}, {life, 2.5, 15, 0}, {life, 7, 20, 1}, {gold, 5, 150, 0}, {gold, 8, 240, 0}};
  for (const Case& k : on) {
    const auto [px, py] = k.frame.PixelOf(k.x, k.y);
    EXPECT_EQ(img.At(px, py), SeriesColour(k.series)) << k.x << "," << k.y;
  }
  // Away from every line: no series colour.
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{5, 5}, {2, 2}, {8, 15}}) {
    // At x = 5, 2 and 8 the falling line is at 10, 16 and 4 and the flat one at 20, so y = 5, 2
    // and 15 are clear of both.
    const auto [px, py] = life.PixelOf(x, y);
    EXPECT_NE(img.At(px, py), SeriesColour(0));
    EXPECT_NE(img.At(px, py), SeriesColour(1));
  }
  // Gold's line is at 240 for x = 8, so 40 lies far below it.
  const auto [gx, gy] = gold.PixelOf(8, 40);
  EXPECT_NE(img.At(gx, gy), SeriesColour(0));
}

TEST(Chart, TheFileIsAPngOfTheChartsSize) {
  std::string error;
  Chart c;
  ASSERT_TRUE(Parse(R"({"title": "level2", "width": 500, "height": 300,
                        "panels": [{"name": "life", "series": [{"name": "seed 1", "points": [[0, 20], [8, 7]]}]}]})",
                    &c, &error))
      << error;
  const eng::test::TempDir dir;
  const std::string file = dir.Sub("chart.png");
  ASSERT_TRUE(WritePng(Draw(c), file, &error)) << error;
  int w = 0, h = 0, n = 0;
  // The last argument makes stb_image return three bytes a pixel whatever the file holds, so the
  // index below steps by 3 and not by n.
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 300);
  // Halfway between (0, 20) and (8, 7) lies (4, 13.5), which is on the line.
  const auto [x, y] = PanelFrame(c, 0).PixelOf(4, 13.5);
  const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
  EXPECT_EQ((std::array<std::uint8_t, 3>{px[i], px[i + 1], px[i + 2]}), SeriesColour(0));
  stbi_image_free(px);
  EXPECT_FALSE(WritePng(Draw(c), dir.Sub("no/such/folder/x.png"), &error));
}

TEST(Chart, ABrokenFileSaysWhatIsWrong) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {"[1, 2]", "not a JSON object"},
      {R"({"panels": 3})", "\"panels\" must be an array"},
      {R"({"panels": [{"name": "life"}]})", "panels[0]: wants {\"name\": ..., \"series\": [...]}"},
      {R"({"panels": [{"series": [{"points": [[1, "x"]]}]}]})",
       "panels[0].series[0]: a point is not [x, y]: [1,\"x\"]"},
      {R"({"width": 10, "panels": []})", "width and height must be 200..8000 and 150..8000 pixels"},
  };
  // The whole message is compared, so the panel and series indices and the echoed value must match
  // too.
  for (const Case& k : cases) {
    Chart c;
    std::string error;
    EXPECT_FALSE(Parse(k.json, &c, &error)) << k.json;
    EXPECT_EQ(error, k.error);
  }
}

}  // namespace
}  // namespace vorn::chart
