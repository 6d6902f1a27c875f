#include "game/paths/build_platform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/building/tower_manager.h"
#include "game/core/vorn.h"
#include "game/paths/a_star.h"
#include "game/paths/grid_tower.h"
#include "game/paths/path.h"

namespace vorn {

BuildPlatform::BuildPlatform(const BuildPlatform& o)
    : eng::Behaviour(o),
      unavailablePrefabIDList(o.unavailablePrefabIDList),
      walkable(o.walkable),
      GizmoShowNodes(o.GizmoShowNodes) {}

void BuildPlatform::Awake() {
  gameObject()->SetLayer(VORN::GetLayerPlatform());
  thisT = transform();
}

void BuildPlatform::Start() {
  TowerManager::FormatPlatform(this);
}

void BuildPlatform::AddPath(Path* p) {
  pathList.emplace_back(p);
}

eng::Transform* BuildPlatform::GetTransform() const {
  return thisT ? thisT : transform();
}
eng::Vec3 BuildPlatform::GetPos() const {
  return GetTransform()->position();
}
eng::Quat BuildPlatform::GetRot() const {
  return GetTransform()->rotation();
}

namespace {

float ValidGrid(float gridSize, const char* where) {
  if (gridSize > 0 && std::isfinite(gridSize)) return gridSize;
  eng::Log::Warning(std::string(where) + ": grid size must be above 0 (got " +
                    eng::math::FormatGeneral(gridSize) + "); using 1");
  return 1;
}

}  // namespace

void BuildPlatform::Format(float gridSize, bool autoAdjustTextureToGrid) {
  if (formatted) return;
  formatted = true;
  if (!thisT) thisT = transform();
  const float g = ValidGrid(gridSize, "BuildPlatform.Format");

  // Only the yaw of the authored rotation is kept: the platform lies flat.
  const eng::Vec3 euler = thisT->eulerAngles();
  thisT->SetEulerAngles(eng::Vec3(90, euler.y, 0));

  const eng::Vec3 ws = VORN::GetWorldScale(thisT);
  const int W = std::max(1, eng::math::RoundToInt(ws.x / g));
  const int H = std::max(1, eng::math::RoundToInt(ws.y / g));
  thisT->SetLocalScale(eng::Vec3(W * g, H * g, 1));
  size = eng::Vec2(static_cast<float>(W), static_cast<float>(H));

  if (autoAdjustTextureToGrid) {
    if (eng::Renderer* r = GetComponent<eng::Renderer>()) {
      const eng::Vec3 scaled = VORN::GetWorldScale(thisT);
      eng::Material* m = r->material();
      m->SetMainTextureOffset(eng::Vec2(0.5f, 0.5f));
      m->SetMainTextureScale(eng::Vec2(scaled.x / g, scaled.y / g));
    }
  }

  nodeGraph = AStar::GenerateNode(this, g, 0);
}

void BuildPlatform::GenerateGraph(float gridSize) {
  nodeGraph = AStar::GenerateNode(this, ValidGrid(gridSize, "BuildPlatform.GenerateGraph"), 0);
}

void BuildPlatform::SingleNodePlatform() {
  nodeGraph.clear();
  nodeGraph.emplace_back(GetPos(), 0);
}

eng::Vec3 BuildPlatform::GetTilePos(const BuildPlatform* platform, const eng::Vec3& p, float gridSize) {
  const eng::Transform* t = platform->GetTransform();
  const float g = gridSize > 0 ? gridSize : 1;
  const eng::Vec3 origin = t->position();
  const float yaw = t->eulerAngles().y;
  const eng::Vec3 local = eng::math::Euler(0, -yaw, 0) * (p - origin);
  // With an even count the platform centre is a cell corner, so cell centres sit half a cell off.
  const float dx = static_cast<int>(platform->size.x) % 2 == 0 ? g / 2 : 0;
  const float dz = static_cast<int>(platform->size.y) % 2 == 0 ? g / 2 : 0;
  const int kx = eng::math::RoundToInt((local.x + dx) / g);
  const int kz = eng::math::RoundToInt((local.z + dz) / g);
  return origin + t->TransformDirection(eng::Vec3(kx * g - dx, kz * g - dz, 0));
}

NodeTD* BuildPlatform::GetNode(int idx) {
  if (idx < 0 || idx >= static_cast<int>(nodeGraph.size())) return nullptr;
  return &nodeGraph[static_cast<std::size_t>(idx)];
}

NodeTD* BuildPlatform::GetNearestNode(const eng::Vec3& point, int searchMode) {
  return AStar::GetNearestNode(point, nodeGraph, searchMode);
}

std::vector<eng::Vec3> BuildPlatform::searchPath(int entryID, int exitID, int blockIdx, bool smooth) {
  NodeTD* start = GetNode(entryID);
  NodeTD* goal = GetNode(exitID);
  if (!start || !goal) return {};
  // The search leaves the graph reset itself.
  return AStar::Search(start, goal, nodeGraph, blockIdx >= 0 ? GetNode(blockIdx) : nullptr, smooth, 0);
}

void BuildPlatform::BuildTower(int nodeIdx, GridTower* tower, bool updatePath) {
  NodeTD* n = GetNode(nodeIdx);
  if (!n) {
    eng::Log::Warning("BuildPlatform '" + name() + "': no node " + std::to_string(nodeIdx) + " to build on");
    return;
  }
  n->SetTower(tower);
  if (updatePath) UpdatePath(tower);
}

void BuildPlatform::RemoveTower(int nodeIdx, bool updatePath) {
  NodeTD* n = GetNode(nodeIdx);
  if (!n) return;
  n->ClearTower();
  if (updatePath) UpdatePath(nullptr);
}

void BuildPlatform::UpdatePath(GridTower* tower) {
  if (!walkable) return;
  StartRoutine(RePlan(eng::Ref<eng::Component>(GridTowerComponent(tower)), tower));
}

eng::Routine BuildPlatform::RePlan(eng::Ref<eng::Component> tower, GridTower* towerIface) {
  co_await eng::NextFrame();
  // A tower sold or destroyed within the frame counts as a removal.
  GridTower* t = tower ? towerIface : nullptr;
  const std::vector<eng::Ref<Path>> paths = pathList;
  for (const eng::Ref<Path>& p : paths) {
    if (p) p->UpdatePlatformPath(this, t);
  }
  Path::UpdateDistToEndOnAllPath();
}

bool BuildPlatform::CheckForNode(int nodeIdx) {
  if (!walkable) return true;
  std::vector<Path*> ignore;
  for (const eng::Ref<Path>& p : pathList) {
    if (p && !p->CheckForNode(this, nodeIdx)) ignore.push_back(p.get());
  }
  for (Path* p : ignore) {
    if (!p->CheckForNodeAltPath(this, nodeIdx, ignore)) return false;
  }
  return true;
}

}  // namespace vorn
