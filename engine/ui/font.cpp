/*
 * Measures text in ems times size and packs rasterised glyphs into one coverage atlas, using a
 * regular face and, when there is one, a bold face. Measuring goes from code point through the
 * face's glyph cache to font units, then to the caller's unit. GetGlyph goes further: on a miss it
 * renders, reserves a spot, copies the pixels and raises the atlas version. Growing the atlas
 * rewrites stored uv values, so copies of them are stale once the version changes. Without a
 * regular face the metrics are fixed-width.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "engine/ui/font_face.h"

namespace eng {

namespace {
// Metrics of the fixed-width stand-in, in ems.
constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackAscent = 0.8f;
constexpr float kFallbackDescent = 0.2f;
constexpr int kMaxAtlasHeight = 4096;
constexpr int kGlyphPadding = 1;
}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes; a stray continuation byte
    // or a lead of 0xF8 and above gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Masks off the length bits, leaving 5, 4 or 3 payload bits for 1, 2 or 3 extra bytes. E2 82
    // AC runs 0x2, 0x82, 0x20AC.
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
      // Steps over the lead alone, so the byte that broke the sequence is decoded afresh: C3 41
      // gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// A font file is read whole; no usable font is larger than this.
constexpr std::uintmax_t kMaxFontFile = 64u << 20;

struct Font::Face {
  std::unique_ptr<FontFace> face;
  float emScale = 0;  // font units to ems
  int ascent = 0, descent = 0, lineGap = 0;
  mutable std::unordered_map<char32_t, std::pair<int, int>> glyphs;  // code point -> (index, advance)

  // nullptr with *error set when the file cannot be used.
  static std::unique_ptr<Face> Load(const std::string& path, std::string* error) {
    std::error_code ec;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
      *error = "cannot open it: " + ec.message();
      return nullptr;
    }
    if (size > kMaxFontFile) {
      *error = "it is " + std::to_string(size >> 20) + " MiB; font files may be at most " +
               std::to_string(kMaxFontFile >> 20) + " MiB";
      return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
      *error = "cannot read it";
      return nullptr;
    }
    auto f = std::make_unique<Face>();
    f->face = FontFace::Load(std::move(bytes), error);
    if (!f->face) return nullptr;
    f->emScale = f->face->emScale();
    f->ascent = f->face->ascent();
    f->descent = f->face->descent();
    f->lineGap = f->face->lineGap();
    return f;
  }

  const std::pair<int, int>& GlyphOf(char32_t cp) const {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    const int index = face->GlyphIndex(cp);
    return glyphs.emplace(cp, std::make_pair(index, face->Advance(index))).first->second;
  }
};

Font::Font(const std::string& path, const std::string& boldPath, const std::string& fallbackPath)
    : path_(path) {
  std::string error;
  regular_ = Face::Load(path, &error);
  if (!regular_ && !fallbackPath.empty() && fallbackPath != path) {
    std::string why;
    if ((regular_ = Face::Load(fallbackPath, &why))) {
      Log::Warning("Font: \"" + path + "\" is unusable (" + error + "); the default font " + fallbackPath +
                   " is used instead");
      path_ = fallbackPath;
    } else {
      error += "; and the default font " + fallbackPath + ": " + why;
    }
  }
  if (!regular_) {
    Log::Warning(
        "Font: \"" + path + "\" is unusable (" + error +
        "); text is measured with fixed-width metrics and drawn without glyphs. Install fonts-dejavu-core "
        "or set VORN_FONT to a TrueType file.");
  } else {
    // After a fallback path_ differs from path, and a bold file named by the caller belongs to the
    // font that failed, so the bold is looked up beside the font in use.
    const std::string b = boldPath.empty() || path_ != path ? BoldPathFor(path_) : boldPath;
    std::error_code ec;
    if (!b.empty() && std::filesystem::exists(b, ec) && !(bold_ = Face::Load(b, &error)))
      Log::Warning("Font: bold face \"" + b + "\" is unusable (" + error +
                   "); bold text uses the regular face");
  }
  atlas_.assign(static_cast<std::size_t>(atlasW_) * atlasH_, 0);
}

// Defined here, where Face is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

namespace {
std::unique_ptr<Font>& DefaultSlot() {
  static std::unique_ptr<Font> f;
  return f;
}
}  // namespace

std::string Font::DefaultPath() {
  const char* env = std::getenv("VORN_FONT");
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
  if (!f) f = std::make_unique<Font>(DefaultPath(), "", kSystemPath);
  return *f;
}

// Destroys the shared font, so references from an earlier Default(), or to its glyphs, must not be
// used afterwards.
void Font::ResetDefault() {
  DefaultSlot().reset();
}

const Font::Face* Font::FaceFor(bool bold) const {
  return bold && bold_ ? bold_.get() : regular_.get();
}

// Font units times emScale give ems, and times size the caller's unit: 1024 units of a 2048-unit
// em at size 20 is 10.
float Font::Advance(char32_t cp, float size, bool bold) const {
  const Face* f = FaceFor(bold);
  if (!f) return kFallbackAdvance * size;
  return static_cast<float>(f->GlyphOf(cp).second) * f->emScale * size;
}

float Font::Ascent(float size) const {
  return regular_ ? static_cast<float>(regular_->ascent) * regular_->emScale * size : kFallbackAscent * size;
}

float Font::Descent(float size) const {
  return regular_ ? static_cast<float>(-regular_->descent) * regular_->emScale * size
                  : kFallbackDescent * size;
}

float Font::LineHeight(float size) const {
  if (!regular_) return (kFallbackAscent + kFallbackDescent) * size;
  return static_cast<float>(regular_->ascent - regular_->descent + regular_->lineGap) * regular_->emScale *
         size;
}

// Shelf packing: glyphs go left to right on a row as high as its tallest glyph, and one that does
// not fit the remaining width opens a new row below. Yields the top-left pixel, or false when
// there is no room.
bool Font::Reserve(int w, int h, int* x, int* y) {
  if (w + 2 * kGlyphPadding > atlasW_) return false;
  if (shelfX_ + w + kGlyphPadding > atlasW_) {
    shelfY_ += shelfH_ + kGlyphPadding;
    shelfX_ = kGlyphPadding;
    shelfH_ = 0;
  }
  // The height doubles, from 512 to at most 4096, while the width is kept, so the row-major pixels
  // stay in place and resize just appends zeroed rows.
  while (shelfY_ + h + kGlyphPadding > atlasH_) {
    if (atlasH_ * 2 > kMaxAtlasHeight) return false;
    atlasH_ *= 2;
    atlas_.resize(static_cast<std::size_t>(atlasW_) * atlasH_, 0);
    // v is a fraction of the height: a glyph at row 128 goes from v 0.25 to 0.125 when 512 becomes
    // 1024.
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
    g.uv = Vec4(static_cast<float>(p.x) / atlasW_, static_cast<float>(p.y) / atlasH_,
                static_cast<float>(p.x + g.width) / atlasW_, static_cast<float>(p.y + g.height) / atlasH_);
  }
}

const Font::Glyph& Font::GetGlyph(char32_t cp, int pixelSize, bool bold) {
  if (pixelSize <= 0) return empty_;
  // Without a bold face both styles share one entry, so the regular glyph is not stored twice.
  const bool useBold = bold && bold_;
  const std::uint64_t key = static_cast<std::uint64_t>(cp) | (static_cast<std::uint64_t>(useBold) << 32) |
                            (static_cast<std::uint64_t>(pixelSize) << 33);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.glyph;

  Placed p;
  p.glyph.advance = Advance(cp, static_cast<float>(pixelSize), bold);
  if (const Face* f = FaceFor(bold)) {
    const int index = f->GlyphOf(cp).first;
    FontFace::Bitmap bitmap;
    // The limit is 510 (512 less the padding on both sides), so Reserve's width test passes for
    // what Render accepts. A space gives false and is cached below with its advance and no pixels.
    if (f->face->Render(index, pixelSize, atlasW_ - 2 * kGlyphPadding, &bitmap)) {
      const int w = bitmap.width, h = bitmap.height;
      if (!Reserve(w, h, &p.x, &p.y)) {
        if (!warnedFull_) {
          warnedFull_ = true;
          Log::Warning("Font: glyph atlas is full (" + std::to_string(atlasW_) + " x " +
                       std::to_string(atlasH_) + "); further glyphs are drawn blank");
        }
        // The shared blank glyph takes this advance, so text keeps its spacing; the next refused
        // glyph overwrites it.
        empty_.advance = p.glyph.advance;
        return empty_;
      }
      for (int y = 0; y < h; ++y)
        std::copy_n(bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                    atlas_.begin() + static_cast<std::ptrdiff_t>(p.y + y) * atlasW_ + p.x);
      p.glyph.width = w;
      p.glyph.height = h;
      p.glyph.xoff = bitmap.left;
      // The bitmap's top counts upwards from the baseline and yoff downwards: a top of 12 becomes
      // -12.
      p.glyph.yoff = -bitmap.top;
      p.glyph.uv = Vec4(static_cast<float>(p.x) / atlasW_, static_cast<float>(p.y) / atlasH_,
                        static_cast<float>(p.x + w) / atlasW_, static_cast<float>(p.y + h) / atlasH_);
      // Raised after the copy, which also covers a growth in Reserve.
      ++atlasVersion_;
    }
  }
  return glyphs_.emplace(key, p).first->second.glyph;
}

}  // namespace eng
