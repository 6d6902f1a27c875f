/*
 * Builds the world-space oriented box from local fields; the setters store a value, then report
 * the change.
 */
#include "engine/physics/box_collider.h"

#include "engine/scene/transform.h"

namespace eng {

void BoxCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& s) {
  size_ = s;
  ShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
  const Transform::WorldPose pose = transform()->worldPose();
  const Quat& r = pose.rotation;
  WorldShape s;
  s.kind = WorldShape::Kind::kBox;
  s.center = Vec3(pose.matrix * Vec4(center_, 1));
  s.axes[0] = r * Vec3(1, 0, 0);
  s.axes[1] = r * Vec3(0, 1, 0);
  s.axes[2] = r * Vec3(0, 0, 1);
  // The absolute value keeps extents non-negative under mirroring: size 2 at scale -3 gives 3.
  s.half = glm::abs(size_ * pose.scale) * 0.5f;
  return s;
}

}  // namespace eng
