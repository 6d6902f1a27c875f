/*
 * Carries an attack to its target as a flying projectile, a fading beam, a timed effect or a
 * jagged lightning bolt. InitShoot stores the attack and calls Launch, which resets the state left
 * from a pooled copy's last use; Update then follows the target and runs the type's own step until
 * Hit or HitToGround applies the attack and returns the object to the pool. A shot is in flight
 * while shot is set and hit is not, and the landing, disabling and update code all rely on that
 * pair.
 */
#include "game/units/shoot_object.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/render/line_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/field_check.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "game/audio/audio_manager.h"
#include "game/core/object_pool_manager.h"

namespace vorn {

std::span<const char* const> EnumNames(ShootObject::_Type*) {
  static const char* const names[] = {"Projectile", "Beam", "Effect", "Lightning"};
  return names;
}

void ShootObject::VisitFields(eng::FieldVisitor& v) {
  v("type", type)("speed", speed)("elevation", elevation)("falloffRange", falloffRange)(
      "smartShoot", smartShoot)("trailList", trailList);
  v("lightningRenderers", lightningRenderers)("arcLength", arcLength)("arcVariation", arcVariation)(
      "lightningInaccuracy", lightningInaccuracy)("timeOfZap", timeOfZap)("randomRange", randomRange)(
      "lightningWidth", lightningWidth)("maxLgtDist", maxLgtDist);
  v("lines", lines)("beamDuration", beamDuration)("startWidth", startWidth)("effectDuration", effectDuration)(
      "attachToShootPoint", attachToShootPoint)("aimCooldown", aimCooldown)("effectShoot", effectShoot)(
      "effectHit", effectHit)("shootSound", shootSound)("hitSound", hitSound);
}

void ShootObject::CheckFields(eng::FieldCheck& check) {
  constexpr float kMaxSeconds = 60;
  // Speeds, lengths and durations are checked just for the type that reads them, so leftover
  // values meant for another type raise nothing.
  if (type == _Type::Projectile) check.Above("speed", speed, 0, kMaxSpeed, 10);
  if (type == _Type::Lightning) {
    check.Above("arcLength", arcLength, 0, 1000, 0.5f);
    check.Within("timeOfZap", timeOfZap, 0, kMaxSeconds, 0.25f);
  }
  if (type == _Type::Beam) check.Within("beamDuration", beamDuration, 0, kMaxSeconds, 0.5f);
  if (type == _Type::Effect) check.Within("effectDuration", effectDuration, 0, kMaxSeconds, 0.5f);
  check.Within("aimCooldown", aimCooldown, 0, kMaxSeconds, 0);
}

void ShootObject::Awake() {
  thisT = transform();
  thisObj = gameObject();
  if (type == _Type::Beam) {
    // Empty slots go first, so that the warning below also covers a list holding nothing but empty
    // references.
    std::erase_if(lines, [](const eng::Ref<eng::LineRenderer>& l) { return !l; });
    if (lines.empty()) eng::Log::Warning("Beam shot " + name() + " has no line assigned");
  } else if (type == _Type::Lightning) {
    std::erase_if(lightningRenderers, [](const eng::Ref<eng::LineRenderer>& l) { return !l; });
    for (const eng::Ref<eng::LineRenderer>& l : lightningRenderers) {
      l->SetPositionCount(1);
      l->SetWidth(lightningWidth, lightningWidth);
    }
    if (lightningRenderers.empty()) eng::Log::Warning("Lightning shot " + name() + " has no line assigned");
    zapTimer = 0;
  }
}

void ShootObject::OnEnable() {
  // A copy taken from the pool again must not streak from where it last landed.
  for (const eng::Ref<eng::TrailRenderer>& t : trailList)
    if (t) t->Clear();
}

eng::Vec3 ShootObject::GetPos() const {
  // Awake fills thisT; a call before that falls back to asking for the transform directly.
  return (thisT ? thisT.get() : transform())->position();
}

eng::Quat ShootObject::GetRot() const {
  return (thisT ? thisT.get() : transform())->rotation();
}

// ---- launch

void ShootObject::InitShoot(const AttackInfo& aInfo, eng::Transform* shootP) {
  Unit* t = aInfo.tgtUnit.get();
  if (!t) {
    ObjectPoolManager::Unspawn(gameObject());
    return;
  }
  shootPoint = shootP;
  // The copy must be in place before KeepSource, which works on the shot's own attack info and not
  // on the caller's.
  attackInfo = aInfo;
  // Splash, a ground hit and the ground-only rule read the attacker when the shot lands; it
  // may be gone by then.
  if (attackInfo->aoeRange > 0 || (type == _Type::Projectile && !smartShoot) || attackInfo->FromGroundOnly())
    attackInfo->KeepSource();
  Launch(t);
}

void ShootObject::InitShoot(Unit* tUnit, eng::Transform* shootP) {
  shootPoint = shootP;
  // Without attack info the shot flies, sounds and lands as usual but applies no attack. Clearing
  // it keeps a reused copy from delivering an earlier one.
  attackInfo.reset();
  if (!tUnit) {
    ObjectPoolManager::Unspawn(gameObject());
    return;
  }
  Launch(tUnit);
}

void ShootObject::Launch(Unit* t) {
  // The object must already stand at its starting point, because distance and flight time are
  // measured from its current position.
  eng::Transform* self = transform();
  if (attachToShootPoint && shootPoint) self->SetParent(shootPoint.get(), true);

  // A mark left by an interrupted flight would make the next Update send this new shot back to the
  // pool.
  abandoned_ = false;
  tgtUnit = t;
  tgtInstanceID = t->instanceID;
  tgtRadius = t->unitRadius;
  targetPos = t->GetTargetPoint();
  shot = true;
  hit = false;
  shootTime = eng::Time::time();
  offsetPos = eng::Vec3(0);

  switch (type) {
    case _Type::Projectile: {
      const float d = eng::math::Distance(self->position(), targetPos);
      // eta paces the flattening of the arc, not the landing, which depends on distance. At 20
      // units and speed 10 it is 2 seconds, and it is not recomputed when the target moves.
      eta = speed > 0 ? d / speed : 0;
      effElevation = elevation * ArcFactor(d);
      if (!smartShoot) {
        // An unguided shot forgets its unit and heads for the spot at height 0 below the target
        // point. tgtRadius is kept and still decides how close counts as landed.
        tgtUnit.reset();
        targetPos.y = 0;
      }
      break;
    }
    case _Type::Beam:
      if (shootPoint) self->SetParent(shootPoint.get(), true);
      // Nothing of the last use may show before the first update draws the beam.
      for (const eng::Ref<eng::LineRenderer>& l : lines) {
        if (!l) continue;
        l->SetPositionCount(2);
        l->SetPosition(0, self->position());
        l->SetPosition(1, self->position());
        l->widthMultiplier = startWidth;
      }
      break;
    case _Type::Effect:
      self->LookAt(targetPos);
      break;
    case _Type::Lightning:
      if (shootPoint) self->SetParent(shootPoint.get(), true);
      zapTimer = timeOfZap;
      for (const eng::Ref<eng::LineRenderer>& l : lightningRenderers)
        if (l) l->SetPositionCount(1);
      break;
  }

  AudioManager::PlaySound(shootSound);
  effectShoot.Spawn(self->position(), self->rotation());
}

float ShootObject::ArcFactor(float d) const {
  // The arc is flat up to half the falloff range and full from one and a half times it: a range of
  // 4 gives 0 at distance 2, 0.5 at 4 and 1 from 6 on.
  if (falloffRange <= 0) return d > 0 ? 1.0f : 0.0f;
  return eng::math::Clamp01((d - falloffRange * 0.5f) / falloffRange);
}

float ShootObject::GetElevationAngle(const eng::Vec3& sPos, const eng::Vec3& tPos) const {
  if (type != _Type::Projectile) return 0;
  const float d = eng::math::Distance(sPos, tPos);
  if (!(d > 0)) return 0;
  // The slope is the arc's starting height over the distance, negated: elevation 5 with a full arc
  // at distance 5 gives -45 degrees.
  return -eng::math::Atan(elevation * ArcFactor(d) / d) * eng::kRad2Deg;
}

// ---- flight

bool ShootObject::TargetLost() const {
  const Unit* t = tgtUnit.get();
  // The same object with a different instanceID is no longer the unit that was aimed at, so it
  // counts as lost too.
  return !t || t->IsDestroyed() || t->instanceID != tgtInstanceID;
}

eng::Vec3 ShootObject::EdgePoint() const {
  // The point of the target's radius that faces the shot: from x = 0 towards a target at x = 10
  // with radius 1, this is x = 9.
  return targetPos + eng::math::Normalized(GetPos() - targetPos) * tgtRadius;
}

void ShootObject::OnDisable() {
  // Landing sets hit before unspawning, so just a disable in mid-flight passes this test. The
  // attack is dropped, and the next Update returns the object to the pool unless a new launch
  // comes first.
  if (shot && !hit) {
    shot = false;
    attackInfo.reset();
    abandoned_ = true;
  }
}

void ShootObject::Update() {
  if (abandoned_) {
    abandoned_ = false;
    ObjectPoolManager::Unspawn(gameObject());
    return;
  }
  if (!shot || hit) return;
  // Dropping the reference before the type's step lets later code test tgtUnit alone. targetPos
  // keeps its last value, so the shot still has somewhere to finish.
  if (tgtUnit && TargetLost()) tgtUnit.reset();
  if (smartShoot) {
    if (tgtUnit)
      targetPos = tgtUnit->GetTargetPoint();
    else
      tgtRadius = 0.1f;  // finish at the last known point
  }

  const float dt = eng::Time::deltaTime();
  const double now = eng::Time::time();
  switch (type) {
    case _Type::Projectile:
      UpdateProjectile(dt, now);
      break;
    case _Type::Beam:
      UpdateBeam(now);
      break;
    case _Type::Effect:
      if (now - shootTime > effectDuration) Hit(EdgePoint());
      break;
    case _Type::Lightning:
      UpdateLightning(dt);
      break;
  }
}

void ShootObject::UpdateProjectile(float dt, double now) {
  eng::Transform* self = transform();
  if (speed <= 0) {
    // It would never move: it lands where it was sent.
    Land(targetPos, !smartShoot);
    return;
  }
  // Share of the flight time used, capped at 1. The aim point starts effElevation above the target
  // and sinks onto it: with eta 2 and effElevation 3, after 1 second it is 1.5 above.
  const float p = eta > 0 ? static_cast<float>(std::min((now - shootTime) / eta, 1.0)) : 1.0f;
  offsetPos = eng::Vec3(0, (1 - p) * effElevation, 0);
  const eng::Vec3 aim = targetPos + offsetPos;
  const eng::Vec3 pos = self->position();
  const eng::Vec3 dir = eng::math::Normalized(aim - pos);
  if (dir != eng::Vec3(0)) self->SetRotation(eng::math::LookRotation(dir));
  const float dist = eng::math::Distance(pos, aim);
  if (dist <= tgtRadius) {
    Land(pos, !smartShoot);
    return;
  }
  // The step is capped at the remaining distance so that a fast shot cannot jump past the aim
  // point and turn back: speed 10 and dt 0.1 allow 1 unit, but 0.6 away it moves 0.6.
  self->SetPosition(pos + dir * std::min(dt * speed, dist));
}

void ShootObject::UpdateBeam(double now) {
  const float duration = std::max(0.0f, beamDuration);
  const float remaining = std::clamp(duration - static_cast<float>(now - shootTime), 0.0f, duration);
  const eng::Vec3 edge = EdgePoint();
  // Leaving here also protects the division below when the duration is 0.
  if (remaining <= 0) {
    Hit(edge);
    return;
  }
  const eng::Vec3 pos = GetPos();
  // The beam thins evenly to nothing: startWidth 0.2 is down to 0.1 halfway through.
  const float width = eng::math::Lerp(startWidth, 0.0f, 1 - remaining / duration);
  for (const eng::Ref<eng::LineRenderer>& l : lines) {
    if (!l) continue;
    l->SetPositionCount(2);
    l->SetPosition(0, pos);
    l->SetPosition(1, edge);
    l->widthMultiplier = width;
  }
}

void ShootObject::UpdateLightning(float dt) {
  const eng::Vec3 edge = EdgePoint();
  if (lightningRenderers.empty()) {
    // Nothing to draw; it still lands after its time.
    zapTimer -= dt;
    if (zapTimer <= 0) Hit(edge);
    return;
  }
  const eng::Vec3 pos = GetPos();
  // The timer drops once per renderer: two bolts land in about half the time.
  for (const eng::Ref<eng::LineRenderer>& l : lightningRenderers) {
    if (!l) continue;
    // With timeOfZap 0.25, dt 0.1 and two bolts, the first frame leaves 0.05; in the second frame
    // the first bolt lands the shot and the other is cut to a single point here.
    if (zapTimer <= 0) {
      l->SetPositionCount(1);
      continue;
    }
    DrawBolt(*l, pos, edge);
    zapTimer -= dt;
    if (zapTimer <= 0) Hit(edge);
  }
}

void ShootObject::DrawBolt(eng::LineRenderer& line, const eng::Vec3& from, const eng::Vec3& to) {
  std::vector<eng::Vec3> pts{from};
  // arcVariation may lie above or below 1, so the two lengths are sorted. An arcLength of 0.5 with
  // variation 0.5 gives segments of 0.25 to 0.5.
  const float a = arcLength * arcVariation, b = arcLength;
  const float lo = std::min(a, b), hi = std::max(a, b);
  // Segments need a length; without one the bolt is a straight line. The count is bounded so
  // that a bend that walks away from the end cannot hold the frame.
  if (lo > 0) {
    const float total = eng::math::Distance(from, to);
    // Twice the number of shortest segments a straight line would need: 4 units at 0.25 allow 32,
    // unless the fixed maximum is lower.
    const int cap = static_cast<int>(
        std::min<double>(kMaxLightningSegments, std::ceil(2.0 * static_cast<double>(total) / lo)));
    eng::Vec3 c = from;
    for (int n = 0; n < cap && eng::math::Distance(to, c) > maxLgtDist; ++n) {
      const eng::Vec3 dir = Randomize(eng::math::Normalized(to - c), lightningInaccuracy);
      c += dir * eng::Random::Range(lo, hi);
      pts.push_back(c);
    }
  }
  // Added even when the cap ended the walk early, so the bolt still reaches its end.
  pts.push_back(to);
  line.SetPositions(pts);
}

eng::Vec3 ShootObject::Randomize(const eng::Vec3& v, float deviation) const {
  // One roll after the other, z first: the order of a call's arguments is the compiler's to
  // pick, and the same seed must give the same shots on every build.
  const float z = eng::Random::Range(-randomRange, randomRange) * deviation;
  const float y = eng::Random::Range(-randomRange, randomRange) * deviation;
  const float x = eng::Random::Range(-randomRange, randomRange) * deviation;
  const eng::Vec3 bend(x, y, z);
  // Normalizing keeps the bend to a change of direction; the caller rolls the segment's length
  // separately.
  return eng::math::Normalized(v + bend);
}

// ---- landing

void ShootObject::Land(const eng::Vec3& hitPos, bool onGround) {
  if (onGround)
    HitToGround(hitPos);
  else
    Hit(hitPos);
}

void ShootObject::Hit(const eng::Vec3& hitPos) {
  // Several bolts or updates may ask to land; the first call wins, so the attack and the return to
  // the pool happen once.
  if (hit) return;
  hit = true;
  effectHit.Spawn(hitPos);
  AudioManager::PlaySound(hitSound);
  // A target lost on the way has been cleared by Update, so such a shot ends with its effect and
  // sound alone.
  if (attackInfo && tgtUnit) tgtUnit->ApplyAttack(*attackInfo);
  attackInfo.reset();
  ObjectPoolManager::Unspawn(gameObject());
}

void ShootObject::HitToGround(const eng::Vec3& hitPos) {
  if (hit) return;
  hit = true;
  effectHit.Spawn(hitPos);
  AudioManager::PlaySound(hitSound);
  // Whoever stands at the spot now takes a fresh roll from the attacker's main stats (as they
  // were at launch when the attacker is gone meanwhile, a tower sold).
  if (attackInfo && (attackInfo->srcUnit || attackInfo->source)) {
    // The creeps are gathered around the landing point before the first attack is applied, whoever
    // the shot was aimed at.
    const std::vector<Unit*> hitUnits =
        Unit::CreepsWithinRange(hitPos, attackInfo->aoeRange, Unit::_TargetGroup::All);
    for (Unit* creep : hitUnits) {
      AttackInfo a = attackInfo->AgainstOther(creep);
      creep->ApplyAttack(a);
    }
  }
  attackInfo.reset();
  ObjectPoolManager::Unspawn(gameObject());
}

}  // namespace vorn
