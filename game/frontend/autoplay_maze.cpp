// The built-in player's maze at its best skill: on a walkable platform every tower is also a
// wall, and one that makes the creeps walk further gives the towers along the route more time
// to shoot.

#include <algorithm>
#include <cmath>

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

float Length(const std::vector<eng::Vec3>& line) {
  float total = 0;
  for (std::size_t i = 1; i < line.size(); ++i) total += eng::math::Distance(line[i - 1], line[i]);
  return total;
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

  for (BuildPlatform* platform : eng::FindObjectsOfType<BuildPlatform>()) {
    if (!platform->walkable || !PlatformOpen(platform)) continue;
    const std::vector<std::pair<int, int>> crossings = Crossings(*platform);
    if (crossings.empty()) continue;
    // The walk over all crossings with one more node blocked; negative when that cuts one
    // (those nodes the record refuses anyway).
    const auto walk = [&](int block) {
      float total = 0;
      for (const auto& [entry, exit] : crossings) {
        const std::vector<eng::Vec3> route = platform->searchPath(entry, exit, block, false);
        if (route.empty()) return -1.0f;
        total += Length(route);
      }
      return total;
    };
    const float now = walk(-1);
    if (now < 0) continue;
    for (const NodeTD& n : platform->GetNodeGraph()) {
      if (n.IsOccupied() || n.IsBlockedForTower()) continue;
      const float gain = walk(n.ID) - now;
      if (gain > 0.01f) mazeGain_.push_back({platform, n.ID, gain});
    }
  }
}

float Autoplay::MazeGain(const BuildPlatform* platform, int nodeID) const {
  for (const MazeSite& m : mazeGain_)
    if (m.platform == platform && m.nodeID == nodeID) return m.gain;
  return 0;
}

void Autoplay::AddMazeWorth(std::vector<Option>& options) {
  if (mazeGain_.empty()) return;
  const auto worth = [&](float gain) { return mazeFactor * gain * routeDefence_; };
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
  std::stable_sort(sites.begin(), sites.end(), [](const MazeSite& a, const MazeSite& b) { return a.gain > b.gain; });
  if (sites.size() > kWallSitesAsked) sites.resize(kWallSitesAsked);
  for (const MazeSite& m : sites) {
    bool pointed = false;
    SelectInfoPtr info = Select(m.platform, m.nodeID, pointed);
    if (!info || !info->HasValidPoint() || !info->AvailableForBuild() || !info->CanBuildTower(wall->prefabID))
      continue;
    Option o;
    o.value = worth(m.gain) / wallPrice;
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
