/*
 * Loads TrueType faces, answers text metrics from them and rasterises glyphs on demand into one
 * atlas. Metrics go through FaceFor to Face::GlyphOf, which caches glyph indices and advances in
 * font units. GetGlyph asks Reserve for space, draws the bitmap there and stores the result by
 * code point, size and weight. Growing the atlas makes RefreshUvs rewrite the stored coordinates,
 * so uv values copied earlier no longer match the enlarged atlas.
 */
#include "engine/ui/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log/log.h"

namespace eng {

namespace {
// Metrics of the fixed-width stand-in, in ems.
constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackAscent = 0.8f;
constexpr float kFallbackDescent = 0.2f;
// The width stays fixed and the height doubles from 512, so the atlas can grow three times.
constexpr int kMaxAtlasHeight = 4096;
// The empty pixel between glyphs keeps filtered sampling from picking up a neighbour.
constexpr int kGlyphPadding = 1;
}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes. A stray continuation byte
    // or an invalid lead gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so decoding resumes at the next one: E2 41 gives U+FFFD and then
      // "A".
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte. For C3 A9 it leaves 3, and (3 << 6) | 0x29
    // is U+00E9.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// info points into data, so the bytes must stay unchanged and live as long as the face.
struct Font::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float emScale = 0;  // font units to ems
  int ascent = 0, descent = 0, lineGap = 0;
  // Mutable because the const metric calls fill this cache.
  mutable std::unordered_map<char32_t, std::pair<int, int>> glyphs;  // code point -> (index, advance)

  // nullptr with *error set when the file cannot be used.
  static std::unique_ptr<Face> Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      *error = "cannot open it";
      return nullptr;
    }
    auto f = std::make_unique<Face>();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
      f->data.resize(static_cast<std::size_t>(size));
      in.read(reinterpret_cast<char*>(f->data.data()), size);
      if (!in) {
        *error = "cannot read it";
        return nullptr;
      }
    }
    // An empty file takes the -1 path and is reported as not a font. Index 0 selects the first
    // font of a collection.
    const int offset = f->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset)) {
      *error = "not a TrueType font";
      return nullptr;
    }
    // With 2048 units per em this is 1/2048, so an advance of 1024 units is 0.5 em, or 8 at size
    // 16.
    f->emScale = stbtt_ScaleForMappingEmToPixels(&f->info, 1.0f);
    stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
    return f;
  }

  const std::pair<int, int>& GlyphOf(char32_t cp) const {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    // A code point the font lacks gives index 0, whose advance is then used and cached like any
    // other. References into the map survive later insertions.
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &lsb);
    return glyphs.emplace(cp, std::make_pair(index, advance)).first->second;
  }
};

Font::Font(const std::string& path, const std::string& boldPath) : path_(path) {
  std::string error;
  regular_ = Face::Load(path, &error);
  if (!regular_) {
    Log::Warning(
        "Font: \"" + path + "\" is unusable (" + error +
        "); text is measured with fixed-width metrics and drawn without glyphs. Install fonts-dejavu-core "
        "or set VORN_FONT to a TrueType file.");
  } else {
    const std::string b = boldPath.empty() ? BoldPathFor(path) : boldPath;
    std::error_code ec;
    // The error_code overload does not throw. A missing or unusable bold file gives no warning and
    // leaves bold_ null, so FaceFor returns the regular face.
    if (!b.empty() && std::filesystem::exists(b, ec)) bold_ = Face::Load(b, &error);
  }
  atlas_.assign(static_cast<std::size_t>(atlasW_) * atlasH_, 0);
}

Font::~Font() = default;

namespace {
std::unique_ptr<Font>& DefaultSlot() {
  static std::unique_ptr<Font> f;
  return f;
}
}  // namespace

std::string Font::DefaultPath() {
  const char* env = std::getenv("VORN_FONT");
  // A variable that is set but empty counts as unset.
  return env && *env ? env : kSystemPath;
}

std::string Font::BoldPathFor(const std::string& regularPath) {
  const std::string ext = ".ttf";
  if (regularPath.size() < ext.size() ||
      regularPath.compare(regularPath.size() - ext.size(), ext.size(), ext) != 0)
    return "";
  return regularPath.substr(0, regularPath.size() - ext.size()) + "-Bold" + ext;
}

Font& Font::Default() {
  auto& f = DefaultSlot();
  if (!f) f = std::make_unique<Font>(DefaultPath());
  return *f;
}

void Font::ResetDefault() {
  // References obtained from Default() dangle after this.
  DefaultSlot().reset();
}

const Font::Face* Font::FaceFor(bool bold) const {
  return bold && bold_ ? bold_.get() : regular_.get();
}

float Font::Advance(char32_t cp, float size, bool bold) const {
  const Face* f = FaceFor(bold);
  if (!f) return kFallbackAdvance * size;
  return static_cast<float>(f->GlyphOf(cp).second) * f->emScale * size;
}

float Font::Ascent(float size) const {
  return regular_ ? static_cast<float>(regular_->ascent) * regular_->emScale * size : kFallbackAscent * size;
}

float Font::Descent(float size) const {
  // stb_truetype reports the descent as negative below the baseline, hence the sign change.
  return regular_ ? static_cast<float>(-regular_->descent) * regular_->emScale * size
                  : kFallbackDescent * size;
}

float Font::LineHeight(float size) const {
  if (!regular_) return (kFallbackAscent + kFallbackDescent) * size;
  return static_cast<float>(regular_->ascent - regular_->descent + regular_->lineGap) * regular_->emScale *
         size;
}

// Packs glyphs left to right on shelves. When a row is full, the next shelf starts below the
// tallest glyph of the current one.
bool Font::Reserve(int w, int h, int* x, int* y) {
  if (w + 2 * kGlyphPadding > atlasW_) return false;
  if (shelfX_ + w + kGlyphPadding > atlasW_) {
    shelfY_ += shelfH_ + kGlyphPadding;
    shelfX_ = kGlyphPadding;
    shelfH_ = 0;
  }
  while (shelfY_ + h + kGlyphPadding > atlasH_) {
    if (atlasH_ * 2 > kMaxAtlasHeight) return false;
    atlasH_ *= 2;
    // The width is the row stride and does not change, so resizing only appends zeroed rows and
    // placed glyphs keep their x and y.
    atlas_.resize(static_cast<std::size_t>(atlasW_) * atlasH_, 0);
    RefreshUvs();
  }
  *x = shelfX_;
  *y = shelfY_;
  shelfX_ += w + kGlyphPadding;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

void Font::RefreshUvs() {
  for (auto& [key, p] : glyphs_) {
    Glyph& g = p.glyph;
    if (g.width == 0) continue;
    // Recomputed from the pixel position: a glyph at y = 128 has v0 = 0.25 in 512 rows and 0.125
    // in 1024.
    g.uv = Vec4(static_cast<float>(p.x) / atlasW_, static_cast<float>(p.y) / atlasH_,
                static_cast<float>(p.x + g.width) / atlasW_, static_cast<float>(p.y + g.height) / atlasH_);
  }
}

const Font::Glyph& Font::GetGlyph(char32_t cp, int pixelSize, bool bold) {
  if (pixelSize <= 0) return empty_;
  const bool useBold = bold && bold_;
  // Bits 0-31 hold the code point, bit 32 the weight and the bits above it the size. Without a
  // bold face, bold requests share the regular entry.
  const std::uint64_t key = static_cast<std::uint64_t>(cp) | (static_cast<std::uint64_t>(useBold) << 32) |
                            (static_cast<std::uint64_t>(pixelSize) << 33);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.glyph;

  Placed p;
  p.glyph.advance = Advance(cp, static_cast<float>(pixelSize), bold);
  if (const Face* f = FaceFor(bold)) {
    const int index = f->GlyphOf(cp).first;
    const float scale = f->emScale * static_cast<float>(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f->info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A space has an empty box, so it is stored with only its advance.
    if (w > 0 && h > 0) {
      if (!Reserve(w, h, &p.x, &p.y)) {
        if (!warnedFull_) {
          warnedFull_ = true;
          Log::Warning("Font: glyph atlas is full (" + std::to_string(atlasW_) + " x " +
                       std::to_string(atlasH_) + "); further glyphs are drawn blank");
        }
        // empty_ is shared and overwritten by the next glyph that does not fit, so read the
        // advance before asking for another. Nothing is cached here, and the next request tries
        // again.
        empty_.advance = p.glyph.advance;
        return empty_;
      }
      // The address is taken after Reserve, which may have moved the buffer.
      stbtt_MakeGlyphBitmap(&f->info, &atlas_[static_cast<std::size_t>(p.y) * atlasW_ + p.x], w, h, atlasW_,
                            scale, scale, index);
      p.glyph.width = w;
      p.glyph.height = h;
      p.glyph.xoff = x0;
      p.glyph.yoff = y0;
      p.glyph.uv = Vec4(static_cast<float>(p.x) / atlasW_, static_cast<float>(p.y) / atlasH_,
                        static_cast<float>(p.x + w) / atlasW_, static_cast<float>(p.y + h) / atlasH_);
      ++atlasVersion_;
    }
  }
  return glyphs_.emplace(key, p).first->second.glyph;
}

}  // namespace eng
