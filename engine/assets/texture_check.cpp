/*
 * Resolves a texture path from content to a built-in name or a file, and checks that file as PNG,
 * by its header alone or with a full decode. ProbeTexture settles the path and hands the first
 * file it finds to ProbeFile, which reads 33 bytes. DecodeTextureFile takes a path already
 * resolved, reads the file whole and passes the bytes to DecodeTextureBytes. Both routes go
 * through PngHeader, so probe and decode apply the same format and size rules.
 */
#include "engine/assets/texture_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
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
  // A variable that is set but empty counts as unset and falls through to the path fixed at
  // compile time.
  if (const char* env = std::getenv("VORN_GENERATED_ASSETS"); env && *env) return env;
#ifdef VORN_GENERATED_ASSETS
  return VORN_GENERATED_ASSETS;
#else
  return "";
#endif
}

// What the first bytes say a file is, for the message when it is not a PNG.
const char* KindOf(const unsigned char* b, std::size_t n) {
  auto starts = [&](const char* magic, std::size_t len) {
    return n >= len && std::memcmp(b, magic, len) == 0;
  };
  if (n == 0) return "an empty file";
  if (starts("\xff\xd8\xff", 3)) return "a JPEG image";
  if (starts("GIF8", 4)) return "a GIF image";
  if (starts("BM", 2)) return "a BMP image";
  if (n >= 2 && b[0] == 'P' && b[1] >= '1' && b[1] <= '7') return "a PNM (PBM, PGM, PPM or PAM) image";
  // RIFF is a container shared with other formats such as WAV, so the tag at offset 8 decides, and
  // 12 bytes are needed to see it.
  if (starts("RIFF", 4) && n >= 12 && std::memcmp(b + 8, "WEBP", 4) == 0) return "a WebP image";
  if (starts("8BPS", 4)) return "a PSD image";
  if (starts("#?RADIANCE", 10) || starts("#?RGBE", 6)) return "an HDR image";
  return nullptr;
}

// Big-endian, as PNG stores its numbers: bytes 00 00 02 00 give 512. Each byte is widened before
// the shift because a plain int would overflow for a b[0] of 0x80 and up.
std::uint32_t Be32(const unsigned char* b) {
  return (static_cast<std::uint32_t>(b[0]) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
         (static_cast<std::uint32_t>(b[2]) << 8) | b[3];
}

// Textures are PNG only: the signature and the header chunk are checked here, before any
// decoder sees the file, so that no other format's reader is ever reached.
bool PngHeader(const std::string& file, const unsigned char* b, std::size_t n, int* w, int* h,
               std::string* error) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The length test comes first, so a short or empty buffer, even one with a null pointer, is not
  // compared.
  if (n < 8 || std::memcmp(b, sig, 8) != 0) {
    const char* kind = KindOf(b, n);
    *error = file + " is not a PNG image (" + (kind ? std::string("it is ") + kind : "no PNG signature") +
             "); textures must be PNG files";
    return false;
  }
  // IHDR: length 13, type, width, height, bit depth, colour type, compression, filter, interlace.
  if (n < 8 + 8 + 13 || Be32(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0) {
    *error = file + " is not a PNG image that can be read (its header chunk is missing or cut short)";
    return false;
  }
  // The 29 bytes required above cover offsets 0 to 28, so the reads from here up to b[28] stay in
  // range.
  const std::uint32_t pw = Be32(b + 16), ph = Be32(b + 20);
  const unsigned depth = b[24], colour = b[25];
  const bool known = (colour == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
                     (colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
                     ((colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16));
  if (!known || b[26] != 0 || b[27] != 0 || b[28] > 1) {
    *error = file + " is not a PNG image that can be read (bit depth " + std::to_string(depth) +
             ", colour type " + std::to_string(colour) + " is no PNG layout)";
    return false;
  }
  // Both sides are bounded before the product is looked at, so the later casts to int lose
  // nothing. 8192 x 2048 is exactly 16777216 pixels and passes; 8192 x 4096 keeps to the side
  // limit but has twice the pixels and is refused.
  if (pw == 0 || ph == 0 || pw > kMaxTextureSide || ph > kMaxTextureSide ||
      static_cast<long long>(pw) * ph > kMaxTexturePixels) {
    *error = file + " is " + std::to_string(pw) + " x " + std::to_string(ph) +
             " pixels; textures may be at most " + std::to_string(kMaxTextureSide) + " on a side and " +
             std::to_string(kMaxTexturePixels) + " pixels in all";
    return false;
  }
  *w = static_cast<int>(pw);
  *h = static_cast<int>(ph);
  return true;
}

// Header only: the first 33 bytes.
bool ProbeFile(const std::string& file, int* w, int* h, std::string* error) {
  unsigned char b[33] = {};
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    *error = file + " cannot be opened (" + std::strerror(errno) + ")";
    return false;
  }
  const std::size_t got = std::fread(b, 1, sizeof b, f);
  std::fclose(f);
  return PngHeader(file, b, got, w, h, error);
}

// The whole file, when it is no larger than a texture at the size limit could be.
bool ReadWhole(const std::string& file, std::vector<unsigned char>* bytes, std::string* error) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  constexpr std::uintmax_t kMaxFile = 256u << 20;
  if (ec || size > kMaxFile) {
    *error = file + (ec ? " cannot be read (" + ec.message() + ")"
                        : " is " + std::to_string(size >> 20) + " MiB; texture files may be at most " +
                              std::to_string(kMaxFile >> 20) + " MiB");
    return false;
  }
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    *error = file + " cannot be opened (" + std::strerror(errno) + ")";
    return false;
  }
  bytes->resize(static_cast<std::size_t>(size));
  const std::size_t got = bytes->empty() ? 0 : std::fread(bytes->data(), 1, bytes->size(), f);
  std::fclose(f);
  // Drops the tail that fread did not fill, should the file shrink after its size was taken, so no
  // zero padding reaches the decoder.
  bytes->resize(got);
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
    // Order is priority: "textures/stone" is tried in the asset folder as written, then with .png,
    // and only then the same two ways in the generated folder. An absolute path gets one try,
    // exactly as written.
    candidates = {base, base + ".png"};
    if (const std::string gen = GeneratedAssetsDir(); !gen.empty()) {
      const std::string g = gen + "/" + path;
      candidates.insert(candidates.end(), {g, g + ".png"});
    }
  }
  for (const auto& file : candidates) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    // Set before the header is read, so a caller can tell a bad file from a missing one when this
    // returns false; TextureChecker::CheckReference relies on it. The first file found settles the
    // answer: a broken one is not passed over for a later candidate.
    out.file = file;
    return ProbeFile(file, &out.width, &out.height, &err);
  }
  err = "texture \"" + path + "\" not found (looked for " + candidates.front() +
        (candidates.size() > 1 ? " with or without .png" : "") + ")";
  return false;
}

bool DecodeTextureFile(const std::string& file, TexturePixels* out, std::string* error) {
  std::string why;
  std::string& err = error ? *error : why;
  std::vector<unsigned char> bytes;
  return ReadWhole(file, &bytes, &err) && DecodeTextureBytes(bytes, file, out, &err);
}

bool DecodeTextureBytes(std::span<const unsigned char> bytes, const std::string& name, TexturePixels* out,
                        std::string* error) {
  std::string why;
  std::string& err = error ? *error : why;
  int w = 0, h = 0;
  // The size matters only to the check, so w and h are dropped. DecodePng is given the side limit
  // alone, so the limit on total pixels rests on this call.
  if (!PngHeader(name, bytes.data(), bytes.size(), &w, &h, &err)) return false;
  std::string reason;
  if (!DecodePng(bytes, kMaxTextureSide, out, &reason)) {
    err = name + " cannot be decoded as a PNG image (" + reason + ")";
    return false;
  }
  return true;
}

}  // namespace eng
