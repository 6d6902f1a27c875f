#pragma once
// A flat rectangle of the level on which towers stand: a unit quad in its local x/y plane,
// laid horizontally by a +90 degree rotation about x and scaled to size. Formatting snaps it
// to whole grid cells and covers it with a node graph, one node per cell. On a walkable
// platform paths cross the graph; a tower change re-plans them one frame later, and
// CheckForNode answers whether a node may take a tower without cutting every route.

#include <span>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/time/routine.h"
#include "game/paths/node_td.h"

namespace eng {
class Transform;
}

namespace vorn {

class Path;
class GridTower;

class BuildPlatform : public eng::Behaviour {
  ENG_COMPONENT(BuildPlatform)

 public:
  std::vector<int> unavailablePrefabIDList;  // tower prefabIDs not offered here
  eng::Vec2 size{0, 0};                      // cells along local x and y, after formatting
  bool walkable = true;                      // set again by every path section crossing it
  std::vector<eng::Ref<Path>> pathList;      // paths with a section here
  eng::Transform* thisT = nullptr;           // own transform, cached on creation
  bool formatted = false;
  std::vector<NodeTD> nodeGraph;  // index = node ID
  // Formatting cuts a platform down to this many cells (256 x 256): beyond it the graph and
  // its searches take more memory and time than a level can spend.
  static constexpr int kMaxNodes = 65536;
  bool GizmoShowNodes = true;  // authoring display only

  BuildPlatform() = default;
  // A copy carries the authored fields only: it is formatted anew and has no paths.
  BuildPlatform(const BuildPlatform& o);

  void VisitFields(eng::FieldVisitor& v) override {
    v("unavailablePrefabIDList", unavailablePrefabIDList)("walkable", walkable)("GizmoShowNodes",
                                                                                GizmoShowNodes);
  }
  // Moves its object to the platform layer and caches its transform.
  void Awake() override;
  // Asks the tower manager to format it.
  void Start() override;

  void AddPath(Path* p);
  eng::Transform* GetTransform() const;
  eng::Vec3 GetPos() const;
  eng::Quat GetRot() const;

  // Snaps to the grid and builds the node graph, once.
  void Format(float gridSize, bool autoAdjustTextureToGrid);
  void GenerateGraph(float gridSize);
  // One node at the platform's position, without neighbours (free-form towers).
  void SingleNodePlatform();

  // Centre of the cell that contains p.
  eng::Vec3 GetTilePos(const eng::Vec3& p, float gridSize) const { return GetTilePos(this, p, gridSize); }
  static eng::Vec3 GetTilePos(const BuildPlatform* platform, const eng::Vec3& p, float gridSize);

  NodeTD* GetNode(int idx);
  std::vector<NodeTD>& GetNodeGraph() { return nodeGraph; }
  // Neighbour links of the new graph must point into the array handed over.
  void OverrideNodeGraph(std::vector<NodeTD> graph) { nodeGraph = std::move(graph); }
  NodeTD* GetNearestNode(const eng::Vec3& point, int searchMode);

  // Route over the platform from node entryID to node exitID, empty when none; node blockIdx
  // (when >= 0) counts as blocked.
  std::vector<eng::Vec3> searchPath(int entryID, int exitID, int blockIdx, bool smooth);

  void BuildTower(int nodeIdx, GridTower* tower, bool updatePath);
  void RemoveTower(int nodeIdx, bool updatePath);
  // Re-plans every path crossing a walkable platform one frame from now.
  void UpdatePath(GridTower* tower);
  // May a tower take the node without cutting every route (or trapping creeps)?
  bool CheckForNode(int nodeIdx);

 private:
  eng::Routine RePlan(eng::Ref<eng::Component> tower, GridTower* towerIface);
};

}  // namespace vorn
