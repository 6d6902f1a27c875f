#pragma once
// Vectors, rotations and numbers with the game's conventions: left-handed, y up, z forward,
// x right; Euler angles in degrees applied z, then x, then y; angles read back in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

namespace math {

inline Quat Identity() {
  return Quat(1, 0, 0, 0);
}
Quat AngleAxis(float degrees, const Vec3& axis);
// q = qy * qx * qz: z is applied first, y last.
Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& e) {
  return Euler(e.x, e.y, e.z);
}
// Inverse of Euler, each angle in [0, 360).
Vec3 EulerAngles(const Quat& q);
// Rotation whose local +z points along forward and local +y as close to up as possible.
// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Normalised linear interpolation; t is clamped to [0, 1]; takes the short way round.
Quat Nlerp(const Quat& a, const Quat& b, float t);
// Full angle between two rotations in degrees, 0..180.
float Angle(const Quat& a, const Quat& b);
// Angle between two vectors in degrees; 0 when either is (nearly) zero.
float Angle(const Vec3& a, const Vec3& b);

// Equal when the difference is shorter than 0.00001.
bool Approximately(const Vec3& a, const Vec3& b);
bool Approximately(const Vec2& a, const Vec2& b);
inline bool Approximately(float a, float b, float eps = 1e-5f) {
  return glm::abs(a - b) < eps;
}

Vec3 Normalized(const Vec3& v);  // zero stays zero
inline float Distance(const Vec3& a, const Vec3& b) {
  return glm::length(a - b);
}
inline float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);  // t modulo length, always in [0, length)

// Nearest integer, exact halves to even (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);
float RoundHalfEven(float v);
// Shortest text that reads back as the same float: 2, 2.5, 12.5, 0.1.
std::string FormatGeneral(float v);
std::string FormatGeneral(double v);
// The whole text as a number, as std::from_chars reads it (no space, no '+', no hexadecimal);
// false, leaving `out` alone, for anything else or a value out of range. Not locale-dependent
// as long as the program keeps the "C" locale, as this one does.
bool ParseFloat(std::string_view text, double& out);
bool ParseFloat(std::string_view text, float& out);
// Trigonometry in radians with the same bits on every platform (trig.cpp): whatever decides
// the game goes through these rather than the C library's sinf, atan2f and so on.
float Sin(float x);
float Cos(float x);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);
// A float's bits and back (std::bit_cast is missing from the web build's library).
inline std::uint32_t FloatBits(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
inline float FloatFromBits(std::uint32_t b) {
  float v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

}  // namespace math

// One seedable generator for every roll of the game.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  // Uniform in [0, 1], both ends included.
  static float Value();
  // Uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform int in [min, max); returns min when max <= min.
  static int Range(int min, int max);
};

}  // namespace eng
