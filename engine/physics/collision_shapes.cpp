/*
 * Answers exact geometric questions about one world-space shape at a time: its axis-aligned
 * bounds, where a ray first meets it, and whether a sphere reaches it. Box tests project onto the
 * box's own unit axes and so become three one-dimensional tests, while sphere tests compare
 * distances between centres. IntersectRay picks the routine by kind, and both routines write their
 * outputs just before returning true, so a miss leaves the caller's values untouched.
 */
#include "engine/physics/collision_shapes.h"

#include <cmath>
#include <limits>

namespace eng {

Aabb WorldShape::Bounds() const {
  if (kind == Kind::kSphere) return {center - Vec3(radius), center + Vec3(radius)};
  // Sums how far each half extent reaches along the world axes. A box with half (1, 1, 1) turned
  // 45 degrees about y reaches 0.707 + 0.707 = 1.414 in x and z.
  const Vec3 e = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
  return {center - e, center + e};
}

namespace {

bool RayBox(const WorldShape& s, const Vec3& o, const Vec3& d, float maxDistance, float* tOut, Vec3* nOut) {
  const Vec3 rel = o - s.center;
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int nearAxis = -1;
  float nearSign = 0;
  for (int i = 0; i < 3; ++i) {
    const float lo = glm::dot(rel, s.axes[i]);
    const float ld = glm::dot(d, s.axes[i]);
    const float h = s.half[i];
    if (std::abs(ld) < 1e-12f) {
      if (lo < -h || lo > h) return false;  // parallel to this slab and outside it
      continue;
    }
    // Entry and exit distances for this slab; the latest entry and earliest exit over the three
    // axes bound the hit. With lo = -5, ld = 1 and h = 1 they are 4 and 6.
    float t1 = (-h - lo) / ld;
    float t2 = (h - lo) / ld;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) {
      tNear = t1;
      nearAxis = i;
      nearSign = ld > 0 ? -1.0f : 1.0f;
    }
    if (t2 < tFar) tFar = t2;
    if (tNear > tFar) return false;
  }
  if (tFar < 0) return false;  // behind the origin
  if (tNear <= 0 || nearAxis < 0) {
    *tOut = 0;
    *nOut = -d;
    return true;
  }
  if (tNear > maxDistance) return false;
  *tOut = tNear;
  *nOut = s.axes[nearAxis] * nearSign;
  return true;
}

bool RaySphere(const WorldShape& s, const Vec3& o, const Vec3& d, float maxDistance, float* tOut,
               Vec3* nOut) {
  const Vec3 m = o - s.center;
  const float c = glm::dot(m, m) - s.radius * s.radius;
  if (c <= 0) {
    *tOut = 0;
    *nOut = -d;
    return true;
  }
  const float b = glm::dot(m, d);
  if (b > 0) return false;  // outside and pointing away
  // The quadratic in half-b form, which relies on d being a unit vector.
  const float disc = b * b - c;
  if (disc < 0) return false;
  const float t = std::max(0.0f, -b - std::sqrt(disc));
  if (t > maxDistance) return false;
  const Vec3 n = o + d * t - s.center;
  const float len = glm::length(n);
  *tOut = t;
  *nOut = len > 0 ? n / len : -d;
  return true;
}

}  // namespace

bool IntersectRay(const WorldShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float* t,
                  Vec3* normal) {
  return s.kind == WorldShape::Kind::kBox ? RayBox(s, origin, dir, maxDistance, t, normal)
                                          : RaySphere(s, origin, dir, maxDistance, t, normal);
}

bool OverlapsSphere(const WorldShape& s, const Vec3& center, float radius) {
  const Vec3 rel = center - s.center;
  if (s.kind == WorldShape::Kind::kSphere) {
    const float r = s.radius + radius;
    return glm::dot(rel, rel) <= r * r;
  }
  // Sums the squared excess beyond each face, giving the squared distance from the centre to the
  // box, or 0 inside it.
  float d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const float p = glm::dot(rel, s.axes[i]);
    const float out = std::abs(p) - s.half[i];
    if (out > 0) d2 += out * out;
  }
  return d2 <= radius * radius;
}

}  // namespace eng
