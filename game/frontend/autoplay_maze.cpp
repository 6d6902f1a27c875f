// The built-in player's maze at its best skill: on a walkable platform every tower is also a
// wall, and one that makes the creeps walk further gives the towers along the route more time
// to shoot.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

#include "engine/scene/scene_manager.h"
#include "game/building/tower_manager.h"
#include "game/core/rsc_manager.h"
#include "game/frontend/autoplay.h"
#include "game/paths/build_platform.h"
#include "game/paths/path.h"
#include "game/units/unit_tower.h"

namespace vorn {

namespace {

// Sites asked for a wall in one decision, longest added walk first.
constexpr std::size_t kWallSitesAsked = 4;
// Added walk below this (world units) is float noise.
constexpr float kMinGain = 0.01f;

// Walk a tower on the node adds, per tower it takes (a pair's first node carries half).
float MazeSiteGain(const std::vector<Autoplay::MazeSite>& sites, const BuildPlatform* platform, int nodeID) {
  float best = 0;
  for (const Autoplay::MazeSite& m : sites)
    if (m.platform == platform && m.nodeID == nodeID) best = std::max(best, m.gain / static_cast<float>(m.towers));
  return best;
}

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

// Fire the creeps walk through on the shortest walk over the graph from entry to exit, with
// the nodes in `extra` blocked too: the towers' dps at each node (`fire`) times the length
// walked there. -1 when there is no walk. The player's own estimate: the creeps' search also
// charges a diagonal step that squeezes past a blocked cell, which this leaves out.
float Exposure(std::vector<NodeTD>& graph, const std::vector<float>& fire, int entry, int exit,
               const std::vector<int>& extra) {
  const std::size_t n = graph.size();
  if (entry < 0 || exit < 0 || static_cast<std::size_t>(entry) >= n || static_cast<std::size_t>(exit) >= n)
    return -1;
  const auto blocked = [&](const NodeTD* node) {
    return node->IsBlocked() || std::find(extra.begin(), extra.end(), node->ID) != extra.end();
  };
  if (blocked(&graph[static_cast<std::size_t>(entry)])) return -1;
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
      if (!next || blocked(next)) continue;
      const float nd = d + node.neighbourCost[k];
      const auto to = static_cast<std::size_t>(next->ID);
      if (nd < dist[to]) {
        dist[to] = nd;
        parent[to] = id;
        open.push({nd, next->ID});
      }
    }
  }
  if (!std::isfinite(dist[static_cast<std::size_t>(exit)])) return -1;
  float total = 0;
  for (int id = exit; parent[static_cast<std::size_t>(id)] >= 0; id = parent[static_cast<std::size_t>(id)]) {
    const auto i = static_cast<std::size_t>(id), j = static_cast<std::size_t>(parent[i]);
    total += (dist[i] - dist[j]) * (fire[i] + fire[j]) / 2;
  }
  return total;
}

}  // namespace

void Autoplay::MeasureMaze() {
  mazeGain_.clear();
  float defence = 0, weight = 0;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    defence += samples_[i].weight * defence_[i];
    weight += samples_[i].weight;
  }
  routeDefence_ = weight > 0 ? defence / weight : 0.0f;
  // Before any tower shoots a longer walk is worth nothing yet: build first.
  if (routeDefence_ <= 0) return;
  std::vector<std::pair<eng::Vec3, Profile>> shooters;
  if (const auto* towers = TowerManager::GetActiveTowerList())
    for (const eng::Ref<UnitTower>& r : *towers) {
      UnitTower* t = r.get();
      if (!t || t->IsRemoved() || t->statsList.empty()) continue;
      const Profile p = ProfileOf(*t, t->statsList[static_cast<std::size_t>(
                                             std::clamp(t->level, 0, static_cast<int>(t->statsList.size()) - 1))]);
      if (p.dps > 0) shooters.emplace_back(t->GetPos(), p);
    }

  for (BuildPlatform* platform : eng::FindObjectsOfType<BuildPlatform>()) {
    if (!platform->walkable || !PlatformOpen(platform)) continue;
    const std::vector<std::pair<int, int>> crossings = Crossings(*platform);
    if (crossings.empty()) continue;
    // The walk over all crossings with more nodes blocked; negative when that cuts one (such
    // a node the record refuses anyway).
    std::vector<NodeTD>& graph = platform->GetNodeGraph();
    std::vector<float> fire(graph.size(), 0);
    for (std::size_t i = 0; i < graph.size(); ++i)
      for (const auto& [pos, p] : shooters)
        if (std::hypot(graph[i].pos.x - pos.x, graph[i].pos.z - pos.z) < p.range) fire[i] += p.dps;
    const auto walk = [&](const std::vector<int>& extra) {
      float total = 0;
      for (const auto& [entry, exit] : crossings) {
        const float w = Exposure(graph, fire, entry, exit, extra);
        if (w < 0) return -1.0f;
        total += w;
      }
      return total;
    };
    const float now = walk({});
    if (now < 0) continue;
    const auto free = [](const NodeTD* n) { return n && !n->IsOccupied() && !n->IsBlockedForTower(); };
    std::vector<MazeSite> single, pairs;
    for (NodeTD& n : graph) {
      if (!free(&n)) continue;
      const float gain = walk({n.ID}) - now;
      if (gain > kMinGain) single.push_back({platform, n.ID, gain, 1});
      // Where no one node adds a walk (a corridor two cells wide), two neighbours may: the
      // first of them is worth half the walk the pair adds.
      for (const NodeTD* m : n.neighbourNode) {
        if (!free(m) || m->ID < n.ID) continue;
        const float both = walk({n.ID, m->ID}) - now;
        if (both > kMinGain) pairs.push_back({platform, n.ID, both, 2});
      }
    }
    for (MazeSite& p : pairs) {
      // A pair whose first node alone adds as much is that node's single site already.
      if (MazeSiteGain(single, p.platform, p.nodeID) * 2 >= p.gain) continue;
      mazeGain_.push_back(p);
    }
    mazeGain_.insert(mazeGain_.end(), single.begin(), single.end());
  }
}

float Autoplay::MazeGain(const BuildPlatform* platform, int nodeID) const {
  return MazeSiteGain(mazeGain_, platform, nodeID);
}

void Autoplay::AddMazeWorth(std::vector<Option>& options) {
  if (mazeGain_.empty()) return;
  const auto worth = [&](float gain) { return mazeFactor * gain; };
  for (Option& o : options)
    if (o.platform) o.value += worth(MazeGain(o.platform, o.nodeID)) / o.price;

  // The cheapest blocking tower of the build list, where the walk alone pays for it.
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
  std::vector<MazeSite> sites = mazeGain_;
  const auto each = [](const MazeSite& m) { return m.gain / static_cast<float>(m.towers); };
  std::stable_sort(sites.begin(), sites.end(), [&](const MazeSite& a, const MazeSite& b) { return each(a) > each(b); });
  if (sites.size() > kWallSitesAsked) sites.resize(kWallSitesAsked);
  for (const MazeSite& m : sites) {
    bool pointed = false;
    SelectInfoPtr info = Select(m.platform, m.nodeID, pointed);
    if (!info || !info->HasValidPoint() || !info->AvailableForBuild() || !info->CanBuildTower(wall->prefabID))
      continue;
    Option o;
    o.value = worth(each(m)) / wallPrice;
    o.price = wallPrice;
    o.cost = wallCost;
    o.tmpl = wall;
    o.info = std::move(info);
    o.pointed = pointed;
    o.platform = m.platform;
    o.nodeID = m.nodeID;
    options.push_back(std::move(o));
  }
}

}  // namespace vorn
