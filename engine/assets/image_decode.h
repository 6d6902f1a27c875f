#pragma once
// The one place image bytes are decoded. Content images are PNG only: the caller has checked
// the signature and the header's size (texture_check.cpp) before it hands the bytes here.
// image_decode.cpp decodes with libpng; a build for another platform may put its own source
// in place of that file, with the same promises: any bytes at all are refused with a reason
// rather than read past their end, and pixels come out as 8-bit RGBA, rows bottom-up.

#include <span>
#include <string>
#include <vector>

namespace eng {

struct TexturePixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // rows bottom-up: uv (0, 0) is the bottom-left pixel
};

// False with *reason (what is wrong, without the file's name) when the bytes are not a whole,
// sound PNG of at most maxSide pixels on a side.
bool DecodePng(std::span<const unsigned char> bytes, int maxSide, TexturePixels* out, std::string* reason);

}  // namespace eng
