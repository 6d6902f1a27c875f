#pragma once
// Scenery that moves on its own: bobbing (OscillateMove), rocking back and forth with pauses
// (OscillateRotate), turning (RotateYAxis, SwarmCenter) and the F9 fly-by (Director). None of
// them talks to the game; each runs every frame on game time, so they stop while paused.

#include <span>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace vorn {

enum class DecorAxis { X, Y, Z };

class OscillateMove : public eng::Behaviour {
  ENG_COMPONENT(OscillateMove)

 public:
  DecorAxis axis = DecorAxis::X;
  float speed = 5;
  float magnitude = 0.5f;
  eng::Vec3 startingPos{0};

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};

class OscillateRotate : public eng::Behaviour {
  ENG_COMPONENT(OscillateRotate)

 public:
  DecorAxis axis = DecorAxis::X;
  float speed = 1;  // degrees per frame while turning
  float rotateDuration = 2;
  float cooldown = 1;
  float sign = 1;
  float currentCD = 0.5f;
  float currentTimer = 0;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};

class RotateYAxis : public eng::Behaviour {
  ENG_COMPONENT(RotateYAxis)

 public:
  float speed = 5;  // x 35 degrees per second

  void VisitFields(eng::FieldVisitor& v) override;
  void Update() override;
};

// The centre a swarm turns around: a random start angle, then `speed` degrees per second.
class SwarmCenter : public eng::Behaviour {
  ENG_COMPONENT(SwarmCenter)

 public:
  float speed = 0;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};

// A scripted camera fly-by: F9 starts it, and from then on the object moves by the offset
// every frame, for good.
class Director : public eng::Behaviour {
  ENG_COMPONENT(Director)

 public:
  bool started = false;
  float offsetX = 0, offsetY = 0, offsetZ = 0;

  void VisitFields(eng::FieldVisitor& v) override;
  void Update() override;
};

eng::Vec3 AxisVector(DecorAxis axis);
std::span<const char* const> EnumNames(DecorAxis*);

}  // namespace vorn
