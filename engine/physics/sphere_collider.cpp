/*
 * Keeps a sphere's local center and radius, calls ShapeChanged after each change, and builds the
 * world-space sphere from the transform on request.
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
  const Transform* t = transform();
  const Vec3 s = glm::abs(t->lossyScale());
  WorldShape w;
  w.kind = WorldShape::Kind::kSphere;
  w.center = t->TransformPoint(center_);
  // Radius 0.5 under scale (1, -3, 2) gives 1.5.
  w.radius = std::abs(radius_) * std::max({s.x, s.y, s.z});
  return w;
}

}  // namespace eng
