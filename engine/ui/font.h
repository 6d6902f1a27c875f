#pragma once
// The interface font: DejaVu Sans (decoded by font_face.h), for text measurement (headless too)
// and a glyph atlas the renderer uploads.
//
// Sizes are em sizes in any unit (canvas units for layout); metrics scale linearly. When the
// font file is missing or unreadable the font warns once and measures with fixed-width
// metrics, so layout still works; its glyphs then have no pixels. A damaged file is named with
// what is wrong; the default font falls back to kSystemPath when $VORN_FONT is unusable.
// Bold uses the "-Bold" file beside the regular one when it exists, else the regular face.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"

namespace eng {

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view s);

class Font {
 public:
  static constexpr const char* kSystemPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // A glyph in the atlas, for one pixel size. Offsets are pixels from the pen position on the
  // baseline to the bitmap's top-left corner, y downwards. uv: u0, v0, u1, v1 with v = 0 at the
  // atlas's first row.
  struct Glyph {
    int width = 0, height = 0;
    int xoff = 0, yoff = 0;
    Vec4 uv{0, 0, 0, 0};
    float advance = 0;  // pixels
  };

  // fallbackPath: loaded instead, with a warning, when `path` is unusable.
  explicit Font(const std::string& path, const std::string& boldPath = "",
                const std::string& fallbackPath = "");
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Loaded on first use from $VORN_FONT, else (or when that is unusable) kSystemPath.
  static Font& Default();
  // The next Default() loads again (after changing VORN_FONT).
  static void ResetDefault();
  static std::string DefaultPath();
  // "DejaVuSans.ttf" -> "DejaVuSans-Bold.ttf".
  static std::string BoldPathFor(const std::string& regularPath);

  bool loaded() const { return regular_ != nullptr; }
  bool hasBold() const { return bold_ != nullptr; }
  const std::string& path() const { return path_; }

  float Advance(char32_t cp, float size, bool bold = false) const;
  float Ascent(float size) const;   // above the baseline, positive
  float Descent(float size) const;  // below the baseline, positive
  // Baseline to baseline.
  float LineHeight(float size) const;

  // Rasterises the glyph into the atlas on first use. Space and missing glyphs have no pixels.
  const Glyph& GetGlyph(char32_t cp, int pixelSize, bool bold = false);
  // Single channel (coverage), atlasWidth() × atlasHeight(), row-major.
  const std::vector<std::uint8_t>& atlasPixels() const { return atlas_; }
  int atlasWidth() const { return atlasW_; }
  int atlasHeight() const { return atlasH_; }
  // Changes whenever pixels are added or the atlas grows.
  std::uint32_t atlasVersion() const { return atlasVersion_; }

 private:
  struct Face;
  const Face* FaceFor(bool bold) const;
  bool Reserve(int w, int h, int* x, int* y);
  void RefreshUvs();

  std::string path_;
  std::unique_ptr<Face> regular_;
  std::unique_ptr<Face> bold_;

  struct Placed {
    Glyph glyph;
    int x = 0, y = 0;
  };
  std::unordered_map<std::uint64_t, Placed> glyphs_;
  std::vector<std::uint8_t> atlas_;
  int atlasW_ = 512, atlasH_ = 512;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
  std::uint32_t atlasVersion_ = 0;
  bool warnedFull_ = false;
  Glyph empty_;
};

}  // namespace eng
