/*
 * Requests pooled copies of a visual's template; the position-only overload forwards to the other,
 * so the empty-template check sits in one place.
 */
#include "game/units/visual_object.h"

#include "game/core/object_pool_manager.h"

namespace vorn {

eng::GameObject* VisualObject::Spawn(const eng::Vec3& pos) const {
  return Spawn(pos, eng::math::Identity());
}

eng::GameObject* VisualObject::Spawn(const eng::Vec3& pos, const eng::Quat& rot) const {
  if (!obj) return nullptr;
  // With autoDestroy off the authored duration is ignored and the pool gets -1 instead.
  return ObjectPoolManager::Spawn(obj.get(), pos, rot, autoDestroy ? duration : -1);
}

}  // namespace vorn
