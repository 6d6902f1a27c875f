#pragma once
// Compact copy of a node graph for AStar::Search: links as index arrays with their costs,
// positions and blocked flags, and the search's own scratch beside them. Nodes are large and
// their links scattered; the search reads only these arrays.
//
// Copies are cached per graph (address and node count). A copy is rebuilt when any node of
// the program was constructed, copied, moved, destroyed or relinked since it was made, or the
// grid size changed; its blocked flags are read again after any SetWalkable, SetTower or
// ClearTower. Nodes with a blocking tower are asked again on every search, because a tower
// can be destroyed without its node being told. Single-threaded, like the rest of the grid.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/math.h"
#include "game/paths/node_td.h"

namespace vorn {

class SearchGraph {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  // The up-to-date copy of graph for grid size `grid` (at most a few are kept, the least
  // recently used dropped first). nullptr, with an error logged, when the graph cannot be
  // searched: a node's links and costs do not pair up, a link leads outside the graph, or a
  // cost is negative or not a number.
  static SearchGraph* For(std::span<NodeTD> graph, float grid);
  // Forgets every copy.
  static void DropCache();

  // Index of n in graph, kNone when n is not one of its nodes.
  static std::uint32_t IndexIn(std::span<const NodeTD> graph, const NodeTD* n);

  // A* from start to goal over passable nodes, `block` (kNone for none) counting as blocked
  // for this search only; when `diagonal`, a diagonal step past a blocked side cell costs
  // `penalty` more on both score and estimate, and does not open a node it reaches first. The
  // expansion order of the step-by-step search: lowest f, then lowest open slot, slots reused
  // first-freed first. True when goal was reached; Parent then leads back to start.
  bool Run(std::uint32_t start, std::uint32_t goal, std::uint32_t block, bool diagonal, float penalty);

  // Predecessor and scores from the last Run, for the nodes it closed (those of the route).
  // The estimate of a node that was opened is its plain distance to the goal.
  std::uint32_t Parent(std::uint32_t i) const { return parent_[i]; }
  float G(std::uint32_t i) const { return GOf(state_[i]); }
  float H(std::uint32_t i) const { return h_[i]; }
  float F(std::uint32_t i) const { return G(i) + H(i); }
  eng::Vec3 Pos(std::uint32_t i) const { return eng::Vec3(x_[i], y_[i], z_[i]); }

 private:
  // A link; `to` carries in its top bit whether the step squeezes past a blocked side cell.
  struct Link {
    std::uint32_t to;
    float cost;  // neighbourCost
  };
  static constexpr std::uint32_t kSqueezed = 0x80000000u;

  // Per node: its mark in the high half, the bits of its g inverted in the low half (g is
  // never negative, so the inverted bits order the other way round). Marks: 2 * epoch while
  // open in the current search, 2 * epoch + 1 once closed, kBlockedMark while not passable,
  // anything lower when not reached yet. "New, or open with a g above v" is then one
  // comparison: state < State(open mark, v).
  static constexpr std::uint32_t kBlockedMark = 0xffffffffu;
  static std::uint64_t State(std::uint32_t mark, float g) {
    return (std::uint64_t{mark} << 32) | static_cast<std::uint32_t>(~eng::math::FloatBits(g));
  }
  static std::uint32_t MarkOf(std::uint64_t state) { return static_cast<std::uint32_t>(state >> 32); }
  static float GOf(std::uint64_t state) {
    return eng::math::FloatFromBits(static_cast<std::uint32_t>(~static_cast<std::uint32_t>(state)));
  }

  bool Build(std::span<NodeTD> graph, float grid);
  void ReadBlocked();
  void MarkBlocked(std::uint32_t i, bool blocked);  // the state mark only
  void SetBlocked(std::uint32_t i, bool blocked);
  void UpdateSqueeze(std::uint32_t step);
  void NextEpoch();
  void Estimate(std::uint32_t goal);
  template <bool kDiagonal>
  bool Expand(std::uint32_t start, std::uint32_t goal, float penalty);

  NodeTD* nodes_ = nullptr;
  std::size_t size_ = 0;
  std::uint32_t gridBits_ = 0;
  std::uint64_t blocking_ = 0;  // NodeTD blocking count the flags were read at
  bool blockingRead_ = false;

  // Node i's links are [first_[i], first_[i + 1]). Link k's side cells (none for an edge
  // step) are [sideFirst_[k], sideFirst_[k + 1]) in sides_; node i is a side cell of the
  // links [sideOfFirst_[i], sideOfFirst_[i + 1]) in sideOf_.
  std::vector<std::uint32_t> first_;
  std::vector<Link> links_;
  std::vector<std::uint32_t> sideFirst_, sides_;
  std::vector<std::uint32_t> sideOfFirst_, sideOf_;
  std::vector<float> x_, y_, z_;       // positions, padded to a multiple of 4
  std::vector<std::uint8_t> blocked_;  // 1: not passable in the current search
  std::vector<std::uint32_t> towers_;  // nodes holding a tower that is not a mine

  // Search scratch per node.
  std::vector<std::uint64_t> state_;
  std::vector<float> h_;  // distance to node estimated_ (kNone: none yet), padded like the positions
  std::uint32_t estimated_ = kNone;
  std::vector<std::uint32_t> parent_;
  std::vector<std::uint32_t> slot_;  // open slot, while open
  std::uint32_t epoch_ = 0;

  // Open set storage (see Expand): heap keys, the node holding each slot, ring of freed slots.
  std::vector<std::uint64_t> keys_;
  std::size_t heapSize_ = 0;  // keys the last search left in the heap
  std::vector<std::uint32_t> slotNode_;
  std::vector<std::uint32_t> free_;
};

}  // namespace vorn
