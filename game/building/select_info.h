#pragma once
// What lies under the pointer and what may be built there: one build point, made by the tower
// manager's placement queries (TowerManager::GetSelectInfo, GetTowerSelectInfo).
//
// A record is one of four kinds: invalid (no build point; it may still carry the world point
// the ray hit so a dragged tower can follow it), a grid node of a build platform, or a free
// point on the terrain. A grid record works out its buildable list once, when it is made (type
// limits, the platform's exclusions, and mines only where a tower would cut every creep route);
// it is never updated afterwards, so a caller that acts later on an old record must ask again.
//
// Records are handed out as shared pointers: the drag phase keeps the last one and the
// placement query answers that same record again while the pointer stays on its node.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/object.h"

namespace vorn {

class BuildPlatform;
class NodeTD;
class UnitTower;

class SelectInfo {
 public:
  eng::Ref<BuildPlatform> platform;  // grid records only
  int nodeID = -1;
  bool invalidPoint = false;
  bool hasWorldPoint = false;                      // an invalid record that still carries buildPoint
  std::string invalidText;                         // why it is invalid; for logs, not shown to the player
  std::vector<eng::Ref<UnitTower>> buildableList;  // grid records: towers that may be built here
  eng::Vec3 buildPoint{0};                         // free point, or the world point of an invalid record

  // Invalid, without a world point.
  explicit SelectInfo(std::string text);
  // Invalid, with the world point the ray hit.
  SelectInfo(std::string text, const eng::Vec3& point);
  // A node of a platform; works out the buildable list.
  SelectInfo(BuildPlatform* p, int ID);
  // A valid free-form point.
  explicit SelectInfo(const eng::Vec3& point);

  bool HasValidPoint() const { return !invalidPoint; }
  bool HasWorldPoint() const { return !invalidPoint || hasWorldPoint; }
  bool IsFreeForm() const { return freeForm_; }
  // The free or invalid record's point, else the node's position (the platform's while the
  // node is gone).
  eng::Vec3 GetPos() const;
  // A turn about the vertical axis by the platform's yaw; none for free and invalid records.
  eng::Quat GetRot() const;
  // The tower on the node; nullptr off the grid or on an empty node.
  UnitTower* GetTower() const;
  bool IsOccupied() const;
  // A free point: valid. A node: not blocked for towers and empty.
  bool AvailableForBuild() const;
  // A tower on this node would cut every creep route (mines stay buildable).
  bool PathBlocked() const;
  // A free point takes any tower; a node only those in its buildable list.
  bool CanBuildTower(int towerPID) const;
  std::vector<eng::Ref<UnitTower>>& GetBuildableList() { return buildableList; }
  const std::vector<eng::Ref<UnitTower>>& GetBuildableList() const { return buildableList; }

  // The node of a live platform, or nullptr.
  NodeTD* GetNode() const;

 private:
  bool freeForm_ = false;
};

using SelectInfoPtr = std::shared_ptr<SelectInfo>;

}  // namespace vorn
