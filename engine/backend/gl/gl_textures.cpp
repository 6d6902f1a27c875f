/*
 * Turns texture paths and raw coverage bytes into OpenGL textures, and keeps them in one cache for
 * the object's lifetime. A lookup that misses goes through probing, then either a generator for
 * built-in images or the file decoder, and ends in an RGBA8 upload. Failures yield the shared
 * placeholder, which is cached like a real result, so a bad path is logged once and not retried.
 * Cache entries may therefore share an id with the white or placeholder texture, which both
 * deletion and re-upload must check for. Construction, lookups and destruction all make GL calls,
 * so they need the context current.
 */
#include "engine/backend/gl/gl_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/assets/texture_check.h"
#include "engine/log/log.h"

namespace eng {

namespace {

GlTexture UploadRgba(const unsigned char* rgba, int w, int h, bool repeat, bool mipmaps) {
  GlTexture t;
  t.width = w;
  t.height = h;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Without mipmaps the filter must not ask for them: GL would treat the texture as incomplete and
  // not sample its image.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

using Pixel = std::array<unsigned char, 4>;

std::vector<unsigned char> Generate(int w, int h, Pixel (*fn)(float u, float v)) {
  std::vector<unsigned char> px(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Samples at pixel centres, so u and v stay strictly between 0 and 1; with w = 8, x = 3
      // gives 0.4375 and x = 4 gives 0.5625.
      const Pixel p = fn((x + 0.5f) / w, (y + 0.5f) / h);
      std::copy(p.begin(), p.end(), px.begin() + (y * w + x) * 4);
    }
  return px;
}

// Clamps to 0..1 before scaling, so callers may pass values outside that range; 0.5 becomes 128.
unsigned char Byte(float v) {
  return static_cast<unsigned char>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
}

}  // namespace

GlTextures::GlTextures() {
  const unsigned char one[4] = {255, 255, 255, 255};
  white_ = UploadRgba(one, 1, 1, true, false);
  // Magenta and black squares, 8 x 8 pixels, nearest-looking even when stretched.
  auto px = Generate(8, 8, [](float u, float v) {
    const bool on = (static_cast<int>(u * 2) + static_cast<int>(v * 2)) % 2 == 0;
    return on ? Pixel{255, 0, 255, 255} : Pixel{0, 0, 0, 255};
  });
  missing_ = UploadRgba(px.data(), 8, 8, true, false);
}

GlTextures::~GlTextures() {
  // Entries holding a shared id are skipped here, since those two textures are deleted once below.
  for (auto& [k, t] : cache_)
    if (t.id && t.id != white_.id && t.id != missing_.id) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_.id);
  glDeleteTextures(1, &missing_.id);
}

// Generated images are uploaded anew on each call; only the cache in Get keeps them from being
// repeated.
GlTexture GlTextures::Builtin(const std::string& name, bool* known) {
  *known = true;
  if (name == "white") return white_;
  if (name == "missing") return missing_;
  if (name == "particle") {  // soft round spot
    auto px = Generate(64, 64, [](float u, float v) {
      const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
      // The corners lie beyond d = 1, and pow of a negative base with a fractional exponent is
      // NaN, hence the clamp at 0.
      const float a = std::pow(std::fmax(0.0f, 1 - d), 1.6f);
      return Pixel{255, 255, 255, Byte(a)};
    });
    return UploadRgba(px.data(), 64, 64, false, true);
  }
  if (name == "circle") {  // hard-edged disc, antialiased
    auto px = Generate(64, 64, [](float u, float v) {
      const float d = std::hypot(u - 0.5f, v - 0.5f) * 64;
      // d is in pixels, so alpha falls from 1 to 0 across one pixel: d = 30.5 is opaque, 31 gives
      // 128, 31.5 is clear.
      return Pixel{255, 255, 255, Byte(31.5f - d)};
    });
    return UploadRgba(px.data(), 64, 64, false, true);
  }
  if (name == "stripes") {  // bright dashes along u: a scrolling offset shows as motion
    auto px = Generate(64, 16, [](float u, float v) {
      // One full cosine period, brightest at both ends, so the image repeats along u without a
      // seam.
      const float band = 0.5f + 0.5f * std::cos(u * 2 * 3.14159265f);
      const float edge = 1 - std::pow(std::fabs(v - 0.5f) * 2, 4.0f);
      return Pixel{255, 255, 255, Byte((0.25f + 0.75f * band) * edge)};
    });
    return UploadRgba(px.data(), 64, 16, true, true);
  }
  if (name == "checker") {
    auto px = Generate(64, 64, [](float u, float v) {
      const bool on = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 == 0;
      const unsigned char c = on ? 255 : 222;
      return Pixel{c, c, c, 255};
    });
    return UploadRgba(px.data(), 64, 64, true, true);
  }
  *known = false;
  return white_;
}

GlTexture GlTextures::Load(const std::string& path) {
  TextureInfo info;
  std::string why;
  TexturePixels px;
  if (ProbeTexture(path, &info, &why)) {
    if (!info.builtin.empty()) {
      bool known = false;
      GlTexture t = Builtin(info.builtin, &known);
      if (known) return t;
      why = "built-in texture \"" + path + "\" is listed but not made";
    } else if (DecodeTextureFile(info.file, &px, &why)) {
      return UploadRgba(px.rgba.data(), px.width, px.height, true, true);
    }
  }
  Log::Error("render: " + why + "; drawn as missing");
  return missing_;
}

const GlTexture& GlTextures::Get(const std::string& path) {
  if (path.empty()) return white_;
  auto it = cache_.find(path);
  if (it == cache_.end()) it = cache_.emplace(path, Load(path)).first;
  return it->second;
}

const GlTexture& GlTextures::UploadAlpha(const std::string& key, const unsigned char* pixels, int width,
                                         int height) {
  GlTexture& t = cache_[key];
  // A shared id must not be written to, or everything drawn with white or the placeholder would
  // change. An id of the entry's own is kept and its image replaced.
  if (!t.id || t.id == white_.id || t.id == missing_.id) glGenTextures(1, &t.id);
  t.width = width;
  t.height = height;
  // White with the coverage as alpha, spelled out: WebGL2 has no texture swizzle.
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                  255);
  for (std::size_t i = 0, n = rgba.size() / 4; i < n; ++i) rgba[i * 4 + 3] = pixels[i];
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  return t;
}

}  // namespace eng
