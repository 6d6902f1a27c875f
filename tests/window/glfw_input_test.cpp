// The GLFW backend's translation of keys and cursor positions (no window needed).
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "engine/backend/glfw/glfw_window.h"

namespace eng {
namespace {

// Besides one-to-one pairs, the table holds the ends of the digit and function key runs, keypad
// Enter sharing Return with the main key, and a key that must give None.
TEST(GlfwInput, KeysTheGameReads) {
  const struct {
    int glfw;
    KeyCode key;
  } table[] = {
      {GLFW_KEY_ESCAPE, KeyCode::Escape},
      {GLFW_KEY_R, KeyCode::R},
      {GLFW_KEY_F9, KeyCode::F9},
      {GLFW_KEY_A, KeyCode::A},
      {GLFW_KEY_W, KeyCode::W},
      {GLFW_KEY_S, KeyCode::S},
      {GLFW_KEY_D, KeyCode::D},
      {GLFW_KEY_Z, KeyCode::Z},
      {GLFW_KEY_LEFT, KeyCode::LeftArrow},
      {GLFW_KEY_RIGHT, KeyCode::RightArrow},
      {GLFW_KEY_UP, KeyCode::UpArrow},
      {GLFW_KEY_DOWN, KeyCode::DownArrow},
      {GLFW_KEY_0, KeyCode::Alpha0},
      {GLFW_KEY_9, KeyCode::Alpha9},
      {GLFW_KEY_F1, KeyCode::F1},
      {GLFW_KEY_F12, KeyCode::F12},
      {GLFW_KEY_KP_ENTER, KeyCode::Return},
      {GLFW_KEY_CAPS_LOCK, KeyCode::None},
  };
  for (const auto& e : table) EXPECT_EQ(KeyFromGlfw(e.glfw), e.key) << "GLFW key " << e.glfw;
}

TEST(GlfwInput, CursorGoesToFramebufferPixelsFromTheBottomLeft) {
  // A 2x high-density screen: an 800 x 600 window with a 1600 x 1200 framebuffer.
  EXPECT_EQ(CursorToScreen(0, 0, 800, 600, 1600, 1200), Vec2(0, 1200));
  // Both axes scale by 2, then y flips: x = 400 * 2 = 800, y = 1200 - 150 * 2 = 900.
  EXPECT_EQ(CursorToScreen(400, 150, 800, 600, 1600, 1200), Vec2(800, 900));
  // With equal sizes only the flip is left: 600 - 590 = 10.
  EXPECT_EQ(CursorToScreen(10, 590, 800, 600, 800, 600), Vec2(10, 10));
  // The expected value is the cursor unscaled and flipped about a height of 0, so y = 0 - 5.
  EXPECT_EQ(CursorToScreen(5, 5, 0, 0, 0, 0), Vec2(5, -5)) << "a minimised window does not divide by zero";
}

}  // namespace
}  // namespace eng
