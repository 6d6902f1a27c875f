#pragma once
// Line charts as PNG files for the balance report: panels stacked top to bottom sharing the x
// axis (waves), one coloured line per series (a seed), grid lines at round steps with their
// numbers, a title and a legend. Text is drawn with the interface font (eng::Font); without
// it the chart has no text but the same lines.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vorn::chart {

struct Series {
  std::string name;
  std::vector<std::pair<double, double>> points;  // (x, y), drawn in order
};

struct Panel {
  std::string name;
  std::vector<Series> series;
};

struct Chart {
  std::string title;
  std::string xLabel;
  int width = 960;
  int height = 640;
  std::vector<Panel> panels;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows top first
  std::array<std::uint8_t, 3> At(int x, int y) const;
};

// Where a panel's data lands: its plotting area in pixels and the ranges of its axes.
struct Frame {
  int left = 0, top = 0, right = 0, bottom = 0;
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  // The pixel of data point (x, y), rounded.
  std::pair<int, int> PixelOf(double x, double y) const;
};

// The colour of series i (a fixed palette, repeated).
std::array<std::uint8_t, 3> SeriesColour(std::size_t i);
Frame PanelFrame(const Chart& c, std::size_t panel);
Image Draw(const Chart& c);

// {"title": "...", "x_label": "wave", "width": 960, "height": 640,
//  "panels": [{"name": "life", "series": [{"name": "seed 1", "points": [[0, 20], [1, 18]]}]}]}
// False with *error naming what is wrong.
bool Parse(const std::string& json, Chart* out, std::string* error);
// False with *error when the file cannot be written.
bool WritePng(const Image& img, const std::string& path, std::string* error);

}  // namespace vorn::chart
