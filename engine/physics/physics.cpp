/*
 * Runs ray, line and overlap queries against the world of the active scene. The cast functions
 * funnel into Cast and the overlap functions into Overlap; these look up the world, reject
 * unusable input, then choose the grid or the brute-force path by a flag, so both paths get the
 * same checked arguments. A scene without registered colliders has no world, and its queries
 * report a miss or an empty list.
 */
#include "engine/physics/physics.h"

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/type_registry.h"

namespace eng {

namespace {

PhysicsWorld* ActiveWorld() {
  return PhysicsWorld::Find(SceneManager::Active());
}

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Checks a cast and normalises its direction; false when it can hit nothing.
bool PrepareCast(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3* dir) {
  // Written as a negated >= so that a NaN length is rejected too, since comparisons with NaN are
  // false. Infinity passes, because it is the default length.
  if (!Finite(origin) || !Finite(direction) || !(maxDistance >= 0)) return false;
  const float len = glm::length(direction);
  // Finite components can still have an infinite length: 1e30 squared overflows a float. Dividing
  // by that would leave a zero direction.
  if (!(len > 0) || !std::isfinite(len)) return false;
  *dir = direction / len;
  return true;
}

bool Cast(const Vec3& origin, const Vec3& direction, float maxDistance, int mask, RaycastHit* hit,
          bool brute) {
  PhysicsWorld* w = ActiveWorld();
  Vec3 dir;
  if (!w || !PrepareCast(origin, direction, maxDistance, &dir)) return false;
  return brute ? w->RaycastBruteForce(origin, dir, maxDistance, mask, hit)
               : w->Raycast(origin, dir, maxDistance, mask, hit);
}

std::vector<Collider*> Overlap(const Vec3& center, float radius, int mask, bool brute) {
  std::vector<Collider*> out;
  PhysicsWorld* w = ActiveWorld();
  // Unlike a cast length, the radius must be finite, because the grid query builds a box from
  // center plus and minus radius.
  if (!w || !Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return out;
  if (brute) {
    w->OverlapSphereBruteForce(center, radius, mask, &out);
  } else {
    w->OverlapSphere(center, radius, mask, &out);
  }
  return out;
}

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  return Cast(origin, direction, maxDistance, layerMask, &hit, false);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
  // Without a hit to fill, the search for the nearest collider still runs in full; just the
  // copying of the result is skipped.
  return Cast(origin, direction, maxDistance, layerMask, nullptr, false);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return Cast(ray.origin, ray.direction, maxDistance, layerMask, &hit, false);
}

bool Physics::Linecast(const Vec3& a, const Vec3& b, int layerMask) {
  // Cast normalises b - a, so the separate length is what ends the line at b. From (0, 0, 0) to
  // (3, 0, 4) it casts 5 units along (0.6, 0, 0.8). When a equals b the direction is zero and the
  // result is false, even inside a collider.
  return Cast(a, b - a, glm::length(b - a), layerMask, nullptr, false);
}

bool Physics::Linecast(const Vec3& a, const Vec3& b, RaycastHit& hit, int layerMask) {
  return Cast(a, b - a, glm::length(b - a), layerMask, &hit, false);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask) {
  return Overlap(center, radius, layerMask, false);
}

bool Physics::RaycastBruteForce(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                                int layerMask) {
  return Cast(origin, direction, maxDistance, layerMask, &hit, true);
}

std::vector<Collider*> Physics::OverlapSphereBruteForce(const Vec3& center, float radius, int layerMask) {
  return Overlap(center, radius, layerMask, true);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = ActiveWorld()) w->SyncTransforms();
}

// Colliders join the physics world when they wake; they wake before any game component so that
// game code probing the world in its own Awake (grid generation in a level controller's
// creation) sees every collider of the loaded scene.
constexpr int kColliderPriority = -1000;

void RegisterPhysicsTypes() {
  RegisterType<BoxCollider>("BoxCollider", kColliderPriority);
  RegisterType<SphereCollider>("SphereCollider", kColliderPriority);
}

}  // namespace eng
