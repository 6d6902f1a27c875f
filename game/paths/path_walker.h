#pragma once
// What a path needs from a creep walking it. The creep class implements this next to being a
// scene component: a path lists its walkers by weak handle (a destroyed creep is no longer on
// it) and measures distances from the component's transform.
//
// The path calls into walkers only from the re-planning after a tower change and from the
// placement tests; the walkers themselves call Path::OnCreepEnter / OnCreepExit.

#include "engine/math/math.h"

namespace eng {
class Component;
}

namespace vorn {

class PathWalker {
 public:
  virtual ~PathWalker() = default;
  // Index of the section of its current path that it is walking.
  virtual int GetWPIdx() const = 0;
  // The point it walks to and the point it last reached (offsets included); the nearest grid
  // node of a creep on a platform is chosen from these two.
  virtual eng::Vec3 GetTargetPos() const = 0;
  virtual eng::Vec3 GetLastTargetPos() const = 0;
  // Take a new route across the platform of the current section (the path re-planned it).
  virtual void ForceAltPath() = 0;
  // Turn back: the way ahead was cut.
  virtual void Reverse() = 0;
};

// The component behind a walker, or nullptr when the implementation is not a component.
eng::Component* PathWalkerComponent(PathWalker* w);
// World position of the walker's transform (origin when it has none).
eng::Vec3 PathWalkerPosition(PathWalker* w);

}  // namespace vorn
