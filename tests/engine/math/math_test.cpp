/*
 * Checks the engine's rotation, rounding, number text and trigonometry helpers, and its random
 * source, with small hand-worked tables and large samples drawn from fixed seeds, so a failure
 * repeats on the next run. The axis order pinned by the first test underlies the later rotation
 * tests, which build their inputs with the same Euler call. FormatGeneral is held to the standard
 * library's text, and its output is then fed to ParseFloat to close the loop. Random is driven
 * through static calls, so its test seeds it before drawing.
 */
#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace eng {
namespace {

// The last two rows pin the order. For {90, 90, 0}, x first takes +y to +z and y then turns that
// to +x; y first would leave +y alone and end at +z. For {0, 90, 90}, y first would send +x to -z,
// where the z turn leaves it.
TEST(Math, EulerComposesZThenXThenY) {
  struct Case {
    Vec3 euler;
    Vec3 in, out;
  } cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // +90 about y turns +z to +x
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},    // +90 about x lays +y along +z
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // +90 about z turns +x to +y
      {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},  // -90 about y
      {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},   // x first, then y
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z first, then y: +x -> +y stays up
  };
  for (const auto& c : cases) {
    const Vec3 got = math::Euler(c.euler) * c.in;
    EXPECT_TRUE(math::Approximately(got, c.out)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
}

TEST(Math, EulerReadsBackInZeroTo360) {
  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {30, -90, 0}, {0, 0, 0}, {80, 200, 300}};
  for (const Vec3& e : cases) {
    const Vec3 back = math::EulerAngles(math::Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      // The bound is strict: a tiny negative angle such as -1e-6 rounds to exactly 360 as a float
      // once 360 is added, and would fail here.
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation (the angle triple itself may differ only at gimbal lock).
    EXPECT_LT(math::Angle(math::Euler(back), math::Euler(e)), 0.01f);
    // Adding 360 first turns -90 into 270, and 0 into 360, which fmod folds back to 0. Comparing y
    // alone works because each x here is within 90 degrees of level (350 counts as -10); past
    // that, an equal rotation can read back with y turned by 180.
    float want = std::fmod(e.y + 360.0f, 360.0f);
    EXPECT_NEAR(back.y, want, 0.01f);
  }
}

TEST(Math, LookRotationPointsLocalZAlongForward) {
  const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 0}, {0, 1, 0}, {-3, 0.5f, 2}};
  for (const Vec3& d : dirs) {
    const Quat q = math::LookRotation(d);
    EXPECT_TRUE(math::Approximately(q * Vec3(0, 0, 1), math::Normalized(d)));
  }
  EXPECT_NEAR(math::EulerAngles(math::LookRotation({1, 0, 0})).y, 90.0f, 1e-3f);
  // A zero direction has no heading to normalize; +z must stay where it is, not turn into NaN.
  EXPECT_TRUE(math::Approximately(math::LookRotation({0, 0, 0}) * Vec3(0, 0, 1), {0, 0, 1}));
}

TEST(Math, NlerpAndAngle) {
  const Quat a = math::Identity(), b = math::Euler(0, 90, 0);
  EXPECT_NEAR(math::Angle(a, b), 90.0f, 1e-3f);
  // At one half, a normalized linear blend lands exactly on the middle angle by symmetry. Other
  // factors between 0 and 1 would not give a proportional angle.
  EXPECT_NEAR(math::Angle(a, math::Nlerp(a, b, 0.5f)), 45.0f, 1e-2f);
  EXPECT_NEAR(math::Angle(b, math::Nlerp(a, b, 7.0f)), 0.0f, 1e-2f);  // factor clamped
  EXPECT_NEAR(math::Angle(a, math::Nlerp(a, b, -1.0f)), 0.0f, 1e-2f);
  EXPECT_NEAR(math::Angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90.0f, 1e-3f);
}

TEST(Math, ToleranceRoundingAndText) {
  // The pair brackets the tolerance: a difference of 9e-6 passes and 2e-5 does not.
  EXPECT_TRUE(math::Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.000009f)));
  EXPECT_FALSE(math::Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.00002f)));
  struct R {
    float in;
    int out;
  } rounds[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0}, {1.5f, 2}, {2.4f, 2}, {2.6f, 3}};
  // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Adding one half and taking
  // the floor would give 3 for 2.5.
  for (auto r : rounds) EXPECT_EQ(math::RoundToInt(r.in), r.out) << r.in;
  EXPECT_EQ(math::FormatGeneral(2.0f), "2");
  EXPECT_EQ(math::FormatGeneral(2.5f), "2.5");
  EXPECT_EQ(math::FormatGeneral(12.5f), "12.5");
  EXPECT_EQ(math::FormatGeneral(0.1f), "0.1");
  EXPECT_EQ(math::FormatGeneral(-0.0f), "0");
}

// The standard library's float text is the oracle here (tests are built natively only): the
// engine's own text must match it digit for digit, so files written before read the same.
template <class T, class Bits>
void CheckAgainstToChars(Bits (*next)(std::mt19937_64&)) {
  std::mt19937_64 rng(99);
  // Without a format, std::to_chars takes the shorter of fixed and scientific, and fixed on a tie:
  // 0.001 stays as it is, while 0.0001 becomes 1e-04. In the double run these literals are widened
  // floats, so 0.0001f needs many more digits.
  std::vector<T> values = {1e6f,  1e5f,  123456.0f,   1234567.0f, 1e-5f,  0.0001f, 0.001f, -2.5f,
                           1e15f, 1e16f, 16777216.0f, 3.0e-7f,    100.0f, 0.5f,    1e-45f};
  for (int i = 0; i < 200000; ++i) {
    const Bits b = next(rng);
    T v;
    std::memcpy(&v, &b, sizeof v);
    // Zero and non-finite values are left out because the texts differ on purpose: the engine
    // writes -0 as "0", and has its own words for infinity and NaN.
    if (std::isfinite(v) && v != 0) values.push_back(v);
  }
  for (T v : values) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    ASSERT_EQ(math::FormatGeneral(v), std::string(buf, r.ptr)) << static_cast<double>(v);
  }
}

TEST(Math, FormatGeneralMatchesTheStandardLibrary) {
  CheckAgainstToChars<float, std::uint32_t>(
      [](std::mt19937_64& r) { return static_cast<std::uint32_t>(r()); });
  CheckAgainstToChars<double, std::uint64_t>(
      [](std::mt19937_64& r) { return static_cast<std::uint64_t>(r()); });
  EXPECT_EQ(math::FormatGeneral(1.0 / 0.0), "Infinity");
  EXPECT_EQ(math::FormatGeneral(std::nan("")), "NaN");
}

TEST(Math, ParseFloatTakesWholeDecimalNumbersOnly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"2.5", true, 2.5}, {"-0.125", true, -0.125}, {"1e3", true, 1000}, {"3600", true, 3600},
               {"", false, 0},     {" 1", false, 0},         {"1 ", false, 0},    {"+1", false, 0},
               {"0x10", false, 0}, {"1.5s", false, 0},       {"1e999", false, 0}, {".5", true, 0.5}};
  for (const Case& c : cases) {
    // The preset -7 shows that a refused text leaves the output untouched, also for 1e999, which
    // is refused for overflow instead of becoming infinity.
    double out = -7;
    EXPECT_EQ(math::ParseFloat(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.value : -7) << c.text;
  }
  for (float f : {0.1f, 3.4028235e38f, 1e-45f, 123.456f}) {
    float back = 0;
    ASSERT_TRUE(math::ParseFloat(math::FormatGeneral(f), back));
    EXPECT_EQ(back, f);
  }
}

// The engine's own trigonometry is correctly rounded on these samples (against long double,
// which has 40 more bits) and within one unit in the last place of the C library's float
// functions, which are not always correctly rounded.
TEST(Math, TrigonometryIsCorrectlyRounded) {
  const auto ulps = [](float a, float b) {
    if (a == b) return 0L;
    std::int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    // Negative floats count backwards as integers. Subtracting from the minimum puts -0 at 0 and
    // the smallest negative float at -1, so neighbours differ by one even across zero.
    if (ia < 0) ia = std::numeric_limits<std::int32_t>::min() - ia;
    if (ib < 0) ib = std::numeric_limits<std::int32_t>::min() - ib;
    return std::labs(static_cast<long>(ia) - ib);
  };
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<float> angle(-1000, 1000), unit(-1, 1), any(-50, 50);
  struct Fn {
    const char* name;
    float (*ours)(float);
    float (*lib)(float);
    long double (*exact)(long double);
    std::uniform_real_distribution<float>* in;
  } fns[] = {{"sin", math::Sin, [](float x) { return std::sin(x); },
              [](long double x) { return std::sin(x); }, &angle},
             {"cos", math::Cos, [](float x) { return std::cos(x); },
              [](long double x) { return std::cos(x); }, &angle},
             {"tan", math::Tan, [](float x) { return std::tan(x); },
              [](long double x) { return std::tan(x); }, &unit},
             {"asin", math::Asin, [](float x) { return std::asin(x); },
              [](long double x) { return std::asin(x); }, &unit},
             {"acos", math::Acos, [](float x) { return std::acos(x); },
              [](long double x) { return std::acos(x); }, &unit},
             {"atan", math::Atan, [](float x) { return std::atan(x); },
              [](long double x) { return std::atan(x); }, &any}};
  for (const Fn& f : fns) {
    for (int i = 0; i < 50000; ++i) {
      // The rows draw in turn from one generator, so inserting a row changes the samples of those
      // after it.
      const float x = (*f.in)(rng);
      ASSERT_EQ(f.ours(x), static_cast<float>(f.exact(x))) << f.name << "(" << x << ")";
      ASSERT_LE(ulps(f.ours(x), f.lib(x)), 1) << f.name << "(" << x << ")";
    }
  }
  for (int i = 0; i < 50000; ++i) {
    const float y = any(rng), x = any(rng);
    ASSERT_EQ(math::Atan2(y, x),
              static_cast<float>(std::atan2(static_cast<long double>(y), static_cast<long double>(x))))
        << "atan2(" << y << ", " << x << ")";
  }
  // Signs and the axes, exactly.
  struct A {
    float y, x, expect;
  } axes[] = {{0.0f, 1, 0.0f},   {-0.0f, 1, -0.0f},  {0.0f, -1, kPi},    {-0.0f, -1, -kPi}, {1, 0, kPi / 2},
              {-1, 0, -kPi / 2}, {0.0f, 0.0f, 0.0f}, {0.0f, -0.0f, kPi}, {1, 1, kPi / 4}};
  for (const A& a : axes) {
    EXPECT_EQ(math::Atan2(a.y, a.x), a.expect) << a.y << ", " << a.x;
    // Needed besides the equality above, since -0.0f and 0.0f compare equal.
    EXPECT_EQ(std::signbit(math::Atan2(a.y, a.x)), std::signbit(a.expect)) << a.y << ", " << a.x;
  }
  EXPECT_EQ(math::Acos(1), 0.0f);
  EXPECT_EQ(math::Acos(-1), kPi);
  EXPECT_EQ(math::Asin(1), kPi / 2);
  EXPECT_TRUE(std::isnan(math::Acos(1.5f)));
  EXPECT_TRUE(std::isnan(math::Sin(std::numeric_limits<float>::infinity())));
}

TEST(Random, RangesAndSeeding) {
  Random::Seed(7);
  const float first = Random::Value();
  Random::Seed(7);
  EXPECT_EQ(Random::Value(), first);
  bool sawMax = false;
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const int k = Random::Range(3, 6);
    ASSERT_GE(k, 3);
    ASSERT_LT(k, 6);
    // Proves that the top integer, 5, is really reached; the bounds alone would also pass if it
    // never came up. The integer range excludes its upper end, while the float range may return
    // it.
    if (k == 5) sawMax = true;
    const float f = Random::Range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawMax);
  EXPECT_EQ(Random::Range(4, 4), 4);
}

}  // namespace
}  // namespace eng
