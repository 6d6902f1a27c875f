#pragma once
// World-space shapes of colliders and the exact tests the queries run on them. Every query
// path (broad phase and the brute-force reference) goes through these functions, so both give
// bit-identical answers for the same shape.

#include "engine/math/math.h"

namespace eng {

struct Aabb {
  Vec3 min{0};
  Vec3 max{0};

  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  Aabb Inflated(float by) const { return {min - Vec3(by), max + Vec3(by)}; }
  void Grow(const Aabb& o) {
    min = glm::min(min, o.min);
    max = glm::max(max, o.max);
  }
};

// An oriented box (unit axes, half extents) or a sphere, in world space.
struct WorldShape {
  enum class Kind { kBox, kSphere };
  Kind kind = Kind::kSphere;
  Vec3 center{0};
  Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};  // box only
  Vec3 half{0};                                                  // box only, >= 0
  float radius = 0;                                              // sphere only, >= 0

  Aabb Bounds() const;
};

// Ray with a unit direction against a shape. On a hit at distance t in [0, maxDistance] fills
// *t and *normal (unit, facing the ray). A ray that starts inside (or on) the shape hits it at
// distance 0 with the normal pointing back along the ray.
bool IntersectRay(const WorldShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float* t,
                  Vec3* normal);

// True when the shape and the sphere share at least one point (touching counts).
bool OverlapsSphere(const WorldShape& s, const Vec3& center, float radius);

}  // namespace eng
