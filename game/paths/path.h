#pragma once
// A waypoint path: an ordered list of markers, continued by one or more next paths or
// looping. Paths link into a directed network. Set-up (Init, from the level controller's
// creation) links them, builds every route from a start path to an end, measures lengths and
// picks, at every branch, the next path of the shortest open route, once for walking creeps
// and once for flying creeps that ignore platform routes. A marker that is a build platform
// becomes a platform section whose grid route towers can reshape or cut; the path then marks
// the cut stretches, re-routes or turns back the creeps on it and re-picks the branches.
//
// Network walks carry the paths already on the current walk, so an authored cycle (other than
// a looping end) ends that walk instead of recursing forever; set-up warns about it once.

#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/paths/wp_section.h"

namespace vorn {

class BuildPlatform;
class GridTower;
class PathWalker;

class Path : public eng::Behaviour {
  ENG_COMPONENT(Path)

 public:
  using Route = std::vector<eng::Ref<Path>>;

  // Level-wide, replaced by Init.
  static inline std::vector<eng::Ref<Path>> individualPathList;
  static inline std::vector<Route> completePathList;

  // Walking distance from this path's start to the end along the preferred branches;
  // +infinity when no destination can be reached.
  float cachedDistToEnd = 0;
  // Index in nextPath of the next path on the shortest open route (walking / flying); -1 when
  // no route is open. Paths with at most one next path keep 0.
  int nextShortestIdx = 0;
  int nextShortestIdxBypass = 0;
  std::vector<int> blockedSec;  // sections whose platform route is cut
  bool hasValidDestination = true;
  float dynamicOffset = 0;  // largest sideways offset of creeps; clamped at set-up
  bool loop = false;        // an end that creeps walk again from the start
  bool warpToStart = false;
  std::vector<eng::Ref<eng::Transform>> waypointTList;
  std::vector<WPSection> wpSecList;  // one per marker after set-up
  std::vector<eng::Ref<Path>> nextPath;
  bool fitPathToTerrain = false;
  float fitPath_stepSize = 0.25f;
  float fitPath_heightOffset = 0;
  // Branching platform end: walking length through the platform to each exit.
  std::vector<float> cachedDistList;
  bool showGizmo = true;  // authoring display only
  eng::Color gizmoColor{0, 0, 1, 1};
  float pointRadius = 0.1f;

  Path() = default;
  // A copy carries the authored fields only; it joins the network at the next Init.
  Path(const Path& o);

  void VisitFields(eng::FieldVisitor& v) override {
    v("dynamicOffset", dynamicOffset)("loop", loop)("warpToStart", warpToStart)(
        "waypointTList", waypointTList)("nextPath", nextPath)("fitPathToTerrain", fitPathToTerrain)(
        "fitPath_stepSize", fitPath_stepSize)("fitPath_heightOffset", fitPath_heightOffset)(
        "showGizmo", showGizmo)("gizmoColor", gizmoColor)("pointRadius", pointRadius);
  }
  // At least two waypoints (one on a path that another leads to), and no path among its own
  // next paths.
  void CheckFields(eng::FieldCheck& check) override;

  // --- network -------------------------------------------------------------------------------
  // Sets up every path of the active scene.
  static void Init();
  static const std::vector<Route>& GetCompletePathList() { return completePathList; }
  // The first path of every route, once per route. Outside a running game: every path of the
  // scene that no other path lists as a next path.
  static std::vector<eng::Ref<Path>> GetAllStartingPath();
  // Appends to list the start paths from which path can be reached (each once).
  static std::vector<eng::Ref<Path>>& GetAllStartingPathOfPath(Path* path, std::vector<eng::Ref<Path>>& list);
  // The path after `path` on the shortest route through it that is open beyond it (flying:
  // cuts ignored, straight lengths); nullptr when none, or when path ends the route.
  static Path* GetNextShortestPath(Path* path, bool bypass);
  static bool HasValidDestination(Path* path, const std::vector<Path*>& ignoreList);
  static bool HasAlternatePath(Path* path, const std::vector<Path*>& ignoreList);
  static void UpdateDistToEndOnAllPath();
  static void UpdateBypassRouteOnAllPath();

  // --- terms ---------------------------------------------------------------------------------
  bool IsStart() const { return prevPath.empty(); }
  bool IsEnd() const { return loop || nextPath.empty(); }
  bool IsBlocked() const { return !blockedSec.empty(); }
  bool HasBranchingPlatformEnd() const { return !wpSecList.empty() && wpSecList.back().branch; }
  const std::vector<eng::Ref<Path>>& GetPrevPath() const { return prevPath; }

  // Cut links from a previous path; a path that does not lead here is never cut.
  bool IsEntryBlocked(const Path* prevP) const;
  void AddBlockedEntry(const Path* prevP);
  void RemoveBlockedEntry(const Path* prevP);
  void AddBlockSec(int idx);
  void RemoveBlockSec(int idx);
  bool IsSecBlocked(int idx) const;

  // --- creeps --------------------------------------------------------------------------------
  // Walkers must be scene components (see PathWalker).
  void OnCreepEnter(PathWalker* unit);
  void OnCreepExit(PathWalker* unit);
  // The walkers on this path that still exist, in entry order.
  std::vector<PathWalker*> GetCreepOnPath() const;

  // --- sections and points -------------------------------------------------------------------
  // nullptr when the preferred index is not a next path (-1: no open route).
  Path* GetNextShortestPath() const;
  Path* GetNextShortestPathFlying() const;
  WPSection* GetWpSec(int idx);
  int GetWPCount() const { return static_cast<int>(wpSecList.size()); }
  std::vector<eng::Vec3> GetWP(int idx, bool bypass) const;
  eng::Vec3 GetFirstWP() const;
  eng::Vec3 GetLastWP(int idx) const;
  eng::Vec3 GetSpawnPoint() const;
  // The whole walking line (platform routes included) for display.
  std::vector<eng::Vec3> GetAllWaypointList() const;
  // Authoring aid outside a running game: the markers are the path's children in order.
  void FillWP();

  // --- distances -----------------------------------------------------------------------------
  float GetDistance(bool recalculate, int nextPathIdx, bool bypass);
  void UpdateDistance(bool bypass);
  float GetDistanceToEnd(bool recalculate);
  void UpdateDistToEnd() { cachedDistToEnd = CalculateDistToEnd(0); }
  float CalculateDistToEnd(float dist) const;

  // --- towers --------------------------------------------------------------------------------
  // A tower was placed on (tower given) or removed from (nullptr) platform a frame ago.
  void UpdatePlatformPath(BuildPlatform* platform, GridTower* tower);
  void UpdateCreepPathInBranchingPlatformEnd();
  bool CheckForNode(BuildPlatform* platform, int nodeIdx);
  bool CheckForNodeAltPath(BuildPlatform* platform, int nodeIdx, const std::vector<Path*>& ignoreList);

  // Position of p in nextPath, -1 when absent.
  int IndexOfNext(const Path* p) const;

  static void ResetStatics();

 private:
  void SetupPath();
  void SetupLinkRecursively(std::vector<Path*> list);
  void FitPathToTerrain();
  int IndexOfPrev(const Path* p) const;
  float DistanceOf(int nextPathIdx, bool bypass) const;

  std::vector<int> blockedEntryPoint;  // flags, one per prevPath entry
  std::vector<eng::Ref<Path>> prevPath;
  float cachedDistance = 0;
  float cachedDistanceBypass = 0;
  struct Walker {
    eng::Ref<eng::Component> ref;
    PathWalker* walker = nullptr;  // valid while ref is
  };
  std::vector<Walker> creepOnPath;

  static inline bool cycleReported = false;
};

}  // namespace vorn
