// Writes the interface icons as PNG files under the folder given: <folder>/icons/gold.png, ...
// (see icons.cpp for the list). Run at build time; nothing it writes is kept in git.

#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/icons/icons.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vorn_icons <output folder>\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  for (const auto& r : vorn::icons::Recipes()) {
    const std::filesystem::path file = out / (r.name + ".png");
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const vorn::icons::Image img = r.draw();
    if (!stbi_write_png(file.string().c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
      std::fprintf(stderr, "vorn_icons: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  return 0;
}
