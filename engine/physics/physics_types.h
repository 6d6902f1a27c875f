#pragma once
// Values exchanged with physics queries: rays, hits and layer masks.

#include <limits>

#include "engine/math/math.h"
#include "engine/physics/collider.h"

namespace eng {

// Layer masks are 32-bit sets: bit n stands for layer n.
inline constexpr int kAllLayers = -1;
// What ray and line casts test unless told otherwise: every layer except layer 2.
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);

inline bool LayerInMask(int layer, int mask) {
  return ((static_cast<unsigned>(mask) >> static_cast<unsigned>(layer & 31)) & 1u) != 0;
}

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
};

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};  // unit; back along the ray when the ray starts inside the shape
  float distance = 0;
  Collider* collider = nullptr;

  GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
  Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

}  // namespace eng
