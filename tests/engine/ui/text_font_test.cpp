// Rich-text parsing, text measurement and wrapping, the font and its glyph atlas, and the
// registration of the interface types.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/type_registry.h"
#include "engine/ui/font.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// Checks text from markup to pixels: ParseRichText splits a string into styled runs, Text lays
// runs out into lines and glyphs inside its rectangle, and Font supplies the advances, line
// heights and atlas bitmaps behind them. Expected sizes are mostly relations between measurements,
// such as twice the line height, so they do not depend on which font is in use. Tests that need an
// installed font skip without it. Those that change VORN_FONT must call Font::ResetDefault after
// each change, since the default font is shared across tests. The last test checks the type
// registry.
struct RunCase {
  std::string text;
  bool bold = false, italic = false;
  Color color{1, 1, 1, 1};
  float size = 14;
};

TEST(RichText, ParsesNestedTagsInAnyCaseAndKeepsBadTagsAsText) {
  const Color red(1, 0, 0, 1), green(0, 1, 0, 128.0f / 255.0f), blue(0, 0, 1, 1), white;
  struct Case {
    const char* input;
    std::vector<RunCase> runs;
  };
  // Omitted fields mean upright, white and size 14. A tag counts only when it is well formed and
  // closed in order; otherwise it stays as text and merges with its neighbours into one run. In
  // "<b><i>x</b></i>" the </b> arrives while <i> is the innermost open tag, so it is text; </i>
  // then closes <i>, and <b>, left without a close, is text too. For sizes, 1000 is accepted and
  // 1001 is not, and 0.5 is already too small. Empty input gives no runs at all.
  const std::vector<Case> cases = {
      {"plain", {{"plain"}}},
      {"a<b>b</b>c", {{"a"}, {"b", true}, {"c"}}},
      {"<B><I>both</I></B>", {{"both", true, true}}},
      {"<color=#ff0000>r</color>", {{"r", false, false, red}}},
      {"<COLOR=#00FF0080>g</Color>", {{"g", false, false, green}}},
      {"<size=20>big</size>s", {{"big", false, false, white, 20}, {"s"}}},
      {"<b>x<color=#0000ff>y<size=30>z</size></color></b>w",
       {{"x", true}, {"y", true, false, blue}, {"z", true, false, blue, 30}, {"w"}}},
      {"<u>x</u>", {{"<u>x</u>"}}},
      {"<b>never closed", {{"<b>never closed"}}},
      {"stray</b> close", {{"stray</b> close"}}},
      {"<b><i>x</b></i>", {{"<b>"}, {"x</b>", false, true}}},
      {"<color=red>x</color>", {{"<color=red>x</color>"}}},
      {"<color=#12345>x</color>", {{"<color=#12345>x</color>"}}},
      {"<size=0>x</size> <size=>y</size>", {{"<size=0>x</size> <size=>y</size>"}}},
      {"<size=12.5>a</size><size=1000>b</size>",
       {{"a", false, false, white, 12.5f}, {"b", false, false, white, 1000}}},
      // Sizes that lay out nothing useful, or that are not plain decimals, are not tags.
      {"<size=inf>x</size>", {{"<size=inf>x</size>"}}},
      {"<size=nan>x</size>", {{"<size=nan>x</size>"}}},
      {"<size=1001>x</size>", {{"<size=1001>x</size>"}}},
      {"<size=99999999999999999999>x</size>", {{"<size=99999999999999999999>x</size>"}}},
      {"<size=1e2>x</size>", {{"<size=1e2>x</size>"}}},
      {"<size=-5>x</size>", {{"<size=-5>x</size>"}}},
      {"<size=1.2.3>x</size>", {{"<size=1.2.3>x</size>"}}},
      {"<size=.>x</size>", {{"<size=.>x</size>"}}},
      {"<size=0.5>x</size>", {{"<size=0.5>x</size>"}}},
      {"<size=.00000000000000000000000000000000000000000000000008>x</size>",
       {{"<size=.00000000000000000000000000000000000000000000000008>x</size>"}}},
      {"a < b > c <<b>d</b>", {{"a < b > c <"}, {"d", true}}},
      {"", {}},
  };
  // Only the size is set, so untagged runs also check that a default style is opaque white and
  // neither bold nor italic.
  TextStyle base;
  base.size = 14;
  for (const Case& c : cases) {
    const std::vector<TextRun> runs = ParseRichText(c.input, base);
    // Stops before the loop indexes past the shorter list when the run counts differ.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.input;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const RunCase& e = c.runs[i];
      EXPECT_EQ(runs[i].text, e.text) << c.input << " run " << i;
      EXPECT_EQ(runs[i].style.bold, e.bold) << c.input << " run " << i;
      EXPECT_EQ(runs[i].style.italic, e.italic) << c.input << " run " << i;
      // An exact comparison: the alpha byte 80 in hexadecimal must become the same float as 128.0f
      // / 255.0f.
      EXPECT_EQ(runs[i].style.color, e.color) << c.input << " run " << i;
      EXPECT_EQ(runs[i].style.size, e.size) << c.input << " run " << i;
    }
  }
}

class TextMeasure : public UiTest {
 protected:
  // The width is what wrapping works against. The height of 30 does not cap preferredHeight, which
  // the tests expect to grow well past it.
  Text* Label(const std::string& s, float width) {
    GameObject* go = Box("Label", Vec2(0, 0), Vec2(width, 30), nullptr, false);
    Text* t = go->AddComponent<Text>();
    t->fontSize = 20;
    t->text = s;
    return t;
  }
};

TEST_F(TextMeasure, HeightGrowsWithWrappedLines) {
  const std::string sentence = "The frost tower slows every creep in range for three seconds";
  Text* t = Label("Frost", 200);
  // One line's height is taken from the font in use, and the later heights are expressed as
  // multiples of it.
  const float line = t->GetFont().LineHeight(20);
  EXPECT_GT(line, 20.0f);
  EXPECT_FLOAT_EQ(t->preferredHeight(), line);

  t->text = sentence;
  const TextLayout& wrapped = t->Layout();
  // The count is copied out because it is compared again after the label is widened; wrapped
  // itself is read only before that change.
  const int lines = static_cast<int>(wrapped.lines.size());
  EXPECT_GE(lines, 3);
  EXPECT_NEAR(t->preferredHeight(), lines * line, 1e-3f);
  for (const TextLine& l : wrapped.lines) EXPECT_LE(l.width, 200.0f + 1e-3f);
  // The preferred width ignores wrapping, so it reports the sentence as a single line even though
  // each laid-out line fits in 200.
  EXPECT_GT(t->preferredWidth(), 200.0f) << "unwrapped, the sentence is wider than the label";
  // Lines break between words: every line starts with a letter, and all the letters are kept.
  std::u32string joined;
  for (const TextGlyph& g : wrapped.glyphs) joined += g.codepoint;
  // Each wrap swallows exactly one space. The sentence has 10, so three lines would keep 8 among
  // the glyphs, plus 2 breaks.
  EXPECT_EQ(std::count(joined.begin(), joined.end(), U' ') + lines - 1,
            std::count(sentence.begin(), sentence.end(), ' '));
  for (const TextLine& l : wrapped.lines) EXPECT_NE(wrapped.glyphs[l.firstGlyph].codepoint, U' ');

  RectTransform::Of(t->gameObject())->SetWidth(400);
  EXPECT_LT(t->Layout().lines.size(), static_cast<std::size_t>(lines)) << "a wider label needs fewer lines";

  // Overflow turns off wrapping at the label's width, so the long sentence is one line again, but
  // an explicit newline still starts another.
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_FLOAT_EQ(t->preferredHeight(), line);
  t->text = "one\ntwo";
  EXPECT_FLOAT_EQ(t->preferredHeight(), 2 * line);
  // Each line takes its height from the text on it: the first from the base size of 20, the second
  // from the tag's 40.
  t->text = "one\n<size=40>two</size>";
  EXPECT_FLOAT_EQ(t->preferredHeight(), line + t->GetFont().LineHeight(40));
  // Empty text has no lines, so its height is zero and not that of one blank line.
  t->text = "";
  EXPECT_FLOAT_EQ(t->preferredHeight(), 0);
}

TEST_F(TextMeasure, AlignmentPlacesLinesInTheRectangle) {
  Text* t = Label("Hi", 300);
  // Box puts the pivot in the corner; centring it gives the rectangle negative coordinates, so a
  // layout that assumed an origin at the corner would fail.
  RectTransform::Of(t->gameObject())->SetPivot(Vec2(0.5f, 0.5f));
  RectTransform::Of(t->gameObject())->SetHeight(100);  // rect is (-150, -50) .. (150, 50)
  const float pw = t->preferredWidth(), ph = t->preferredHeight();
  struct Case {
    TextAnchor a;
    float left, top;
  };
  // The y axis points up, so top is the upper edge of the text block. At the lower right the block
  // sits on the bottom edge, which puts its top at -50 + ph, and its left edge is pw short of 150.
  const std::vector<Case> cases = {{TextAnchor::UpperLeft, -150, 50},
                                   {TextAnchor::MiddleCenter, -pw / 2, ph / 2},
                                   {TextAnchor::LowerRight, 150 - pw, -50 + ph}};
  for (const Case& c : cases) {
    // A plain field write with no notification, so the next Layout call has to pick it up by
    // itself.
    t->alignment = c.a;
    const TextLayout& l = t->Layout();
    EXPECT_NEAR(l.glyphs.front().position.x, c.left, 1e-3f) << static_cast<int>(c.a);
    EXPECT_NEAR(l.lines.front().top, c.top, 1e-3f) << static_cast<int>(c.a);
  }
}

TEST(Font, MissingFileWarnsOnceAndMeasuresWithFixedWidth) {
  // The world comes before the font because the constructor already logs the warning that is
  // counted below.
  TestWorld w;
  Font f("/nonexistent/NoSuchFont.ttf");
  EXPECT_FALSE(f.loaded());
  EXPECT_EQ(w.log().Count("/nonexistent/NoSuchFont.ttf"), 1);
  // Without a file the narrowest and widest letters measure the same, which makes layout results
  // predictable.
  EXPECT_FLOAT_EQ(f.Advance(U'i', 10), f.Advance(U'W', 10));
  EXPECT_GT(f.LineHeight(10), 0);
  // A glyph without a bitmap reports zero width. Asking for it must not log again, as the next
  // check confirms.
  EXPECT_EQ(f.GetGlyph(U'A', 32).width, 0);
  EXPECT_EQ(w.log().Count("/nonexistent/NoSuchFont.ttf"), 1) << "one warning, not one per use";

  // Layout still works headless: "abcd" is twice as wide as "ab".
  TextSettings s;
  // At 1000 units wide nothing wraps, so size.x is the plain sum of the advances.
  s.rect = Rect{0, 0, 1000, 100};
  s.fontSize = 10;
  TextStyle base;
  base.size = 10;
  const float two = Text::LayOut(ParseRichText("ab", base), s, f).size.x;
  EXPECT_FLOAT_EQ(Text::LayOut(ParseRichText("abcd", base), s, f).size.x, 2 * two);
}

TEST(Font, DejaVuMetricsBoldAndAtlas) {
  if (!std::filesystem::exists(Font::kSystemPath))
    GTEST_SKIP() << "DejaVu Sans not installed (fonts-dejavu-core)";
  TestWorld w;
  Font f(Font::kSystemPath);
  ASSERT_TRUE(f.loaded());
  EXPECT_TRUE(f.hasBold());
  EXPECT_LT(f.Advance(U'i', 20), f.Advance(U'W', 20)) << "proportional";
  // Advances scale in exact proportion to the size, with no rounding to whole pixels.
  EXPECT_FLOAT_EQ(f.Advance(U'W', 40), 2 * f.Advance(U'W', 20));
  EXPECT_GT(f.Advance(U'm', 20, true), f.Advance(U'm', 20, false)) << "bold face is wider";

  // The version is the sign that atlas contents changed: it must move when a new glyph is drawn
  // and stay put when a cached one is returned.
  const std::uint32_t v0 = f.atlasVersion();
  // Held by value, so the numbers stay as they were while the atlas grows further down.
  const Font::Glyph g = f.GetGlyph(U'A', 32);
  EXPECT_GT(g.width, 10);
  EXPECT_GT(g.height, 10);
  EXPECT_LT(g.yoff, 0) << "the bitmap's top is above the baseline";
  EXPECT_NE(f.atlasVersion(), v0);
  const std::uint32_t v1 = f.atlasVersion();
  f.GetGlyph(U'A', 32);
  EXPECT_EQ(f.atlasVersion(), v1) << "a glyph is rasterised once";
  // A space has an advance but no pixels, so its bitmap width is zero.
  EXPECT_EQ(f.GetGlyph(U' ', 32).width, 0);

  // The glyph's pixels are in the atlas where its uv rectangle says.
  int inked = 0;
  // uv is a fraction of the atlas, so multiplying by the current dimensions gives the pixel
  // position. This has to happen before the atlas grows, because the divisor changes with it.
  const int x0 = static_cast<int>(g.uv.x * f.atlasWidth()), y0 = static_cast<int>(g.uv.y * f.atlasHeight());
  for (int y = y0; y < y0 + g.height; ++y)
    for (int x = x0; x < x0 + g.width; ++x) inked += f.atlasPixels()[y * f.atlasWidth() + x] > 128;
  // Atlas pixels are one value each, stored row by row. More than a tenth of the glyph's box must
  // be over half intensity, which an empty or misplaced rectangle would not reach.
  EXPECT_GT(inked, g.width * g.height / 10);

  // Many sizes grow the atlas; earlier glyphs keep valid uv rectangles.
  for (int size = 20; size < 120; size += 4)
    for (char32_t c = U'A'; c <= U'Z'; ++c) f.GetGlyph(c, size);
  // The loops above ask for 25 sizes of 26 letters, 650 glyphs, enough to push the height past
  // 512.
  EXPECT_GT(f.atlasHeight(), 512);
  // The glyph is fetched again because its uv.y is relative to the new height; multiplied out, it
  // must still name the pixel row y0.
  const Font::Glyph again = f.GetGlyph(U'A', 32);
  EXPECT_FLOAT_EQ(again.uv.y * f.atlasHeight(), static_cast<float>(y0));
}

// Damaged fonts (fuzz/corpus/font/crash-*) are named with why and never read past their end;
// a damaged VORN_FONT falls back to the system font.
TEST(Font, DamagedFontsAreNamedAndTheDefaultFallsBack) {
  const std::string corpus = TestWorld::SourceDir() + "/fuzz/corpus/font/";
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"crash-one-byte.ttf", "not a font that can be read: invalid stream operation"},
      {"crash-tables-past-the-end.ttf", "not a font that can be read"},
      {"crash-cut-at-4k.ttf", "not a font that can be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A fresh world for each file, so the warning count starts from zero.
    TestWorld w;
    const std::string file = corpus + c.file;
    ASSERT_TRUE(std::filesystem::exists(file));
    Font f(file);
    EXPECT_FALSE(f.loaded());
    // The closing bracket is left out of the searched text, so a reason in the table may be just
    // the start of the logged one.
    EXPECT_EQ(w.log().Count("Font: \"" + file + "\" is unusable (" + c.reason), 1);
    EXPECT_EQ(f.GetGlyph(U'A', 32).width, 0);
    EXPECT_GT(f.LineHeight(10), 0);
  }
  if (!std::filesystem::exists(Font::kSystemPath))
    GTEST_SKIP() << "DejaVu Sans not installed (fonts-dejavu-core)";
  TestWorld w;
  const char* old = std::getenv("VORN_FONT");
  // Copied into a string because the pointer from getenv may stop being valid once setenv changes
  // the variable.
  const std::string saved = old ? old : "";
  const std::string bad = corpus + "crash-one-byte.ttf";
  setenv("VORN_FONT", bad.c_str(), 1);
  // Drops the cached default so that the next Default() call reads the variable again. The
  // reference f below must not be used past the next reset.
  Font::ResetDefault();
  const Font& f = Font::Default();
  EXPECT_TRUE(f.loaded());
  EXPECT_EQ(f.path(), Font::kSystemPath);
  EXPECT_TRUE(f.hasBold()) << "the fallback brings its own bold face";
  EXPECT_EQ(w.log().Count("\"" + bad +
                          "\" is unusable (not a font that can be read: invalid stream operation); the "
                          "default font " +
                          std::string(Font::kSystemPath) + " is used instead"),
            1);
  // An unset variable and an empty one are different states, so the variable is removed if it was
  // not there before.
  if (old)
    setenv("VORN_FONT", saved.c_str(), 1);
  else
    unsetenv("VORN_FONT");
  // Without this, later tests would go on using a default chosen under the temporary setting.
  Font::ResetDefault();
}

// A small sound font: metrics from its tables, glyphs drawn, a code point it lacks measured
// with its "missing" glyph.
TEST(Font, ASubsetFontMeasuresAndDraws) {
  TestWorld w;
  Font f(TestWorld::SourceDir() + "/fuzz/corpus/font/seed-dejavu-4-glyphs.ttf");
  ASSERT_TRUE(f.loaded());
  // Loading a sound font must log nothing, not even a note about its lacking characters.
  EXPECT_EQ(w.log().Lines().size(), 0u);
  EXPECT_GT(f.Advance(U'A', 20), f.Advance(U'1', 20) * 0.9f);
  EXPECT_GT(f.GetGlyph(U'A', 24).width, 5);
  // Two different letters with the same bitmap width point to one shared substitute glyph.
  EXPECT_EQ(f.GetGlyph(U'Z', 24).width, f.GetGlyph(U'Q', 24).width) << "both are the missing glyph";
  EXPECT_GT(f.Ascent(10), 0);
  // Descent is a positive distance below the baseline, not a negative coordinate.
  EXPECT_GT(f.Descent(10), 0);
}

TEST(Font, DefaultHonoursVornFont) {
  // The bold face serves as the alternative because its path differs from the default's, so
  // honouring the variable is visible in path().
  const std::string bold = Font::BoldPathFor(Font::kSystemPath);
  if (!std::filesystem::exists(bold)) GTEST_SKIP() << "DejaVu Sans Bold not installed";
  TestWorld w;
  const char* old = std::getenv("VORN_FONT");
  const std::string saved = old ? old : "";
  setenv("VORN_FONT", bold.c_str(), 1);
  Font::ResetDefault();
  EXPECT_EQ(Font::Default().path(), bold);
  EXPECT_TRUE(Font::Default().loaded());
  if (old)
    setenv("VORN_FONT", saved.c_str(), 1);
  else
    unsetenv("VORN_FONT");
  Font::ResetDefault();
  // Shows that the override leaves nothing behind: the default is again whatever the environment
  // gave before the test.
  EXPECT_EQ(Font::Default().path(), old ? saved : std::string(Font::kSystemPath));
}

TEST(UiTypes, RegisteredWithAuthoredFields) {
  RegisterUiTypes();
  for (const char* name :
       {"RectTransform", "Canvas", "CanvasGroup", "Image", "Text", "Button", "Slider",
        "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup", "EventSystem"}) {
    const TypeInfo* t = TypeRegistry::Find(name);
    ASSERT_NE(t, nullptr) << name;
    // A fatal check, since create is called directly below for two of these types.
    ASSERT_TRUE(t->create) << name;
  }
  auto image = TypeRegistry::Find("Image")->create();
  FieldList fields;
  image->VisitFields(fields);
  // Fields are looked up by name, so renaming one of these breaks the test even if the C++ member
  // still works.
  for (const char* f : {"color", "raycastTarget", "sprite", "preserveAspect", "fillAmount"})
    EXPECT_NE(fields.Find(f), nullptr) << f;
  auto grid = TypeRegistry::Find("GridLayoutGroup")->create();
  FieldList gridFields;
  grid->VisitFields(gridFields);
  ASSERT_NE(gridFields.Find("padding"), nullptr);
  // Padding must be exposed as a nested structure, not as a single value. The check before it
  // guards this dereference.
  EXPECT_EQ(gridFields.Find("padding")->type->kind, FieldKind::kStruct);
}

}  // namespace
}  // namespace eng
