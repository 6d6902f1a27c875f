/*
 * Keeps a flat build platform and its node graph in step with the grid, the towers and the
 * crossing paths. Start hands the platform to the tower manager; Format settles rotation and scale
 * before the nodes are generated from them. A tower change reaches its node first and then, on a
 * walkable platform, a routine that re-plans the listed paths a frame later. CheckForNode puts the
 * question to those same paths beforehand.
 */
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

// thisT and nodeGraph stay at their defaults because they hold pointers into the original: its
// transform, and neighbour links between its nodes. With formatted false, Format runs for the copy
// too.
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

// Cells along one side, at least 1; a double so that a huge scale can't overflow an int.
double CellsAlong(float extent, float g) {
  const float n = extent / g;
  // The negated test also catches NaN, which a plain n < 0 would let through. An extent of 7.4
  // with cells of 2 gives 3.7, rounded to 4.
  if (!(n >= 0)) return 1;
  if (n > 1e9f) return n;
  return std::max(1, eng::math::RoundToInt(n));
}

}  // namespace

void BuildPlatform::Format(float gridSize, bool autoAdjustTextureToGrid) {
  if (formatted) return;
  formatted = true;
  if (!thisT) thisT = transform();
  const float g = AStar::ValidGridSize(gridSize, "BuildPlatform.Format");

  // Only the yaw of the authored rotation is kept: the platform lies flat.
  const eng::Vec3 euler = thisT->eulerAngles();
  thisT->SetEulerAngles(eng::Vec3(90, euler.y, 0));

  const eng::Vec3 ws = VORN::GetWorldScale(thisT);
  const double wantW = CellsAlong(ws.x, g), wantH = CellsAlong(ws.y, g);
  int W = static_cast<int>(std::min(wantW, double{kMaxNodes}));
  int H = static_cast<int>(std::min(wantH, double{kMaxNodes}));
  if (wantW * wantH > kMaxNodes) {
    // Both sides shrink by the same factor, then the longer one gives way if a side hit 1.
    auto count = [](double n) {
      return n < 1e15 ? std::to_string(static_cast<long long>(n)) : std::string("more");
    };
    const std::string asked = count(wantW) + " x " + count(wantH);
    // Scaling both sides by this root brings their product to the limit. A request of 1000000 x 1
    // gives f = 0.256: W is capped from 256000 to 65536, and H is raised from 0 to 1.
    const double f = std::sqrt(kMaxNodes / (wantW * wantH));
    W = std::max(1, static_cast<int>(std::min(wantW * f, double{kMaxNodes})));
    H = std::max(1, static_cast<int>(std::min(wantH * f, double{kMaxNodes})));
    // The integer divisions here and in the next line keep W * H within kMaxNodes even after a
    // side was raised to 1.
    H = std::min(H, kMaxNodes / W);
    W = std::min(W, kMaxNodes / H);
    eng::Log::Error("BuildPlatform '" + name() + "': " + asked + " cells of size " +
                    eng::math::FormatGeneral(g) + " are more than " + std::to_string(kMaxNodes) +
                    " nodes; cut to " + std::to_string(W) + " x " + std::to_string(H));
  }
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
  const float g = AStar::ValidGridSize(gridSize, "BuildPlatform.GenerateGraph");
  const eng::Vec3 s = GetTransform()->localScale();
  // Negating the <= refuses a NaN scale as well. Past this check the graph is replaced, which
  // invalidates node pointers handed out earlier.
  if (!(static_cast<double>(s.x / g) * (s.y / g) <= kMaxNodes)) {
    eng::Log::Error("BuildPlatform '" + name() + "': a graph at grid size " + eng::math::FormatGeneral(g) +
                    " would have more than " + std::to_string(kMaxNodes) + " nodes; the graph is kept");
    return;
  }
  nodeGraph = AStar::GenerateNode(this, g, 0);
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
  // With g = 1 and a width of 4, dx is 0.5: a local x of 0.3 becomes 0.8, rounds to 1 and lands on
  // the centre at 0.5. With a width of 3, dx is 0 and the same point lands on 0.
  const int kx = eng::math::RoundToInt((local.x + dx) / g);
  const int kz = eng::math::RoundToInt((local.z + dz) / g);
  // The +90 degree tilt about x turns local y into the horizontal depth axis, so the z offset is
  // passed as y.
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

// Parameters are taken by value because the coroutine outlives the call that starts it; after the
// wait, the handle decides whether the raw interface pointer may still be used.
eng::Routine BuildPlatform::RePlan(eng::Ref<eng::Component> tower, GridTower* towerIface) {
  co_await eng::NextFrame();
  // A tower sold or destroyed within the frame counts as a removal.
  GridTower* t = tower ? towerIface : nullptr;
  // Looping over a copy stays valid even if a path's update changes pathList.
  const std::vector<eng::Ref<Path>> paths = pathList;
  for (const eng::Ref<Path>& p : paths) {
    if (p) p->UpdatePlatformPath(this, t);
  }
  Path::UpdateDistToEndOnAllPath();
}

bool BuildPlatform::CheckForNode(int nodeIdx) {
  if (!walkable) return true;
  // The paths that reject the node are gathered first, so that each search for an alternative gets
  // the complete list. One path without an alternative refuses the node; a platform without paths
  // accepts it.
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
