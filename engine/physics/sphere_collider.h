#pragma once
// A sphere: `center` in the object's local space; in the world its radius is scaled by the
// largest absolute component of the transform's lossy scale.

#include "engine/physics/collider.h"

namespace eng {

class SphereCollider final : public Collider {
  ENG_COMPONENT(SphereCollider)

 public:
  SphereCollider() = default;

  const Vec3& center() const { return center_; }
  float radius() const { return radius_; }
  void SetCenter(const Vec3& c);
  void SetRadius(float r);

  // Written by loading before the collider wakes; change them later through the setters so the
  // physics world hears of it.
  void VisitFields(FieldVisitor& v) override { v("center", center_)("radius", radius_); }

  WorldShape ComputeWorldShape() const override;

 private:
  Vec3 center_{0};
  float radius_ = 0.5f;
};

}  // namespace eng
