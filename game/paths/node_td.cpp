/*
 * Ties grid nodes to the towers on them and does the per-node work of the route search. Changes of
 * tower or links also advance a shared generation counter, one for blocking and one for topology,
 * so code that changes these should go through the setters.
 */
#include "game/paths/node_td.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/paths/a_star.h"
#include "game/paths/grid_tower.h"
#include "game/paths/path_walker.h"

namespace vorn {

eng::Component* GridTowerComponent(GridTower* t) {
  return t ? dynamic_cast<eng::Component*>(t) : nullptr;
}

eng::Vec3 GridTowerPosition(GridTower* t) {
  eng::Component* c = GridTowerComponent(t);
  return c && c->transform() ? c->transform()->position() : eng::Vec3(0);
}

eng::Component* PathWalkerComponent(PathWalker* w) {
  return w ? dynamic_cast<eng::Component*>(w) : nullptr;
}

eng::Vec3 PathWalkerPosition(PathWalker* w) {
  eng::Component* c = PathWalkerComponent(w);
  return c && c->transform() ? c->transform()->position() : eng::Vec3(0);
}

GridTower* NodeTD::GetTower() const {
  return TowerAlive() ? tower_ : nullptr;
}

// An occupied node only logs a warning, and the new tower then replaces the old one. A mine is
// recorded as tower but leaves towerBlocks_ false, since creeps walk over it.
void NodeTD::SetTower(GridTower* t) {
  if (IsOccupied()) eng::Log::Warning("Node has been occupied!");
  eng::Component* c = GridTowerComponent(t);
  if (t && !c) {
    eng::Log::Error("NodeTD.SetTower: the tower is not a scene component; the node stays empty");
    t = nullptr;
  }
  tower_ = t;
  towerRef_ = eng::Ref<eng::Component>(c);
  towerBlocks_ = t && !t->IsMine();
  ++Generation::blocking;
}

void NodeTD::ClearTower() {
  tower_ = nullptr;
  towerRef_.reset();
  towerBlocks_ = false;
  ++Generation::blocking;
}

void NodeTD::SetNeighbour(std::vector<NodeTD*> nodes, std::vector<float> costs) {
  neighbourNode = std::move(nodes);
  neighbourCost = std::move(costs);
  ++Generation::topology;
}

void NodeTD::ProcessNeighbour(const eng::Vec3& target) {
  const float g = AStar::GetGridSize();
  for (std::size_t i = 0; i < neighbourNode.size(); ++i) {
    NodeTD* n = neighbourNode[i];
    if (n->IsBlocked()) continue;
    // With g = 1, scoreG 3 and a step cost of 1.4, squeezing past a blocked cell gives a score of
    // 2 + 3 + 1.4 = 6.4. An open node takes this node as parent only if that is strictly lower.
    const float p = AStar::IsDiagonallyBlocked(this, n) ? 2 * g : 0;
    if (n->listState == _ListStateTD::Unassigned) {
      n->scoreG = p + scoreG + neighbourCost[i];
      n->scoreH = p + eng::math::Distance(n->pos, target);
      n->scoreF = n->scoreG + n->scoreH;
      n->parent = this;
    } else if (n->listState == _ListStateTD::Open) {
      tempScoreG = p + scoreG + neighbourCost[i];
      if (tempScoreG < n->scoreG) {
        n->parent = this;
        n->scoreG = tempScoreG;
        n->scoreF = n->scoreG + n->scoreH;
      }
    }
  }
}

// Looks two links away, as the grid may lack diagonal links. For dir (1, 0, 1) from the origin,
// the neighbour at (1, 0, 0) qualifies by x, and its neighbour at (1, 0, 1) matches the direction.
NodeTD* NodeTD::GetDiagonalNode(const eng::Vec3& dir) const {
  const eng::Vec3 want = eng::math::Normalized(dir);
  for (NodeTD* n : neighbourNode) {
    const float ox = n->pos.x - pos.x, oz = n->pos.z - pos.z;
    const bool toward =
        (ox > 0 && dir.x > 0) || (ox < 0 && dir.x < 0) || (oz > 0 && dir.z > 0) || (oz < 0 && dir.z < 0);
    if (!toward || n->neighbourNode.empty()) continue;
    for (NodeTD* m : n->neighbourNode) {
      if (SamePoint(eng::math::Normalized(m->pos - pos), want)) return m;
    }
  }
  return nullptr;
}

}  // namespace vorn
