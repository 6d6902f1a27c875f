#pragma once
// The one place font files are decoded. font_face.cpp reads them with FreeType; a build for
// another platform may put its own source in place of that file, with the same promises: any
// bytes at all are refused with a reason or give a face whose every answer stays in bounds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class FontFace {
 public:
  struct Bitmap {
    int width = 0, height = 0;
    int left = 0;                        // pen position to the bitmap's left edge, pixels
    int top = 0;                         // baseline to the bitmap's top row, pixels, y up
    std::vector<std::uint8_t> coverage;  // width x height, row-major, top row first
  };

  // nullptr with *reason (what is wrong, without the file's name) when the bytes are no
  // usable scalable font with a Unicode character map.
  static std::unique_ptr<FontFace> Load(std::vector<unsigned char> bytes, std::string* reason);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Font units; emScale turns them into ems.
  float emScale() const { return emScale_; }
  int ascent() const { return ascent_; }    // above the baseline, positive
  int descent() const { return descent_; }  // below the baseline, negative
  int lineGap() const { return lineGap_; }

  // 0 for a code point the font lacks (its "missing" glyph).
  int GlyphIndex(char32_t cp) const;
  // Font units; 0 when the glyph cannot be read.
  int Advance(int glyph) const;
  // The glyph's coverage at an em size of pixelSize pixels; false (and no pixels) when it
  // cannot be drawn or is larger than maxSide on a side.
  bool Render(int glyph, int pixelSize, int maxSide, Bitmap* out) const;

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  float emScale_ = 0;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace eng
