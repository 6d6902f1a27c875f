#pragma once
// A label: text in its rectangle with a font size (canvas units, an em), colour, alignment,
// wrapping at the rectangle's width and rich-text markup (rich_text.h). Layout() places every
// glyph, which gives the measured (preferred) size; the renderer draws from the same layout.

#include <span>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace eng {

class Font;

enum class FontStyle { Normal, Bold, Italic, BoldItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
std::span<const char* const> EnumNames(FontStyle*);
std::span<const char* const> EnumNames(HorizontalWrapMode*);
std::span<const char* const> EnumNames(VerticalWrapMode*);

struct TextGlyph {
  char32_t codepoint = 0;
  Vec2 position{0, 0};  // pen position on the baseline, in the element's local space
  TextStyle style;
};

struct TextLine {
  float top = 0;       // local y of the line's top
  float baseline = 0;  // local y
  float height = 0;
  float width = 0;  // without trailing spaces
  int firstGlyph = 0;
  int glyphCount = 0;
};

struct TextLayout {
  std::vector<TextGlyph> glyphs;
  std::vector<TextLine> lines;
  Vec2 size{0, 0};  // widest line, sum of line heights
  // Lines inside the rectangle (all of them unless truncated); glyphs of later lines are not drawn.
  int visibleLines = 0;
};

struct TextSettings {
  Rect rect;
  float fontSize = 14;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool truncate = true;
};

class Text final : public Graphic {
  ENG_COMPONENT(Text)

 public:
  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool supportRichText = true;
  float lineSpacing = 1;
  // Not authored; nullptr is Font::Default().
  Font* font = nullptr;

  void VisitFields(FieldVisitor& v) override;
  // fontSize 1..kMaxFontSize (as a size tag in the text), lineSpacing 0..kMaxLineSpacing.
  void CheckFields(FieldCheck& check) override;
  static constexpr int kMaxFontSize = 1000;
  static constexpr float kMaxLineSpacing = 100;

  Font& GetFont() const;
  // The text split into styled runs (markup applied when supportRichText).
  std::vector<TextRun> Runs() const;
  // For the current rectangle; cached until a field or the rectangle changes.
  const TextLayout& Layout() const;
  // Height of the text wrapped at the rectangle's width (0 for empty text).
  float preferredHeight() const { return Layout().size.y; }
  // Width of the widest line without wrapping.
  float preferredWidth() const;

  static TextLayout LayOut(const std::vector<TextRun>& runs, const TextSettings& settings, const Font& font);

 private:
  struct CacheKey {
    std::string text;
    int fontSize;
    FontStyle fontStyle;
    TextAnchor alignment;
    HorizontalWrapMode horizontalOverflow;
    VerticalWrapMode verticalOverflow;
    bool supportRichText;
    float lineSpacing;
    Color color;
    Rect rect;
    const Font* font;
    bool operator==(const CacheKey&) const = default;
  };
  CacheKey Key() const;
  TextSettings Settings(bool wrap) const;

  mutable bool cached_ = false;
  mutable CacheKey key_{};
  mutable TextLayout layout_;
};

}  // namespace eng
