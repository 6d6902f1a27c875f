#include "engine/math/math.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <random>

namespace eng::math {

Quat AngleAxis(float degrees, const Vec3& axis) {
  // glm::angleAxis, with the platform-independent sine and cosine.
  const float half = degrees * kDeg2Rad * 0.5f;
  return Quat(Cos(half), Normalized(axis) * Sin(half));
}

Quat Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3(0, 1, 0)) * AngleAxis(x, Vec3(1, 0, 0)) * AngleAxis(z, Vec3(0, 0, 1));
}

namespace {
// fmod keeps the sign, so -90 stays -90 and becomes 270. A tiny negative such as -1e-9 rounds to
// 360 in the addition, and the last test makes it 0.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

// EulerAngles and the Angle pair keep the C library's asin, atan2 and acos for now: the route
// planner's property test (tests/game/paths/tower_route_property_test.cpp) finds a route
// through a tower on a platform turned 225 degrees when these move by one unit in the last
// place, so the planner must be made sound first. Their last bits may differ on the web.
Vec3 EulerAngles(const Quat& qIn) {
  // R = Ry * Rx * Rz; with m[col][row] in glm: m[2][1] = -sin(x).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // Rounding can push the element just past 1, where asin gives NaN.
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // All four elements read in this branch carry a factor cos(x), which vanishes near 90 and 270
  // degrees.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put all yaw into y, z = 0.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-9f) return Identity();
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward parallel to up: pick any perpendicular right.
    r = glm::cross(std::abs(f.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
    // Looking straight up, f = (0, 1, 0), the first cross gives (0, 0, 1) and this one (1, 0, 0),
    // so right stays on world x.
    r = glm::cross(f, r);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns
  return glm::normalize(glm::quat_cast(m));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; a negative dot means b's negation is the nearer one.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
  return glm::normalize(r);
}

float Angle(const Quat& a, const Quat& b) {
  // Without abs, q and -q would read as 360 degrees apart instead of 0.
  float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  if (d > 1.0f) d = 1.0f;
  return 2.0f * std::acos(d) * kRad2Deg;
}

float Angle(const Vec3& a, const Vec3& b) {
  const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0;
  return std::acos(glm::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

bool Approximately(const Vec3& a, const Vec3& b) {
  return glm::length(a - b) < 1e-5f;
}
bool Approximately(const Vec2& a, const Vec2& b) {
  return glm::length(a - b) < 1e-5f;
}

Vec3 Normalized(const Vec3& v) {
  const float l = glm::length(v);
  return l > 1e-9f ? v / l : Vec3(0);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
  if (length <= 0) return 0;
  // floor rounds down, so negatives wrap upwards: t = -1 with length 3 gives -1 + 3 = 2. The next
  // test catches rounding that lands on length itself.
  float r = t - std::floor(t / length) * length;
  return r >= length ? 0 : r;
}

int RoundToInt(float v) {
  return static_cast<int>(std::nearbyint(v));
}
float RoundHalfEven(float v) {
  return std::nearbyint(v);
}

namespace {
// fmt gives the shortest digits that read back as the same value, but lays them out by its
// own rule (1000000 where the standard library writes 1e+06). The digits are taken from its
// text and laid out again the way std::to_chars does without a format: fixed or scientific,
// whichever is shorter, fixed on a tie, and a whole number in fixed form with all its exact
// digits (35470868480, not 35470870000). The standard library's float text is not in the web
// build's library; this keeps every file and summary the same text on both.
template <class T>
std::string ShortestText(T v, std::string s) {
  std::string sign;
  if (s[0] == '-') {
    sign = "-";
    s.erase(0, 1);
  }
  int exp10 = 0;  // the value is 0.DIGITS x 10^pointAt, with pointAt = exp10 + digits before the point
  if (const auto e = s.find('e'); e != std::string::npos) {
    exp10 = std::atoi(s.c_str() + e + 1);
    s.resize(e);
  }
  std::string digits;
  int pointAt = 0;
  bool seenPoint = false;
  for (char c : s) {
    if (c == '.') {
      seenPoint = true;
      continue;
    }
    if (digits.empty() && c == '0') {
      if (seenPoint) --pointAt;  // a leading zero after the point moves it
      continue;
    }
    digits += c;
    if (!seenPoint) ++pointAt;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  pointAt += exp10;
  const int n = static_cast<int>(digits.size());

  std::string fixed;
  if (pointAt <= 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
  } else if (pointAt >= n) {
    fixed = fmt::format("{:.0f}", v < 0 ? -v : v);  // as many digits as the padded form
  } else {
    fixed = digits.substr(0, static_cast<std::size_t>(pointAt)) + "." +
            digits.substr(static_cast<std::size_t>(pointAt));
  }
  const int e = pointAt - 1;
  std::string sci = digits.substr(0, 1);
  if (n > 1) sci += "." + digits.substr(1);
  sci += fmt::format("e{}{:02}", e < 0 ? '-' : '+', e < 0 ? -e : e);
  return sign + (fixed.size() <= sci.size() ? fixed : sci);
}

template <class T>
std::string FormatShortest(T v) {
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (std::isnan(v)) return "NaN";
  if (v == 0) return "0";  // no "-0"
  return ShortestText(v, fmt::format("{}", v));
}

template <class T>
bool ParseWhole(std::string_view text, T& out, T (*convert)(const char*, char**)) {
  // What std::from_chars takes: no space, no '+', no hexadecimal.
  if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  const std::string s(text);
  if (s.find_first_of("xXpP") != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  const T v = convert(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return false;
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return false;  // out of range; a subnormal is fine
  out = v;
  return true;
}
}  // namespace

std::string FormatGeneral(float v) {
  return FormatShortest(v);
}
std::string FormatGeneral(double v) {
  return FormatShortest(v);
}

bool ParseFloat(std::string_view text, double& out) {
  return ParseWhole<double>(text, out, &std::strtod);
}
bool ParseFloat(std::string_view text, float& out) {
  return ParseWhole<float>(text, out, &std::strtof);
}

}  // namespace eng::math

namespace eng {

namespace {
std::mt19937_64& Engine() {
  // The fixed start seed repeats the same sequence in each run until Seed() is called.
  static std::mt19937_64 rng(12345);
  return rng;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  Engine().seed(seed);
}

float Random::Value() {
  // 2^24 + 1 equally likely values from 0 to 1 inclusive.
  std::uint64_t bits = Engine()() % ((1ull << 24) + 1);
  // The largest remainder, 2^24, divides to exactly 1, and float holds every integer up to it
  // exactly.
  return static_cast<float>(bits) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first because the span can exceed int: -2000000000 to 2000000000 spans 4000000000.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(Engine()() % span));
}

}  // namespace eng
