/*
 * Checks values against limits, and on failure builds a message, passes it to a sink and
 * overwrites the value in place. The range and index checks return true for an untouched value and
 * false for a replaced one. Their failures all go through Error, which counts them; warnings
 * aren't counted.
 */
#include "engine/scene/field_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/math/math.h"

namespace eng {

namespace {

std::string Num(float v) {
  return math::FormatGeneral(v);
}

}  // namespace

// Splits at each slash: all-digit tokens become [n], others are joined with dots, so "0/x" gives
// "[0].x". An empty path gives an empty label.
std::string FieldCheck::Label(const std::string& path) {
  std::string out;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string token = path.substr(start, end - start);
    // all_of is true for an empty token, so without the empty test it would be labelled "[]".
    const bool index = !token.empty() && std::all_of(token.begin(), token.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    if (index) {
      out += "[" + token + "]";
    } else {
      if (!out.empty()) out += ".";
      out += token;
    }
    start = end + 1;
  }
  return out;
}

void FieldCheck::Error(const std::string& path, const std::string& message) {
  // Counted even when no sink is set.
  ++errors_;
  if (sink_) sink_(path, type_ + "." + Label(path) + " " + message);
}

void FieldCheck::Warn(const std::string& path, const std::string& message) {
  if (warn_) warn_(path, type_ + "." + Label(path) + " " + message);
}

void FieldCheck::TooMany(const std::string& path, std::size_t size, std::size_t max) {
  Error(path, "has " + std::to_string(size) + " entries, more than the " + std::to_string(max) +
                  " the game can play with; the entries after the first " + std::to_string(max) +
                  " are dropped");
}

bool FieldCheck::Index(const std::string& path, int& v, std::size_t count, const std::string& list,
                       int safe) {
  if (v >= 0 && static_cast<std::size_t>(v) < count) return true;
  // An empty list gets its own wording because count - 1 would wrap round. The message is built
  // before v is overwritten, as it quotes the old value.
  Error(path, "is " + std::to_string(v) + ", not an index into " + list +
                  (count == 0 ? " (there are none)" : " (0.." + std::to_string(count - 1) + ")") +
                  "; using " + std::to_string(safe));
  v = safe;
  return false;
}

void FieldCheck::Replaced(const std::string& path, const std::string& value, const std::string& allowed,
                          const std::string& safe) {
  Error(path, "is " + value + ", allowed " + allowed + "; using " + safe);
}

bool FieldCheck::Within(const std::string& path, int& v, int lo, int hi, int safe) {
  if (v >= lo && v <= hi) return true;
  Replaced(path, std::to_string(v), std::to_string(lo) + ".." + std::to_string(hi), std::to_string(safe));
  v = safe;
  return false;
}

bool FieldCheck::Within(const std::string& path, float& v, float lo, float hi, float safe) {
  // When hi is infinity, v <= hi would accept infinity; isfinite rejects it.
  if (std::isfinite(v) && v >= lo && v <= hi) return true;
  Replaced(path, Num(v), std::isinf(hi) ? "at least " + Num(lo) : Num(lo) + ".." + Num(hi), Num(safe));
  v = safe;
  return false;
}

// The lower bound itself fails: with lo 0, hi 10 and safe 1, a v of 0 becomes 1 while 10 stays.
bool FieldCheck::Above(const std::string& path, float& v, float lo, float hi, float safe) {
  if (std::isfinite(v) && v > lo && v <= hi) return true;
  Replaced(path, Num(v), "above " + Num(lo) + (std::isinf(hi) ? "" : " and at most " + Num(hi)), Num(safe));
  v = safe;
  return false;
}

}  // namespace eng
