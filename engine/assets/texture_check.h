#pragma once
// What a texture path in content may name, checked without a GPU so that the validator and
// the renderer's loader agree: "builtin:<name>" for a texture made in code, an absolute file,
// or a path under the asset folder with or without ".png" (then the same path in the folder of
// textures drawn at build time, VORN_GENERATED_ASSETS). Texture files are PNG only, told by
// their signature; the header is checked, and refused when it claims more than
// kMaxTextureSide on a side or kMaxTexturePixels in all, before any pixel memory is taken.
// Every texture read (the validator, the renderer, tests) goes through DecodeTextureFile.

#include <span>
#include <string>
#include <vector>

#include "engine/assets/image_decode.h"

namespace eng {

inline constexpr int kMaxTextureSide = 8192;
inline constexpr long long kMaxTexturePixels = 4096LL * 4096;  // 64 MiB as RGBA
inline constexpr const char* kBuiltinTexturePrefix = "builtin:";

// The names the renderer makes in code; it must make exactly these (gl_textures.cpp).
std::span<const char* const> BuiltinTextureNames();

struct TextureInfo {
  std::string builtin;  // the name after "builtin:", when the path names one
  std::string file;     // the image file found, otherwise
  int width = 0;
  int height = 0;
};

// Resolves the path and reads only the image header. False with *error: an unknown built-in,
// no file, not a PNG, or over the size limits.
bool ProbeTexture(const std::string& path, TextureInfo* info, std::string* error);

// Checks a file path (not a built-in) as the probe does, then decodes it to RGBA; a truncated
// or corrupt image fails here. False with *error, which names the file and what is wrong.
// `out` may be null (the validator only checks).
bool DecodeTextureFile(const std::string& file, TexturePixels* out, std::string* error);
// The same for bytes already read; `name` stands for the file in messages.
bool DecodeTextureBytes(std::span<const unsigned char> bytes, const std::string& name, TexturePixels* out,
                        std::string* error);

}  // namespace eng
