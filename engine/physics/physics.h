#pragma once
// Physics queries on the active scene: nearest ray hit, line tests and sphere overlaps over
// box and sphere colliders, with 32-bit layer masks.
//
// A ray (or line) that starts inside or on a shape hits it at distance 0, at its origin, with
// the normal pointing back along the ray: a line of sight from inside an obstacle is blocked.
// Distances are measured along the normalised direction. A zero or non-finite direction, a
// non-finite origin or a negative length never hits.

#include <limits>
#include <vector>

#include "engine/physics/physics_types.h"

namespace eng {

class Physics {
 public:
  static constexpr int kAllLayers = eng::kAllLayers;
  static constexpr int kDefaultRaycastLayers = eng::kDefaultRaycastLayers;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers);

  // Is anything between a and b? The hit, if any, is the one nearest to a.
  static bool Linecast(const Vec3& a, const Vec3& b, int layerMask = kDefaultRaycastLayers);
  static bool Linecast(const Vec3& a, const Vec3& b, RaycastHit& hit, int layerMask = kDefaultRaycastLayers);

  // Colliders touching the sphere, earliest created first.
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers);

  // Reference versions that test every collider of the active scene one by one, computing
  // each shape from its transform; for tests and benchmarks that check the broad phase.
  static bool RaycastBruteForce(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                                float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
  static std::vector<Collider*> OverlapSphereBruteForce(const Vec3& center, float radius,
                                                        int layerMask = kAllLayers);

  // Brings the broad phase up to date with transform changes now rather than at the next
  // query (queries do it themselves).
  static void SyncTransforms();
};

// Makes "BoxCollider" and "SphereCollider" known to scene and template loading.
void RegisterPhysicsTypes();

}  // namespace eng
