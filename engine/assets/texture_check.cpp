/*
 * Resolves a texture path from content to a built-in name or an image file, and decodes image
 * files to RGBA. ProbeTexture settles built-in names first, then hands the first existing
 * candidate to ProbeFile, which reads the claimed size and applies the limits. DecodeTextureFile
 * goes through the same ProbeFile before stb_image allocates pixels, so both refuse an oversized
 * image with the same message. Failures come back as false plus a text; logging is left to the
 * caller.
 */
#include "engine/assets/texture_check.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/assets/resources.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

const char* const kBuiltins[] = {"white", "particle", "circle", "stripes", "checker", "missing"};

std::string JoinedBuiltins() {
  std::string s;
  for (const char* n : kBuiltins) s += std::string(s.empty() ? "" : ", ") + n;
  return s;
}

// Textures drawn at build time (tools/icons) live beside the generated sounds; the same
// environment variable moves both (audio_clip.cpp).
std::string GeneratedAssetsDir() {
  // A variable that is set but empty counts as unset, so the compiled-in folder still applies.
  if (const char* env = std::getenv("VORN_GENERATED_ASSETS"); env && *env) return env;
#ifdef VORN_GENERATED_ASSETS
  return VORN_GENERATED_ASSETS;
#else
  return "";
#endif
}

// Size from a PNG's IHDR. stb refuses a PNG over 1 GiB of pixels as "unknown image type";
// this lets the message say how big it claims to be.
bool PngSize(const std::string& file, int* w, int* h) {
  unsigned char b[24] = {};
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  const std::size_t got = std::fread(b, 1, sizeof b, f);
  std::fclose(f);
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (got < sizeof b || std::memcmp(b, sig, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
  auto be32 = [&b](int at) {
    return (static_cast<unsigned>(b[at]) << 24) | (static_cast<unsigned>(b[at + 1]) << 16) |
           (static_cast<unsigned>(b[at + 2]) << 8) | b[at + 3];
  };
  // The signature takes 8 bytes and the IHDR length and type another 8, so width sits at 16 and
  // height at 20, high byte first: 00 00 04 00 is 1024.
  const unsigned pw = be32(16), ph = be32(20);
  // Larger values would not fit the int results.
  if (pw > 0x7fffffffu || ph > 0x7fffffffu) return false;
  *w = static_cast<int>(pw);
  *h = static_cast<int>(ph);
  return true;
}

// Header only: a few bytes are read for the claimed size.
bool ProbeFile(const std::string& file, int* w, int* h, std::string* error) {
  int n = 0;
  if (!PngSize(file, w, h) && !stbi_info(file.c_str(), w, h, &n)) {
    *error = file + " is not an image that can be read (" + stbi_failure_reason() + ")";
    return false;
  }
  // The product is taken in 64 bits. 8192 x 2048 is exactly the pixel limit and passes; 8192 x
  // 4096 fails although both sides are allowed.
  if (*w <= 0 || *h <= 0 || *w > kMaxTextureSide || *h > kMaxTextureSide ||
      static_cast<long long>(*w) * *h > kMaxTexturePixels) {
    *error = file + " is " + std::to_string(*w) + " x " + std::to_string(*h) + " pixels; textures may be at most " +
             std::to_string(kMaxTextureSide) + " on a side and " + std::to_string(kMaxTexturePixels) +
             " pixels in all";
    return false;
  }
  return true;
}

}  // namespace

std::span<const char* const> BuiltinTextureNames() {
  return kBuiltins;
}

bool ProbeTexture(const std::string& path, TextureInfo* info, std::string* error) {
  TextureInfo local;
  TextureInfo& out = info ? *info : local;
  std::string why;
  std::string& err = error ? *error : why;
  const std::string prefix = kBuiltinTexturePrefix;
  if (path.rfind(prefix, 0) == 0) {
    const std::string name = path.substr(prefix.size());
    if (std::find(std::begin(kBuiltins), std::end(kBuiltins), name) == std::end(kBuiltins)) {
      err = "no built-in texture \"" + path + "\" (" + JoinedBuiltins() + ")";
      return false;
    }
    out.builtin = name;
    return true;
  }
  std::vector<std::string> candidates;
  if (fs::path(path).is_absolute()) {
    candidates.push_back(path);
  } else {
    const std::string base = Resources::FilePath(path);
    // The path as written comes first, so a name that already has its extension matches before a
    // suffix is added.
    candidates = {base, base + ".png", base + ".jpg"};
    if (const std::string gen = GeneratedAssetsDir(); !gen.empty()) {
      const std::string g = gen + "/" + path;
      candidates.insert(candidates.end(), {g, g + ".png", g + ".jpg"});
    }
  }
  for (const auto& file : candidates) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    // Set before the probe, so a caller can tell a broken file (file filled) from a missing one
    // (file empty) when the result is false.
    out.file = file;
    // The first existing file decides: a broken one fails here and later candidates are not tried.
    return ProbeFile(file, &out.width, &out.height, &err);
  }
  err = "texture \"" + path + "\" not found (looked for " + candidates.front() +
        (candidates.size() > 1 ? " with .png or .jpg" : "") + ")";
  return false;
}

bool DecodeTextureFile(const std::string& file, TexturePixels* out, std::string* error) {
  int w = 0, h = 0;
  std::string why;
  std::string& err = error ? *error : why;
  if (!ProbeFile(file, &w, &h, &err)) return false;
  int n = 0;
  stbi_set_flip_vertically_on_load(1);  // a process-wide setting; every load here wants it
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!px) {
    err = file + " cannot be decoded (" + stbi_failure_reason() + ")";
    return false;
  }
  // With a null out the image is still fully decoded, which lets a caller check a file without
  // keeping its pixels.
  if (out) {
    out->width = w;
    out->height = h;
    out->rgba.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  }
  stbi_image_free(px);
  return true;
}

}  // namespace eng
