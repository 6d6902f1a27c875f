/*
 * Gives a path section its waypoints: a plain section yields one position, while a platform
 * section stores a node route from its entry cell to its exit, or one route per exit when it
 * branches. The constructors fix the entry and exit nodes and search the first routes;
 * UpdatePlatformPath searches again, records cuts on the parent and the paths after it, then
 * updates the parent's distances. An empty route means cut. The placement tests search with one
 * node counted as blocked and leave the stored routes as they were.
 */
#include "game/paths/wp_section.h"

#include <algorithm>
#include <limits>

#include "engine/log/log.h"
#include "engine/scene/transform.h"
#include "game/building/tower_manager.h"
#include "game/paths/build_platform.h"
#include "game/paths/path.h"
#include "game/paths/path_walker.h"

namespace vorn {

namespace {

// GetRoute returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<eng::Vec3> kNoRoute;

}  // namespace

WPSection::WPSection(int i, Path* path, eng::Transform* t) : parentPath(path), index(i), wpT(t) {
  if (t) wpList.push_back(t->position());
}

WPSection::WPSection(int i, Path* path, BuildPlatform* p, const eng::Vec3& entry, const eng::Vec3& exit)
    : parentPath(path), index(i), wpT(p->GetTransform()), isPlatform(true), platform(p) {
  p->walkable = true;
  if (!p->formatted) TowerManager::FormatPlatform(p);
  entryNodeID = NearestNodeID(p, entry);
  exitNodeID = NearestNodeID(p, exit);
  wpList = p->searchPath(entryNodeID, exitNodeID, -1, true);
  // Only the two end points, with no search between them; UpdatePlatformPath leaves this list as
  // it is.
  wpListBypass = {GetEntryPoint(), GetExitPoint(0)};
}

WPSection::WPSection(int i, Path* path, BuildPlatform* p, const eng::Vec3& entry,
                     const std::vector<eng::Vec3>& exits)
    : parentPath(path), index(i), wpT(p->GetTransform()), isPlatform(true), platform(p), branch(true) {
  p->walkable = true;
  if (!p->formatted) TowerManager::FormatPlatform(p);
  entryNodeID = NearestNodeID(p, entry);
  // Exit k, route k and the parent's nextPath[k] belong together; MarkCuts and CheckForNode rely
  // on this shared index.
  for (const eng::Vec3& e : exits) {
    exitNodeIDList.push_back(NearestNodeID(p, e));
    wpListList.push_back(p->searchPath(entryNodeID, exitNodeIDList.back(), -1, true));
  }
  // Flying creeps head straight for the exit nearest the entry (the first on ties).
  int nearest = -1;
  float best = std::numeric_limits<float>::infinity();
  for (std::size_t k = 0; k < exitNodeIDList.size(); ++k) {
    const float d = eng::math::Distance(entry, p->GetNode(exitNodeIDList[k])->pos);
    if (nearest < 0 || d < best) {
      nearest = static_cast<int>(k);
      best = d;
    }
  }
  // Starts at the given entry point, not at the entry node's position, and holds nothing else when
  // there are no exits.
  wpListBypass = {entry};
  if (nearest >= 0)
    wpListBypass.push_back(p->GetNode(exitNodeIDList[static_cast<std::size_t>(nearest)])->pos);
}

int WPSection::NearestNodeID(BuildPlatform* p, const eng::Vec3& point) {
  NodeTD* n = p->GetNearestNode(point, 1);
  if (!n) {
    // Every cell is covered: the nearest cell then gives an empty route, so the section is cut.
    eng::Log::Warning("BuildPlatform '" + p->name() +
                      "' has no walkable node; a path section uses the nearest node");
    n = p->GetNearestNode(point, 0);
  }
  return n ? n->ID : 0;
}

eng::Vec3 WPSection::GetEntryPoint() const {
  if (isPlatform && platform) {
    if (const NodeTD* n = platform->GetNode(entryNodeID)) return n->pos;
  }
  return wpT ? wpT->position() : (wpList.empty() ? eng::Vec3(0) : wpList.front());
}

// An index out of range falls back to the first exit: with three exits, both -1 and 3 give exit 0.
// A branch without exits answers with its entry.
eng::Vec3 WPSection::GetExitPoint(int i) const {
  if (isPlatform && platform) {
    int id = exitNodeID;
    if (branch) {
      if (exitNodeIDList.empty()) return GetEntryPoint();
      if (i < 0 || i >= static_cast<int>(exitNodeIDList.size())) i = 0;
      id = exitNodeIDList[static_cast<std::size_t>(i)];
    }
    if (const NodeTD* n = platform->GetNode(id)) return n->pos;
  }
  return wpT ? wpT->position() : (wpList.empty() ? eng::Vec3(0) : wpList.front());
}

std::vector<eng::Vec3> WPSection::GetWaypointList(int nextPathIdx, bool bypass) const {
  // Reads the transform now, whereas wpList keeps the position from construction.
  if (!isPlatform) return {GetEntryPoint()};
  if (bypass) return wpListBypass;
  return branch ? GetRoute(nextPathIdx) : wpList;
}

int WPSection::ExitCount() const {
  return branch ? static_cast<int>(wpListList.size()) : 1;
}

const std::vector<eng::Vec3>& WPSection::GetRoute(int k) const {
  if (!branch) return wpList;
  if (wpListList.empty()) return kNoRoute;
  if (k < 0 || k >= static_cast<int>(wpListList.size())) k = 0;
  return wpListList[static_cast<std::size_t>(k)];
}

// A branch counts as open while at least one exit can be reached.
bool WPSection::HasRoute() const {
  if (!branch) return !wpList.empty();
  return std::any_of(wpListList.begin(), wpListList.end(), [](const auto& r) { return !r.empty(); });
}

int WPSection::ExitNodeForPreferred() const {
  if (!branch) return exitNodeID;
  if (exitNodeIDList.empty()) return entryNodeID;
  int k = parentPath ? parentPath->nextShortestIdx : 0;
  if (k < 0 || k >= static_cast<int>(exitNodeIDList.size())) k = 0;
  return exitNodeIDList[static_cast<std::size_t>(k)];
}

// Chooses between the nodes nearest to the creep's two waypoints, taking the one closer to the
// creep. With the last point's node 0.4 away and the target's 0.6, the last one wins; a tie goes
// to the target.
int WPSection::GetUnitNearestNodeID(PathWalker* unit) {
  BuildPlatform* p = platform.get();
  if (!p || !unit) return entryNodeID;
  const NodeTD* toTarget = p->GetNode(NearestNodeID(p, unit->GetTargetPos()));
  const NodeTD* toLast = p->GetNode(NearestNodeID(p, unit->GetLastTargetPos()));
  if (!toTarget || !toLast) return entryNodeID;
  const eng::Vec3 at = PathWalkerPosition(unit);
  return eng::math::Distance(toLast->pos, at) < eng::math::Distance(toTarget->pos, at) ? toLast->ID
                                                                                       : toTarget->ID;
}

std::vector<eng::Vec3> WPSection::GetPathForUnit(PathWalker* unit, bool toExit, int blockIdx) {
  BuildPlatform* p = platform.get();
  if (!isPlatform || !p) return {};
  const int from = GetUnitNearestNodeID(unit);
  return p->searchPath(from, toExit ? ExitNodeForPreferred() : entryNodeID, blockIdx, true);
}

// For a single exit, reaching either end is enough, since a creep can also turn back.
bool WPSection::HasExitPath(PathWalker* unit, int blockIdx) {
  if (branch) return true;
  return !GetPathForUnit(unit, false, blockIdx).empty() || !GetPathForUnit(unit, true, blockIdx).empty();
}

bool WPSection::CheckForNode(int nodeIdx) {
  BuildPlatform* p = platform.get();
  if (!isPlatform || !p) return true;
  if (!branch) {
    if (nodeIdx == entryNodeID || nodeIdx == exitNodeID) return false;
    return !p->searchPath(entryNodeID, exitNodeID, nodeIdx, false).empty();
  }
  if (nodeIdx == entryNodeID) return false;
  for (std::size_t k = 0; k < exitNodeIDList.size(); ++k) {
    if (exitNodeIDList[k] == nodeIdx) continue;
    const Path* next = k < parentPath->nextPath.size() ? parentPath->nextPath[k].get() : nullptr;
    // An exit counts only if the path behind it still leads to a valid destination; one such exit
    // with a route is enough.
    if (!next || !next->hasValidDestination) continue;
    if (!p->searchPath(entryNodeID, exitNodeIDList[k], nodeIdx, false).empty()) return true;
  }
  return false;
}

// Tells whether this section may be closed completely: another path must exist, and no creep may
// end up shut in between this cut and one already there.
bool WPSection::CheckForNodeAlt(int nodeIdx, const std::vector<Path*>& ignoreList) {
  if (!Path::HasAlternatePath(parentPath, ignoreList)) return false;
  const std::vector<PathWalker*> creeps = parentPath->GetCreepOnPath();
  const std::vector<int>& cut = parentPath->blockedSec;
  if (creeps.empty() || cut.empty()) return true;

  // The cut this one pairs with: the only one, or the nearest of the outermost cuts.
  int b = cut.front();
  // With cuts at 2, 5 and 6, section 4 returns true at once, section 8 pairs with 6 and section 1
  // with 2.
  if (cut.size() > 1) {
    int lo = parentPath->GetWPCount() - 1, hi = 0;
    for (int c : cut) {
      lo = std::min(lo, c);
      hi = std::max(hi, c);
    }
    if (lo < index && index < hi) return true;  // between two cuts: nobody can be there
    b = index > lo ? hi : lo;
  }
  WPSection* other = parentPath->GetWpSec(b);

  for (PathWalker* u : creeps) {
    const int w = u->GetWPIdx();
    // This section is already cut, so a creep on it needs only one end it can still reach.
    if (index == b) {
      if (w == index && !HasExitPath(u, nodeIdx)) return false;
    } else if (b < index) {
      // With b = 2 and index = 5, a creep on 3 or 4 would be trapped. One on 5 must get out by the
      // exit, one on 2 by the entry. The search on the other section passes -1 because nodeIdx is
      // a node of this platform.
      if (b < w && w < index) return false;
      if (w == index && GetPathForUnit(u, true, nodeIdx).empty()) return false;
      if (w == b && other && other->GetPathForUnit(u, false, -1).empty()) return false;
    } else {
      // The mirrored case: the other cut lies ahead, so entry and exit swap roles.
      if (index < w && w < b) return false;
      if (w == index && GetPathForUnit(u, false, nodeIdx).empty()) return false;
      if (w == b && other && other->GetPathForUnit(u, true, -1).empty()) return false;
    }
  }
  return true;
}

void WPSection::UpdatePlatformPath() {
  BuildPlatform* p = platform.get();
  if (!isPlatform || !p) return;
  if (!branch) {
    wpList = p->searchPath(entryNodeID, exitNodeID, -1, true);
  } else {
    for (std::size_t k = 0; k < exitNodeIDList.size(); ++k)
      wpListList[k] = p->searchPath(entryNodeID, exitNodeIDList[k], -1, true);
  }
  // Cuts are recorded first, so that the distance update runs with them in place.
  MarkCuts();
  parentPath->UpdateDistance(false);
}

// Adds and removes entries alike, so a reopened route also lifts its old cut. A single closed exit
// of a branch is noted on the path behind it; the parent's own section is blocked only when no
// exit has a route.
void WPSection::MarkCuts() {
  if (!isPlatform || !parentPath) return;
  if (branch) {
    for (std::size_t k = 0; k < wpListList.size() && k < parentPath->nextPath.size(); ++k) {
      Path* next = parentPath->nextPath[k].get();
      if (!next) continue;
      if (wpListList[k].empty())
        next->AddBlockedEntry(parentPath);
      else
        next->RemoveBlockedEntry(parentPath);
    }
  }
  if (HasRoute())
    parentPath->RemoveBlockSec(index);
  else
    parentPath->AddBlockSec(index);
}

}  // namespace vorn
