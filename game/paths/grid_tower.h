#pragma once
// What the build grid needs from a tower standing on one of its nodes. The tower class
// implements this next to being a scene component: the grid keeps a weak handle to the
// component (a destroyed tower no longer stands anywhere) and reads its position from the
// component's transform.

#include "engine/math/math.h"

namespace eng {
class Component;
}

namespace vorn {

class GridTower {
 public:
  virtual ~GridTower() = default;
  // A mine occupies its node but creeps walk over it.
  virtual bool IsMine() const = 0;
};

// The component behind a tower, or nullptr when the implementation is not a component.
eng::Component* GridTowerComponent(GridTower* t);
// World position of the tower's transform (origin when it has none).
eng::Vec3 GridTowerPosition(GridTower* t);

}  // namespace vorn
