// The web build's image decoder, in place of engine/assets/image_decode.cpp: libpng is not
// there, stb_image (from Debian's stb headers, compiled into the wasm as PNG only) is. The
// page's images are the game's own, checked by the native validator when the page is built.

#include <stb/stb_image.h>

#include <climits>
#include <cstring>

#include "engine/assets/image_decode.h"

namespace eng {

bool DecodePng(std::span<const unsigned char> bytes, int maxSide, TexturePixels* out, std::string* reason) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    *reason = "the file is too large";
    return false;
  }
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &n)) {
    *reason = std::string("not a PNG that can be read (") + stbi_failure_reason() + ")";
    return false;
  }
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
    *reason = "its size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range";
    return false;
  }
  unsigned char* px = stbi_load_from_memory(bytes.data(), size, &w, &h, &n, 4);
  if (!px) {
    *reason = std::string("its pixels cannot be decoded (") + stbi_failure_reason() + ")";
    return false;
  }
  TexturePixels t;
  t.width = w;
  t.height = h;
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  t.rgba.resize(row * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)  // bottom-up
    std::memcpy(t.rgba.data() + row * static_cast<std::size_t>(h - 1 - y),
                px + row * static_cast<std::size_t>(y), row);
  stbi_image_free(px);
  if (out) *out = std::move(t);
  return true;
}

}  // namespace eng
