/*
 * Turns marked-up label text into styled runs in three passes: Tokenise cuts the text into plain
 * pieces and well-formed tags, MatchTags marks the tags that pair up, and ParseRichText walks the
 * tokens with a stack of styles. Tags left unmarked are appended as ordinary text. Tokens are
 * views into the caller's text, which must stay alive during the call; the returned runs own their
 * strings.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace eng {

namespace {

enum class TagKind { Bold, Italic, Color, Size };

// color and size hold a parsed value only in an opening tag of that kind.
struct Token {
  std::string_view source;  // as typed, tags included
  bool isTag = false;
  bool closing = false;
  TagKind kind = TagKind::Bold;
  Color color;
  float size = 0;
  bool matched = false;  // a tag that takes effect
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: std::tolower is undefined for negative char values, which bytes outside
  // ASCII can be.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::optional<Color> ParseHexColor(std::string_view v) {
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  // Alpha stays 1 when only six digits are given. "#ff8000" gives 1, 128 / 255 and 0.
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
    unsigned value = 0;
    const auto r = std::from_chars(v.data() + i, v.data() + i + 2, value, 16);
    // from_chars stops quietly at the first character that is not a hex digit, so the end pointer
    // must be checked too: "1g" would otherwise pass as 1.
    if (r.ec != std::errc() || r.ptr != v.data() + i + 2) return std::nullopt;
    c[k] = static_cast<float>(value) / 255.0f;
  }
  return Color(c[0], c[1], c[2], c[3]);
}

// Plain decimals ("20", "12.5") from kMinSize to kMaxSize, read without the locale. Anything
// else (signs, exponents, "inf", "nan", absurd sizes) is not a size tag.
std::optional<float> ParseSize(std::string_view v) {
  constexpr double kMinSize = 1, kMaxSize = 1000;
  double whole = 0, scale = 0;  // scale: weight of the next fraction digit, 0 before the point
  bool digits = false;
  // For "12.5", whole goes 1, 12, then the point sets scale to 0.1 and the 5 adds 0.5. A second
  // point finds scale already set and is refused.
  for (char c : v) {
    if (c == '.' && scale == 0) {
      scale = 0.1;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (scale == 0) {
        whole = whole * 10 + (c - '0');
        // Stops early, so a long string of digits cannot grow the number without limit.
        if (whole > kMaxSize) return std::nullopt;
      } else {
        whole += (c - '0') * scale;
        scale /= 10;
      }
    } else {
      return std::nullopt;
    }
  }
  // Checked again because fractions can cross a bound: "1000.5" gets past the loop but is refused
  // here, as is ".5". A lone "." has no digits.
  if (!digits || !(whole >= kMinSize) || whole > kMaxSize) return std::nullopt;
  return static_cast<float>(whole);
}

// The tag between '<' and '>' (exclusive), or nothing when it is not one of ours.
std::optional<Token> ParseTag(std::string_view inner) {
  Token t;
  t.isTag = true;
  if (!inner.empty() && inner[0] == '/') {
    t.closing = true;
    inner.remove_prefix(1);
  }
  const std::size_t eq = inner.find('=');
  const std::string_view name = inner.substr(0, eq);
  const bool hasValue = eq != std::string_view::npos;
  const std::string_view value = hasValue ? inner.substr(eq + 1) : std::string_view();
  if (t.closing && hasValue) return std::nullopt;
  if (EqualsNoCase(name, "b") && !hasValue) {
    t.kind = TagKind::Bold;
  } else if (EqualsNoCase(name, "i") && !hasValue) {
    t.kind = TagKind::Italic;
  } else if (EqualsNoCase(name, "color")) {
    t.kind = TagKind::Color;
    if (!t.closing) {
      auto c = ParseHexColor(value);
      if (!c) return std::nullopt;
      t.color = *c;
    }
  } else if (EqualsNoCase(name, "size")) {
    t.kind = TagKind::Size;
    if (!t.closing) {
      auto s = ParseSize(value);
      if (!s) return std::nullopt;
      t.size = *s;
    }
  } else {
    return std::nullopt;
  }
  if (!t.closing && !hasValue && (t.kind == TagKind::Color || t.kind == TagKind::Size)) return std::nullopt;
  return t;
}

// The tokens cover the whole text in order without gaps, so joining their sources gives the input
// back. "a<b>c" becomes "a", "<b>" and "c".
std::vector<Token> Tokenise(std::string_view text) {
  std::vector<Token> out;
  std::size_t textStart = 0, i = 0;
  auto flushText = [&](std::size_t end) {
    if (end <= textStart) return;
    Token t;
    t.source = text.substr(textStart, end - textStart);
    out.push_back(t);
  };
  while (i < text.size()) {
    if (text[i] == '<') {
      // '>' is only looked for up to the next '<', so a run of '<' costs linear time.
      const std::size_t nextOpen = text.find('<', i + 1);
      const std::size_t close = text.substr(0, nextOpen).find('>', i + 1);
      if (close != std::string_view::npos) {
        if (auto tag = ParseTag(text.substr(i + 1, close - i - 1))) {
          flushText(i);
          tag->source = text.substr(i, close - i + 1);
          out.push_back(*tag);
          i = close + 1;
          textStart = i;
          continue;
        }
      }
    }
    // A '<' that starts no valid tag is passed over and stays in the pending plain text.
    ++i;
  }
  flushText(text.size());
  return out;
}

// Pairs opening and closing tags; only properly nested pairs take effect.
void MatchTags(std::vector<Token>& tokens) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (!t.isTag) continue;
    // An unclosed tag blocks the ones around it: in "<b><i>x</b>" the top of the stack is the
    // italic tag, so "</b>" does not match and all three tags stay as typed.
    if (!t.closing) {
      open.push_back(i);
    } else if (!open.empty() && tokens[open.back()].kind == t.kind) {
      tokens[open.back()].matched = true;
      t.matched = true;
      open.pop_back();
    }
  }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
  std::vector<Token> tokens = Tokenise(text);
  MatchTags(tokens);
  std::vector<TextRun> runs;
  // The base style stays at the bottom: every matched closing tag has an earlier matched opening
  // one, so the pops never empty the stack.
  std::vector<TextStyle> stack{base};
  auto append = [&](std::string_view s) {
    if (s.empty()) return;
    // Joins text across tags that change nothing, so "a<b></b>c" gives the single run "ac".
    if (!runs.empty() && runs.back().style == stack.back()) {
      runs.back().text += s;
    } else {
      runs.push_back(TextRun{std::string(s), stack.back()});
    }
  };
  for (const Token& t : tokens) {
    if (!t.isTag || !t.matched) {
      append(t.source);
      continue;
    }
    if (t.closing) {
      stack.pop_back();
      continue;
    }
    // Starts from the enclosing style, so a size tag inside bold text stays bold.
    TextStyle s = stack.back();
    switch (t.kind) {
      case TagKind::Bold:
        s.bold = true;
        break;
      case TagKind::Italic:
        s.italic = true;
        break;
      case TagKind::Color:
        s.color = t.color;
        break;
      case TagKind::Size:
        s.size = t.size;
        break;
    }
    stack.push_back(s);
  }
  return runs;
}

}  // namespace eng
