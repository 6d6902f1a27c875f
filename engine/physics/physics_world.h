#pragma once
// The colliders of one scene and the broad phase over them. Colliders register themselves
// (Collider::Awake / OnDestroy); a world exists while its scene has registered colliders.
//
// Keeping the broad phase current costs only the colliders that moved: the transform of every
// registered collider carries notifyMoves and the list of its colliders, and the one global
// Transform::movedHook queues the colliders of a transform whose pose (or an ancestor's) changed. A query
// first refreshes the queued colliders only, then walks the grid. Layer, enable flag and active state are
// read from the collider when it is a candidate, so changes to them are seen at once.

#include <cstdint>
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/physics/spatial_grid.h"

namespace eng {

class Scene;
class Transform;

class PhysicsWorld {
 public:
  // The world of `scene`, or nullptr when no collider of that scene is registered.
  static PhysicsWorld* Find(const Scene* scene);
  // Scenes that have registered colliders.
  static std::size_t worldCount();

  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // `dir` must be a unit vector and maxDistance >= 0 (the Physics facade checks).
  bool Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, int layerMask, RaycastHit* hit);
  void OverlapSphere(const Vec3& center, float radius, int layerMask, std::vector<Collider*>* out);

  // Reference answers: test every registered collider against its shape computed from its
  // transform right now, without the grid or the cached shapes. Same tie rules as the
  // queries above (nearest, then earliest created), so answers match exactly.
  bool RaycastBruteForce(const Vec3& origin, const Vec3& dir, float maxDistance, int layerMask,
                         RaycastHit* hit);
  void OverlapSphereBruteForce(const Vec3& center, float radius, int layerMask, std::vector<Collider*>* out);

  // Refreshes the cached shapes of colliders that moved since the last query.
  void SyncTransforms();

  std::size_t colliderCount() const { return live_; }
  // Cached shapes recomputed so far (registration and refreshes); tests use it to check
  // that only moved colliders are refreshed.
  std::uint64_t refreshCount() const { return refreshes_; }

 private:
  friend class Collider;
  struct Proxy {
    Collider* collider = nullptr;  // nullptr: free slot
    std::uint64_t order = 0;
    WorldShape shape;
    bool queued = false;
  };

  explicit PhysicsWorld(const Scene* scene) : scene_(scene) {}
  static void Register(Collider* c);
  // transformAlive is false when called from a destructor, where the transform may be freed.
  static void Unregister(Collider* c, bool transformAlive);
  static void OnTransformMoved(Transform* t);
  static void InstallHook();
  void Queue(std::uint32_t proxy);
  void Refresh(std::uint32_t proxy);
  static bool Queryable(const Collider* c, int layerMask);

  const Scene* scene_;
  std::vector<Proxy> proxies_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> queue_;
  std::vector<std::uint32_t> scratch_;
  std::size_t live_ = 0;
  std::uint64_t refreshes_ = 0;
  SpatialGrid grid_;
};

}  // namespace eng
