#pragma once
// One cell of a build platform's grid: the cell centre, links to the cells reachable in one
// step with their costs, whether creeps may pass and towers may stand, the tower standing
// here, and the score fields of the grid search (AStar).
//
// Nodes live in their platform's node array and neighbour links point into that array: once
// linked, the array must not be copied, resized or reordered, positions must not change, and
// links change only through SetNeighbour (never assign neighbourNode or neighbourCost
// directly). The search works on a cached copy of the graph (SearchGraph) that it rebuilds
// when nodes are constructed, copied, moved, destroyed or relinked, and whose blocked flags it
// reads again after SetWalkable, SetTower or ClearTower; a change made behind those operations
// is not seen.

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
 public:
  eng::Vec3 pos{0};  // world position of the cell centre
  // Search scratch of the step-by-step search (ProcessNeighbour): costs, predecessor on the
  // best route so far, and list state. AStar::Search leaves listState and parent alone and
  // writes the scores of the nodes on the route it returns.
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

  NodeTD() = default;
  NodeTD(const eng::Vec3& p, int id) : pos(p), ID(id) {}

  eng::Vec3 GetPos() const { return pos; }

  // The tower standing here, nullptr when none (or when it was destroyed).
  GridTower* GetTower() const;
  // Records t; an occupied node logs "Node has been occupied!" and takes the newer tower.
  void SetTower(GridTower* t);
  void ClearTower();

  void SetWalkable(bool flag) {
    walkable_ = flag;
    ++Generation::blocking;
  }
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
  friend class SearchGraph;
  bool TowerAlive() const { return static_cast<bool>(towerRef_); }

  // Change counters for the search's cached graph copies (all nodes of the program share
  // them). `topology` counts every node constructed, copied, moved, assigned or destroyed
  // (through this member's special functions, which the node's defaulted ones call) and every
  // SetNeighbour; `blocking` counts SetWalkable, SetTower and ClearTower.
  struct Generation {
    static inline std::uint64_t topology = 0;
    static inline std::uint64_t blocking = 0;
    Generation() noexcept { ++topology; }
    Generation(const Generation&) noexcept { ++topology; }
    Generation& operator=(const Generation&) noexcept {
      ++topology;
      return *this;
    }
    ~Generation() { ++topology; }
  };

  GridTower* tower_ = nullptr;
  eng::Ref<eng::Component> towerRef_;
  [[no_unique_address]] Generation generation_;
};

}  // namespace vorn
