#pragma once
// An oriented box: `center` and `size` in the object's local space. In the world the box is
// rotated with the transform and each side is scaled by the matching component of the
// transform's lossy scale (a parent's non-uniform scale under a rotation is not sheared).

#include "engine/physics/collider.h"

namespace eng {

class BoxCollider final : public Collider {
  ENG_COMPONENT(BoxCollider)

 public:
  BoxCollider() = default;

  const Vec3& center() const { return center_; }
  const Vec3& size() const { return size_; }
  void SetCenter(const Vec3& c);
  void SetSize(const Vec3& s);

  // Written by loading before the collider wakes; change them later through the setters so the
  // physics world hears of it.
  void VisitFields(FieldVisitor& v) override { v("center", center_)("size", size_); }

  WorldShape ComputeWorldShape() const override;

 private:
  Vec3 center_{0};
  Vec3 size_{1};
};

}  // namespace eng
