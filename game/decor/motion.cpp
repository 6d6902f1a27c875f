/*
 * Drives scenery through its transform, in two ways. OscillateMove recomputes its position from
 * the one saved in Start, while the others add steps to the current rotation or position, so their
 * result depends on the steps taken so far. DecorRandom supplies the first rocking direction and
 * the swarm centre's heading.
 */
#include "game/decor/motion.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "game/decor/decor_random.h"

namespace vorn {

std::span<const char* const> EnumNames(DecorAxis*) {
  static const char* const names[] = {"X", "Y", "Z"};
  return names;
}

eng::Vec3 AxisVector(DecorAxis axis) {
  switch (axis) {
    case DecorAxis::Y:
      return {0, 1, 0};
    case DecorAxis::Z:
      return {0, 0, 1};
    default:
      return {1, 0, 0};
  }
}

void OscillateMove::VisitFields(eng::FieldVisitor& v) {
  v("axis", axis)("speed", speed)("magnitude", magnitude);
}
void OscillateMove::Start() {
  startingPos = transform()->localPosition();
}
void OscillateMove::Update() {
  const float s = magnitude * static_cast<float>(std::sin(speed * eng::Time::time()));
  // Set from the saved start, so rounding does not build up, but any other change to the local
  // position is overwritten.
  transform()->SetLocalPosition(startingPos + AxisVector(axis) * s);
}

void OscillateRotate::VisitFields(eng::FieldVisitor& v) {
  v("axis", axis)("speed", speed)("rotateDuration", rotateDuration)("cooldown", cooldown)("currentCD",
                                                                                          currentCD);
}
void OscillateRotate::Start() {
  sign = DecorRandom::RangeInclusive(0, 1) == 0 ? 1.0f : -1.0f;
  // Half a swing first: with a duration of 2 it turns 1 second one way, then 2 seconds per swing,
  // so it rocks around its authored pose.
  currentTimer = rotateDuration / 2;
}
void OscillateRotate::Update() {
  const float dt = eng::Time::deltaTime();
  currentCD -= dt;
  // currentCD stays at or below zero during a swing, so turning goes on until currentTimer runs
  // out and sets a new pause.
  if (currentCD > 0) return;
  currentTimer -= dt;
  if (currentTimer <= 0) {
    currentCD = cooldown;
    currentTimer = rotateDuration;
    sign = -sign;
  }
  // Per frame, not per second, as authored content expects.
  transform()->Rotate(AxisVector(axis), speed * sign);
}

void RotateYAxis::VisitFields(eng::FieldVisitor& v) {
  v("speed", speed);
}
void RotateYAxis::Update() {
  transform()->Rotate(eng::Vec3(0, 1, 0), speed * eng::Time::deltaTime() * 35);
}

void SwarmCenter::VisitFields(eng::FieldVisitor& v) {
  v("speed", speed);
}
void SwarmCenter::Start() {
  transform()->Rotate(eng::Vec3(0, 1, 0), DecorRandom::Range(0, 360));
}
void SwarmCenter::Update() {
  transform()->Rotate(eng::Vec3(0, 1, 0), speed * eng::Time::deltaTime());
}

void Director::VisitFields(eng::FieldVisitor& v) {
  v("offsetX", offsetX)("offsetY", offsetY)("offsetZ", offsetZ)("started", started);
}
void Director::Update() {
  if (eng::Input::GetKeyDown(eng::KeyCode::F9)) started = true;
  if (started)
    transform()->SetLocalPosition(transform()->localPosition() + eng::Vec3(offsetX, offsetY, offsetZ));
}

}  // namespace vorn
