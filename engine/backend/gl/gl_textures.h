#pragma once
// Textures by path, loaded once with stb_image (PNG, JPEG, ...) and mipmapped. A path is
// "builtin:<name>" for a texture made in code, an absolute file path, or a path under the
// asset folder with or without its extension (texture_check.h resolves it and holds the size
// limits). A texture that cannot be loaded is reported once, as an error, and drawn with the
// magenta-and-black "missing" pattern so that it shows.

#include "engine/backend/gl/gl_api.h"

#include <string>
#include <unordered_map>

namespace eng {

struct GlTexture {
  GLuint id = 0;
  int width = 1;
  int height = 1;
};

class GlTextures {
 public:
  GlTextures();
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;

  // The texture for `path`; the white one for an empty or failed path.
  const GlTexture& Get(const std::string& path);
  const GlTexture& white() const { return white_; }
  const GlTexture& missing() const { return missing_; }
  // Uploads or replaces a single-channel texture drawn as white with that alpha (font atlases).
  const GlTexture& UploadAlpha(const std::string& key, const unsigned char* pixels, int width, int height);

 private:
  GlTexture Load(const std::string& path);
  GlTexture Builtin(const std::string& name, bool* known);
  std::unordered_map<std::string, GlTexture> cache_;
  GlTexture white_;
  GlTexture missing_;
};

}  // namespace eng
