#pragma once
// Birds in the sky: a Bird wobbles on three sine waves and now and then picks another flight
// animation; a Swarm spawns a flock of birds around itself and bobs up and down. Their random
// numbers come from the scenery's own generator.

#include "engine/math/math.h"
#include "engine/render/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace vorn {

class Bird : public eng::Behaviour {
  ENG_COMPONENT(Bird)

 public:
  int animCount = 2;
  float speedX = 0, speedY = 0, speedZ = 0;
  float amplitudeX = 0, amplitudeY = 0, amplitudeZ = 0;
  eng::Ref<eng::Animator> anim;
  bool canChangeAnim = false;
  float angleX = 0, angleY = 0, angleZ = 0;
  eng::Vec3 lastPosition{0};

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  eng::Vec3 Wobble() const;
};

class Swarm : public eng::Behaviour {
  ENG_COMPONENT(Swarm)

 public:
  eng::Ref<eng::GameObject> bird;  // template
  int birdsCount = 0;
  float swarmRadius = 0;
  float birdsDistance = 1;
  float amplitude = 0;
  float speed = 0;
  float angle = 0;
  eng::Vec3 lastPosition{0};

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;
};

// An angle advanced by speed x dt, kept in [0, 360).
float AdvanceAngle(float angle, float speed, float dt);

}  // namespace vorn
