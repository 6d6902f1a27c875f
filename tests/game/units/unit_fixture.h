#pragma once
// A fixture that creates a fake unit (tests/support/fake_units.h) in a level (a game control,
// so that the fixed step runs once the game is started).

#include <functional>

#include "game/core/game_control.h"
#include "game/units/unit.h"
#include "tests/game/core/game_test.h"
#include "tests/support/fake_units.h"

namespace vorn::test {

class UnitTest : public GameTest {
 protected:
  // A unit set up by `configure` before its creation runs, in a level that has not started.
  FakeUnit* MakeUnit(const std::function<void(FakeUnit&)>& configure = nullptr) {
    Building().CreateObject("GameControl")->AddComponent<GameControl>();
    FakeUnit* u = Building().CreateObject("Unit")->AddComponent<FakeUnit>();
    if (configure) configure(*u);
    Wake();
    return u;
  }
  // One fixed step of dt seconds on the unit.
  void Step(Unit* u, double dt, int n = 1) {
    w.clock().fixedDeltaTime = dt;
    for (int i = 0; i < n; ++i) u->FixedUpdate();
  }
};

}  // namespace vorn::test
