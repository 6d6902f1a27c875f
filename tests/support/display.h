#pragma once
// Window tests skip where no display can be had, except under tests/support/with_display,
// which hands each one a display of its own: there a window that cannot be opened fails.

#include <cstdlib>

namespace eng::test {

inline bool DisplayExpected() {
  const char* v = std::getenv("VORN_REQUIRE_DISPLAY");
  return v && *v && *v != '0';
}

}  // namespace eng::test

// In a fixture's SetUp, when the window could not be made.
#define VORN_NO_WINDOW(error)                                                                         \
  do {                                                                                                \
    if (::eng::test::DisplayExpected()) FAIL() << "no window where a display was given: " << (error); \
    GTEST_SKIP() << "no window: " << (error) << " (run under xvfb-run to test the real renderer)";    \
  } while (false)
