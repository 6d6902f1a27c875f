/*
 * Works out which towers may stand on a build point. The grid constructor does this once: it
 * starts from TowerManager's list, drops towers at their type limit, applies the platform's
 * exclusions and may then test the route. CanBuildTower reads that stored list, while
 * AvailableForBuild, IsOccupied and PathBlocked look at the node again on every call, so a held
 * record can report a node as taken although its list still names towers.
 */
#include "game/building/select_info.h"

#include <algorithm>

#include "game/building/tower_manager.h"
#include "game/paths/build_platform.h"
#include "game/paths/grid_tower.h"
#include "game/units/unit_tower.h"

namespace vorn {

SelectInfo::SelectInfo(std::string text) : invalidPoint(true), invalidText(std::move(text)) {}

SelectInfo::SelectInfo(std::string text, const eng::Vec3& point)
    : invalidPoint(true), hasWorldPoint(true), invalidText(std::move(text)), buildPoint(point) {}

SelectInfo::SelectInfo(const eng::Vec3& point) : buildPoint(point), freeForm_(true) {}

SelectInfo::SelectInfo(BuildPlatform* p, int ID) : platform(p), nodeID(ID) {
  // A null p yields no node and stops here, so the code below may use p. The list then stays empty
  // and CanBuildTower refuses every tower.
  if (!AvailableForBuild()) return;
  for (const eng::Ref<UnitTower>& t : TowerManager::GetBuildableList()) {
    if (t && TowerManager::CheckTowerCounterLimit(t->GetTypeID(), t->limitInScene))
      buildableList.push_back(t);
  }
  // Each excluded id takes out one entry: a tower listed twice stays once.
  for (int pid : p->unavailablePrefabIDList) {
    const auto it = std::find_if(buildableList.begin(), buildableList.end(),
                                 [pid](const eng::Ref<UnitTower>& t) { return t && t->prefabID == pid; });
    if (it != buildableList.end()) buildableList.erase(it);
  }
  // The route search is the costly part: only made when something but mines is left.
  const bool onlyMines = std::all_of(buildableList.begin(), buildableList.end(),
                                     [](const eng::Ref<UnitTower>& t) { return !t || t->IsMine(); });
  // With a gun and a mine listed on a blocking node, the gun goes and the mine stays.
  if (!onlyMines && PathBlocked())
    std::erase_if(buildableList, [](const eng::Ref<UnitTower>& t) { return !t || !t->IsMine(); });
}

NodeTD* SelectInfo::GetNode() const {
  BuildPlatform* p = platform.get();
  return p ? p->GetNode(nodeID) : nullptr;
}

eng::Vec3 SelectInfo::GetPos() const {
  if (freeForm_ || invalidPoint) return buildPoint;
  if (const NodeTD* node = GetNode()) return node->pos;
  return platform ? platform->GetPos() : buildPoint;
}

eng::Quat SelectInfo::GetRot() const {
  if (freeForm_ || invalidPoint || !platform) return eng::Quat{};
  // Only the yaw is kept, because the platform's own tilt about x would lay an upright tower on
  // its side.
  return eng::math::Euler(0, eng::math::EulerAngles(platform->GetRot()).y, 0);
}

UnitTower* SelectInfo::GetTower() const {
  const NodeTD* node = GetNode();
  if (!node) return nullptr;
  return dynamic_cast<UnitTower*>(GridTowerComponent(node->GetTower()));
}

bool SelectInfo::IsOccupied() const {
  const NodeTD* node = GetNode();
  return node && node->GetTower() != nullptr;
}

bool SelectInfo::AvailableForBuild() const {
  if (freeForm_ || invalidPoint) return !invalidPoint;
  const NodeTD* node = GetNode();
  return node && !node->IsBlockedForTower() && node->GetTower() == nullptr;
}

bool SelectInfo::PathBlocked() const {
  BuildPlatform* p = platform.get();
  // Without a platform or with a negative node there is no route to cut, so the answer is false.
  return p && nodeID >= 0 && !p->CheckForNode(nodeID);
}

bool SelectInfo::CanBuildTower(int towerPID) const {
  if (invalidPoint) return false;
  if (freeForm_) return true;
  return std::any_of(buildableList.begin(), buildableList.end(),
                     [towerPID](const eng::Ref<UnitTower>& t) { return t && t->prefabID == towerPID; });
}

}  // namespace vorn
