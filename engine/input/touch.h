#pragma once
// One finger on the screen as seen in the current frame.

#include "engine/math/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  Vec2 position{0, 0};       // screen pixels, origin bottom-left
  Vec2 deltaPosition{0, 0};  // position change since the previous frame; zero on Began
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace eng
