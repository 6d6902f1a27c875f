/*
 * Turns a label's text into placed glyphs. Runs splits the text into styled runs, Settings gathers
 * the rectangle and wrapping options, and LayOut breaks the runs into lines, measures them and
 * places them from the top down. Layout keeps the last result together with a key of its inputs
 * and repeats the work only when the key differs. LayOut itself is static and works from its
 * arguments alone.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <limits>

#include "engine/scene/field_check.h"
#include "engine/ui/font.h"

namespace eng {

std::span<const char* const> EnumNames(FontStyle*) {
  static const char* const n[] = {"Normal", "Bold", "Italic", "BoldItalic"};
  return n;
}
std::span<const char* const> EnumNames(HorizontalWrapMode*) {
  static const char* const n[] = {"Wrap", "Overflow"};
  return n;
}
std::span<const char* const> EnumNames(VerticalWrapMode*) {
  static const char* const n[] = {"Truncate", "Overflow"};
  return n;
}

void Text::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v("text", text)("fontSize", fontSize)("fontStyle", fontStyle)("alignment", alignment)(
      "horizontalOverflow", horizontalOverflow)("verticalOverflow", verticalOverflow)(
      "supportRichText", supportRichText)("lineSpacing", lineSpacing);
}

void Text::CheckFields(FieldCheck& check) {
  check.Within("fontSize", fontSize, 1, kMaxFontSize, 14);
  check.Within("lineSpacing", lineSpacing, 0, kMaxLineSpacing, 1);
}

Font& Text::GetFont() const {
  return font ? *font : Font::Default();
}

std::vector<TextRun> Text::Runs() const {
  TextStyle base;
  base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
  base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
  base.color = color;
  base.size = static_cast<float>(fontSize);
  if (supportRichText) return ParseRichText(text, base);
  // No runs means no lines, so empty text measures 0 high.
  if (text.empty()) return {};
  return {TextRun{text, base}};
}

// Holds each input that Layout depends on. A new field that affects the result must be added here
// too, or Layout keeps returning the old glyphs.
Text::CacheKey Text::Key() const {
  return CacheKey{text,
                  fontSize,
                  fontStyle,
                  alignment,
                  horizontalOverflow,
                  verticalOverflow,
                  supportRichText,
                  lineSpacing,
                  color,
                  rectTransform()->rect(),
                  &GetFont()};
}

TextSettings Text::Settings(bool wrap) const {
  TextSettings s;
  s.rect = rectTransform()->rect();
  s.fontSize = static_cast<float>(fontSize);
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.wrap = wrap;
  s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  return s;
}

const TextLayout& Text::Layout() const {
  CacheKey k = Key();
  if (!cached_ || !(k == key_)) {
    layout_ = LayOut(Runs(), Settings(horizontalOverflow == HorizontalWrapMode::Wrap), GetFont());
    key_ = std::move(k);
    cached_ = true;
  }
  return layout_;
}

float Text::preferredWidth() const {
  // Runs a fresh layout on each call and leaves the cache alone, as that one may be wrapped.
  return LayOut(Runs(), Settings(false), GetFont()).size.x;
}

namespace {
struct Char {
  char32_t cp;
  int style;  // index into the runs
  float advance;
};
}  // namespace

TextLayout Text::LayOut(const std::vector<TextRun>& runs, const TextSettings& st, const Font& font) {
  TextLayout out;
  const float maxWidth = st.wrap ? st.rect.width : std::numeric_limits<float>::infinity();
  constexpr float kSlack = 1e-3f;

  // Break into lines: at '\n', and when wrapping, at the last space that keeps the line inside
  // the width (a word longer than the width is cut where it overflows).
  std::vector<std::vector<Char>> lines;
  std::vector<Char> line;
  float lineWidth = 0;
  int lastSpace = -1;
  bool any = false;
  for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
    const TextStyle& s = runs[r].style;
    for (char32_t cp : DecodeUtf8(runs[r].text)) {
      // Tells empty text, which has no lines, from text ending in a newline, which has a last
      // empty line.
      any = true;
      if (cp == U'\n') {
        lines.push_back(std::move(line));
        line.clear();
        lineWidth = 0;
        lastSpace = -1;
        continue;
      }
      if (cp == U'\r') continue;
      const float adv =
          cp == U'\t' ? 4 * font.Advance(U' ', s.size, s.bold) : font.Advance(cp, s.size, s.bold);
      const bool space = cp == U' ' || cp == U'\t';
      // Spaces never start a new line; they may hang past the edge. A line takes at least one
      // character, even if that is wider than the rectangle.
      if (st.wrap && !space && !line.empty() && lineWidth + adv > maxWidth + kSlack) {
        std::vector<Char> rest;
        // The space at the break is dropped and the unfinished word moves down. With width 50 and
        // advances of 10, "abc def" breaks at the e: "abc" is stored, "d" is carried over and e
        // joins it. Without a space, rest stays empty and the word is cut here.
        if (lastSpace >= 0) {
          rest.assign(line.begin() + lastSpace + 1, line.end());
          line.resize(lastSpace);
        }
        lines.push_back(std::move(line));
        line = std::move(rest);
        lineWidth = 0;
        for (const Char& c : line) lineWidth += c.advance;
        lastSpace = -1;
      }
      line.push_back(Char{cp, r, adv});
      lineWidth += adv;
      if (space) lastSpace = static_cast<int>(line.size()) - 1;
    }
  }
  if (any) lines.push_back(std::move(line));

  // Measure, then place from the top of the block.
  struct Metrics {
    float width, height, ascent, natural;
  };
  std::vector<Metrics> m;
  float total = 0, widest = 0;
  for (const auto& l : lines) {
    float size = 0;
    for (const Char& c : l) size = std::max(size, runs[c.style].style.size);
    // An empty line has no characters to take a size from, so it gets the label's own.
    if (size <= 0) size = st.fontSize;
    // Trailing spaces do not count towards the width, so centred and right-aligned lines align by
    // their visible end; their glyphs are still emitted below.
    std::size_t end = l.size();
    while (end > 0 && (l[end - 1].cp == U' ' || l[end - 1].cp == U'\t')) --end;
    float w = 0;
    for (std::size_t i = 0; i < end; ++i) w += l[i].advance;
    const float natural = font.LineHeight(size);
    m.push_back(Metrics{w, natural * st.lineSpacing, font.Ascent(size), natural});
    total += m.back().height;
    widest = std::max(widest, w);
  }
  out.size = Vec2(widest, total);

  const float hAlign = HorizontalAlignment(st.alignment);
  const float vAlign = VerticalAlignmentFromTop(st.alignment);
  const float rectTop = st.rect.y + st.rect.height;
  // For a rectangle from -50 to 50 and a block 40 high, middle alignment gives 50 - (100 - 40) *
  // 0.5 = 20, so the block spans 20 to -20. A block taller than the rectangle makes the difference
  // negative and starts above its top unless aligned to it.
  float top = rectTop - (st.rect.height - total) * vAlign;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    TextLine tl;
    tl.top = top;
    tl.height = m[li].height;
    tl.width = m[li].width;
    // Extra line spacing is split evenly above and below: natural height 16 at spacing 1.5 gives
    // 24, so the ascent starts 4 below the line's top.
    tl.baseline = top - (m[li].height - m[li].natural) * 0.5f - m[li].ascent;
    tl.firstGlyph = static_cast<int>(out.glyphs.size());
    float x = st.rect.x + (st.rect.width - m[li].width) * hAlign;
    for (const Char& c : lines[li]) {
      out.glyphs.push_back(TextGlyph{c.cp, Vec2(x, tl.baseline), runs[c.style].style});
      x += c.advance;
    }
    tl.glyphCount = static_cast<int>(out.glyphs.size()) - tl.firstGlyph;
    out.lines.push_back(tl);
    top -= m[li].height;
  }

  out.visibleLines = static_cast<int>(out.lines.size());
  if (st.truncate) {
    const float bottom = st.rect.y;
    int n = 0;
    for (const TextLine& l : out.lines) {
      // Tops only descend, so the first line that crosses the bottom edge ends the count. The
      // slack keeps a line that fits exactly from being lost to rounding.
      if (l.top - l.height < bottom - kSlack) break;
      ++n;
    }
    out.visibleLines = n;
  }
  return out;
}

}  // namespace eng
