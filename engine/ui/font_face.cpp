/*
 * Turns the bytes of a font file into a FontFace that answers in font units and renders single
 * glyphs to tightly packed coverage. Load checks everything the later calls rely on: an outline
 * font, a Unicode character map and sane line metrics. The FreeType face is shared state that
 * Render changes, both its pixel size and its glyph slot, so results are copied out before the
 * next call.
 */
#include "engine/ui/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstdlib>
#include <string>

namespace eng {

namespace {

// FreeType's own error texts are compiled out of Debian's library; this is its table.
std::string ErrorText(FT_Error e) {
#undef FTERRORS_H_
// Including FreeType's error header again with these macros turns each of its entries into a
// {code, text} row of kErrors.
#define FT_ERRORDEF(code, value, text) {value, text},
#define FT_ERROR_START_LIST \
  static const struct {     \
    int value;              \
    const char* text;       \
  } kErrors[] = {
#define FT_ERROR_END_LIST \
  { 0, nullptr }          \
  }                       \
  ;
#include FT_ERRORS_H
  // The null text ends the table, not the value 0, which is also the code for success.
  for (int i = 0; kErrors[i].text; ++i)
    if (kErrors[i].value == e) return kErrors[i].text;
  return "FreeType error " + std::to_string(e);
}

// Line metrics further than this from the baseline, in ems, are a broken table.
constexpr int kMaxMetricEms = 8;

}  // namespace

struct FontFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<unsigned char> bytes;  // FreeType reads from these for the face's life
  // The face goes before the library that owns it, and bytes outlives both because members are
  // destroyed after this body.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(std::vector<unsigned char> bytes, std::string* reason) {
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  if (FT_Error e = FT_Init_FreeType(&impl->library)) {
    *reason = "the font library cannot start (" + ErrorText(e) + ")";
    return nullptr;
  }
  if (impl->bytes.empty()) {
    *reason = "the file is empty";
    return nullptr;
  }
  if (FT_Error e = FT_New_Memory_Face(impl->library, impl->bytes.data(),
                                      static_cast<FT_Long>(impl->bytes.size()), 0, &impl->face)) {
    // Keeps ~Impl from releasing a face that was not opened.
    impl->face = nullptr;
    *reason = "not a font that can be read: " + ErrorText(e);
    return nullptr;
  }
  FT_Face f = impl->face;
  if (!FT_IS_SCALABLE(f)) {
    *reason = "not a scalable (outline) font";
    return nullptr;
  }
  if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) {
    *reason = "the font has no Unicode character map";
    return nullptr;
  }
  const int em = f->units_per_EM;
  const int limit = kMaxMetricEms * em;
  // A positive em is needed for the division below. With 2048 units per em, ascender and descender
  // may reach 16384 either way and the height 32768.
  if (em <= 0 || f->ascender <= f->descender || std::abs(f->ascender) > limit ||
      std::abs(f->descender) > limit || f->height < 0 || f->height > 2 * limit) {
    *reason = "its line metrics are out of range (units per em " + std::to_string(em) + ", ascender " +
              std::to_string(f->ascender) + ", descender " + std::to_string(f->descender) + ")";
    return nullptr;
  }
  std::unique_ptr<FontFace> face(new FontFace(std::move(impl)));
  face->emScale_ = 1.0f / static_cast<float>(em);
  face->ascent_ = f->ascender;
  face->descent_ = f->descender;
  // height is the baseline distance, so the gap is what ascent and descent leave of it: 2400 -
  // (1900 + 400) = 100. A smaller height gives 0, and lines then stand ascent plus descent apart.
  face->lineGap_ = std::max(0, f->height - (f->ascender - f->descender));
  return face;
}

int FontFace::GlyphIndex(char32_t cp) const {
  return static_cast<int>(FT_Get_Char_Index(impl_->face, static_cast<FT_ULong>(cp)));
}

// FT_LOAD_NO_SCALE makes FreeType answer in font units. The result is held to 0 up to 8 ems, so a
// damaged table cannot give a negative or huge advance.
int FontFace::Advance(int glyph) const {
  FT_Fixed advance = 0;
  if (FT_Get_Advance(impl_->face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE, &advance) != 0) return 0;
  const long limit = static_cast<long>(kMaxMetricEms) * impl_->face->units_per_EM;
  return static_cast<int>(std::clamp(static_cast<long>(advance), 0L, limit));
}

bool FontFace::Render(int glyph, int pixelSize, int maxSide, Bitmap* out) const {
  *out = Bitmap{};
  FT_Face f = impl_->face;
  // A glyph is seldom more than two ems tall; larger sizes are refused before FreeType
  // allocates their bitmap.
  if (pixelSize <= 0 || pixelSize > 2 * maxSide ||
      FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0)
    return false;
  // Unhinted outlines: the layout measures with unhinted advances.
  if (FT_Load_Glyph(f, static_cast<FT_UInt>(glyph), FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return false;
  // This bitmap belongs to the face's glyph slot and is replaced by the next load, hence the copy
  // below.
  const FT_Bitmap& b = f->glyph->bitmap;
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY || b.width == 0 || b.rows == 0) return false;
  if (b.width > static_cast<unsigned>(maxSide) || b.rows > static_cast<unsigned>(maxSide)) return false;
  const int w = static_cast<int>(b.width), h = static_cast<int>(b.rows);
  // Pitch is the byte distance between rows and may exceed the width: 5 pixels at pitch 8 leave 3
  // bytes per row that are not copied.
  const int pitch = b.pitch < 0 ? -b.pitch : b.pitch;
  if (pitch < w) return false;
  out->width = w;
  out->height = h;
  out->left = f->glyph->bitmap_left;
  out->top = f->glyph->bitmap_top;
  out->coverage.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // A negative pitch stores the rows bottom-up.
    const unsigned char* row = b.pitch < 0 ? b.buffer + static_cast<std::ptrdiff_t>(h - 1 - y) * pitch
                                           : b.buffer + static_cast<std::ptrdiff_t>(y) * pitch;
    std::copy(row, row + w, out->coverage.begin() + static_cast<std::ptrdiff_t>(y) * w);
  }
  return true;
}

}  // namespace eng
