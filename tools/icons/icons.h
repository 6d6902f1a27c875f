#pragma once
// The interface icons, drawn in code from a few shapes (discs, boxes, polygons, strokes) with
// antialiased edges and a dark outline, so that no picture lives in git. Content names them by
// path: "textures/icons/<name>" for icon `name`.

#include <string>
#include <vector>

namespace vorn::icons {

constexpr int kSize = 64;

struct Image {
  int width = kSize;
  int height = kSize;
  std::vector<unsigned char> rgba;  // rows top first
};

struct Recipe {
  std::string name;
  Image (*draw)();
};

const std::vector<Recipe>& Recipes();

}  // namespace vorn::icons
