/*
 * Turns authored markers into a linked network of walking lines and keeps its lengths, branch
 * choices and creeps current as towers come and go. Init is the entry point: it clears every path,
 * has SetupPath build sections and back links, lists the routes and then picks branches, each
 * stage reading what the one before wrote. UpdatePlatformPath later reshapes platform sections and
 * refreshes the cached walking lengths. UpdateDistToEndOnAllPath turns those lengths and the cut
 * marks into preferred branches and distances to the end. The path and route lists are static, so
 * all paths share them.
 */
#include "game/paths/path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_check.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "game/core/vorn.h"
#include "game/paths/a_star.h"
#include "game/paths/build_platform.h"
#include "game/paths/grid_tower.h"
#include "game/paths/path_walker.h"

namespace vorn {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

bool Contains(const std::vector<Path*>& list, const Path* p) {
  return std::find(list.begin(), list.end(), p) != list.end();
}

// Fewer than two points give 0, so an empty route adds nothing to a length. Whether a stretch is
// open must be read from the cut marks, never from its length.
float RouteLength(const std::vector<eng::Vec3>& pts) {
  float d = 0;
  for (std::size_t k = 1; k < pts.size(); ++k) d += eng::math::Distance(pts[k - 1], pts[k]);
  return d;
}

// Ground-plane distance from point q to the segment a-b (a tower's pivot may sit above the
// nodes, so heights are left out).
float FlatDistanceToSegment(const eng::Vec3& q, const eng::Vec3& a, const eng::Vec3& b) {
  const eng::Vec2 p(q.x, q.z), s(a.x, a.z), d(b.x - a.x, b.z - a.z);
  const float len2 = glm::dot(d, d);
  // The clamp keeps the nearest point on the segment. With a at (0,0), b at (4,0) and q at (6,1),
  // 24/16 = 1.5 becomes 1, and the distance is measured to b, about 2.24. A segment of zero length
  // would divide by zero, so t = 0 measures to a instead.
  const float t = len2 > 0 ? eng::math::Clamp01(glm::dot(p - s, d) / len2) : 0;
  return glm::length(p - (s + d * t));
}

// The layer decides first: a marker off the platform layer is a plain point even if its object
// carries a BuildPlatform. Callers take nullptr as "plain point".
BuildPlatform* PlatformOf(eng::Transform* marker) {
  if (!marker || marker->gameObject()->layer() != VORN::GetLayerPlatform()) return nullptr;
  return marker->gameObject()->GetComponent<BuildPlatform>();
}

}  // namespace

// Sections, back links, creeps and cached lengths stay at their defaults because they describe the
// original's place in the network; its sections were built with a pointer to the original path. A
// new authored field has to be added here as well as in VisitFields, or copies lose it.
Path::Path(const Path& o)
    : eng::Behaviour(o),
      dynamicOffset(o.dynamicOffset),
      loop(o.loop),
      warpToStart(o.warpToStart),
      waypointTList(o.waypointTList),
      nextPath(o.nextPath),
      fitPathToTerrain(o.fitPathToTerrain),
      fitPath_stepSize(o.fitPath_stepSize),
      fitPath_heightOffset(o.fitPath_heightOffset),
      showGizmo(o.showGizmo),
      gizmoColor(o.gizmoColor),
      pointRadius(o.pointRadius) {}

// Statics outlive a scene, so the lists and the warn-once flag are emptied together; a flag left
// set would silence the cycle warning for the next network.
void Path::ResetStatics() {
  individualPathList.clear();
  completePathList.clear();
  cycleReported = false;
}

// --- set-up --------------------------------------------------------------------------------

void Path::CheckFields(eng::FieldCheck& check) {
  std::size_t markers = 0;
  for (const auto& t : waypointTList) markers += t ? 1 : 0;
  // One waypoint is a way on from the end of a path that leads here; creeps that start on it
  // would arrive where they appear.
  bool ledTo = false;
  // prevPath is not used here because only Init fills it; the authored nextPath lists of the whole
  // scene are searched instead. A path's link to itself does not count as being led to.
  if (const eng::Scene* scene = gameObject()->scene()) {
    for (const Path* p : scene->FindObjectsOfType<Path>())
      for (const eng::Ref<Path>& n : p->nextPath) ledTo = ledTo || (p != this && n.get() == this);
  }
  if (markers == 0 || (markers == 1 && !ledTo))
    check.Error("waypointTList", "has " + std::to_string(markers) +
                                     " waypoint(s); a path needs two or more " +
                                     "(one when another path leads to it) to lead creeps anywhere");
  for (std::size_t i = 0; i < nextPath.size(); ++i) {
    if (nextPath[i].get() != this) continue;
    check.Error("nextPath/" + std::to_string(i),
                "is the path itself; creeps would walk it for ever (left out)");
    // The entry is nulled rather than erased, so the indices in later messages still match the
    // authored list. SetupPath drops the null entries.
    nextPath[i] = nullptr;
  }
}

// Must run before any query that relies on routes, back links or sections. The loops below stay
// separate because each one needs the previous one finished for all paths, not just for the
// current one.
void Path::Init() {
  individualPathList.clear();
  completePathList.clear();
  cycleReported = false;

  std::vector<Path*> found = eng::FindObjectsOfType<Path>();
  // Links are rebuilt from scratch, so a second set-up of the same scene starts clean.
  for (Path* p : found) {
    // SetupPath writes into the prevPath and blockedEntryPoint of other paths, so all of them are
    // cleared before the first SetupPath call. Clearing inside the next loop would wipe links that
    // an earlier path had just added.
    p->prevPath.clear();
    p->blockedEntryPoint.clear();
    p->blockedSec.clear();
    p->wpSecList.clear();
    p->cachedDistList.clear();
    p->nextShortestIdx = 0;
    p->nextShortestIdxBypass = 0;
    p->hasValidDestination = true;
  }
  for (Path* p : found) {
    p->SetupPath();
    individualPathList.emplace_back(p);
  }
  for (Path* p : found) {
    // IsStart is reliable only now that every path has registered itself with its successors. Each
    // start begins with an empty list, and the recursion appends whole routes to completePathList.
    if (p->IsStart()) p->SetupLinkRecursively({});
  }
  // Needs the finished routes and the lengths cached by SetupPath. The flying choice follows only
  // when the bypass is enabled; otherwise nextShortestIdxBypass keeps its 0.
  UpdateDistToEndOnAllPath();
  if (AStar::EnableFlyingBypass()) UpdateBypassRouteOnAllPath();
}

void Path::SetupPath() {
  creepOnPath.clear();
  // Keeps the sideways offset under half a cell, so a creep offset from a cell centre stays within
  // that cell: with a grid size of 2 the limit is 0.9.
  dynamicOffset = std::min(dynamicOffset, 0.45f * AStar::GetGridSize());

  // Missing next paths are dropped for every path; a looping path is only not linked.
  std::erase_if(nextPath, [](const eng::Ref<Path>& q) { return !q; });
  if (!loop) {
    for (const eng::Ref<Path>& q : nextPath) {
      if (q.get() == this) continue;  // routes skip self links; it is not its own predecessor
      // prevPath and blockedEntryPoint are parallel lists, and IndexOfPrev gives the position in
      // both. They must grow together, with 0 meaning the entry is open.
      q->prevPath.emplace_back(this);
      q->blockedEntryPoint.push_back(0);
    }
  }

  // Null markers go before sections are built, so that a section's index equals its marker's
  // index. Fitting follows because it reads every marker's position, and it replaces the list the
  // sections are built from.
  std::erase_if(waypointTList, [](const eng::Ref<eng::Transform>& t) { return !t; });
  if (fitPathToTerrain) FitPathToTerrain();
  if (waypointTList.empty()) eng::Log::Warning("Path '" + name() + "' has no waypoints");

  const int count = static_cast<int>(waypointTList.size());
  for (int i = 0; i < count; ++i) {
    eng::Transform* t = waypointTList[i].get();
    if (BuildPlatform* p = PlatformOf(t)) {
      // A crossing needs a point to come from and one to go to, so only a platform between two
      // markers gets a single-exit section. Every branch of this loop adds exactly one section,
      // which keeps index i valid for both lists.
      if (i >= 1 && i < count - 1) {
        wpSecList.emplace_back(i, this, p, waypointTList[i - 1]->position(),
                               waypointTList[i + 1]->position());
        wpSecList.back().MarkCuts();  // obstacles may cut it from the start
        p->AddPath(this);
        continue;
      }
      // A platform as last marker has one exit per next path, in nextPath order, so an index in
      // nextPath also selects the exit. The next path may not be set up yet, but terrain fitting
      // keeps its first marker's position, so the exit is the same either way.
      if (i == count - 1 && i >= 1 && !nextPath.empty()) {
        std::vector<eng::Vec3> exits;
        for (const eng::Ref<Path>& q : nextPath) exits.push_back(q->GetFirstWP());
        wpSecList.emplace_back(i, this, p, waypointTList[i - 1]->position(), exits);
        wpSecList.back().MarkCuts();
        p->AddPath(this);
        continue;
      }
    }
    // Plain markers land here, and so does a platform that is the first marker or the last one
    // with no next path; it then counts as a single point.
    wpSecList.emplace_back(i, this, t);
  }
  // Both lengths are cached now because choosing branches later reads them without recalculating.
  UpdateDistance(false);
  UpdateDistance(true);
}

// The list is taken by value, so each branch extends its own copy of the route so far. With A
// leading to B and C, and both leading to D, the calls produce A-B-D and A-C-D.
void Path::SetupLinkRecursively(std::vector<Path*> list) {
  list.push_back(this);
  if (IsEnd()) {
    Route route;
    for (Path* p : list) route.emplace_back(p);
    completePathList.push_back(std::move(route));
    return;
  }
  for (const eng::Ref<Path>& q : nextPath) {
    if (q.get() == this) continue;
    // A path already on this route would recurse for ever. Only this link is skipped; the path's
    // other next paths are still followed.
    if (Contains(list, q.get())) {
      if (!cycleReported) {
        cycleReported = true;
        eng::Log::Warning("Path network: '" + name() + "' leads back to '" + q->name() +
                          "', which is already on the route; that link gives no route");
      }
      continue;
    }
    q->SetupLinkRecursively(list);
  }
}

void Path::FitPathToTerrain() {
  if (waypointTList.empty()) return;
  // Written as a negation so that NaN is refused along with zero and negative values. With a step
  // of 0 the stepping loop below would never come nearer to its target and never end.
  if (!(fitPath_stepSize > 0)) {
    eng::Log::Warning("Path '" + name() +
                      "': fitPath_stepSize must be above 0; the path is not fitted to the terrain");
    return;
  }
  const auto onPlatform = [](eng::Transform* t) {
    return t->gameObject()->layer() == VORN::GetLayerPlatform();
  };
  std::vector<eng::Ref<eng::Transform>> out;
  int counter = 0;
  const auto newMarker = [&](const eng::Vec3& pos) {
    eng::GameObject* go = eng::NewObject("wp" + std::to_string(counter++));
    go->transform()->SetPosition(pos);
    out.emplace_back(go->transform());
  };
  // The first marker is always replaced by a plain one at the same position. Nothing is lost if it
  // was a platform, since SetupPath treats a platform in first place as a point.
  newMarker(waypointTList[0]->position());
  for (std::size_t i = 1; i < waypointTList.size(); ++i) {
    eng::Transform* a = waypointTList[i - 1].get();
    eng::Transform* b = waypointTList[i].get();
    // Stretches touching a platform are not subdivided, so the platform keeps its own marker and
    // the one after it stays a direct neighbour. The counter still advances, which keeps the
    // number in a new marker's name equal to its index.
    if (onPlatform(a) || onPlatform(b)) {
      out.emplace_back(b);
      ++counter;
      continue;
    }
    const eng::Vec3 to = b->position();
    const eng::Vec3 dir = eng::math::Normalized(to - a->position());
    eng::Vec3 c = a->position();
    float d = 0;
    do {
      // d is the distance left before the step, and the step is cut to it, so the last marker
      // lands on the target. For a stretch of 0.6 and a step of 0.25, the markers lie at 0.25, 0.5
      // and 0.6.
      d = eng::math::Distance(to, c);
      const float step = std::min(fitPath_stepSize, d);
      c += dir * step;
      eng::RaycastHit hit;
      const eng::Vec3 high(0, 999, 0);
      // The line runs from 999 above to 999 below the point. Only the new marker takes the ground
      // height; c stays on the straight line between the markers, so slopes do not disturb the
      // stepping. Where nothing is hit, the marker stays on that line.
      if (eng::Physics::Linecast(c + high, c - high, hit, eng::kDefaultRaycastLayers))
        newMarker(hit.point + eng::Vec3(0, fitPath_heightOffset, 0));
      else
        newMarker(c);
    } while (d > fitPath_stepSize);
  }
  for (const eng::Ref<eng::Transform>& t : out) t->SetParent(transform());
  waypointTList = std::move(out);
}

// --- network queries -----------------------------------------------------------------------

std::vector<eng::Ref<Path>> Path::GetAllStartingPath() {
  std::vector<eng::Ref<Path>> out;
  // In a running game the answer comes from the routes, so a start with two routes appears twice.
  // Otherwise the routes may not exist, and the authored links are searched.
  if (eng::SceneManager::isPlaying) {
    for (const Route& r : completePathList)
      if (!r.empty()) out.push_back(r.front());
    return out;
  }
  const std::vector<Path*> all = eng::FindObjectsOfType<Path>();
  for (Path* p : all) {
    bool listed = false;
    for (Path* other : all) {
      if (other == p) continue;
      for (const eng::Ref<Path>& q : other->nextPath) listed = listed || q.get() == p;
    }
    if (!listed) out.emplace_back(p);
  }
  return out;
}

// Walks the back links with an explicit stack; the seen list ends cycles and avoids expanding a
// shared predecessor twice. Entries already in list are kept and not added again.
std::vector<eng::Ref<Path>>& Path::GetAllStartingPathOfPath(Path* path, std::vector<eng::Ref<Path>>& list) {
  std::vector<Path*> seen;
  std::vector<Path*> todo;
  if (path) todo.push_back(path);
  while (!todo.empty()) {
    Path* p = todo.back();
    todo.pop_back();
    if (Contains(seen, p)) continue;
    seen.push_back(p);
    if (p->IsStart()) {
      if (std::find(list.begin(), list.end(), eng::Ref<Path>(p)) == list.end()) list.emplace_back(p);
      continue;
    }
    // Pushed in reverse so that the first predecessor is popped first, which lists the starts in
    // the order of prevPath.
    for (auto it = p->prevPath.rbegin(); it != p->prevPath.rend(); ++it)
      if (*it) todo.push_back(it->get());
  }
  return list;
}

// Goes through the finished routes rather than the links, adding up from path's position to the
// route's end. It relies on cached lengths, so UpdateDistance has to run after any change of
// shape.
Path* Path::GetNextShortestPath(Path* path, bool bypass) {
  if (!path) return nullptr;
  int bestRoute = -1;
  std::size_t bestB = 0;
  float best = 0;
  for (std::size_t r = 0; r < completePathList.size(); ++r) {
    const Route& R = completePathList[r];
    std::size_t b = 0;
    while (b < R.size() && R[b].get() != path) ++b;
    if (b == R.size()) continue;
    float sum = 0;
    bool open = true;
    for (std::size_t j = b; j + 1 < R.size(); ++j) {
      Path* a = R[j].get();
      Path* n = R[j + 1].get();
      // Only the paths after the given one are tested, since the creep is already on it. A walking
      // route fails if a later path has a cut section or its entry from the path before is cut;
      // flying routes ignore both.
      if (!a || !n || (!bypass && (n->IsBlocked() || n->IsEntryBlocked(a)))) {
        open = false;
        break;
      }
      int e = 0;
      // An unbranched path has the same length on all its routes, so the starting path's own
      // length can stay out of the comparison. With a branching platform end the length depends on
      // the exit taken.
      if (a->HasBranchingPlatformEnd()) {
        e = a->IndexOfNext(n);
        sum += a->GetDistance(false, e, bypass);
      }
      sum += eng::math::Distance(a->GetLastWP(e), n->GetFirstWP());
      int e2 = 0;
      // The exit depends on the path that follows n, so it can be looked up only when n is not the
      // last of the route.
      if (n->HasBranchingPlatformEnd() && j + 1 != R.size() - 1) e2 = n->IndexOfNext(R[j + 2].get());
      sum += n->GetDistance(false, e2, bypass);
    }
    if (!open) continue;
    // The strict comparison keeps the earlier route on a tie, so equal lengths do not make the
    // choice jump.
    if (bestRoute < 0 || sum < best) {
      bestRoute = static_cast<int>(r);
      bestB = b;
      best = sum;
    }
  }
  if (bestRoute < 0) return nullptr;
  const Route& R = completePathList[static_cast<std::size_t>(bestRoute)];
  // If path is the last of the route, no link was added and there is nothing after it to return.
  if (bestB + 1 >= R.size()) return nullptr;
  Path* next = R[bestB + 1].get();
  return next == path ? nullptr : next;
}

namespace {

// Depth-first search for an end that is not cut off. The ignore list applies to the paths further
// on, not to the one the search starts from.
bool ValidDestination(Path* path, const std::vector<Path*>& ignore, std::vector<Path*>& walk) {
  if (path->IsBlocked()) return false;
  if (path->IsEnd()) return true;
  if (Contains(walk, path)) return false;  // a cycle: no further route this way
  walk.push_back(path);
  bool ok = false;
  for (const eng::Ref<Path>& q : path->nextPath) {
    if (q && !Contains(ignore, q.get()) && ValidDestination(q.get(), ignore, walk)) {
      ok = true;
      break;
    }
  }
  // The walk holds only the current chain, so a path tried on one branch can be visited again from
  // another.
  walk.pop_back();
  return ok;
}

// Looks upstream for a fork that avoids path. If S leads to A and B, and A leads to C, then for C
// the predecessor A has no other way, but one step further up S offers B, so the answer is true
// once B reaches an end.
bool AlternatePath(Path* path, const std::vector<Path*>& ignore, std::vector<Path*>& walk) {
  if (path->IsStart()) return false;
  if (Contains(walk, path)) return false;
  walk.push_back(path);
  bool ok = false;
  for (const eng::Ref<Path>& pr : path->GetPrevPath()) {
    Path* P = pr.get();
    if (!P) continue;
    for (const eng::Ref<Path>& qr : P->nextPath) {
      Path* Q = qr.get();
      // hasValidDestination is the flag stored by the last UpdateDistToEndOnAllPath; it rules out
      // dead branches cheaply before ValidDestination repeats the search with the ignore list.
      if (!Q || Q == path || Contains(ignore, Q) || !Q->hasValidDestination || Q->IsEntryBlocked(P)) continue;
      std::vector<Path*> inner;
      if (ValidDestination(Q, ignore, inner)) {
        ok = true;
        break;
      }
    }
    if (ok) break;
  }
  if (!ok) {
    // The direct predecessors are all tried before going further up. A start path has nothing
    // upstream and ends the climb with false.
    for (const eng::Ref<Path>& pr : path->GetPrevPath()) {
      if (pr && AlternatePath(pr.get(), ignore, walk)) {
        ok = true;
        break;
      }
    }
  }
  walk.pop_back();
  return ok;
}

}  // namespace

bool Path::HasValidDestination(Path* path, const std::vector<Path*>& ignoreList) {
  if (!path) return false;
  std::vector<Path*> walk;
  return ValidDestination(path, ignoreList, walk);
}

bool Path::HasAlternatePath(Path* path, const std::vector<Path*>& ignoreList) {
  if (!path) return false;
  std::vector<Path*> walk;
  return AlternatePath(path, ignoreList, walk);
}

// Branch choices come first because CalculateDistToEnd follows nextShortestIdx from path to path.
// The walking lengths have to be current when this is called.
void Path::UpdateDistToEndOnAllPath() {
  for (const eng::Ref<Path>& ref : individualPathList) {
    Path* p = ref.get();
    if (!p || p->nextPath.size() <= 1) continue;
    const int i = p->IndexOfNext(GetNextShortestPath(p, false));
    // An unchanged choice leaves the creeps alone. A changed one matters to those on a branching
    // platform end, whose exit depends on it; -1, when no route is open, counts as a change too.
    if (i != p->nextShortestIdx) {
      p->nextShortestIdx = i;
      p->UpdateCreepPathInBranchingPlatformEnd();
    }
  }
  // Every flag first: a distance reads the flags of the paths further on.
  for (const eng::Ref<Path>& ref : individualPathList)
    if (ref) ref->hasValidDestination = HasValidDestination(ref.get(), {});
  for (const eng::Ref<Path>& ref : individualPathList)
    if (ref) ref->cachedDistToEnd = ref->CalculateDistToEnd(0);
}

void Path::UpdateBypassRouteOnAllPath() {
  for (const eng::Ref<Path>& ref : individualPathList) {
    Path* p = ref.get();
    if (!p || p->nextPath.size() <= 1) continue;
    p->nextShortestIdxBypass = p->IndexOfNext(GetNextShortestPath(p, true));
  }
}

// --- links and cuts ------------------------------------------------------------------------

int Path::IndexOfNext(const Path* p) const {
  if (!p) return -1;
  for (std::size_t i = 0; i < nextPath.size(); ++i)
    if (nextPath[i].get() == p) return static_cast<int>(i);
  return -1;
}

int Path::IndexOfPrev(const Path* p) const {
  for (std::size_t i = 0; i < prevPath.size(); ++i)
    if (prevPath[i].get() == p) return static_cast<int>(i);
  return -1;
}

bool Path::IsEntryBlocked(const Path* prevP) const {
  const int i = IndexOfPrev(prevP);
  return i >= 0 && blockedEntryPoint[static_cast<std::size_t>(i)] != 0;
}

void Path::AddBlockedEntry(const Path* prevP) {
  const int i = IndexOfPrev(prevP);
  if (i >= 0) blockedEntryPoint[static_cast<std::size_t>(i)] = 1;
}

void Path::RemoveBlockedEntry(const Path* prevP) {
  const int i = IndexOfPrev(prevP);
  if (i >= 0) blockedEntryPoint[static_cast<std::size_t>(i)] = 0;
}

void Path::AddBlockSec(int idx) {
  // Keeping each index at most once lets RemoveBlockSec erase a single entry and lets IsBlocked
  // rely on the list being empty.
  if (!IsSecBlocked(idx)) blockedSec.push_back(idx);
}

void Path::RemoveBlockSec(int idx) {
  auto it = std::find(blockedSec.begin(), blockedSec.end(), idx);
  if (it != blockedSec.end()) blockedSec.erase(it);
}

bool Path::IsSecBlocked(int idx) const {
  return std::find(blockedSec.begin(), blockedSec.end(), idx) != blockedSec.end();
}

// --- creeps --------------------------------------------------------------------------------

void Path::OnCreepEnter(PathWalker* unit) {
  // The component is needed for the reference that later shows whether the walker still exists;
  // the raw pointer alone could not tell. Each call adds an entry and OnCreepExit removes one, so
  // the calls must pair up.
  eng::Component* c = PathWalkerComponent(unit);
  if (!c) {
    eng::Log::Error("Path '" + name() + "': a creep that is not a scene component can't walk it");
    return;
  }
  creepOnPath.push_back({eng::Ref<eng::Component>(c), unit});
}

void Path::OnCreepExit(PathWalker* unit) {
  for (auto it = creepOnPath.begin(); it != creepOnPath.end(); ++it) {
    // Compares addresses without using the walker, so the entry is found even if its reference is
    // no longer valid. Erasing keeps the entry order of the others.
    if (it->walker == unit) {
      creepOnPath.erase(it);
      return;
    }
  }
}

std::vector<PathWalker*> Path::GetCreepOnPath() const {
  std::vector<PathWalker*> out;
  out.reserve(creepOnPath.size());
  for (const Walker& w : creepOnPath)
    if (w.ref) out.push_back(w.walker);
  return out;
}

// --- sections and points -------------------------------------------------------------------

Path* Path::GetNextShortestPath() const {
  if (nextShortestIdx < 0 || nextShortestIdx >= static_cast<int>(nextPath.size())) return nullptr;
  return nextPath[static_cast<std::size_t>(nextShortestIdx)].get();
}

Path* Path::GetNextShortestPathFlying() const {
  if (nextShortestIdxBypass < 0 || nextShortestIdxBypass >= static_cast<int>(nextPath.size())) return nullptr;
  return nextPath[static_cast<std::size_t>(nextShortestIdxBypass)].get();
}

WPSection* Path::GetWpSec(int idx) {
  if (idx < 0 || idx >= GetWPCount()) return nullptr;
  return &wpSecList[static_cast<std::size_t>(idx)];
}

std::vector<eng::Vec3> Path::GetWP(int idx, bool bypass) const {
  if (idx < 0 || idx >= GetWPCount()) return {};
  return wpSecList[static_cast<std::size_t>(idx)].GetWaypointList(nextShortestIdx, bypass);
}

eng::Vec3 Path::GetFirstWP() const {
  for (const eng::Ref<eng::Transform>& t : waypointTList)
    if (t) return t->position();
  return transform()->position();
}

eng::Vec3 Path::GetLastWP(int idx) const {
  // idx matters only for a branching platform end, where each next path has its own exit.
  // Otherwise the last existing marker is used, or the path's own position if it has none.
  if (HasBranchingPlatformEnd()) return wpSecList.back().GetExitPoint(idx);
  for (auto it = waypointTList.rbegin(); it != waypointTList.rend(); ++it)
    if (*it) return (*it)->position();
  return transform()->position();
}

eng::Vec3 Path::GetSpawnPoint() const {
  if (wpSecList.empty()) return GetFirstWP();
  return wpSecList.front().GetEntryPoint();
}

std::vector<eng::Vec3> Path::GetAllWaypointList() const {
  std::vector<eng::Vec3> out;
  if (wpSecList.empty()) return out;
  out.push_back(wpSecList[0].GetExitPoint(0));
  for (std::size_t i = 1; i < wpSecList.size(); ++i) {
    const WPSection& s = wpSecList[i];
    out.push_back(s.GetEntryPoint());
    if (!s.isPlatform) continue;
    const std::vector<eng::Vec3>& route = s.GetRoute(s.branch ? nextShortestIdx : 0);
    // Starts at 1 because the entry point was pushed just above.
    for (std::size_t k = 1; k < route.size(); ++k) out.push_back(route[k]);
  }
  return out;
}

void Path::FillWP() {
  if (eng::SceneManager::isPlaying) return;
  waypointTList.clear();
  for (eng::Transform* c : transform()->children()) waypointTList.emplace_back(c);
}

// --- distances -----------------------------------------------------------------------------

void Path::UpdateDistance(bool bypass) {
  if (bypass) {
    cachedDistanceBypass = 0;
    // Adds only the straight gaps from one section's exit to the next one's entry, so towers do
    // not change it. Plain markers at 0, 4 and 10 on a line give 4 + 6 = 10.
    for (std::size_t i = 0; i + 1 < wpSecList.size(); ++i)
      cachedDistanceBypass +=
          eng::math::Distance(wpSecList[i].GetExitPoint(0), wpSecList[i + 1].GetEntryPoint());
    return;
  }
  cachedDistance = 0;
  for (std::size_t i = 1; i < wpSecList.size(); ++i) {
    const WPSection& s = wpSecList[i];
    cachedDistance += eng::math::Distance(wpSecList[i - 1].GetExitPoint(0), s.GetEntryPoint());
    if (!s.isPlatform) continue;
    if (s.branch) {
      // A branching section is the last one, so cachedDistance already holds the part shared by
      // all exits. With 10 up to the platform and routes of 3 and 5, the list becomes 13 and 15
      // while cachedDistance stays 10.
      cachedDistList.assign(nextPath.size(), cachedDistance);
      for (std::size_t k = 0; k < cachedDistList.size(); ++k)
        cachedDistList[k] += RouteLength(s.GetRoute(static_cast<int>(k)));
    } else {
      cachedDistance += RouteLength(s.wpList);
    }
  }
}

float Path::DistanceOf(int nextPathIdx, bool bypass) const {
  if (bypass) return cachedDistanceBypass;
  // A negative index asks for the preferred branch. That may itself be -1 when no route is open,
  // so the range is checked again below and falls back to exit 0.
  if (nextPathIdx < 0) nextPathIdx = nextShortestIdx;
  if (HasBranchingPlatformEnd() && !cachedDistList.empty()) {
    if (nextPathIdx < 0 || nextPathIdx >= static_cast<int>(cachedDistList.size())) nextPathIdx = 0;
    return cachedDistList[static_cast<std::size_t>(nextPathIdx)];
  }
  return cachedDistance;
}

float Path::GetDistance(bool recalculate, int nextPathIdx, bool bypass) {
  if (recalculate) UpdateDistance(bypass);
  return DistanceOf(nextPathIdx, bypass);
}

float Path::GetDistanceToEnd(bool recalculate) {
  if (recalculate) UpdateDistToEnd();
  return cachedDistToEnd;
}

float Path::CalculateDistToEnd(float dist) const {
  std::vector<const Path*> walk;
  const Path* cur = this;
  // Follows one preferred branch at a time instead of comparing routes. A path of length 10, a gap
  // of 2 and an end path of length 5 give 17 plus the starting dist.
  for (;;) {
    if (!cur->hasValidDestination) return kInf;
    const float g = cur->DistanceOf(0, false);
    if (cur->IsEnd()) return g + dist;
    // No open branch, or a cycle: no destination along the preferred branches.
    const Path* next = cur->GetNextShortestPath();
    if (!next) return kInf;
    walk.push_back(cur);
    if (std::find(walk.begin(), walk.end(), next) != walk.end()) return kInf;
    dist += g + eng::math::Distance(cur->GetLastWP(0), next->GetFirstWP());
    cur = next;
  }
}

// --- towers --------------------------------------------------------------------------------

void Path::UpdatePlatformPath(BuildPlatform* platform, GridTower* tower) {
  if (!platform) return;
  const float g = AStar::GetGridSize();
  const bool diagonalSteps = AStar::EnableDiagonal() || AStar::EnableSmoothing();
  const float tolerance = g * (AStar::EnableFreeSmoothing() ? 1.75f : 1.15f);
  // Free smoothing resamples routes at 1.1 cells, so on a straight stretch no point lands on
  // a cell centre and no step is diagonal: point equality and the diagonal tolerance miss a
  // tower standing right on it. A segment passing closer than a cell (less float noise)
  // catches it; a route along the neighbouring row, exactly one cell off, still does not.
  const float segmentReach = 0.99f * g;
  const eng::Vec3 towerPos = tower ? GridTowerPosition(tower) : eng::Vec3(0);
  bool recomputed = false;

  // A path may cross the same platform in more than one section, so the loop does not stop at the
  // first match. Without a tower the touch test is skipped, since a removal can open a shorter way
  // anywhere on the platform.
  for (std::size_t si = 0; si < wpSecList.size(); ++si) {
    WPSection& sec = wpSecList[si];
    if (!sec.isPlatform || sec.platform.get() != platform) continue;
    const int i = static_cast<int>(si);

    if (tower) {
      // Only a tower on the route the creeps use now (beside one of its diagonal steps, or
      // within a cell of one of its segments) changes anything.
      bool touches = false;
      for (int k = 0; k < sec.ExitCount() && !touches; ++k) {
        const std::vector<eng::Vec3>& p = sec.GetRoute(k);
        for (std::size_t q = 0; q < p.size() && !touches; ++q) {
          if (SamePoint(p[q], towerPos)) touches = true;
          if (q + 1 >= p.size()) continue;
          // A diagonal step passes the corners of cells that are not on the route. With a grid
          // size of 1, a step from (0,0) to (1,1) has a tower at (1,0) at distance 1, inside the
          // tolerance of 1.15.
          if (diagonalSteps && !SameCoordinate(p[q].x, p[q + 1].x, g) &&
              !SameCoordinate(p[q].z, p[q + 1].z, g) && eng::math::Distance(p[q], towerPos) < tolerance)
            touches = true;
          if (FlatDistanceToSegment(towerPos, p[q], p[q + 1]) < segmentReach) touches = true;
        }
      }
      if (!touches) continue;
    }

    sec.UpdatePlatformPath();
    recomputed = true;

    // Creeps may leave the list while being turned back: work on a copy.
    const std::vector<Walker> creeps = creepOnPath;
    if (sec.HasRoute()) {
      // Only creeps on this section are re-routed; those on other sections are not touched here.
      for (const Walker& w : creeps)
        if (w.ref && w.walker->GetWPIdx() == i) w.walker->ForceAltPath();
    } else {
      for (const Walker& w : creeps) {
        if (!w.ref) continue;
        const int wi = w.walker->GetWPIdx();
        // Creeps past the section have already crossed it, so the cut does not concern them. One
        // inside it turns back only if no way out is left from where it stands.
        if (wi > i) continue;
        // Ahead of the section a creep must cross it from its entry, which no longer leads out.
        const bool noRoute = wi < i || sec.GetPathForUnit(w.walker, true, -1).empty();
        if (wi == 0 || noRoute) w.walker->Reverse();
      }
    }
  }
  // Done once after all sections, because the length covers the whole path. The flying length
  // contains no platform routes and is left as it is.
  if (recomputed) UpdateDistance(false);
}

void Path::UpdateCreepPathInBranchingPlatformEnd() {
  if (!HasBranchingPlatformEnd()) return;
  // A branching section is the last one, so only creeps with that waypoint index are crossing
  // toward an exit that may have changed.
  const int last = GetWPCount() - 1;
  const std::vector<Walker> creeps = creepOnPath;
  for (const Walker& w : creeps)
    if (w.ref && w.walker->GetWPIdx() == last) w.walker->ForceAltPath();
}

// Every section on this platform has to accept the node; one refusal decides. A path that does not
// cross the platform has no objection and gives true.
bool Path::CheckForNode(BuildPlatform* platform, int nodeIdx) {
  for (WPSection& sec : wpSecList) {
    if (sec.isPlatform && sec.platform.get() == platform && !sec.CheckForNode(nodeIdx)) return false;
  }
  return true;
}

bool Path::CheckForNodeAltPath(BuildPlatform* platform, int nodeIdx, const std::vector<Path*>& ignoreList) {
  for (WPSection& sec : wpSecList) {
    if (sec.isPlatform && sec.platform.get() == platform && !sec.CheckForNodeAlt(nodeIdx, ignoreList))
      return false;
  }
  return true;
}

}  // namespace vorn
