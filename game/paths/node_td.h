#pragma once
// One cell of a build platform's grid: the cell centre, links to the cells reachable in one
// step with their costs, whether creeps may pass and towers may stand, the tower standing
// here, and the scratch fields of the grid search (AStar).
//
// Nodes live in their platform's node array and neighbour links point into that array: once
// linked, the array must not be copied, resized or reordered, and positions must not change
// (the search caches per-step geometry on each node).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/object.h"

namespace eng {
class Component;
}

namespace vorn {

class GridTower;

// State of a node within one search.
enum class _ListStateTD : std::uint8_t { Unassigned, Open, Close };

class NodeTD {
  // The fields the search touches come first, so that they share one cache line.
 public:
  eng::Vec3 pos{0};  // world position of the cell centre
  // Search scratch: costs, predecessor on the best route so far, and list state.
  float scoreG = 0;
  float scoreH = 0;
  float scoreF = 0;
  NodeTD* parent = nullptr;
  // Cells reachable in one step; empty for cells that were unwalkable when the graph was
  // generated. neighbourCost holds the horizontal distance to each.
  std::vector<NodeTD*> neighbourNode;
  _ListStateTD listState = _ListStateTD::Unassigned;

 private:
  bool walkable_ = true;
  bool towerBlocks_ = false;  // the tower is not a mine (read when it was set)
  bool blockedForTower_ = false;

 public:
  int ID = 0;  // index in the platform's node array
  std::vector<float> neighbourCost;
  float tempScoreG = 0;

 private:
  int searchSlot_ = 0;  // open slot held while Open

 public:

  NodeTD() = default;
  NodeTD(const eng::Vec3& p, int id) : pos(p), ID(id) {}

  eng::Vec3 GetPos() const { return pos; }

  // The tower standing here, nullptr when none (or when it was destroyed).
  GridTower* GetTower() const;
  // Records t; an occupied node logs "Node has been occupied!" and takes the newer tower.
  void SetTower(GridTower* t);
  void ClearTower();

  void SetWalkable(bool flag) { walkable_ = flag; }
  bool IsWalkable() const { return walkable_; }
  void SetBlockedForTower(bool flag) { blockedForTower_ = flag; }
  // No tower may be built here: unwalkable, or a no-build marker covers the cell.
  bool IsBlockedForTower() const { return !walkable_ || blockedForTower_; }
  // Creeps cannot pass: unwalkable, or a tower other than a mine stands here.
  bool IsBlocked(bool debug = false) const {
    (void)debug;
    return !walkable_ || (towerBlocks_ && TowerAlive());
  }
  // A tower stands here, mines included.
  bool IsOccupied() const { return tower_ != nullptr && TowerAlive(); }

  void SetNeighbour(std::vector<NodeTD*> nodes, std::vector<float> costs);

  // Search steps: score every passable neighbour from this node toward the goal (see AStar).
  void ProcessNeighbour(const NodeTD* node) { ProcessNeighbour(node->pos); }
  void ProcessNeighbour(const eng::Vec3& target);
  void UpdateScoreF() { scoreF = scoreG + scoreH; }
  // The diagonal cell next to this one in direction dir (|dir.x| = |dir.z|), found through an
  // edge neighbour; nullptr when there is none.
  NodeTD* GetDiagonalNode(const eng::Vec3& dir) const;

 private:
  friend class AStar;
  bool TowerAlive() const { return static_cast<bool>(towerRef_); }

  // Geometry of each step to a neighbour for grid size `grid`, built on first use by the
  // search: whether the step is diagonal, and which neighbours of this node lie beside the
  // target (the cells a diagonal step squeezes past).
  struct Step {
    bool diagonal = false;
    std::uint16_t sideBegin = 0;
    std::uint16_t sideEnd = 0;
  };
  void BuildSteps(float grid) const;

  GridTower* tower_ = nullptr;
  eng::Ref<eng::Component> towerRef_;

  mutable float stepsGrid_ = -1;
  mutable std::vector<Step> steps_;
  mutable std::vector<NodeTD*> sides_;
};

}  // namespace vorn
