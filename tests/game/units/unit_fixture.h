#pragma once
// A unit whose kind and hooks a test sets, and a fixture that creates one in a level (a game
// control, so that the fixed step runs once the game is started).

#include <functional>

#include "game/core/game_control.h"
#include "game/units/unit.h"
#include "tests/game/core/game_test.h"

namespace vorn::test {

class ProbeUnit : public Unit {
  ENG_COMPONENT(ProbeUnit)

 public:
  bool turret = false, aoe = false, resource = false, spawner = false, mine = false;
  bool preview = false, construction = false;
  float creepSpeedMul = 1;
  int destroyedCalls = 0;

  bool IsTurret() const override { return turret; }
  bool IsAOE() const override { return aoe; }
  bool IsResource() const override { return resource; }
  bool IsSpawner() const override { return spawner; }
  bool IsMine() const override { return mine; }
  bool IsPreview() const override { return preview; }
  bool InConstruction() const override { return construction; }
  float GetCreepSpeedMul() const override { return creepSpeedMul; }
  void Destroyed(bool, bool) override { ++destroyedCalls; }
};

class UnitTest : public GameTest {
 protected:
  // A unit set up by `configure` before its creation runs, in a level that has not started.
  ProbeUnit* MakeUnit(const std::function<void(ProbeUnit&)>& configure = nullptr) {
    Building().CreateObject("GameControl")->AddComponent<GameControl>();
    ProbeUnit* u = Building().CreateObject("Unit")->AddComponent<ProbeUnit>();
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
