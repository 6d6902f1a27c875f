#pragma once
// Rich-text markup of interface labels: <b>, <i>, <color=#rrggbb> or <color=#rrggbbaa> and
// <size=n> (n a plain decimal from 1 to 1000), each closed by its </...> tag,
// nested, names in any letter case. A tag that is unknown, malformed, closes something that
// is not open, or is never closed stays in the text as typed.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace eng {

struct TextStyle {
  bool bold = false;
  bool italic = false;
  Color color;
  float size = 14;
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

// Runs of text with their style; neighbours with equal styles are merged, empty runs dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);

}  // namespace eng
