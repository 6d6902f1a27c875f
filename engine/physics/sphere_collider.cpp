/*
 * Keeps a sphere in local space and works out its world shape on request, calling ShapeChanged()
 * after each setter.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/scene/transform.h"

namespace eng {

void SphereCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

WorldShape SphereCollider::ComputeWorldShape() const {
  const Transform::WorldPose pose = transform()->worldPose();
  const Vec3 s = glm::abs(pose.scale);
  WorldShape w;
  w.kind = WorldShape::Kind::kSphere;
  w.center = Vec3(pose.matrix * Vec4(center_, 1));
  // Signs do not matter: radius 0.5 under scale (1, -3, 2) gives 1.5.
  w.radius = std::abs(radius_) * std::max({s.x, s.y, s.z});
  return w;
}

}  // namespace eng
