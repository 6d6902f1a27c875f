#pragma once
// One waypoint of a path. A plain section is a single point. A platform section crosses a
// walkable build platform: creeps enter at the node nearest the previous waypoint, follow the
// grid route, and leave at the node nearest the next waypoint. A branching section is a
// platform at the end of a path with several next paths: one exit and one route per next
// path. Sections keep their routes current when towers change the platform and tell the path
// which stretches and links are cut.

#include <vector>

#include "engine/math/math.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace vorn {

class Path;
class PathWalker;
class BuildPlatform;

class WPSection {
 public:
  Path* parentPath = nullptr;  // owner; sections live in their path's list
  int index = 0;
  eng::Ref<eng::Transform> wpT;  // the marker; the platform's transform for a platform section
  bool isPlatform = false;
  eng::Ref<BuildPlatform> platform;
  int pathID = 0;                       // not used
  std::vector<eng::Vec3> wpList;        // route entry to exit; a plain section's single point
  std::vector<eng::Vec3> wpListBypass;  // straight entry-exit line of flying creeps
  int entryNodeID = 0;
  int exitNodeID = 0;
  std::vector<std::vector<eng::Vec3>> wpListList;  // branching: one route per next path
  std::vector<int> exitNodeIDList;                 // branching: one exit node per next path
  bool branch = false;

  // Plain waypoint.
  WPSection(int i, Path* path, eng::Transform* t);
  // Platform crossed from the node nearest `entry` to the node nearest `exit`.
  WPSection(int i, Path* path, BuildPlatform* p, const eng::Vec3& entry, const eng::Vec3& exit);
  // Branching platform: one exit per next path of `path`, in order.
  WPSection(int i, Path* path, BuildPlatform* p, const eng::Vec3& entry, const std::vector<eng::Vec3>& exits);

  eng::Vec3 GetEntryPoint() const;
  // Exit i of a branching section (exit 0 for an index that is not an exit); the only exit
  // otherwise.
  eng::Vec3 GetExitPoint(int i) const;
  // The points creeps walk here: a fresh one-point list for a plain section; for a platform
  // the flying line, the route to exit nextPathIdx, or the route.
  std::vector<eng::Vec3> GetWaypointList(int nextPathIdx, bool bypass) const;
  // Number of exits (1 unless branching).
  int ExitCount() const;
  // Route to exit k (the only route unless branching); empty when cut.
  const std::vector<eng::Vec3>& GetRoute(int k) const;
  // Some exit can be reached from the entry.
  bool HasRoute() const;

  int GetUnitNearestNodeID(PathWalker* unit);
  // Route from the creep's node to the entry (toExit false) or to the exit toward the path's
  // preferred next path, with node blockIdx blocked (-1: none), smoothed.
  std::vector<eng::Vec3> GetPathForUnit(PathWalker* unit, bool toExit, int blockIdx);
  bool HasExitPath(PathWalker* unit, int blockIdx);
  // Does the section keep a route with a tower on nodeIdx?
  bool CheckForNode(int nodeIdx);
  // May a tower on nodeIdx cut this section (creeps can go around and none is trapped)?
  bool CheckForNodeAlt(int nodeIdx, const std::vector<Path*>& ignoreList);
  // Re-plans the routes after a tower change and marks cut stretches on the path.
  void UpdatePlatformPath();
  // Marks on the path what the current routes cut: the section when no exit is reached, and
  // the link into each next path whose exit is not.
  void MarkCuts();

 private:
  int ExitNodeForPreferred() const;
  static int NearestNodeID(BuildPlatform* p, const eng::Vec3& point);
};

}  // namespace vorn
