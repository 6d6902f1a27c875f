#pragma once
// The fake unit of the game tests: a Unit whose kind and answers a test sets (tower or creep,
// flying, turret, the tower functions, route position, target group), without templates or
// catalogues. Copies (templates, the pool) keep every setting.

#include "game/units/unit.h"

namespace vorn::test {

class FakeUnit : public Unit {
  ENG_COMPONENT(FakeUnit)

 public:
  bool tower = false, creep = false, flying = false;
  bool turret = false, aoe = false, resource = false, spawner = false, mine = false;
  bool preview = false, construction = false;
  _TargetGroup group = _TargetGroup::All;
  float creepSpeedMul = 1;
  // Where a creep is on its route.
  float pathDist = 0;
  int wp = 0, subWp = 0;
  float distToTarget = 0;
  int destroyedCalls = 0;

  _UnitType GetUnitType() const override { return creep ? _UnitType::Creep : _UnitType::Tower; }
  bool IsTower() const override { return tower; }
  bool IsCreep() const override { return creep; }
  bool IsFlying() const override { return flying; }
  bool IsTurret() const override { return turret; }
  bool IsAOE() const override { return aoe; }
  bool IsResource() const override { return resource; }
  bool IsSpawner() const override { return spawner; }
  bool IsMine() const override { return mine; }
  bool IsPreview() const override { return preview; }
  bool InConstruction() const override { return construction; }
  _TargetGroup GetTargetGroup() const override { return group; }
  float GetCreepSpeedMul() const override { return creepSpeedMul; }
  float GetPathDist() const override { return pathDist; }
  int GetWPIdx() const override { return wp; }
  int GetSubWPIdx() const override { return subWp; }
  float GetDistToTargetPos() const override { return distToTarget; }
  void Destroyed(bool, bool) override { ++destroyedCalls; }
};

}  // namespace vorn::test
