// The web build's font decoder, in place of engine/ui/font_face.cpp: FreeType is not there,
// stb_truetype (from Debian's stb headers, compiled into the wasm) is. The page carries one
// font, the packed DejaVu Sans; the same metrics come out as with FreeType, glyph pixels
// differ a little (its own rasteriser).

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ui/font_face.h"

namespace eng {

namespace {
constexpr int kMaxMetricEms = 8;  // as font_face.cpp: further from the baseline is a broken table
}

struct FontFace::Impl {
  std::vector<unsigned char> bytes;  // stb_truetype reads from these for the face's life
  stbtt_fontinfo info{};
  int unitsPerEm = 0;
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(std::vector<unsigned char> bytes, std::string* reason) {
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  if (impl->bytes.empty()) {
    *reason = "the file is empty";
    return nullptr;
  }
  const int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
  // stb_truetype refuses a font without a Unicode character map here too.
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
    *reason = "not a font that can be read, or one without a Unicode character map";
    return nullptr;
  }
  const float unit = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
  const int em = unit > 0 ? static_cast<int>(std::lround(1.0f / unit)) : 0;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
  const int limit = kMaxMetricEms * em;
  if (em <= 0 || ascent <= descent || std::abs(ascent) > limit || std::abs(descent) > limit || gap < 0 ||
      gap > 2 * limit) {
    *reason = "its line metrics are out of range (units per em " + std::to_string(em) + ", ascender " +
              std::to_string(ascent) + ", descender " + std::to_string(descent) + ")";
    return nullptr;
  }
  impl->unitsPerEm = em;
  std::unique_ptr<FontFace> face(new FontFace(std::move(impl)));
  face->emScale_ = 1.0f / static_cast<float>(em);
  face->ascent_ = ascent;
  face->descent_ = descent;
  face->lineGap_ = gap;
  return face;
}

int FontFace::GlyphIndex(char32_t cp) const {
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
}

int FontFace::Advance(int glyph) const {
  if (glyph < 0 || glyph >= impl_->info.numGlyphs) return 0;
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &lsb);
  return std::clamp(advance, 0, kMaxMetricEms * impl_->unitsPerEm);
}

bool FontFace::Render(int glyph, int pixelSize, int maxSide, Bitmap* out) const {
  *out = Bitmap{};
  if (glyph < 0 || glyph >= impl_->info.numGlyphs || pixelSize <= 0 || pixelSize > 2 * maxSide) return false;
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return false;
  out->width = w;
  out->height = h;
  out->left = x0;
  out->top = -y0;  // stb_truetype's boxes are y down from the baseline
  out->coverage.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  stbtt_MakeGlyphBitmap(&impl_->info, out->coverage.data(), w, h, w, scale, scale, glyph);
  return true;
}

}  // namespace eng
