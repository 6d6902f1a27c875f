/*
 * Runs the life of one pooled enemy creep, from its entry into play to its return to the pool.
 * Init resets the state and puts the creep on a path. FixedUpdate then moves it with Move, and
 * NextWaypoint or its reverse twin picks the next point, section or path. FixedUpdate also runs
 * turret stops and the area, support and spawner actions, while Update only turns the model. A use
 * ends in ReachDestination without a loop or in Destroyed; both set leftPlay_ so that the creep is
 * settled once. Stat and bounty overrides have to be in place before Init, which fills hp and
 * shield from them.
 */
#include "game/units/unit_creep.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/log.h"
#include "engine/scene/field_check.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "game/audio/audio_manager.h"
#include "game/content/content_check.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/paths/a_star.h"
#include "game/paths/path.h"
#include "game/spawning/spawn_manager.h"

namespace vorn {

namespace {

// Serves two tests: arrival at a waypoint in Move, and in NextWaypoint the check that a new
// section starts on the point just reached.
constexpr float kReachDistance = 0.05f;

// Height is dropped before normalising, so a slope does not shorten the sideways offset built from
// this direction.
eng::Vec3 Flat(const eng::Vec3& v) {
  return eng::math::Normalized(eng::Vec3(v.x, 0, v.z));
}

// Empty references go along with c, so Erase(list, nullptr) just purges the dead entries.
void Erase(std::vector<eng::Ref<UnitCreep>>& list, const UnitCreep* c) {
  std::erase_if(list, [c](const eng::Ref<UnitCreep>& r) { return !r || r.get() == c; });
}

bool Holds(const std::vector<eng::Ref<UnitCreep>>& list, const UnitCreep* c) {
  return std::any_of(list.begin(), list.end(), [c](const eng::Ref<UnitCreep>& r) { return r.get() == c; });
}

}  // namespace

// Names stand in the order of the enumerators; a new enumerator needs its name at the same
// position.
std::span<const char* const> EnumNames(UnitCreep::_CreepType*) {
  static const char* const names[] = {"Default", "Turret", "AOE", "Support", "Spawner"};
  return names;
}

std::span<const char* const> EnumNames(UnitCreep::_PathOffsetMode*) {
  static const char* const names[] = {"None", "Simple", "AlignToPath"};
  return names;
}

// --- sub-unit overrides --------------------------------------------------------------------

float UnitCreep::SubUnitOverride::GetHP(const UnitCreep* unit) const {
  // With 80 full hit points and a multiplier of 0.5 this gives 40. A result of 0 or -1 makes SetHP
  // fall back to the template value.
  return mulHP < 0 ? -1 : unit->GetFullHP() * mulHP;
}

float UnitCreep::SubUnitOverride::GetSH(const UnitCreep* unit) const {
  return mulSH < 0 ? -1 : unit->GetFullSH() * mulSH;
}

float UnitCreep::SubUnitOverride::GetSpd(const UnitCreep* unit) const {
  return mulSpd < 0 ? -1 : unit->GetSpeed() * mulSpd;
}

int UnitCreep::SubUnitOverride::GetExp(const UnitCreep* unit) const {
  return mulExp < 0 ? -1 : eng::math::RoundToInt(static_cast<float>(unit->expGainOnDestroyed) * mulExp);
}

const std::vector<int>* UnitCreep::SubUnitOverride::GetRsc(const UnitCreep* unit,
                                                           const std::vector<int>* overrideList,
                                                           std::vector<int>& out) const {
  // The result may point into out, so the caller has to keep out alive as long as it uses the
  // pointer. SpawnCreeps passes a null overrideList, so a negative multiplier comes back as null
  // and the child keeps its own bounty.
  if (mulRsc < 0) return overrideList;
  out.clear();
  // Each amount is rounded on its own: {5, 10} at 0.5 gives 2.5 and 5, stored as 2 and 5.
  for (int v : unit->rscGainOnDestroyed) out.push_back(eng::math::RoundToInt(static_cast<float>(v) * mulRsc));
  return &out;
}

// --- creation ------------------------------------------------------------------------------

void UnitCreep::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v("creepType", creepType)("isTurret", isTurret)("isAOE", isAOE)("isSupport", isSupport)(
      "isSpawner", isSpawner)("flying", flying)("faceTravelingDir", faceTravelingDir)("snapToDir", snapToDir)(
      "rotateSpeed", rotateSpeed)("pathOffsetMode", pathOffsetMode)("stopToAttack", stopToAttack)(
      "attackLimitPerStop", attackLimitPerStop)("stopToAttackCooldown", stopToAttackCooldown)(
      "lifeGainedOnDestroyedChance", lifeGainedOnDestroyedChance)(
      "lifeGainedOnDestroyed", lifeGainedOnDestroyed)("expGainOnDestroyed", expGainOnDestroyed)(
      "rscGainOnDestroyed", rscGainOnDestroyed)("lifeLostOnDestination", lifeLostOnDestination)(
      "effectSpawn", effectSpawn)("effectDestroyed", effectDestroyed)("effectDestination", effectDestination)(
      "soundSpawn", soundSpawn)("soundDestroyed", soundDestroyed)("soundDestination", soundDestination)(
      "spawnerPrefab", spawnerPrefab)("spawnerCount", spawnerCount)("spawnerOverride", spawnerOverride)(
      "spawnOnDestroyed", spawnOnDestroyed)("sodCount", sodCount)("sodOverride", sodOverride);
}

void UnitCreep::CheckFields(eng::FieldCheck& check) {
  Unit::CheckFields(check);
  check.Within("lifeLostOnDestination", lifeLostOnDestination, 0, GameControl::kMaxLife, 1);
  check.Within("lifeGainedOnDestroyed", lifeGainedOnDestroyed, 0, GameControl::kMaxLife, 0);
  content_check::Amounts(check, "rscGainOnDestroyed", rscGainOnDestroyed);
  // The index is part of the name, so the first level is checked as statsList/0/speed.
  for (std::size_t i = 0; i < statsList.size(); ++i)
    check.Above("statsList/" + std::to_string(i) + "/speed", statsList[i].speed, 0, kMaxSpeed, 3);
}

void UnitCreep::Awake() {
  Unit::Awake();
  RscManager::MatchRscList(rscGainOnDestroyed, 0);
}

void UnitCreep::OnDestroy() {
  // A creep removed from the scene while in play (the level unloading) leaves every list that
  // holds it by plain pointer.
  SpawnManager::RemoveActiveUnit(this);
  LeavePath();
}

// Both conditions are needed: with the bypass switched off, a flying creep follows the same routes
// as a walking one, and Reverse and ForceAltPath apply to it too.
bool UnitCreep::UseBypass() const {
  return flying && AStar::EnableFlyingBypass();
}

void UnitCreep::Init(int waveIndex, Path* p, int wpIndex, int subWpIndex, bool resetPos, bool rr,
                     const std::vector<eng::Ref<Path>>* prevP, const std::vector<eng::Vec3>* sPath) {
  // A copy reused from the pool carries nothing of its last use.
  leftPlay_ = false;
  // Has to come before path is assigned below, or the old path would not get its OnCreepExit.
  LeavePath();
  ClearAllEffect();
  SupportClearAllTarget();
  RemoveFromSupportSources();
  attackTargetList.clear();
  altPath.clear();
  attackLimitPerStopCounter = 0;
  stopToAttackCD = 0;
  // Far in the past, so the half-second hold after an attack in TurretStep does not stop a fresh
  // creep.
  lastAttackTime = -1e9;
  speedMultiplier = 1;
  currentSpeed = 0;
  AnimReset();
  animSpeed_ = -1;  // tell the animator the speed at the first step

  waveIdx = waveIndex;
  wpIdx = std::max(0, wpIndex);
  reverse = rr;
  subWpIdx = std::max(0, subWpIndex);
  prevPathList = prevP ? *prevP : std::vector<eng::Ref<Path>>{};

  path = p;
  if (p) p->OnCreepEnter(this);
  // Points handed in win over the path's own: a spawning parent may be on a platform route from
  // ForceAltPath that differs from what GetWP gives.
  subPath = sPath ? *sPath : (p ? p->GetWP(wpIdx, UseBypass()) : std::vector<eng::Vec3>{});

  const float dyn = p ? p->dynamicOffset : 0;
  switch (pathOffsetMode) {
    case _PathOffsetMode::None:
      pathOffset = 0;
      pathOffsetV = eng::Vec3(0);
      break;
    case _PathOffsetMode::Simple: {
      // pathOffset feeds the aligned mode alone. The vector rolled here stays for the whole use,
      // since UpdateAlignedOffset returns at once in this mode.
      pathOffset = 0;
      // One roll after the other: the order of a call's arguments is the compiler's to pick,
      // and the same seed must give the same creeps on every build (z was rolled first).
      const float z = eng::Random::Range(-dyn, dyn);
      const float x = eng::Random::Range(-dyn, dyn);
      pathOffsetV = eng::Vec3(x, 0, z);
      break;
    }
    case _PathOffsetMode::AlignToPath:
      pathOffset = dyn;
      // The last target is set to the current point itself, so there is no incoming direction and
      // the way onward alone sets the side.
      if (subWpIdx < static_cast<int>(subPath.size()))
        lastTargetPos = subPath[static_cast<std::size_t>(subWpIdx)];
      // Cleared first because UpdateAlignedOffset leaves the vector as it is when subWpIdx lies
      // outside subPath.
      pathOffsetV = eng::Vec3(0);
      UpdateAlignedOffset();
      break;
  }
  lastPathOffsetV = pathOffsetV;

  eng::Transform* t = GetT();
  // A creep spawned by another passes false and stays where the pool placed it. The start is the
  // first point of section 0 whatever wpIdx is, moved sideways by the offset worked out above.
  if (resetPos && p) {
    const std::vector<eng::Vec3> first = p->GetWP(0, UseBypass());
    if (!first.empty()) t->SetPosition(first.front() + pathOffsetV);
    if (faceTravelingDir) FaceStartDirection(p);
  }

  // Replaces the value borrowed for the offset. With both positions equal, GetMoveAngle returns 0
  // until Move picks the first target.
  lastTargetPos = t->position();
  targetPos = lastTargetPos;
  // Read from the level stats, so SetHP and SetSH have to be called before Init; a later call
  // would change the full value but not hp or sh.
  hp = GetFullHP();
  sh = GetFullSH();
  // Starts at a full cooldown rather than at 0, so the first special action does not come at the
  // moment of spawning.
  cooldown = GetCooldown();

  effectSpawn.Spawn(t->position());
  AudioManager::PlaySound(soundSpawn);
  AnimPlaySpawn();
  // Announced last, when path, position and hit points are already set for whoever looks at the
  // new unit.
  VORN::OnNewUnit(this);
}

// Faces section 1 of the path; on a single-section path the first point of the next path.
void UnitCreep::FaceStartDirection(const Path* p) {
  std::vector<eng::Vec3> pts;
  if (p->GetWPCount() > 1) {
    pts = p->GetWP(1, UseBypass());
  } else if (const Path* next = UseBypass() ? p->GetNextShortestPathFlying() : p->GetNextShortestPath()) {
    pts = next->GetWP(0, UseBypass());
  }
  if (pts.empty()) return;
  eng::Transform* t = GetT();
  const eng::Vec3 dir = pts.front() + pathOffsetV - t->position();
  // A creep standing on the point has no direction to face and keeps its rotation.
  if (eng::math::Normalized(dir) != eng::Vec3(0)) t->SetRotation(eng::math::LookRotation(dir));
}

// --- overrides ------------------------------------------------------------------------------

Stats& UnitCreep::LevelStats() {
  // A level past the end uses the last block: level 5 with three blocks gives index 2. The clamp
  // needs a list that is not empty, as its upper bound would otherwise be -1.
  return statsList[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(statsList.size()) - 1))];
}

// The first call saves the template value, with a negative cache meaning nothing saved yet; later
// calls leave the saved value alone. From a template of 100, SetHP(40) gives 40 and SetHP(-1)
// gives 100 again. The current hp does not change here. SetSH and SetSpeed work the same way.
void UnitCreep::SetHP(float v) {
  Stats& s = LevelStats();
  if (cachedHP < 0) cachedHP = s.hp;
  s.hp = v > 0 ? v : cachedHP;
}

void UnitCreep::SetSH(float v) {
  Stats& s = LevelStats();
  if (cachedSH < 0) cachedSH = s.sh;
  s.sh = v > 0 ? v : cachedSH;
}

void UnitCreep::SetSpeed(float v) {
  Stats& s = LevelStats();
  if (cachedSpd < 0) cachedSpd = s.speed;
  s.speed = v > 0 ? v : cachedSpd;
}

// Does nothing on a creep that was not overridden. The saved value is kept, so the reset can be
// repeated on every reuse from the pool.
void UnitCreep::ResetHP() {
  if (cachedHP >= 0) LevelStats().hp = cachedHP;
}

void UnitCreep::ResetSH() {
  if (cachedSH >= 0) LevelStats().sh = cachedSH;
}

void UnitCreep::ResetSpeed() {
  if (cachedSpd >= 0) LevelStats().speed = cachedSpd;
}

void UnitCreep::SetRscGainOnDestroy(const std::vector<int>* list) {
  if (!rscCached_) {
    cachedRscOnDestroy = rscGainOnDestroyed;
    rscCached_ = true;
  }
  // The list is copied, so SpawnCreeps can hand one local list to all the children.
  rscGainOnDestroyed = list ? *list : cachedRscOnDestroy;
}

void UnitCreep::ResetRscGainOnDestroy() {
  if (rscCached_) rscGainOnDestroyed = cachedRscOnDestroy;
}

// --- queries ---------------------------------------------------------------------------------

float UnitCreep::GetPathDist() const {
  return path ? path->cachedDistToEnd : 0;
}

float UnitCreep::GetDistToTargetPos() const {
  return eng::math::Distance(GetT()->position(), targetPos);
}

// Degrees clockwise seen from above, measured from +z: +z is 0, +x is 90, and -x comes out of
// Atan2 as -90 and becomes 270. Height is ignored.
float UnitCreep::GetMoveAngle() const {
  const eng::Vec3 d = targetPos - lastTargetPos;
  if (d.x == 0 && d.z == 0) return 0;
  float a = eng::math::Atan2(d.x, d.z) * eng::kRad2Deg;
  if (a < 0) a += 360;
  // Adding 360 to a tiny negative angle can round to exactly 360, which is folded back to 0 to
  // keep the range half open.
  return a >= 360 ? 0 : a;
}

// --- every frame and every step ---------------------------------------------------------------

void UnitCreep::Update() {
  // Turning is done per rendered frame while walking is done per fixed step. It faces targetPos,
  // which is the next waypoint or, during a turret stop, the tower.
  Unit::Update();
  if (!faceTravelingDir) return;
  eng::Transform* t = GetT();
  const eng::Vec3 dir = targetPos - t->position();
  if (eng::math::Normalized(dir) == eng::Vec3(0)) return;
  const eng::Quat look = eng::math::LookRotation(dir);
  const eng::Quat current = t->rotation();
  // A quaternion and its negative are the same rotation, hence the absolute value.
  if (std::abs(glm::dot(current, look)) > 0.9999999f) return;  // facing it already
  // Without snapping, each frame covers a share of the remaining turn: rotateSpeed 12 at 60 frames
  // a second gives 0.2. The cap at 1 prevents an overshoot in a long frame.
  if (snapToDir)
    t->SetRotation(look);
  else
    t->SetRotation(
        eng::math::Nlerp(t->rotation(), look, std::min(1.0f, rotateSpeed * eng::Time::deltaTime())));
}

void UnitCreep::FixedUpdate() {
  Unit::FixedUpdate();
  // A creep that has left play may stay in the scene until its last animation ends; it must not
  // walk or act in that time.
  if (IsDestroyed() || leftPlay_) return;
  const float dt = eng::Time::fixedDeltaTime();
  if (!IsStunned()) Move(dt);
  // Runs on during a stun, so a stunned creep still uses up its pause between attack stops.
  stopToAttackCD -= dt;
  // Has to follow Move, which writes the waypoint into targetPos; in the other order the aim at
  // the tower would be lost before Update turns the creep.
  if (isTurret) TurretStep();
  if (GameControl::HasGameStarted() && !IsStunned() && cooldown <= 0) SpecialBehaviours();
}

void UnitCreep::TurretStep() {
  Unit* target = attackTargetList.empty() ? nullptr : attackTargetList.front().get();
  // The second condition holds the creep for half a second after an attack even if the target is
  // gone: an attack at 10.0 s keeps it standing until 10.5 s. That also covers the attack on which
  // CreepAttackCount empties the target list.
  if (stopToAttack && ((target && !CreepIsOnAttackCD()) || eng::Time::time() - lastAttackTime < 0.5)) {
    speedMultiplier = 0;
    if (target) targetPos = target->GetPos();
    return;
  }
  if (stopToAttack) speedMultiplier = 1;
  // Without a target the turret turns back to its rest pose.
  if (!HasTarget()) StartResetAim();
}

// With a limit of 3, the third attack drops the targets, restarts the count and starts the pause.
// During the pause CreepIsOnAttackCD is true, so TurretStep lets the creep walk on once the
// half-second hold is over. The count is not tied to one target.
void UnitCreep::CreepAttackCount() {
  lastAttackTime = eng::Time::time();
  attackLimitPerStopCounter += 1;
  if (attackLimitPerStop > 0 && attackLimitPerStopCounter >= attackLimitPerStop) {
    attackTargetList.clear();
    attackLimitPerStopCounter = 0;
    stopToAttackCD = stopToAttackCooldown;
  }
}

void UnitCreep::Move(float dt) {
  if (!path) return;
  // Tested before the target is chosen, so a creep that was turned back heads forward in the same
  // step in which the way opens.
  if (reverse && !UseBypass() && path->hasValidDestination) ClearReverse();
  if (subPath.empty()) {
    eng::Log::Warning("no subpath?");
    return;
  }
  if (subWpIdx < 0) subWpIdx = 0;
  if (subWpIdx >= static_cast<int>(subPath.size())) {
    eng::Log::Warning("subWpIdx exceed subpath length?");
    subWpIdx = static_cast<int>(subPath.size()) - 1;
    return;
  }
  targetPos = subPath[static_cast<std::size_t>(subWpIdx)] + pathOffsetV;
  eng::Transform* t = GetT();
  const eng::Vec3 pos = t->position();
  const float dist = eng::math::Distance(pos, targetPos);
  // The step that finds the waypoint reached only picks the next one; walking resumes with the
  // following step.
  if (dist < kReachDistance) {
    NextWaypoint();
  } else {
    currentSpeed = GetSpeed();
    // A slow larger than the speed stops the creep rather than walking it backward.
    const float step = std::min(std::max(0.0f, currentSpeed * dt), dist);
    // The step is capped at the distance left, so the creep cannot pass its target. At speed 2 and
    // a step of 0.02 s it moves 0.04; with 0.4 to go that is a tenth of the way.
    if (step > 0) t->SetPosition(pos + (targetPos - pos) * (step / dist));
  }
  // The animator keeps the value: it is only told when it changes.
  if (currentSpeed != animSpeed_) {
    animSpeed_ = currentSpeed;
    AnimPlayMove(currentSpeed);
  }
}

void UnitCreep::NextWaypoint() {
  // Stores the path's own point without the offset, because UpdateAlignedOffset measures
  // directions along the path line. It has to happen before subWpIdx changes.
  if (subWpIdx >= 0 && subWpIdx < static_cast<int>(subPath.size()))
    lastTargetPos = subPath[static_cast<std::size_t>(subWpIdx)];
  if (reverse) {
    MoveReverseReachWaypoint();
    UpdateAlignedOffset();
    return;
  }
  subWpIdx += 1;
  if (subWpIdx < static_cast<int>(subPath.size())) {
    UpdateAlignedOffset();
    return;
  }

  // On to the next section with points; an empty stretch (a cut route, or a single point
  // where the creep already stands) is skipped. Bounded, so a path of empty sections can't
  // hold the step.
  for (int guard = 0; guard < 64; ++guard) {
    wpIdx += 1;
    subWpIdx = 0;
    if (wpIdx >= path->GetWPCount()) {
      // ReachDestination may clear path, so nothing after it in this method may use path.
      if (path->IsEnd()) {
        wpIdx = 0;
        ReachDestination();
        return;
      }
      Path* next = UseBypass() ? path->GetNextShortestPathFlying() : path->GetNextShortestPath();
      if (!next) {
        // No open way on: wait at the last point and try again next step.
        wpIdx = path->GetWPCount() - 1;
        subWpIdx = std::max(0, static_cast<int>(subPath.size()) - 1);
        return;
      }
      wpIdx = 0;
      // The old path is left before the new one is entered, and it goes to the end of
      // prevPathList, from where MoveReverseReachWaypoint takes it if the creep has to turn back.
      path->OnCreepExit(this);
      prevPathList.push_back(path);
      path = next;
      next->OnCreepEnter(this);
    }
    std::vector<eng::Vec3> pts = path->GetWP(wpIdx, UseBypass());
    // Sections can share their border point. Kept, it would cost a step on the spot and leave the
    // aligned offset without an incoming direction.
    if (!pts.empty() && eng::math::Distance(pts.front(), lastTargetPos) < kReachDistance)
      pts.erase(pts.begin());
    if (pts.empty()) continue;
    subPath = std::move(pts);
    break;
  }
  UpdateAlignedOffset();
}

void UnitCreep::ReachDestination() {
  eng::Transform* t = GetT();
  effectDestination.Spawn(t->position());
  AudioManager::PlaySound(soundDestination);
  // Charged on every arrival, so a creep on a looping path costs life once per round.
  GameControl::LostLife(lifeLostOnDestination);

  if (!path->loop) {
    // Set first, so that a call to Destroyed during the steps below returns at once and pays no
    // bounty.
    leftPlay_ = true;
    LeavePath();
    AnimPlayMove(0);
    animSpeed_ = 0;
    const float len = AnimPlayDestination();
    LeavePlay();
    // The true marks an arrival; Destroyed passes false for a kill.
    SpawnManager::CreepDestroyed(this, true);
    if (len > 0)
      ObjectPoolManager::Unspawn(GetObj(), len);
    else
      ObjectPoolManager::Unspawn(GetObj());
    return;
  }

  // NextWaypoint adds one before it reads a section, so -1 makes section 0 the next one it
  // fetches.
  wpIdx = -1;
  subWpIdx = 0;
  SpawnManager::ClearCleanWaveFlag(waveIdx);
  if (path->warpToStart) {
    subPath = path->GetWP(0, UseBypass());
    if (subPath.empty()) return;
    // The offset it would have walking from the first waypoint.
    lastTargetPos = subPath.front();
    // Section 0 is set just for this call: with -1, the lookup of the next point could return the
    // first waypoint itself, which gives no direction. The -1 is put back right after.
    wpIdx = 0;
    UpdateAlignedOffset();
    wpIdx = -1;
    t->SetPosition(subPath.front() + pathOffsetV);
    lastTargetPos = t->position();
    if (faceTravelingDir) FaceStartDirection(path.get());
  }
  // Without the warp it walks from where it is back to the first waypoint and on.
}

// --- turning back and re-routing -----------------------------------------------------------

void UnitCreep::Reverse() {
  // A flyer on its straight line is not held up by the grid; one already turned back keeps
  // going (a second turn would flip its side of the line and skip a point).
  if (UseBypass() || reverse) return;
  reverse = true;
  // The point it was walking to now counts as the one behind it. A creep between points 2 and 3
  // records point 3 and heads back to point 2.
  if (subWpIdx >= 0 && subWpIdx < static_cast<int>(subPath.size()))
    lastTargetPos = subPath[static_cast<std::size_t>(subWpIdx)];
  pathOffset = -pathOffset;  // the walking direction flips too: it stays on the same side
  MoveReverseReachWaypoint();
}

// Steps back through the points, then the sections, then the paths in prevPathList. A reversed
// creep walks subPath from its last index down to 0, so each earlier section is entered at its
// end.
void UnitCreep::MoveReverseReachWaypoint() {
  subWpIdx -= 1;
  if (subWpIdx >= 0) return;
  wpIdx -= 1;
  if (wpIdx < 0) {
    if (prevPathList.empty()) {
      // Nowhere further back: wait at the start until the way ahead opens again.
      wpIdx = 0;
      subWpIdx = 0;
      if (path) subPath = path->GetWP(0, UseBypass());
      return;
    }
    // Must run while path still names the path being left, so that path gets its OnCreepExit.
    LeavePath();
    path = prevPathList.back();
    prevPathList.pop_back();
    if (!path) return;
    wpIdx = path->GetWPCount() - 1;
    path->OnCreepEnter(this);
    // The route across a branching platform is asked for this creep. It is turned round because
    // the index counts down, so the points are still visited in the order in which they were
    // returned.
    if (path->HasBranchingPlatformEnd()) {
      subPath = path->GetWpSec(wpIdx)->GetPathForUnit(this, false, -1);
      std::reverse(subPath.begin(), subPath.end());
    } else {
      subPath = path->GetWP(wpIdx, UseBypass());
    }
  } else {
    subPath = path->GetWP(wpIdx, UseBypass());
  }
  subWpIdx = std::max(0, static_cast<int>(subPath.size()) - 1);
}

void UnitCreep::ClearReverse() {
  reverse = false;
  // On a branching last platform the way forward is worked out anew and started at its first
  // point. Elsewhere subWpIdx stays, so the creep first finishes the walk to the point behind it
  // and goes forward from there.
  if (path && path->HasBranchingPlatformEnd() && wpIdx == path->GetWPCount() - 1) {
    subPath = path->GetWpSec(wpIdx)->GetPathForUnit(this, true, -1);
    subWpIdx = 0;
  }
  UpdateAlignedOffset();
}

void UnitCreep::ForceAltPath() {
  if (UseBypass() || !path) return;
  WPSection* sec = path->GetWpSec(wpIdx);
  if (!sec || !sec->isPlatform) return;
  // A route set through SetAlternatePath is used first; otherwise the section is asked for one. If
  // neither gives points, the creep keeps its present route.
  if (altPath.empty()) altPath = sec->GetPathForUnit(this, !reverse, -1);
  if (altPath.empty()) return;
  subPath = altPath;
  // A creep already past the second point skips the first point of the new route, unless the
  // second lies more than one grid cell away; then it starts at the first.
  if (subWpIdx > 1) {
    subWpIdx = 1;
    if (subPath.size() < 2 || eng::math::Distance(subPath[1], GetT()->position()) > AStar::GetGridSize())
      subWpIdx = 0;
  } else {
    subWpIdx = 0;
  }
  altPath.clear();
}

// --- offsets ----------------------------------------------------------------------------------

bool UnitCreep::NextPointForOffset(const eng::Vec3& t, eng::Vec3& n) const {
  (void)t;
  const std::size_t size = subPath.size();
  const int count = path ? path->GetWPCount() : 0;
  if (!reverse) {
    if (subWpIdx + 1 < static_cast<int>(size)) {
      n = subPath[static_cast<std::size_t>(subWpIdx + 1)];
      return true;
    }
    if (!path) return false;
    if (wpIdx + 1 < count) {
      const std::vector<eng::Vec3> pts = path->GetWP(wpIdx + 1, UseBypass());
      if (pts.empty()) return false;
      n = pts.front();
      return true;
    }
    if (!path->IsEnd()) {
      const Path* next = UseBypass() ? path->GetNextShortestPathFlying() : path->GetNextShortestPath();
      if (!next || next->GetWPCount() == 0) return false;
      // Takes section 1 when there is one, as FaceStartDirection does, since the next path may
      // begin on the very point being walked to, and that point would give no direction.
      const std::vector<eng::Vec3> pts = next->GetWP(next->GetWPCount() > 1 ? 1 : 0, UseBypass());
      if (pts.empty()) return false;
      n = pts.front();
      return true;
    }
    if (path->loop) {
      n = path->GetFirstWP();
      return true;
    }
    return false;
  }
  if (subWpIdx - 1 >= 0 && subWpIdx - 1 < static_cast<int>(size)) {
    n = subPath[static_cast<std::size_t>(subWpIdx - 1)];
    return true;
  }
  if (path && wpIdx - 1 >= 0 && wpIdx - 1 < count) {
    const std::vector<eng::Vec3> pts = path->GetWP(wpIdx - 1, UseBypass());
    if (pts.empty()) return false;
    n = pts.front();
    return true;
  }
  if (!prevPathList.empty() && prevPathList.back() && prevPathList.back()->GetWPCount() > 0) {
    const Path* pp = prevPathList.back().get();
    const std::vector<eng::Vec3> pts = pp->GetWP(pp->GetWPCount() - 1, UseBypass());
    if (pts.empty()) return false;
    n = pts.back();
    return true;
  }
  return false;
}

// Works out the sideways shift for the point now being walked to, so lastTargetPos, subWpIdx and
// subPath have to be up to date before the call.
void UnitCreep::UpdateAlignedOffset() {
  if (pathOffsetMode != _PathOffsetMode::AlignToPath) return;
  if (subWpIdx < 0 || subWpIdx >= static_cast<int>(subPath.size())) return;
  const eng::Vec3 t = subPath[static_cast<std::size_t>(subWpIdx)];
  const eng::Vec3 l = lastTargetPos;
  eng::Vec3 n;
  // With no next point the line is extended straight ahead; both directions are then equal, the
  // angle is 0 and the factor 1.
  if (!NextPointForOffset(t, n)) n = t + Flat(t - l);
  const eng::Vec3 d1 = Flat(t - l);
  const eng::Vec3 d2 = Flat(n - t);
  // The sum of both directions points along the middle of the corner, so its perpendicular serves
  // the leg before and the leg after.
  const eng::Vec3 a = eng::math::Normalized(d1 + d2);
  const float angle = eng::math::Angle(d1, d2);
  // Stretches the shift in corners so that the creep keeps its distance from both legs: 1 when
  // straight, about 1.414 (the square root of 2) at 90 degrees, and no more beyond that.
  const float f = 1 + 0.4142f * std::min(1.0f, angle / 90.0f);
  lastPathOffsetV = pathOffsetV;
  // Perpendicular to the direction in the ground plane. Turning from +z to +x with an offset of 1,
  // a is (0.707, 0, 0.707) and the shift is (-1, 0, 1), one unit from each leg.
  pathOffsetV = eng::Vec3(-a.z * pathOffset * f, 0, a.x * pathOffset * f);
}

// --- special behaviours -----------------------------------------------------------------------

void UnitCreep::SpecialBehaviours() {
  // The roles are separate flags and can be combined, but they share one cooldown, so the last one
  // that runs sets the wait for all of them.
  if (isAOE) {
    // Every tower in range takes its own area attack; with none the creep looks again in 0.1 s.
    const std::vector<Unit*> towers = TowersWithinRange(GetPos(), GetAttackRange_AOE());
    if (towers.empty()) {
      cooldown = 0.1f;
    } else {
      cooldown = GetCooldown();
      for (Unit* tower : towers) tower->ApplyAttack(AttackInfo(this, tower, 1, true));
    }
  }
  if (isSupport) SupportStep();
  if (isSpawner && spawnerCount > 0 && spawnerPrefab) {
    SpawnCreeps(spawnerPrefab.get(), spawnerCount, spawnerOverride);
    cooldown = GetCooldown();
  }
}

void UnitCreep::SupportStep() {
  const float r = GetAttackRange_Support();
  const eng::Vec3 at = GetPos();
  // Buffed creeps out of range lose the buff (by the same test that brought them in, so a
  // creep at the edge does not flicker in and out).
  const std::vector<eng::Ref<UnitCreep>> current = supportTgtList;
  // Walks a copy because ClearBuffOnTarget erases from supportTgtList.
  for (const eng::Ref<UnitCreep>& c : current) {
    if (!c) continue;
    if (c->leftPlay_ || !(eng::math::Distance(at, c->GetPos()) < r + c->GetRadius()))
      ClearBuffOnTarget(c.get());
  }
  Erase(supportTgtList, nullptr);
  for (Unit* u : CreepsWithinRange(GetPos(), r, Unit::_TargetGroup::All)) {
    UnitCreep* c = u->GetCreep();
    // Creeps already held are skipped, or the buff would be given again on every scan. Support
    // creeps do not buff each other.
    if (!c || c == this || c->isSupport || Holds(supportTgtList, c)) continue;
    GiveSupportBuff(*c);  // until this creep ends it (ClearBuffOnTarget)
    // Both lists are kept in step, the giver's targets and the receiver's sources, so either side
    // can undo the link when it leaves play.
    c->supportSrcList.emplace_back(this);
    supportTgtList.emplace_back(c);
  }
  cooldown = 0.1f;
}

void UnitCreep::ClearBuffOnTarget(UnitCreep* creep) {
  if (!creep) return;
  // This creep is taken out of the sources first, so the search below finds only other givers.
  Erase(creep->supportSrcList, this);
  Erase(supportTgtList, creep);
  // Another creep of this template (creeps keep their level) still buffs it with the same
  // effects.
  bool shared = false;
  for (const eng::Ref<UnitCreep>& src : creep->supportSrcList)
    shared = shared || (src && src->prefabID == prefabID && src->level == level);
  EndSupportBuff(*creep, level, shared);
}

void UnitCreep::SupportClearAllTarget() {
  const std::vector<eng::Ref<UnitCreep>> targets = supportTgtList;
  for (const eng::Ref<UnitCreep>& c : targets)
    if (c) ClearBuffOnTarget(c.get());
  supportTgtList.clear();
}

// Only removes the links; it ends no effect. Its callers clear the effects on this creep
// themselves through ClearAllEffect.
void UnitCreep::RemoveFromSupportSources() {
  for (const eng::Ref<UnitCreep>& src : supportSrcList)
    if (src) Erase(src->supportTgtList, this);
  supportSrcList.clear();
}

void UnitCreep::SpawnCreeps(UnitCreep* prefab, int count, const SubUnitOverride& ovr) {
  const float hpV = ovr.GetHP(this);
  const float shV = ovr.GetSH(this);
  const float spdV = ovr.GetSpd(this);
  std::vector<int> scaled;
  // The pointer may refer to scaled, which therefore has to outlive the loop.
  const std::vector<int>* bounty = ovr.GetRsc(this, nullptr, scaled);

  eng::Transform* t = GetT();
  const eng::Vec3 pos = t->position();
  const eng::Vec3 dir = eng::math::Normalized(targetPos - pos);
  // The children take the walking state as it is now (a destroyed parent has already left
  // its path; it was kept for them).
  Path* onPath = path ? path.get() : lastPath_.get();
  for (int i = 0; i < count; ++i) {
    // Children are scattered up to half a unit before or behind the parent along its walking line;
    // if the parent stands on its target they start on the same spot.
    const eng::Vec3 at = pos + dir * eng::Random::Range(-0.5f, 0.5f);
    eng::GameObject* obj = ObjectPoolManager::Spawn(prefab->gameObject(), at, t->rotation());
    UnitCreep* c = obj ? obj->GetComponent<UnitCreep>() : nullptr;
    if (!c) continue;
    // A reused copy starts from its template's values, bounty included.
    c->ResetHP();
    c->ResetSH();
    c->ResetSpeed();
    c->ResetRscGainOnDestroy();
    // The overrides come before Init, which copies the full values into hp and sh. A negative
    // value leaves the child at its template's value.
    c->SetHP(hpV);
    c->SetSH(shV);
    c->SetSpeed(spdV);
    if (bounty) c->SetRscGainOnDestroy(bounty);
    // The child keeps the position it was spawned at and gets its own copies of the points and of
    // the paths already walked, so it can turn back as its parent could.
    c->Init(waveIdx, onPath, wpIdx, subWpIdx, false, reverse, &prevPathList, &subPath);
    SpawnManager::SubUnitSpawned(c);
  }
}

// --- leaving play -------------------------------------------------------------------------

void UnitCreep::LeavePath() {
  // Clearing path makes a second call harmless, and callers need not know whether the creep is
  // still on a path.
  if (path) path->OnCreepExit(this);
  path.reset();
}

// Used on arrival. Destroyed runs the same steps itself, with its children spawned between the end
// of the buffs and the clearing of the effects.
void UnitCreep::LeavePlay() {
  if (isSupport) SupportClearAllTarget();
  RemoveFromSupportSources();
  if (!allEffectList.empty()) ClearAllEffect();
}

void UnitCreep::Destroyed(bool spawnEffDestroyed, bool destroyedByAttack) {
  (void)destroyedByAttack;
  if (leftPlay_) return;  // already destroyed or arrived in this use
  leftPlay_ = true;
  hp = 0;
  // SpawnCreeps falls back on this reference, since LeavePath empties path before the children are
  // made; it is released right after.
  lastPath_ = path;
  LeavePath();
  eng::Transform* t = GetT();
  if (spawnEffDestroyed) {
    effectDestroyed.Spawn(t->position());
    AudioManager::PlaySound(soundDestroyed);
  }
  if (isSupport) SupportClearAllTarget();
  RemoveFromSupportSources();
  // The children are reported to SpawnManager before CreepDestroyed reports the parent, so the
  // parent is not counted out while its children are still unknown.
  if (spawnOnDestroyed && sodCount > 0) SpawnCreeps(spawnOnDestroyed.get(), sodCount, sodOverride);
  lastPath_.reset();
  if (!allEffectList.empty()) ClearAllEffect();
  // The roll is taken even when the chance is 0, so the random sequence stays the same whatever
  // the chance is. A chance of 0.25 gives life for about one creep in four.
  if (eng::Random::Value() < lifeGainedOnDestroyedChance) GameControl::GainLife(lifeGainedOnDestroyed);
  RscManager::GainRsc(rscGainOnDestroyed, RscManager::_GainType::CreepKilled);
  const float len = AnimPlayDestroyed();
  SpawnManager::CreepDestroyed(this, false);
  // The object goes back to the pool after its animation, or at once if there is none; until then
  // leftPlay_ keeps FixedUpdate from acting.
  if (len > 0)
    ObjectPoolManager::Unspawn(GetObj(), len);
  else
    ObjectPoolManager::Unspawn(GetObj());
}

}  // namespace vorn
