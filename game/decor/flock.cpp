/*
 * Offsets birds and swarms by sine waves. Each step adds only the difference between the new
 * offset and the one kept in lastPosition, so the motion rides on top of the object's placement
 * instead of replacing it. Start must run first, because it picks the random phases and records
 * the offset that the first step subtracts. AdvanceAngle then keeps each phase within one turn.
 */
#include "game/decor/flock.h"

#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "game/decor/decor_random.h"

namespace vorn {

float AdvanceAngle(float angle, float speed, float dt) {
  // fmod keeps the sign of its first argument, so a backward step can land below zero: 10 - 30
  // gives -20, which the next line turns into 340.
  const float a = std::fmod(angle + speed * dt, 360.0f);
  return a < 0 ? a + 360 : a;
}

namespace {
float SinDeg(float deg) {
  return std::sin(deg * eng::kDeg2Rad);
}
}  // namespace

void Bird::VisitFields(eng::FieldVisitor& v) {
  v("animCount", animCount)("speedX", speedX)("speedY", speedY)("speedZ", speedZ)("amplitudeX", amplitudeX)(
      "amplitudeY", amplitudeY)("amplitudeZ", amplitudeZ)("anim", anim);
}

eng::Vec3 Bird::Wobble() const {
  return {SinDeg(angleX) * amplitudeX, SinDeg(angleY) * amplitudeY, SinDeg(angleZ) * amplitudeZ};
}

void Bird::Start() {
  if (!anim) anim = GetComponent<eng::Animator>();
  angleX = static_cast<float>(DecorRandom::RangeInclusive(0, 359));
  angleY = static_cast<float>(DecorRandom::RangeInclusive(0, 359));
  angleZ = static_cast<float>(DecorRandom::RangeInclusive(0, 359));
  // Recorded but not applied: the first Update subtracts the same value, so the bird does not jump
  // when it starts.
  lastPosition = Wobble();
}

void Bird::Update() {
  if (anim) {
    if (!anim->IsCurrentStateTag("NewAnim")) {
      // Armed outside the tagged state and spent on entering it, so each visit draws one number,
      // not one per frame.
      canChangeAnim = true;
    } else if (canChangeAnim) {
      const int n = DecorRandom::RangeInclusive(0, animCount);
      anim->SetInteger("AnimNum", n);
      canChangeAnim = false;
      eng::Log::Info("Bird anim: " + std::to_string(n));
    }
  }
  const eng::Vec3 wobble = Wobble();
  transform()->SetLocalPosition(transform()->localPosition() + (wobble - lastPosition));
  lastPosition = wobble;
  const float dt = eng::Time::deltaTime();
  angleX = AdvanceAngle(angleX, speedX, dt);
  angleY = AdvanceAngle(angleY, speedY, dt);
  angleZ = AdvanceAngle(angleZ, speedZ, dt);
}

void Swarm::VisitFields(eng::FieldVisitor& v) {
  v("bird", bird)("birdsCount", birdsCount)("swarmRadius", swarmRadius)("birdsDistance", birdsDistance)(
      "amplitude", amplitude)("speed", speed);
}

void Swarm::Start() {
  angle = DecorRandom::Range(0, 360);
  lastPosition = eng::Vec3(0, SinDeg(angle) * amplitude, 0);
  if (!bird || birdsCount <= 0) return;
  if (birdsDistance <= 0) {
    eng::Log::Warning("Swarm on \"" + name() +
                      "\": birdsDistance must be above 0; the birds start at its centre");
  }
  // The radius in steps of birdsDistance: radius 10 and distance 2 give r = 5, and each axis
  // offset then falls between 0 and 10.
  const float r = birdsDistance > 0 ? swarmRadius / birdsDistance : 0;
  eng::Transform* t = transform();
  for (int i = 0; i < birdsCount; ++i) {
    const eng::Vec3 offset(DecorRandom::Range(0, r) * birdsDistance, DecorRandom::Range(0, r) * birdsDistance,
                           DecorRandom::Range(0, r) * birdsDistance);
    eng::Instantiate(*bird, t->position() + offset, t->rotation(), t);
  }
}

void Swarm::FixedUpdate() {
  const eng::Vec3 now(0, SinDeg(angle) * amplitude, 0);
  transform()->SetLocalPosition(transform()->localPosition() + (now - lastPosition));
  lastPosition = now;
  angle = AdvanceAngle(angle, speed, eng::Time::deltaTime());
}

}  // namespace vorn
