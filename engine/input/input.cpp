/*
 * Holds the one InputState that the static Input calls forward to.
 */
#include "engine/input/input.h"

namespace eng {

InputState& Input::State() {
  static InputState state;
  return state;
}

}  // namespace eng
