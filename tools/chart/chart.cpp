/*
 * Turns a JSON description into a line chart: Parse checks the text and fills a Chart, Draw paints
 * it into an Image in memory, and WritePng saves the pixels. PanelFrame links data to pixels: it
 * fixes a panel's rectangle and axis ranges, and the grid, curves and legend are placed from that
 * Frame. Painting ends in Set, which clips to the image, so the drawing helpers pass coordinates
 * on unchecked. There are no layers, so the order of calls in Draw decides what covers what.
 */
#include "tools/chart/chart.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ui/font.h"

namespace vorn::chart {

namespace {

using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb kBackground{255, 255, 255};
constexpr Rgb kPanelBack{246, 246, 246};
constexpr Rgb kGrid{215, 215, 215};
constexpr Rgb kAxis{90, 90, 90};
constexpr Rgb kText{30, 30, 30};
// The right margin holds the legend: names start 36 pixels past the panel, which leaves them 114
// of the 150.
constexpr int kMarginLeft = 64, kMarginRight = 150, kMarginTop = 40, kMarginBottom = 44, kGap = 34;
constexpr int kTextSize = 13, kTitleSize = 17;

// Pixels outside the image are dropped. Otherwise the colour is mixed in by alpha: 30 over 255 at
// 0.5 gives 142.5, stored as 143.
void Set(Image& img, int x, int y, const Rgb& c, float alpha = 1) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
  std::uint8_t* p = &img.rgb[(static_cast<std::size_t>(y) * img.width + x) * 3];
  for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::lround(p[k] + (c[k] - p[k]) * alpha));
}

// x1 and y1 are exclusive, which is why callers add 1 to cover a frame's right and bottom edge.
void Fill(Image& img, int x0, int y0, int x1, int y1, const Rgb& c) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Set(img, x, y, c);
}

// A line two pixels wide: a 2x2 dot at every step along the longer axis.
void Line(Image& img, std::pair<int, int> a, std::pair<int, int> b, const Rgb& c) {
  // At least one step, so a line whose ends coincide divides by 1 and still leaves a dot.
  const int steps = std::max({std::abs(b.first - a.first), std::abs(b.second - a.second), 1});
  for (int i = 0; i <= steps; ++i) {
    const int x =
        static_cast<int>(std::lround(a.first + (b.first - a.first) * static_cast<double>(i) / steps));
    const int y =
        static_cast<int>(std::lround(a.second + (b.second - a.second) * static_cast<double>(i) / steps));
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) Set(img, x + dx, y + dy, c);
  }
}

// Draws `s` with its left end at x (align 0), centre (0.5) or right end (1); baseline at y.
void Text(Image& img, const std::string& s, int x, int y, int size, float align = 0, const Rgb& c = kText) {
  eng::Font& font = eng::Font::Default();
  if (!font.loaded()) return;
  const std::u32string cps = eng::DecodeUtf8(s);
  // The whole width is measured first, because the pen's start depends on it: at align 1 the text
  // begins a full width left of x.
  float width = 0;
  for (char32_t cp : cps) width += font.Advance(cp, static_cast<float>(size));
  float pen = static_cast<float>(x) - width * align;
  for (char32_t cp : cps) {
    const eng::Font::Glyph& g = font.GetGlyph(cp, size);
    const auto& atlas = font.atlasPixels();
    // The glyph's uv is a fraction of the atlas, so multiplying by the atlas size gives its corner
    // in pixels.
    const int ax = static_cast<int>(std::lround(g.uv.x * font.atlasWidth()));
    const int ay = static_cast<int>(std::lround(g.uv.y * font.atlasHeight()));
    for (int gy = 0; gy < g.height; ++gy)
      for (int gx = 0; gx < g.width; ++gx) {
        const std::uint8_t cover = atlas[static_cast<std::size_t>(ay + gy) * font.atlasWidth() + ax + gx];
        if (cover) Set(img, static_cast<int>(pen) + g.xoff + gx, y + g.yoff + gy, c, cover / 255.0f);
      }
    pen += g.advance;
  }
}

// A round step (1, 2 or 5 times a power of ten) giving about `ticks` grid lines over span.
double NiceStep(double span, int ticks) {
  // Span must be above zero for the logarithm. A span of 47 with 4 ticks gives raw 11.75 and mag
  // 10; 10 is too small, so the step is 20.
  const double raw = span / std::max(1, ticks);
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (raw <= m * mag) return m * mag;
  // Reached when raw is above 5 * mag: 7 gives 10.
  return 10 * mag;
}

std::string Number(double v) {
  char buf[32];
  // One decimal is enough for the grid: PanelFrame keeps the y range at least 1 long, so the
  // smallest y step is 0.5, and x lines stand at whole numbers.
  if (std::fabs(v - std::round(v)) < 1e-9)
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

}  // namespace

// Does no clipping, unlike Set: (x, y) must lie inside the image.
std::array<std::uint8_t, 3> Image::At(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

// Pixel rows grow downwards, so y0 lands on bottom and y1 on top. With left 64, right 810 and x
// from 0 to 10, x = 5 lands on 437. An empty range maps to the left or bottom edge instead of
// dividing by zero, and values outside the range land outside the frame.
std::pair<int, int> Frame::PixelOf(double x, double y) const {
  const double fx = x1 > x0 ? (x - x0) / (x1 - x0) : 0;
  const double fy = y1 > y0 ? (y - y0) / (y1 - y0) : 0;
  return {static_cast<int>(std::lround(left + fx * (right - left))),
          static_cast<int>(std::lround(bottom - fy * (bottom - top)))};
}

std::array<std::uint8_t, 3> SeriesColour(std::size_t i) {
  static const Rgb palette[] = {{31, 119, 180},  {255, 127, 14}, {44, 160, 44},   {214, 39, 40},
                                {148, 103, 189}, {140, 86, 75},  {227, 119, 194}, {23, 190, 207},
                                {188, 189, 34},  {127, 127, 127}};
  return palette[i % std::size(palette)];
}

Frame PanelFrame(const Chart& c, std::size_t panel) {
  Frame f;
  const int n = std::max<int>(1, static_cast<int>(c.panels.size()));
  // Height left for the panels after margins and gaps. At height 640 with two panels it is 640 -
  // 40 - 44 - 34 = 522, so each gets 261: rows 40 to 301 and 335 to 596.
  const int inner = c.height - kMarginTop - kMarginBottom - kGap * (n - 1);
  const int each = std::max(1, inner / n);
  f.left = kMarginLeft;
  f.right = std::max(f.left + 1, c.width - kMarginRight);
  f.top = kMarginTop + static_cast<int>(panel) * (each + kGap);
  f.bottom = f.top + each;
  // x over every panel (they share it); y from 0 (or the lowest value) to a round top.
  bool any = false;
  // ymin and ymax are real starting values, so the y range always takes in 0 to 1, even without
  // points. The x values are replaced by the first point, so waves 30 to 40 don't stretch the axis
  // back to 0.
  double xmin = 0, xmax = 1, ymin = 0, ymax = 1;
  for (const Panel& p : c.panels)
    for (const Series& s : p.series)
      for (const auto& [x, y] : s.points) {
        xmin = any ? std::min(xmin, x) : x;
        xmax = any ? std::max(xmax, x) : x;
        any = true;
      }
  f.x0 = any ? xmin : 0;
  // A single x value gets a range one unit wide, so the axis has a length.
  f.x1 = any && xmax > xmin ? xmax : f.x0 + 1;
  // An index past the last panel keeps the default y range; Draw relies on this for a chart
  // without panels.
  if (panel < c.panels.size())
    for (const Series& s : c.panels[panel].series)
      for (const auto& pt : s.points) {
        ymin = std::min(ymin, pt.second);
        ymax = std::max(ymax, pt.second);
      }
  // The span is at least 1 here, as NiceStep needs. Values from -3 to 47 give a step of 20 and an
  // axis from -20 to 60.
  const double step = NiceStep(ymax - ymin, 4);
  f.y0 = std::floor(ymin / step) * step;
  f.y1 = std::max(f.y0 + step, std::ceil(ymax / step) * step);
  return f;
}

Image Draw(const Chart& c) {
  Image img;
  img.width = std::max(1, c.width);
  img.height = std::max(1, c.height);
  img.rgb.assign(static_cast<std::size_t>(img.width) * img.height * 3, 255);
  Fill(img, 0, 0, img.width, img.height, kBackground);
  Text(img, c.title, img.width / 2, kMarginTop - 16, kTitleSize, 0.5f);
  for (std::size_t p = 0; p < c.panels.size(); ++p) {
    const Frame f = PanelFrame(c, p);
    Fill(img, f.left, f.top, f.right + 1, f.bottom + 1, kPanelBack);
    const double ystep = NiceStep(f.y1 - f.y0, 4);
    // Adding ystep repeatedly gathers rounding error; the small tolerance keeps the line at y1
    // from being lost.
    for (double y = f.y0; y <= f.y1 + ystep * 1e-6; y += ystep) {
      const int py = f.PixelOf(f.x0, y).second;
      Fill(img, f.left, py, f.right + 1, py + 1, kGrid);
      Text(img, Number(y), f.left - 6, py + 4, kTextSize, 1);
    }
    // Steps below 1 are ruled out, so x lines fall on whole numbers. The first is the first
    // multiple of xstep at or after x0.
    const double xstep = std::max(1.0, NiceStep(f.x1 - f.x0, 10));
    for (double x = std::ceil(f.x0 / xstep) * xstep; x <= f.x1 + xstep * 1e-6; x += xstep) {
      const int px = f.PixelOf(x, f.y0).first;
      Fill(img, px, f.top, px + 1, f.bottom + 1, kGrid);
      // The panels share the x axis, so its numbers stand under the lowest one alone.
      if (p + 1 == c.panels.size()) Text(img, Number(x), px, f.bottom + 16, kTextSize, 0.5f);
    }
    // The axes go over the grid lines that share their pixels, and the curves come after both.
    Fill(img, f.left, f.bottom, f.right + 1, f.bottom + 1, kAxis);
    Fill(img, f.left, f.top, f.left + 1, f.bottom + 1, kAxis);
    Text(img, c.panels[p].name, f.left + 6, f.top + 15, kTextSize);
    const std::vector<Series>& series = c.panels[p].series;
    for (std::size_t s = 0; s < series.size(); ++s) {
      const auto& pts = series[s].points;
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto px = f.PixelOf(pts[i].first, pts[i].second);
        // The first point is joined to itself, so a series with one point still shows as a dot.
        Line(img, i ? f.PixelOf(pts[i - 1].first, pts[i - 1].second) : px, px, SeriesColour(s));
      }
    }
  }
  // The legend: the first panel's series names, right of the panels.
  if (!c.panels.empty()) {
    // Colours go by index, so the legend fits the other panels only if they list their series in
    // the same order.
    const Frame f = PanelFrame(c, 0);
    for (std::size_t s = 0; s < c.panels[0].series.size(); ++s) {
      const int y = f.top + 8 + static_cast<int>(s) * 18;
      Fill(img, f.right + 14, y, f.right + 30, y + 3, SeriesColour(s));
      Text(img, c.panels[0].series[s].name, f.right + 36, y + 6, kTextSize);
    }
  }
  const Frame last = PanelFrame(c, c.panels.empty() ? 0 : c.panels.size() - 1);
  Text(img, c.xLabel, (last.left + last.right) / 2, last.bottom + 34, kTextSize, 0.5f);
  return img;
}

// Builds a local Chart and moves it out at the end, so a failed check leaves *out as it was.
bool Parse(const std::string& text, Chart* out, std::string* error) {
  // With exceptions turned off, bad syntax yields a discarded value, which the first check turns
  // into an error.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  const auto fail = [&](const std::string& why) {
    *error = why;
    return false;
  };
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  Chart c;
  c.title = j.value("title", "");
  c.xLabel = j.value("x_label", "");
  // A missing key keeps the Chart's own default.
  c.width = j.value("width", c.width);
  c.height = j.value("height", c.height);
  if (c.width < 200 || c.height < 150 || c.width > 8000 || c.height > 8000)
    return fail("width and height must be 200..8000 and 150..8000 pixels");
  if (!j.contains("panels") || !j["panels"].is_array()) return fail("\"panels\" must be an array");
  for (std::size_t p = 0; p < j["panels"].size(); ++p) {
    const nlohmann::json& jp = j["panels"][p];
    const std::string where = "panels[" + std::to_string(p) + "]";
    if (!jp.is_object() || !jp.contains("series") || !jp["series"].is_array())
      return fail(where + ": wants {\"name\": ..., \"series\": [...]}");
    Panel panel;
    panel.name = jp.value("name", "");
    for (std::size_t s = 0; s < jp["series"].size(); ++s) {
      const nlohmann::json& js = jp["series"][s];
      // Names the faulty place in the message, such as panels[0].series[2].
      const std::string at = where + ".series[" + std::to_string(s) + "]";
      if (!js.is_object() || !js.contains("points") || !js["points"].is_array())
        return fail(at + ": wants {\"name\": ..., \"points\": [[x, y], ...]}");
      Series series;
      series.name = js.value("name", "");
      for (const nlohmann::json& pt : js["points"]) {
        if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number())
          return fail(at + ": a point is not [x, y]: " + pt.dump());
        series.points.emplace_back(pt[0].get<double>(), pt[1].get<double>());
      }
      panel.series.push_back(std::move(series));
    }
    c.panels.push_back(std::move(panel));
  }
  *out = std::move(c);
  return true;
}

bool WritePng(const Image& img, const std::string& path, std::string* error) {
  // Rows are packed without padding, so the stride is three bytes times the width.
  if (stbi_write_png(path.c_str(), img.width, img.height, 3, img.rgb.data(), img.width * 3)) return true;
  *error = "cannot write " + path;
  return false;
}

}  // namespace vorn::chart
