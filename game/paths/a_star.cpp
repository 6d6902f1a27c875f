/*
 * Turns build platforms into grids of linked nodes and finds routes across them. GenerateNode lays
 * out the cells, marks blocked ones by physics queries and links neighbours. Search takes two
 * nodes of such a grid, leaves the search itself to a SearchGraph mirror of the nodes, and turns
 * the mirror's parent chain into points, smoothed on request. Grid size, diagonal steps and
 * smoothing mode come from one shared AStar instance, which Init finds or creates; the static
 * getters fall back to defaults when there is none.
 */
#include "game/paths/a_star.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_check.h"
#include "engine/scene/scene_manager.h"
#include "game/core/vorn.h"
#include "game/paths/build_platform.h"
#include "game/paths/search_graph.h"

namespace vorn {

std::span<const char* const> EnumNames(AStar::_Smoothing*) {
  static const char* const names[] = {"None", "Diagonal", "Free"};
  return names;
}

namespace {

bool UsableGrid(float g) {
  // NaN fails both comparisons, so it is refused together with sizes out of range.
  return g >= AStar::kMinGridSize && g <= AStar::kMaxGridSize;
}

}  // namespace

void AStar::CheckFields(eng::FieldCheck& check) {
  check.Within("gridSize", gridSize, kMinGridSize, kMaxGridSize, 1);
}

float AStar::ValidGridSize(float g, const std::string& where) {
  if (UsableGrid(g)) return g;
  eng::Log::Warning(where + ": gridSize must be " + eng::math::FormatGeneral(kMinGridSize) + ".." +
                    eng::math::FormatGeneral(kMaxGridSize) + " (got " + eng::math::FormatGeneral(g) +
                    "); using 1");
  return 1;
}

void AStar::Awake() {
  gridSize = ValidGridSize(gridSize, "AStar");
  // The first component to awake becomes the shared one, and later ones do not replace it.
  if (!instance) instance = this;
}

float AStar::GetGridSize() {
  return instance && UsableGrid(instance->gridSize) ? instance->gridSize : 1;
}

// An instance size of 1 counts as not chosen and gives way to g; a different size stays and only a
// warning is logged. Example: from 1, a call with 2 sets 2, and a later call with 3 leaves it at
// 2. A matching size returns before Init, so no AStar object is created for it.
void AStar::AdoptGridSize(float g, const std::string& where) {
  if (g == GetGridSize()) return;
  Init();
  if (!instance || g == instance->gridSize) return;
  if (instance->gridSize == 1) {
    instance->gridSize = g;
    return;
  }
  eng::Log::Warning(where + ".gridSize is " + eng::math::FormatGeneral(g) + " but AStar.gridSize is " +
                    eng::math::FormatGeneral(instance->gridSize) + "; the grid uses AStar's");
}

void AStar::OnDestroy() {
  // Destroying a duplicate component must not clear the shared one.
  if (instance.get() == this) instance.reset();
}

bool AStar::EnableFlyingBypass() {
  // Without an instance this option is on, while the diagonal and smoothing options below are off.
  return instance ? instance->flyingBypass : true;
}
bool AStar::EnableDiagonal() {
  return instance && instance->diagonalNeighbour;
}
bool AStar::EnableSmoothing() {
  return instance && instance->pSmoothing != _Smoothing::None;
}
bool AStar::EnableDiagonalSmoothing() {
  return instance && instance->pSmoothing == _Smoothing::Diagonal;
}
bool AStar::EnableFreeSmoothing() {
  return instance && instance->pSmoothing == _Smoothing::Free;
}

void AStar::Init() {
  if (instance) return;
  // The scene is searched before an object is made, so a component placed there keeps its authored
  // settings even if it is needed before its Awake.
  if (AStar* found = eng::FindObjectOfType<AStar>()) {
    instance = found;
    return;
  }
  // Outside a scene (tools, benchmarks without one) the defaults answer.
  if (eng::GameObject* go = eng::NewObject("AStar")) instance = go->AddComponent<AStar>();
}

void AStar::ResetStatics() {
  instance.reset();
  SearchGraph::DropCache();
}

namespace {

// Integer cell count of a length that should be a whole number of cells: the float quotient
// of W * g / g can fall just below W, which truncation would turn into W - 1.
int CellCount(float length, float g) {
  // The tolerance is a ten-thousandth of a cell: a quotient of 2.99999 counts as 3, while 2.5
  // still counts as 2.
  return static_cast<int>(std::floor(length / g + 1e-4f));
}

float HorizontalDistance(const eng::Vec3& a, const eng::Vec3& b) {
  // Height is left out, so the link costs and the reach test in GenerateNode depend on x and z
  // only.
  return eng::math::Distance(eng::Vec3(a.x, 0, a.z), eng::Vec3(b.x, 0, b.z));
}

}  // namespace

// The platform's local x and y scale, divided by the grid size, give columns and rows. Nodes are
// made first, then marked, then linked, since linking skips unwalkable cells and needs the
// positions of all nodes. A null platform or one smaller than a cell gives an empty list.
std::vector<NodeTD> AStar::GenerateNode(BuildPlatform* platform, float gridSize, float heightOffset) {
  std::vector<NodeTD> nodes;
  if (!platform) return nodes;
  if (!(gridSize > 0)) {
    eng::Log::Warning("AStar.GenerateNode: grid size must be above 0; using 1");
    gridSize = 1;
  }
  const eng::Transform* t = platform->GetTransform();
  const eng::Vec3 scale = t->localScale();
  const int W = std::max(0, CellCount(scale.x, gridSize));
  const int H = std::max(0, CellCount(scale.y, gridSize));
  const int N = W * H;
  nodes.resize(static_cast<std::size_t>(N));

  const eng::Vec3 corner = t->TransformPoint(eng::Vec3(-0.5f, -0.5f, 0));
  const eng::Vec3 right = t->right();
  const eng::Vec3 up = t->up();
  for (int r = 0; r < H; ++r) {
    for (int c = 0; c < W; ++c) {
      // Ids run row by row and equal the index in nodes: with W = 4, row 2 and column 1 give 9.
      // The neighbour offsets below depend on this.
      const int id = r * W + c;
      // The added half puts each node in the middle of its cell: with a grid size of 2, columns 0
      // and 1 lie 1 and 3 along right from the corner.
      nodes[id] = NodeTD(corner + right * ((c + 0.5f) * gridSize) + up * ((r + 0.5f) * gridSize) +
                             eng::Vec3(0, heightOffset, 0),
                         id);
    }
  }

  // Obstacles make a cell unwalkable; no-build markers only refuse towers.
  const int ignore = (1 << VORN::GetLayerPlatform()) | (1 << VORN::GetLayerTower()) |
                     (1 << VORN::GetLayerTerrain()) | (1 << VORN::GetLayerNoBuild());
  // Less than half a cell, so the sphere stays inside its own cell and an obstacle filling the
  // next one does not block this one.
  const float radius = 0.45f * gridSize;
  for (NodeTD& n : nodes) {
    if (!eng::Physics::OverlapSphere(n.pos, radius, ~ignore).empty()) n.SetWalkable(false);
    if (!eng::Physics::OverlapSphere(n.pos, radius, 1 << VORN::GetLayerNoBuild()).empty())
      n.SetBlockedForTower(true);
  }

  // In cells, a straight neighbour is 1 away and a diagonal one about 1.41, so 1.5 admits both and
  // 1.1 only the straight ones.
  const float reach = (EnableDiagonal() ? 1.5f : 1.1f) * gridSize;
  std::vector<int> cand;
  for (int i = 0; i < N; ++i) {
    NodeTD& n = nodes[i];
    // An unwalkable cell keeps an empty neighbour list, which PathSmoothing treats as a stop.
    if (!n.IsWalkable()) continue;
    cand.clear();
    if (i >= W && i < N - W) {
      if (i != W) cand.push_back(i - W - 1);
      cand.insert(cand.end(), {i - W, i - W + 1, i - 1, i + 1, i + W - 1, i + W});
      if (i != N - W - 1) cand.push_back(i + W + 1);
    } else if (i >= N - W && i >= W) {
      cand.push_back(i - 1);
      if (i != N - 1) cand.push_back(i + 1);
      if (i != (H - 1) * W) cand.push_back(i - W - 1);
      cand.push_back(i - W);
      cand.push_back(i - W + 1);
    } else {  // first row
      if (i != 0) cand.push_back(i - 1);
      for (int k : {i + 1, i + W - 1, i + W, i + W + 1})
        if (k < N) cand.push_back(k);
    }
    std::vector<NodeTD*> near;
    std::vector<float> cost;
    for (int k : cand) {
      if (k < 0 || k >= N) continue;
      // The offsets ignore row ends, and the distance weeds out the wrong ones: with W = 5, cell 9
      // ends row 1 and cell 10 starts row 2, more than four cells away.
      const float d = HorizontalDistance(n.pos, nodes[k].pos);
      if (d < reach) {
        // Unwalkable cells are linked as well, because IsDiagonallyBlocked and PathSmoothing look
        // for blocked cells in these lists. The pointers lead into the storage of nodes, so the
        // vector must not be resized afterwards, and a copy of it would still point into the
        // original.
        near.push_back(&nodes[k]);
        cost.push_back(d);
      }
    }
    n.SetNeighbour(std::move(near), std::move(cost));
  }
  return nodes;
}

// Mode 0 considers every node, 1 only walkable ones and 2 only unwalkable ones; another mode, or
// no match, gives nullptr. Distance includes height, and on a tie the earlier node wins.
NodeTD* AStar::GetNearestNode(const eng::Vec3& point, std::span<NodeTD> graph, int searchMode) {
  if (searchMode < 0 || searchMode > 2) return nullptr;
  NodeTD* best = nullptr;
  float bestDist = std::numeric_limits<float>::infinity();
  for (NodeTD& n : graph) {
    if (searchMode == 1 && !n.IsWalkable()) continue;
    if (searchMode == 2 && n.IsWalkable()) continue;
    const float d = eng::math::Distance(point, n.pos);
    if (!best || d < bestDist) {
      best = &n;
      bestDist = d;
    }
  }
  return best;
}

bool AStar::IsDiagonallyBlocked(const NodeTD* s, const NodeTD* t) {
  if (!EnableDiagonal()) return false;
  const float g = AStar::GetGridSize();
  if (!IsDiagonalStep(s->pos, t->pos, g)) return false;
  // Looks for a blocked neighbour of s that also lies beside t, which is a corner the diagonal
  // step would brush past.
  for (const NodeTD* n : s->neighbourNode) {
    if (n != t && LiesBeside(n->pos, t->pos, g) && n->IsBlocked()) return true;
  }
  return false;
}

void AStar::ResetGraph(std::span<NodeTD> graph) {
  for (NodeTD& n : graph) {
    n.listState = _ListStateTD::Unassigned;
    n.parent = nullptr;
  }
}

// Returns the points from start to goal. The result is empty for a null or foreign end node, a
// blocked start, or when no route is found.
std::vector<eng::Vec3> AStar::Search(NodeTD* startN, NodeTD* endN, std::span<NodeTD> graph, NodeTD* blockN,
                                     bool smoothing, int footprint) {
  (void)footprint;
  Init();
  std::vector<eng::Vec3> result;
  if (!startN || !endN) return result;
  if (startN->IsBlocked()) return result;
  const std::uint32_t start = SearchGraph::IndexIn(graph, startN);
  const std::uint32_t goal = SearchGraph::IndexIn(graph, endN);
  if (start == SearchGraph::kNone || goal == SearchGraph::kNone) {
    eng::Log::Error(std::string("AStar.Search: the ") + (start == SearchGraph::kNone ? "start" : "goal") +
                    " node is not one of the " + std::to_string(graph.size()) +
                    " nodes of the searched graph; no route");
    return result;
  }

  const float g = AStar::GetGridSize();
  const bool diagonal = EnableDiagonal();
  SearchGraph* mirror = SearchGraph::For(graph, g);
  if (!mirror) return result;
  // A block outside the graph cannot be reached, so it changes nothing.
  const std::uint32_t block = blockN ? SearchGraph::IndexIn(graph, blockN) : SearchGraph::kNone;
  // Scores are relative to the start; a leftover from an earlier search would only add drift.
  startN->scoreG = 0;
  // When start and goal are the same node no search runs, and the route is that single position.
  if (start != goal && !mirror->Run(start, goal, block, diagonal, 2 * g)) return result;

  // The route's nodes carry their scores as the step-by-step search leaves them (the start
  // keeps its estimate: it is never scored).
  for (std::uint32_t i = goal; i != start; i = mirror->Parent(i)) {
    NodeTD& n = graph[i];
    n.scoreG = mirror->G(i);
    n.scoreH = mirror->H(i);
    n.scoreF = mirror->F(i);
  }
  // Goal back to start (the start's own parent is stale when it is the goal).
  const auto route = [&](auto&& visit) {
    for (std::uint32_t i = goal;; i = mirror->Parent(i)) {
      visit(i);
      if (i == start) break;
    }
  };

  // Diagonal smoothing is left out when the search itself already takes diagonal steps.
  const bool diagonalSmoothing = EnableDiagonalSmoothing() && !diagonal;
  if (smoothing && (EnableFreeSmoothing() || diagonalSmoothing)) {
    route([&](std::uint32_t i) { result.push_back(mirror->Pos(i)); });
    if (EnableFreeSmoothing()) {
      result = PathSmoothingFree(std::move(result), false);
    } else {
      // Smoothing reads the nodes themselves: the block holds there too while it runs. Set
      // behind SetWalkable's back, so that the cached copies are not made to read it.
      const bool blockWasWalkable = blockN ? blockN->walkable_ : true;
      if (blockN) blockN->walkable_ = false;
      std::vector<NodeTD*> chain;
      route([&](std::uint32_t i) { chain.push_back(&graph[i]); });
      result = PathSmoothing(std::move(chain));
      // Without this the node would stay unwalkable after the search.
      if (blockN) blockN->walkable_ = blockWasWalkable;
    }
    // The smoothing worked on the parent chain, which runs from goal to start.
    std::reverse(result.begin(), result.end());
  } else {
    // The chain is walked twice, once to count and once to fill from the back, so no reversal is
    // needed: of three points the goal lands at index 2 and the start at index 0.
    std::size_t length = 0;
    route([&](std::uint32_t) { ++length; });
    result.resize(length);
    route([&](std::uint32_t i) { result[--length] = mirror->Pos(i); });
  }
  return result;
}

// Slides a window over the chain: i is the anchor and s how far ahead the compared node lies.
// Cells are replaced only between the two, so both ends of the route stay.
std::vector<eng::Vec3> AStar::PathSmoothing(std::vector<NodeTD*> chain) {
  const float g = AStar::GetGridSize();
  std::size_t i = 0, s = 2;
  // The size is tested first because size() - 2 is unsigned and would wrap. The bound also keeps j
  // valid, since s grows only while j is before the last node.
  while (chain.size() >= 2 && i < chain.size() - 2) {
    const std::size_t j = i + s;
    const NodeTD* a = chain[i];
    const NodeTD* b = chain[j];
    const float dx = b->pos.x - a->pos.x, dz = b->pos.z - a->pos.z;
    if (SameCoordinate(dx, 0, g) || SameCoordinate(dz, 0, g) ||
        !SameCoordinate(std::fabs(dx), std::fabs(dz), g)) {
      // chain[j] is not on an exact diagonal from chain[i]: look further, or move on.
      if (j < chain.size() - 1) {
        ++s;
      } else {
        s = 2;
        ++i;
      }
    } else if (s > 2) {
      // A straight run that then turns, ends on a diagonal: walk the diagonal instead when
      // every cell on it is clear, with clear cells around it.
      const eng::Vec3 d(dx, b->pos.y - a->pos.y, dz);
      // Example in cells: (0,0), (1,0), (2,0), (2,1), (2,2). From the first, the last is the first
      // exact diagonal, at s = 4. The walk collects (1,1), which replaces the three cells between,
      // and i moves to 2, the end of the diagonal.
      std::vector<NodeTD*> walk;
      const NodeTD* cur = a;
      bool ok = false;
      // The step limit ends the walk even if the diagonal nodes never lead to b.
      for (std::size_t steps = 0; steps <= chain.size() + s; ++steps) {
        NodeTD* next = cur->GetDiagonalNode(d);
        if (next == b) {
          ok = true;
          break;
        }
        if (!next || next->neighbourNode.empty() || next->IsBlocked()) break;
        bool clear = true;
        for (const NodeTD* nb : next->neighbourNode) {
          if (nb->IsBlocked()) {
            clear = false;
            break;
          }
        }
        if (!clear) break;
        walk.push_back(next);
        cur = next;
      }
      if (ok) {
        chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i + 1),
                    chain.begin() + static_cast<std::ptrdiff_t>(j));
        chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(i + 1), walk.begin(), walk.end());
        i += walk.size() + 1;
      } else {
        ++i;
      }
      s = 2;
    } else {
      // An L-shaped corner: cut it when the cells beside it are free.
      std::vector<const NodeTD*> common;
      const NodeTD* c = chain[i + 2];
      for (const NodeTD* n : a->neighbourNode) {
        // A list can name a cell twice, for instance on a grid one column wide, where i - W and i
        // - 1 are equal. Counted twice, one cell would pass the test for two.
        if (std::find(common.begin(), common.end(), n) != common.end()) continue;
        if (std::find(c->neighbourNode.begin(), c->neighbourNode.end(), n) != c->neighbourNode.end())
          common.push_back(n);
      }
      // For (0,0), (1,0), (1,1) the shared cells are (1,0) and (0,1). Both must be free before
      // (1,0) is dropped, so the cut passes between two clear cells.
      bool free = common.size() >= 2;
      for (const NodeTD* n : common) {
        if (!n->IsWalkable() || n->IsOccupied()) free = false;
      }
      if (free) chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i + 1));
      s = 2;
      ++i;
    }
  }
  std::vector<eng::Vec3> out;
  out.reserve(chain.size());
  for (const NodeTD* n : chain) out.push_back(n->pos);
  return out;
}

// From each point, finds how far ahead the route can run straight and drops the points between.
// The work is greedy and depends on direction, so the outer call repeats it from the other end;
// reverse marks that second pass and stops further recursion.
std::vector<eng::Vec3> AStar::PathSmoothingFree(std::vector<eng::Vec3> points, bool reverse) {
  const float g = AStar::GetGridSize();
  const int mask = (1 << VORN::GetLayerTower()) | (1 << VORN::GetLayerObstacle());
  const eng::Vec3 up(0, 1, 0);
  for (std::size_t i = 0; points.size() >= 2 && i < points.size() - 2; ++i) {
    std::size_t k = 0;
    for (std::size_t j = i + 2; j < points.size(); ++j) {
      const eng::Vec3 d = eng::math::Normalized(points[j] - points[i]);
      // The side lines lie just over half a cell from the middle one, so the tested corridor is
      // slightly wider than a cell.
      const eng::Vec3 side = glm::cross(up, d) * g * 0.52f;
      if (eng::Physics::Linecast(points[i], points[j], mask) ||
          eng::Physics::Linecast(points[i] + side, points[j] + side, mask) ||
          eng::Physics::Linecast(points[i] - side, points[j] - side, mask))
        break;
      // k counts the points that can go: if i + 2 and i + 3 are in clear view and i + 4 is not, k
      // is 2, and i + 1 and i + 2 are erased.
      ++k;
    }
    if (k >= 1)
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(i + 1),
                   points.begin() + static_cast<std::ptrdiff_t>(i + 1 + k));
  }
  std::vector<eng::Vec3> out = points;
  // The points put back into long stretches give the second pass new places to start a shortcut.
  ResamplePath(out);
  if (!reverse) {
    std::reverse(out.begin(), out.end());
    out = PathSmoothingFree(std::move(out), true);
    std::reverse(out.begin(), out.end());
  }
  return out;
}

// Fills long gaps in place and returns the same vector. With g = 1, points at 0 and 3 become 0,
// 1.1, 2.2 and 3: each inserted point is the start of the next comparison, until less than a step
// is left.
std::vector<eng::Vec3>& AStar::ResamplePath(std::vector<eng::Vec3>& points) {
  float g = AStar::GetGridSize();
  if (!(g > 0)) g = 1;  // a step of 0 would insert points forever
  const float step = 1.1f * g;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (eng::math::Distance(points[i - 1], points[i]) >= step) {
      const eng::Vec3 p = points[i - 1] + step * eng::math::Normalized(points[i] - points[i - 1]);
      points.insert(points.begin() + static_cast<std::ptrdiff_t>(i), p);
    }
  }
  return points;
}

}  // namespace vorn
