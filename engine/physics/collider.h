#pragma once
// Base of the shapes that physics queries see. A collider joins the physics world of its scene
// when it is awoken (so templates, which never wake, are never hit) and leaves it when
// destroyed. Queries skip it while it is disabled, while its object is inactive in the
// hierarchy, or when its object's own layer is not in the query mask; those three are read
// at query time. Its shape follows the transform: moves of the transform or of any ancestor
// are picked up before the next query. A destroyed collider is hit until its destruction takes
// effect at the end of the frame.

#include <cstdint>

#include "engine/physics/collision_shapes.h"
#include "engine/scene/component.h"

namespace eng {

class PhysicsWorld;

class Collider : public Component {
  ENG_COMPONENT_BASE(Collider)

 public:
  Collider();
  // A copy is a new, unregistered collider (it joins a world when it wakes).
  Collider(const Collider& o);
  ~Collider() override;

  // World-space shape and bounds from the transform as it is now.
  virtual WorldShape ComputeWorldShape() const = 0;
  Aabb bounds() const { return ComputeWorldShape().Bounds(); }

  // Order of construction, shared by all colliders; overlap results are sorted by it.
  std::uint64_t creationOrder() const { return creationOrder_; }

  void Awake() final;
  void OnDestroy() final;

 protected:
  // Subclasses call this when an authored shape value changes at run time.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  std::uint64_t creationOrder_;
  PhysicsWorld* world_ = nullptr;  // set while registered
  std::uint32_t proxy_ = 0;
  Transform* registeredTransform_ = nullptr;  // never dereferenced once it is gone
  Collider* nextOnTransform_ = nullptr;       // other colliders following the same transform
};

}  // namespace eng
