#pragma once
// The grid search written step by step the straightforward way: a closed list, an array of
// open slots with a first-in-first-out list of freed slots, the lowest score found by scanning
// the used slots, and the node's own ProcessNeighbour. Tests and the benchmark hold the fast
// AStar::Search against it.

#include <algorithm>
#include <deque>
#include <span>
#include <vector>

#include "game/paths/a_star.h"
#include "game/paths/node_td.h"

namespace vorn::reference {

inline std::vector<eng::Vec3> Search(NodeTD* startN, NodeTD* endN, std::span<NodeTD> graph, NodeTD* blockN,
                                     bool smoothing) {
  AStar::Init();
  std::vector<eng::Vec3> result;
  if (startN->IsBlocked()) return result;
  const bool blockWasWalkable = blockN ? blockN->IsWalkable() : true;
  if (blockN) blockN->SetWalkable(false);
  startN->scoreG = 0;

  std::vector<NodeTD*> closed;
  std::vector<NodeTD*> slots(graph.size(), nullptr);
  std::deque<int> freeSlots;
  int k = 0;
  NodeTD* current = startN;
  bool found = startN == endN;
  while (!found) {
    closed.push_back(current);
    current->listState = _ListStateTD::Close;
    current->ProcessNeighbour(endN);
    for (NodeTD* n : current->neighbourNode) {
      if (n->listState == _ListStateTD::Unassigned && !n->IsBlocked() &&
          !AStar::IsDiagonallyBlocked(current, n)) {
        n->listState = _ListStateTD::Open;
        if (!freeSlots.empty()) {
          slots[static_cast<std::size_t>(freeSlots.front())] = n;
          freeSlots.pop_front();
        } else {
          slots[static_cast<std::size_t>(k++)] = n;
        }
      }
    }
    if (k == 0) break;
    int sel = -1;
    for (int s = 0; s < k; ++s) {
      NodeTD* n = slots[static_cast<std::size_t>(s)];
      if (n && (sel < 0 || n->scoreF < slots[static_cast<std::size_t>(sel)]->scoreF)) sel = s;
    }
    if (sel < 0) break;
    current = slots[static_cast<std::size_t>(sel)];
    slots[static_cast<std::size_t>(sel)] = nullptr;
    freeSlots.push_back(sel);
    if (current == endN) found = true;
  }

  if (found) {
    for (NodeTD* n = endN; n; n = n->parent) result.push_back(n->pos);
    if (smoothing) {
      if (AStar::EnableFreeSmoothing()) {
        result = AStar::PathSmoothingFree(result, false);
      } else if (AStar::EnableDiagonalSmoothing() && !AStar::EnableDiagonal()) {
        std::vector<NodeTD*> chain;
        for (NodeTD* n = endN; n; n = n->parent) chain.push_back(n);
        result = AStar::PathSmoothing(chain);
      }
    }
    std::reverse(result.begin(), result.end());
  }
  if (blockN) blockN->SetWalkable(blockWasWalkable);
  AStar::ResetGraph(graph);
  return result;
}

}  // namespace vorn::reference
