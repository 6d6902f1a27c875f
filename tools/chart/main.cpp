// vorn_chart CHART.json OUT.png: draws the line chart the file describes (chart.h) as a PNG.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/chart/chart.h"

// Reads the whole JSON file into memory, then parses, draws and writes in turn, returning 2 for a
// wrong argument count, 1 for a failure and 0 for success.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vorn_chart CHART.json OUT.png\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "vorn_chart: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  vorn::chart::Chart chart;
  std::string error;
  // The || stops at the first failure, so a chart that fails to parse isn't drawn.
  if (!vorn::chart::Parse(text, &chart, &error) ||
      !vorn::chart::WritePng(vorn::chart::Draw(chart), argv[2], &error)) {
    std::fprintf(stderr, "vorn_chart: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
