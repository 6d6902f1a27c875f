#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"

namespace eng {

namespace {
std::uint64_t NextCreationOrder() {
  static std::uint64_t next = 0;
  return next++;
}
}  // namespace

Collider::Collider() : creationOrder_(NextCreationOrder()) {}

Collider::Collider(const Collider& o) : Component(o), creationOrder_(NextCreationOrder()) {}

// Scenes freed without their destroy hooks (a scene that never ran its unload) still must not
// leave a dangling collider in a world; the transform may already be gone here.
Collider::~Collider() {
  PhysicsWorld::Unregister(this, false);
}

void Collider::Awake() {
  PhysicsWorld::Register(this);
}

void Collider::OnDestroy() {
  PhysicsWorld::Unregister(this, true);
}

void Collider::ShapeChanged() {
  if (world_) world_->Queue(proxy_);
}

}  // namespace eng
