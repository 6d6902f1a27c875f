/*
 * Keeps one world per scene, created when its first collider registers and deleted when its last
 * one leaves. Registration gives a collider a proxy slot, whose index is also its id in the grid,
 * and links it into a list hanging from its transform. When a transform moves, the hook walks that
 * list and queues the slots; SyncTransforms later recomputes their cached shapes and grid entries.
 * The grid queries sync first, then filter candidates with Queryable and test them exactly, while
 * the brute-force ones bypass queue, cache and grid.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"

namespace eng {

namespace {

struct Registry {
  std::unordered_map<const Scene*, std::unique_ptr<PhysicsWorld>> worlds;
};

Registry& R() {
  static Registry r;
  return r;
}

bool ByOrder(const Collider* a, const Collider* b) {
  return a->creationOrder() < b->creationOrder();
}

}  // namespace

PhysicsWorld* PhysicsWorld::Find(const Scene* scene) {
  auto& w = R().worlds;
  auto it = w.find(scene);
  return it == w.end() ? nullptr : it->second.get();
}

std::size_t PhysicsWorld::worldCount() {
  return R().worlds.size();
}

void PhysicsWorld::InstallHook() {
  if (Transform::movedHook == &PhysicsWorld::OnTransformMoved) return;
  if (Transform::movedHook)
    Log::Warning("Transform::movedHook was already set by someone else; physics replaces it");
  Transform::movedHook = &PhysicsWorld::OnTransformMoved;
}

void PhysicsWorld::OnTransformMoved(Transform* t) {
  // A collider gets its world_ and proxy_ before it is linked into this list, so both are used
  // here without a check.
  for (Collider* c = t->colliders_; c; c = c->nextOnTransform_) c->world_->Queue(c->proxy_);
}

void PhysicsWorld::Register(Collider* c) {
  // A collider that already has a world is left as it is, so a second call changes nothing.
  if (c->world_ || !c->gameObject() || !c->gameObject()->scene()) return;
  InstallHook();
  const Scene* scene = c->gameObject()->scene();
  auto& slot = R().worlds[scene];
  if (!slot) slot.reset(new PhysicsWorld(scene));
  PhysicsWorld* w = slot.get();

  std::uint32_t id;
  if (!w->free_.empty()) {
    id = w->free_.back();
    w->free_.pop_back();
  } else {
    id = static_cast<std::uint32_t>(w->proxies_.size());
    w->proxies_.emplace_back();
  }
  Proxy& p = w->proxies_[id];
  p.collider = c;
  p.order = c->creationOrder();
  // A reused slot may still be listed in queue_ for its former collider. Say slot 3 was queued,
  // freed and reused: if the newcomer moves, the queue holds 3 twice, the first entry refreshes it
  // and clears the flag, and the second is skipped.
  p.queued = false;
  c->world_ = w;
  c->proxy_ = id;
  ++w->live_;

  Transform* t = c->transform();
  c->registeredTransform_ = t;
  c->nextOnTransform_ = t->colliders_;
  t->colliders_ = c;
  t->SetNotifyMoves(true);
  // Reading the pose leaves the transform clean, so its next change fires the hook.
  w->Refresh(id);
}

void PhysicsWorld::Unregister(Collider* c, bool transformAlive) {
  PhysicsWorld* w = c->world_;
  // The destructor calls this again after OnDestroy has run; world_ is null by then and the call
  // ends here.
  if (!w) return;
  // A transform that is gone took its list with it: the colliders on it all go too.
  if (Transform* t = transformAlive ? c->registeredTransform_ : nullptr) {
    if (t->colliders_ == c) {
      t->colliders_ = c->nextOnTransform_;
      // The last collider has left this transform, so its moves need no more reports.
      if (!t->colliders_) t->SetNotifyMoves(false);
    } else {
      for (Collider* p = t->colliders_; p; p = p->nextOnTransform_) {
        if (p->nextOnTransform_ == c) {
          p->nextOnTransform_ = c->nextOnTransform_;
          break;
        }
      }
    }
  }
  c->nextOnTransform_ = nullptr;
  // The grid drops the id before the slot becomes free. Candidates from the grid therefore have a
  // collider, which is why the grid queries use p.collider without a null check.
  w->grid_.Remove(c->proxy_);
  Proxy& p = w->proxies_[c->proxy_];
  p.collider = nullptr;  // a queued entry for this slot is skipped (or refreshes a newcomer: harmless)
  w->free_.push_back(c->proxy_);
  c->world_ = nullptr;
  c->registeredTransform_ = nullptr;
  // Erasing the map entry deletes the world itself, so nothing may use w after this.
  if (--w->live_ == 0) R().worlds.erase(w->scene_);
}

void PhysicsWorld::Queue(std::uint32_t id) {
  Proxy& p = proxies_[id];
  // The flag keeps a collider that moves many times between queries down to one queue entry and
  // one refresh.
  if (p.queued) return;
  p.queued = true;
  queue_.push_back(id);
}

void PhysicsWorld::Refresh(std::uint32_t id) {
  Proxy& p = proxies_[id];
  p.shape = p.collider->ComputeWorldShape();
  grid_.Update(id, p.shape.Bounds());
  ++refreshes_;
}

void PhysicsWorld::SyncTransforms() {
  for (std::uint32_t id : queue_) {
    Proxy& p = proxies_[id];
    if (!p.queued) continue;  // seen twice: slot freed and reused meanwhile
    p.queued = false;
    if (p.collider) Refresh(id);
  }
  queue_.clear();
}

bool PhysicsWorld::Queryable(const Collider* c, int layerMask) {
  const GameObject* go = c->gameObject();
  return c->enabled() && go->activeInHierarchy() && LayerInMask(go->layer(), layerMask);
}

namespace {
// Keeps the nearest hit; equal distances go to the earliest created collider, so the answer
// does not depend on the order candidates come in.
struct Nearest {
  float best;
  std::uint64_t order = 0;
  Collider* collider = nullptr;
  Vec3 normal{0};

  void Offer(Collider* c, std::uint64_t o, const WorldShape& s, const Vec3& origin, const Vec3& dir) {
    float t;
    Vec3 n;
    // Passing best as the ray length discards farther shapes early. The limit is inclusive, so a
    // shape at exactly the same distance still gets through to the tie rule below.
    if (!IntersectRay(s, origin, dir, best, &t, &n)) return;
    // With a hit at distance 5 and order 7 held, another at 5 with order 3 replaces it, while
    // order 9 is refused. The collider test lets the first hit in, as order is still 0 then and
    // would win every tie.
    if (collider && (t > best || (t == best && o > order))) return;
    best = t;
    order = o;
    collider = c;
    normal = n;
  }
  bool Fill(const Vec3& origin, const Vec3& dir, RaycastHit* hit) const {
    if (!collider) return false;
    if (hit) {
      hit->distance = best;
      hit->point = origin + dir * best;
      hit->normal = normal;
      hit->collider = collider;
    }
    return true;
  }
};
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, int layerMask,
                           RaycastHit* hit) {
  SyncTransforms();
  Nearest n{maxDistance};
  grid_.ForEachAlongRay(origin, dir, maxDistance, [&](std::uint32_t id) {
    const Proxy& p = proxies_[id];
    if (Queryable(p.collider, layerMask)) n.Offer(p.collider, p.order, p.shape, origin, dir);
    // Tells the grid walk how near the best hit is, so it can stop early; until something is hit
    // this is still maxDistance.
    return n.best;
  });
  return n.Fill(origin, dir, hit);
}

void PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                 std::vector<Collider*>* out) {
  SyncTransforms();
  const Aabb box{center - Vec3(radius), center + Vec3(radius)};
  // The caller's vector may already hold elements; they keep their places and just the part
  // appended here is sorted.
  const std::size_t first = out->size();
  grid_.ForEachInBox(box, [&](std::uint32_t id) {
    const Proxy& p = proxies_[id];
    if (Queryable(p.collider, layerMask) && OverlapsSphere(p.shape, center, radius))
      out->push_back(p.collider);
  });
  std::sort(out->begin() + static_cast<std::ptrdiff_t>(first), out->end(), ByOrder);
}

bool PhysicsWorld::RaycastBruteForce(const Vec3& origin, const Vec3& dir, float maxDistance, int layerMask,
                                     RaycastHit* hit) {
  Nearest n{maxDistance};
  // Visits slots directly, free ones included, hence the null check on the collider. Moves that
  // are waiting in the queue stay there.
  for (const Proxy& p : proxies_)
    if (p.collider && Queryable(p.collider, layerMask))
      n.Offer(p.collider, p.order, p.collider->ComputeWorldShape(), origin, dir);
  return n.Fill(origin, dir, hit);
}

void PhysicsWorld::OverlapSphereBruteForce(const Vec3& center, float radius, int layerMask,
                                           std::vector<Collider*>* out) {
  const std::size_t first = out->size();
  for (const Proxy& p : proxies_)
    if (p.collider && Queryable(p.collider, layerMask) &&
        OverlapsSphere(p.collider->ComputeWorldShape(), center, radius))
      out->push_back(p.collider);
  std::sort(out->begin() + static_cast<std::ptrdiff_t>(first), out->end(), ByOrder);
}

}  // namespace eng
