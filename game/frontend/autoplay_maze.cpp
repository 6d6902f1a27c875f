// The built-in player's maze at its best skill. On a walkable platform every tower is also a
// wall; a person who mazes decides early where the lane will run and which cells close it
// off, keeps the lane free and builds the walls as the stock allows.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

#include "engine/scene/scene_manager.h"
#include "game/building/tower_manager.h"
#include "game/frontend/autoplay.h"
#include "game/paths/a_star.h"
#include "game/paths/build_platform.h"
#include "game/paths/path.h"
#include "game/units/unit_tower.h"

namespace vorn {

namespace {

// Plan cells offered for a wall in one decision, in plan order.
constexpr std::size_t kWallSitesAsked = 4;
// Added walk below this (world units) is float noise.
constexpr float kMinGain = 0.01f;
// Cells a plan takes at most per platform.
constexpr std::size_t kMaxPlanCells = 64;

// Entry and exit nodes of every crossing of the platform by a path, once each.
std::vector<std::pair<int, int>> Crossings(const BuildPlatform& platform) {
  std::vector<std::pair<int, int>> out;
  const auto add = [&](int entry, int exit) {
    if (std::find(out.begin(), out.end(), std::pair{entry, exit}) == out.end()) out.emplace_back(entry, exit);
  };
  for (const eng::Ref<Path>& r : platform.pathList) {
    const Path* p = r.get();
    if (!p) continue;
    for (const WPSection& s : p->wpSecList) {
      if (!s.isPlatform || s.platform.get() != &platform) continue;
      if (s.branch) {
        for (int e : s.exitNodeIDList) add(s.entryNodeID, e);
      } else {
        add(s.entryNodeID, s.exitNodeID);
      }
    }
  }
  return out;
}

// A diagonal step past a blocked cell beside it. The creeps' search takes it at a price; the
// player plans no lane through such a gap, so that its plan never leans on one.
template <class Blocked>
bool Squeezes(const NodeTD& from, const NodeTD& to, const Blocked& blocked) {
  const float grid = AStar::GetGridSize();
  if (!AStar::IsDiagonalStep(from.pos, to.pos, grid)) return false;
  for (const NodeTD* side : from.neighbourNode)
    if (side && side != &to && !AStar::IsDiagonalStep(from.pos, side->pos, grid) &&
        AStar::LiesBeside(side->pos, to.pos, grid) && blocked(*side))
      return true;
  return false;
}

// Shortest walk over the graph from entry to exit with the nodes `extra` marks blocked too;
// -1 when there is none. `route`, when given, gets the nodes walked. The player's own
// estimate: the creeps' search also charges a diagonal step that squeezes past a blocked
// cell; this takes no such step at all.
float Walk(const std::vector<NodeTD>& graph, int entry, int exit, const std::vector<bool>& extra,
           std::vector<int>* route = nullptr) {
  const std::size_t n = graph.size();
  if (entry < 0 || exit < 0 || static_cast<std::size_t>(entry) >= n || static_cast<std::size_t>(exit) >= n)
    return -1;
  const auto blocked = [&](const NodeTD& node) {
    return node.IsBlocked() || extra[static_cast<std::size_t>(node.ID)];
  };
  if (blocked(graph[static_cast<std::size_t>(entry)])) return -1;
  std::vector<float> dist(n, std::numeric_limits<float>::infinity());
  std::vector<int> parent(n, -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  dist[static_cast<std::size_t>(entry)] = 0;
  open.push({0.0f, entry});
  while (!open.empty()) {
    const auto [d, id] = open.top();
    open.pop();
    const auto at = static_cast<std::size_t>(id);
    if (d > dist[at]) continue;
    if (id == exit) break;
    const NodeTD& node = graph[at];
    for (std::size_t k = 0; k < node.neighbourNode.size() && k < node.neighbourCost.size(); ++k) {
      const NodeTD* next = node.neighbourNode[k];
      if (!next || blocked(*next) || Squeezes(node, *next, blocked)) continue;
      const float nd = d + node.neighbourCost[k];
      const auto to = static_cast<std::size_t>(next->ID);
      if (nd < dist[to]) {
        dist[to] = nd;
        parent[to] = id;
        open.push({nd, next->ID});
      }
    }
  }
  const float total = dist[static_cast<std::size_t>(exit)];
  if (!std::isfinite(total)) return -1;
  if (route)
    for (int id = exit; id >= 0; id = parent[static_cast<std::size_t>(id)]) route->push_back(id);
  return total;
}

}  // namespace

void Autoplay::PlanMaze() {
  mazePlanned_ = true;
  for (BuildPlatform* platform : eng::FindObjectsOfType<BuildPlatform>()) {
    if (!platform->walkable || !PlatformOpen(platform)) continue;
    const std::vector<std::pair<int, int>> crossings = Crossings(*platform);
    if (crossings.empty()) continue;
    const std::vector<NodeTD>& graph = platform->GetNodeGraph();
    std::vector<bool> planned(graph.size(), false);
    const auto walk = [&](std::vector<int>* route) {
      float total = 0;
      for (const auto& [entry, exit] : crossings) {
        const float w = Walk(graph, entry, exit, planned, route);
        if (w < 0) return -1.0f;
        total += w;
      }
      return total;
    };
    const auto open = [&](const NodeTD* n) {
      return n && !planned[static_cast<std::size_t>(n->ID)] && !n->IsOccupied() && !n->IsBlockedForTower();
    };
    // Greedy: the cell that lengthens the walk most, else the pair of neighbours that does
    // (a corridor two cells wide), until nothing lengthens it.
    const float start = walk(nullptr);
    float now = start;
    std::vector<int> cells;
    while (now > 0 && cells.size() < kMaxPlanCells) {
      float best = kMinGain;
      std::vector<int> pick;
      const auto tryCells = [&](std::vector<int> ids) {
        for (int id : ids) planned[static_cast<std::size_t>(id)] = true;
        const float w = walk(nullptr);
        for (int id : ids) planned[static_cast<std::size_t>(id)] = false;
        const float gain = (w - now) / static_cast<float>(ids.size());
        if (w > 0 && gain > best) {
          best = gain;
          pick = std::move(ids);
        }
      };
      for (const NodeTD& n : graph)
        if (open(&n)) tryCells({n.ID});
      if (pick.empty())
        for (const NodeTD& n : graph) {
          if (!open(&n)) continue;
          for (const NodeTD* m : n.neighbourNode)
            if (open(m) && m->ID > n.ID) tryCells({n.ID, m->ID});
        }
      if (pick.empty()) break;
      for (int id : pick) {
        planned[static_cast<std::size_t>(id)] = true;
        cells.push_back(id);
      }
      now = walk(nullptr);
    }
    if (cells.empty()) continue;
    std::vector<int> lane;
    walk(&lane);
    for (int id : cells) mazePlan_.push_back({platform, id});
    mazeWalkPerCell_ = std::max(mazeWalkPerCell_, (now - start) / static_cast<float>(cells.size()));
    for (int id : lane) mazeLane_.push_back({platform, id});
  }
}

bool Autoplay::InMaze(const std::vector<MazeCell>& cells, const BuildPlatform* platform, int nodeID) {
  return std::any_of(cells.begin(), cells.end(),
                     [&](const MazeCell& c) { return c.platform == platform && c.nodeID == nodeID; });
}

void Autoplay::AddMazeWorth(std::vector<Option>& options) {
  if (!mazePlanned_) PlanMaze();
  if (mazePlan_.empty()) return;
  // The lane stays free; a tower on a plan cell is a wall of the maze too.
  std::erase_if(options,
                [&](const Option& o) { return o.platform && InMaze(mazeLane_, o.platform, o.nodeID); });
  // A wall is worth the fire of the towers along the route over the walk it adds; every plan
  // cell is taken to add an equal share of the plan's walk. Before any tower shoots it is
  // worth nothing.
  float defence = 0, weight = 0;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    defence += samples_[i].weight * defence_[i];
    weight += samples_[i].weight;
  }
  const float worth = mazeFactor * (weight > 0 ? defence / weight : 0.0f) * mazeWalkPerCell_;
  if (worth <= 0) return;
  for (Option& o : options)
    if (o.platform && InMaze(mazePlan_, o.platform, o.nodeID)) o.value += worth / o.price;

  // The cheapest blocking tower of the build list on the first free plan cells.
  UnitTower* wall = nullptr;
  std::vector<float> wallCost;
  float wallPrice = 0;
  for (const eng::Ref<UnitTower>& r : TowerManager::GetBuildableList()) {
    UnitTower* t = r.get();
    if (!t || !t->IsBlock()) continue;
    std::vector<float> cost = t->GetCost(-1);
    const float price = Price(cost);
    if (!wall || price < wallPrice) {
      wall = t;
      wallCost = std::move(cost);
      wallPrice = price;
    }
  }
  if (!wall) return;
  std::size_t asked = 0;
  for (const MazeCell& c : mazePlan_) {
    if (asked >= kWallSitesAsked) break;
    const NodeTD* n = c.platform->GetNode(c.nodeID);
    if (!n || n->IsOccupied()) continue;
    ++asked;
    bool pointed = false;
    SelectInfoPtr info = Select(c.platform, c.nodeID, pointed);
    if (!info || !info->HasValidPoint() || !info->AvailableForBuild() || !info->CanBuildTower(wall->prefabID))
      continue;
    Option o;
    o.value = worth / wallPrice;
    o.price = wallPrice;
    o.cost = wallCost;
    o.tmpl = wall;
    o.info = std::move(info);
    o.pointed = pointed;
    o.platform = c.platform;
    o.nodeID = c.nodeID;
    options.push_back(std::move(o));
  }
}

}  // namespace vorn
