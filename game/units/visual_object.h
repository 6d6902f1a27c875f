#pragma once
// A one-shot visual (hit sparks, a death puff, a build cloud): a template shown at a point,
// taken from the object pool and returned to it after `duration` seconds. Every one-shot
// visual of the game goes through this record.

#include "engine/math/math.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"

namespace vorn {

class VisualObject {
 public:
  eng::Ref<eng::GameObject> obj;  // the template; none shows nothing
  bool autoDestroy = true;        // return the copy to the pool after `duration`
  float duration = 1.5f;

  // A pooled copy of obj at pos (with no rotation), or nullptr when obj is none. Without
  // autoDestroy the copy stays until someone returns it.
  eng::GameObject* Spawn(const eng::Vec3& pos) const;
  eng::GameObject* Spawn(const eng::Vec3& pos, const eng::Quat& rot) const;

  VisualObject Clone() const { return *this; }

  void VisitFields(eng::FieldVisitor& v) { v("obj", obj)("autoDestroy", autoDestroy)("duration", duration); }
};

}  // namespace vorn
