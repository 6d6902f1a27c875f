// Targeting and the attack cycle of Unit: keeping and refreshing the target list, aiming the
// turret and barrel, firing, the per-shoot-point shot routine and the aim reset.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "game/core/object_pool_manager.h"
#include "game/core/vorn.h"
#include "game/units/attack_info.h"
#include "game/units/shoot_object.h"
#include "game/units/unit.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_tower.h"

namespace vorn {

namespace {

constexpr int kTargetModeCount = 5;

bool InGroup(const Unit* u, Unit::_TargetGroup group) {
  switch (group) {
    case Unit::_TargetGroup::Air:
      return u->IsFlying();
    case Unit::_TargetGroup::Ground:
      return !u->IsFlying();
    case Unit::_TargetGroup::All:
      break;
  }
  return true;
}

bool Within(const eng::Vec3& pos, float range, const Unit* u) {
  return eng::math::Distance(pos, u->GetPos()) < range + u->GetRadius();
}

// Spawn (registration) order: the managers hand out rising instance IDs, and their lists keep
// that order.
void InListOrder(std::vector<Unit*>& units) {
  std::stable_sort(units.begin(), units.end(),
                   [](const Unit* a, const Unit* b) { return a->instanceID < b->instanceID; });
}

// The largest radii noted, for one scene at a time.
struct Radii {
  const eng::Scene* scene = nullptr;  // compared only, never followed
  float tower = 0;
  float creep = 0;
};

float& LargestFor(bool towers) {
  static Radii r;
  const eng::Scene* active = eng::SceneManager::Active();
  if (r.scene != active) r = {active, 0, 0};
  return towers ? r.tower : r.creep;
}

// Units on `layer` near pos, each once, that pass `keep`.
template <class Keep>
std::vector<Unit*> OverlapUnits(const eng::Vec3& pos, float range, int layer, Keep keep) {
  std::vector<Unit*> out;
  const float slack = std::max(Unit::kRangeQuerySlack, Unit::LargestRadius(layer == VORN::GetLayerTower()));
  if (!(range + slack > 0)) return out;  // negative or NaN range: nothing
  const std::vector<eng::Collider*> cols = eng::Physics::OverlapSphere(pos, range + slack, 1 << layer);
  for (eng::Collider* c : cols) {
    // A collider on a child belongs to the unit above it; one without a unit is scenery.
    Unit* u = c->gameObject()->GetComponentInParent<Unit>();
    if (!u || !keep(u) || !Within(pos, range, u)) continue;
    if (std::find(out.begin(), out.end(), u) != out.end()) continue;  // several colliders
    out.push_back(u);
  }
  InListOrder(out);
  return out;
}

// The spawn manager's live creeps and the tower manager's standing towers: a creep that has
// arrived, or a tower already sold, can linger for its last animation.
bool LiveCreep(Unit* u) {
  const UnitCreep* c = u->GetCreep();
  return u->IsCreep() && !u->IsDestroyed() && !(c && c->HasLeftPlay());
}
bool StandingTower(Unit* u) {
  const UnitTower* t = u->GetTower();
  return u->IsTower() && !u->IsPreview() && !u->IsDestroyed() && !(t && t->IsRemoved());
}

}  // namespace

float Unit::LargestRadius(bool towers) {
  return LargestFor(towers);
}

void Unit::NoteRadius() {
  float& largest = LargestFor(IsTower());
  if (std::isfinite(unitRadius) && unitRadius > largest) largest = unitRadius;
}

std::vector<Unit*> Unit::CreepsWithinRange(const eng::Vec3& pos, float range, Unit::_TargetGroup group) {
  return OverlapUnits(pos, range, VORN::GetLayerCreep(),
                      [group](Unit* u) { return LiveCreep(u) && InGroup(u, group); });
}

std::vector<Unit*> Unit::TowersWithinRange(const eng::Vec3& pos, float range) {
  return OverlapUnits(pos, range, VORN::GetLayerTower(), StandingTower);
}

std::vector<Unit*> Unit::CreepsWithinRangeBruteForce(const eng::Vec3& pos, float range,
                                                     Unit::_TargetGroup group) {
  std::vector<Unit*> out;
  for (Unit* u : SpawnManager::GetActiveUnitList())
    if (u && !u->IsDestroyed() && InGroup(u, group) && Within(pos, range, u)) out.push_back(u);
  return out;
}

std::vector<Unit*> Unit::TowersWithinRangeBruteForce(const eng::Vec3& pos, float range) {
  std::vector<Unit*> out;
  eng::Scene* scene = eng::SceneManager::Active();
  if (!scene) return out;
  for (Unit* u : scene->FindObjectsOfType<Unit>())
    if (StandingTower(u) && Within(pos, range, u)) out.push_back(u);
  InListOrder(out);
  return out;
}

// ---- choosing targets

float Unit::GetDetectionRange(const Unit* tgtUnit) const {
  return GetAttackRange() + (tgtUnit ? tgtUnit->unitRadius : 0);
}

bool Unit::CheckTargetLOS(const Unit* tgtUnit) const {
  if (!tgtUnit) return false;
  const int mask = eng::kAllLayers & ~(1 << VORN::GetLayerTower()) & ~(1 << VORN::GetLayerCreep());
  // Cast from the target back to this unit: a line that starts inside a collider is blocked at
  // once, and this unit's aim point may well sit inside its own platform. Going the other way,
  // the first collider met is the one nearest the target; when that is this unit's own,
  // nothing stands between.
  eng::RaycastHit hit;
  if (!eng::Physics::Linecast(tgtUnit->GetTargetPoint(), GetTargetPoint(), hit, mask)) return true;
  return OwnsCollider(hit.collider);
}

bool Unit::OwnsCollider(const eng::Collider* c) const {
  return c && c->transform()->IsChildOf(transform());
}

void Unit::CycleTargetMode() {
  targetMode = static_cast<_TargetMode>((static_cast<int>(targetMode) + 1) % kTargetModeCount);
}

void Unit::SetAttackTarget(Unit* tgt) {
  attackTargetList.clear();
  attackTargetList.emplace_back(tgt);
}

void Unit::ScanForTarget() {
  ScanWith(false);
}

void Unit::ScanForTargetBruteForce() {
  ScanWith(true);
}

void Unit::ScanWith(bool bruteForce) {
  const eng::Vec3 pos = GetPos();
  const float range = GetAttackRange();

  // Entries that slide into a removed one's place are examined too.
  for (std::size_t i = 0; i < attackTargetList.size();) {
    const Unit* t = attackTargetList[i].get();
    const bool keep = t && !t->IsDestroyed() &&
                      eng::math::Distance(pos, t->GetPos()) <= range + t->unitRadius &&
                      (!useLOSTargeting || CheckTargetLOS(t));
    if (keep)
      ++i;
    else
      attackTargetList.erase(attackTargetList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  const int have = static_cast<int>(attackTargetList.size());
  if (have >= targetCountPerAttack || CreepIsOnAttackCD()) return;

  std::vector<Unit*> candidates;
  if (IsTower())
    candidates = bruteForce ? CreepsWithinRangeBruteForce(pos, range, GetTargetGroup())
                            : CreepsWithinRange(pos, range, GetTargetGroup());
  else
    candidates = bruteForce ? TowersWithinRangeBruteForce(pos, range) : TowersWithinRange(pos, range);
  std::erase_if(candidates, [this](const Unit* u) {
    if (!u->canBeTargeted || u == this) return true;
    for (const eng::Ref<Unit>& t : attackTargetList)
      if (t.get() == u) return true;
    return false;
  });

  if (UseDirectionalTargeting() && !candidates.empty()) {
    const eng::Quat facing = GetT()->rotation() * eng::math::AngleAxis(targetingDir, eng::Vec3(0, 1, 0));
    const float half = targetingFov * 0.5f;
    std::erase_if(candidates, [&](const Unit* u) {
      const eng::Quat look = eng::math::LookRotation(u->GetPos() - pos);
      return eng::math::Angle(facing, look) > half;
    });
  }
  if (useLOSTargeting) std::erase_if(candidates, [this](const Unit* u) { return !CheckTargetLOS(u); });
  if (candidates.empty()) return;

  // Towers have no route to be nearest the end of.
  if (IsCreep() && targetMode == _TargetMode::NearestToDestination) targetMode = _TargetMode::Random;

  PickTargets(candidates, targetCountPerAttack - have);
  for (Unit* u : candidates) attackTargetList.emplace_back(u);

  if (snapAiming) Aim();
}

// Leaves in `candidates` the picks, in pick order: all of them when they are not more than
// `need`, else the best `need` by the target mode (the earlier candidate on ties).
void Unit::PickTargets(std::vector<Unit*>& candidates, int need) {
  const int count = static_cast<int>(candidates.size());
  if (need >= count) return;

  const eng::Vec3 pos = GetPos();
  std::vector<char> picked(static_cast<std::size_t>(count), 0);
  std::vector<Unit*> out;
  out.reserve(static_cast<std::size_t>(need));

  // Is a strictly better than b by the mode?
  auto better = [&](const Unit* a, const Unit* b) {
    switch (targetMode) {
      case _TargetMode::NearestToDestination:
        if (a->GetPathDist() != b->GetPathDist()) return a->GetPathDist() < b->GetPathDist();
        if (a->GetWPIdx() != b->GetWPIdx()) return a->GetWPIdx() > b->GetWPIdx();
        if (a->GetSubWPIdx() != b->GetSubWPIdx()) return a->GetSubWPIdx() > b->GetSubWPIdx();
        return a->GetDistToTargetPos() < b->GetDistToTargetPos();
      case _TargetMode::NearestToSelf:
        return eng::math::Distance(pos, a->GetPos()) < eng::math::Distance(pos, b->GetPos());
      case _TargetMode::MostHP:
        return a->hp + a->sh > b->hp + b->sh;
      case _TargetMode::LeastHP:
        return a->hp + a->sh < b->hp + b->sh;
      case _TargetMode::Random:
        break;
    }
    return false;
  };

  for (int n = 0; n < need; ++n) {
    int best = -1;
    if (targetMode == _TargetMode::Random) {
      do best = eng::Random::Range(0, count);
      while (picked[static_cast<std::size_t>(best)]);
    } else {
      for (int i = 0; i < count; ++i) {
        if (picked[static_cast<std::size_t>(i)]) continue;
        const Unit* c = candidates[static_cast<std::size_t>(i)];
        // Strongest takes only a unit with something left; should none have (a negative
        // shield), the strongest of them is taken all the same.
        if (best < 0) {
          if (targetMode != _TargetMode::MostHP || c->hp + c->sh > 0) best = i;
          continue;
        }
        if (better(c, candidates[static_cast<std::size_t>(best)])) best = i;
      }
      if (best < 0) {
        for (int i = 0; i < count; ++i) {
          if (picked[static_cast<std::size_t>(i)]) continue;
          if (best < 0 ||
              better(candidates[static_cast<std::size_t>(i)], candidates[static_cast<std::size_t>(best)]))
            best = i;
        }
      }
    }
    picked[static_cast<std::size_t>(best)] = 1;
    out.push_back(candidates[static_cast<std::size_t>(best)]);
  }
  candidates = std::move(out);
}

// ---- firing

void Unit::Attack() {
  if (cooldown > 0) return;
  if (resetTargetOnAttack && !targetReset) {
    targetReset = true;
    ClearTarget();
    ScanForTarget();
  }
  if (!aimed || !HasTarget()) return;
  if (!shootObject) {
    if (!warnedNoShootObject_)
      eng::Log::Warning("Unit " + name() + " is a turret without a shootObject; it does not fire");
    warnedNoShootObject_ = true;
    return;
  }

  targetReset = false;
  cooldown = GetCooldown();
  // A copy: the creep's attack count below may drop the targets.
  const std::vector<eng::Ref<Unit>> targets = attackTargetList;
  for (const eng::Ref<Unit>& t : targets)
    if (t) StartRoutine(Shoot(AttackInfo(this, t.get(), 0, true)));
  CreepAttackCount();
}

eng::Routine Unit::Shoot(AttackInfo aInfo) {
  // The life of the target the attack was rolled against: a creep taken from the pool again
  // while the shots are still being released is somebody else.
  const eng::Ref<Unit> target(aInfo.tgtUnit.get());
  const int targetLife = target ? target->instanceID : -1;

  const float delay = AnimPlayAttack();
  if (delay > 0) co_await eng::WaitSeconds(delay);

  for (std::size_t i = 0; i < shootPoint.size(); ++i) {
    if (!shootObject || !target || target->instanceID != targetLife) co_return;
    // A muzzle lost meanwhile fires from the unit itself.
    eng::Transform* sp = shootPoint[i] ? shootPoint[i].get() : GetT();
    eng::GameObject* obj =
        ObjectPoolManager::Spawn(shootObject->gameObject(), sp->position(), eng::math::Identity());
    ShootObject* shot = obj ? obj->GetComponent<ShootObject>() : nullptr;
    if (shot) {
      aimCD = shot->aimCooldown;
      if (i + 1 == shootPoint.size())
        shot->InitShoot(aInfo, sp);
      else
        shot->InitShoot(target.get(), sp);
    } else if (obj) {
      ObjectPoolManager::Unspawn(obj);
    }
    co_await eng::WaitSeconds(shootPointSpacing);
  }
}

// ---- aiming

void Unit::Update() {
  aimCD -= eng::Time::deltaTime();
  if (!IsStunned() && aimCD < 0 && IsTurret() && !IsPreview() && !InConstruction()) Aim();
}

void Unit::Aim() {
  Unit* target = GetTarget();
  if (!target) {
    SetAim(false);
    return;
  }
  if (!turretPivot) {
    SetAim(true);
    return;
  }
  turretShifted = true;

  eng::Transform* turret = turretPivot.get();
  const eng::Vec3 t = target->GetTargetPoint();
  const eng::Vec3 s = !shootPoint.empty() && shootPoint[0] ? shootPoint[0]->position() : GetPos();
  const float angle = shootObject ? shootObject->GetElevationAngle(s, t) : 0;
  const float step = aimSpeed * eng::Time::deltaTime();

  eng::Vec3 turretAt = t;
  if (!aimInXAxis || barrelPivot) turretAt.y = turret->position().y;  // turn about the vertical only
  eng::Quat r = eng::math::LookRotation(turretAt - turret->position());
  if (angle != 0 && aimInXAxis && !barrelPivot) r = r * eng::math::AngleAxis(angle, eng::Vec3(1, 0, 0));
  if (snapAiming) {
    turret->SetRotation(r);
  } else {
    const eng::Quat now = eng::math::Nlerp(turret->rotation(), r, step);
    turret->SetRotation(now);
    SetAim(eng::math::Angle(now, r) < 5);
  }

  if (aimInXAxis && barrelPivot) {
    eng::Transform* barrel = barrelPivot.get();
    eng::Quat b = eng::math::LookRotation(t - barrel->position());
    if (angle != 0) b = b * eng::math::AngleAxis(angle, eng::Vec3(1, 0, 0));
    if (!snapAiming) b = eng::math::Nlerp(barrel->rotation(), b, step * 2);
    barrel->SetRotation(b);
  }
}

void Unit::StartResetAim() {
  // A reset cut short (the unit left play) leaves the flag behind.
  if (resetingAim && !resetAimRoutine_.IsRunning()) resetingAim = false;
  if (resetingAim || !GetObj()->activeInHierarchy()) return;
  resetAimRoutine_ = StartRoutine(ResetAim());
}

eng::Routine Unit::ResetAim() {
  if (!turretShifted || !turretPivot) co_return;
  turretShifted = false;
  resetingAim = true;
  while (!HasTarget()) {
    const float step = aimSpeed * eng::Time::deltaTime();
    // A part that is missing, or a turret that is the unit itself (which never turns back),
    // counts as done.
    bool turretDone = true, barrelDone = true;
    if (turretPivot && turretPivot.get() != GetT()) {
      eng::Transform* turret = turretPivot.get();
      turret->SetLocalRotation(eng::math::Nlerp(turret->localRotation(), turretDefaultRot, step * 0.5f));
      turretDone = eng::math::Angle(turret->localRotation(), turretDefaultRot) < 1;
    }
    if (barrelPivot) {
      eng::Transform* barrel = barrelPivot.get();
      barrel->SetLocalRotation(eng::math::Nlerp(barrel->localRotation(), barrelDefaultRot, step * 0.25f));
      barrelDone = eng::math::Angle(barrel->localRotation(), barrelDefaultRot) < 1;
    }
    if (turretDone && barrelDone) break;
    co_await eng::NextFrame();
  }
  resetingAim = false;
}

}  // namespace vorn
