#pragma once
// The grid search that plans creep routes across walkable build platforms, and the level's
// grid settings (the cell size and three switches: diagonal neighbours, flying bypass,
// smoothing mode) carried by one settings component. Every operation is static; the settings
// read the recorded settings object, or answer the no-settings defaults when there is none.
//
// Search is A* over a platform's nodes with Euclidean step costs and estimate, a penalty of
// two cells for a diagonal step that squeezes past a blocked cell, and ties between open
// nodes of equal score broken by open-slot order (slots are reused first-freed first). The
// open set is a heap keyed by (score, slot), which picks exactly the node a scan of the slots
// for the lowest score (lowest slot on ties) would pick. Costs must not be negative: the keys
// order scores by their bits.

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "game/paths/node_td.h"

namespace vorn {

class BuildPlatform;

class AStar : public eng::Behaviour {
  ENG_COMPONENT(AStar)

 public:
  enum class _Smoothing { None, Diagonal, Free };

  // Edge of one grid cell in world units: every build platform is formatted with it, routes
  // and placement snap to it. Outside the limits a level would need millions of nodes and path
  // points; 1 is used instead.
  float gridSize = 1;
  static constexpr float kMinGridSize = 0.1f, kMaxGridSize = 100;
  bool flyingBypass = false;
  bool diagonalNeighbour = false;
  _Smoothing pSmoothing = _Smoothing::None;

  static inline eng::Ref<AStar> instance;

  void VisitFields(eng::FieldVisitor& v) override {
    v("gridSize", gridSize)("flyingBypass", flyingBypass)("diagonalNeighbour", diagonalNeighbour)(
        "pSmoothing", pSmoothing);
  }
  void CheckFields(eng::FieldCheck& check) override;
  void Awake() override;
  void OnDestroy() override;

  // The recorded settings' cell size; 1 without settings or when set at run time to something
  // unusable.
  static float GetGridSize();
  // A cell size authored where older scenes kept it (on the tower manager): it becomes the
  // grid's unless the settings author another one, which wins with a warning. Makes sure
  // settings are recorded.
  static void AdoptGridSize(float g, const std::string& where);
  // g when within the limits, else 1 with a warning naming `where`.
  static float ValidGridSize(float g, const std::string& where);

  // True without a settings object.
  static bool EnableFlyingBypass();
  // The others are false without one.
  static bool EnableDiagonal();
  static bool EnableSmoothing();
  static bool EnableDiagonalSmoothing();
  static bool EnableFreeSmoothing();

  // Makes sure a settings object is recorded: the scene's, else a new object "AStar".
  static void Init();

  // The node graph of a platform (its local scale in cells of gridSize), with obstacle and
  // no-build probes and neighbour links.
  static std::vector<NodeTD> GenerateNode(BuildPlatform* platform, float gridSize, float heightOffset);

  // Nearest node by 3D distance; searchMode 0: any node, 1: walkable, 2: unwalkable. The lowest
  // index wins ties; nullptr for another mode or when no node qualifies.
  static NodeTD* GetNearestNode(const eng::Vec3& point, std::span<NodeTD> graph, int searchMode);

  // Route from startN to endN as node positions (start first), empty when there is none.
  // blockN (may be nullptr) is treated as unwalkable for this search only. footprint has no
  // effect. The graph is left as found apart from the scores of the route's nodes (the
  // start's scoreG is 0; listState and parent are not touched). The search runs on a cached
  // copy of the graph (SearchGraph, kept up to date as node_td.h describes). startN and endN
  // must be nodes of graph, every link must lead into it and have a cost of 0 or more:
  // otherwise the route is empty and an error names what is wrong.
  static std::vector<eng::Vec3> Search(NodeTD* startN, NodeTD* endN, std::span<NodeTD> graph, NodeTD* blockN,
                                       bool smoothing, int footprint = 0);

  // A diagonal step from s to t that passes a blocked cell beside it (false without diagonal
  // neighbours, and for edge steps).
  static bool IsDiagonallyBlocked(const NodeTD* s, const NodeTD* t);
  // Its geometry, for cells `grid` apart: a step of at least 1.1 cells is diagonal, and the
  // source's other neighbours within 1.1 cells of the step's target lie beside it.
  static bool IsDiagonalStep(const eng::Vec3& from, const eng::Vec3& to, float grid) {
    return !(eng::math::Distance(from, to) < 1.1f * grid);
  }
  static bool LiesBeside(const eng::Vec3& side, const eng::Vec3& to, float grid) {
    return eng::math::Distance(side, to) <= 1.1f * grid;
  }

  // Diagonal smoothing of a node chain on a grid without diagonal links: straight runs that
  // end on a diagonal become diagonal walks, and free L-corners are cut.
  static std::vector<eng::Vec3> PathSmoothing(std::vector<NodeTD*> chain);
  // Free smoothing: joins points that see each other with a little over half a cell of
  // clearance on both sides (tower and obstacle layers), resamples, and runs once more in the
  // other direction unless `reverse`.
  static std::vector<eng::Vec3> PathSmoothingFree(std::vector<eng::Vec3> points, bool reverse);
  // Splits segments longer than 1.1 cells, in place; returns the same list.
  static std::vector<eng::Vec3>& ResamplePath(std::vector<eng::Vec3>& points);

  // Every node back to Unassigned without a parent.
  static void ResetGraph(std::span<NodeTD> graph);

  static void ResetStatics();
};

std::span<const char* const> EnumNames(AStar::_Smoothing*);

// Coordinates of grid points that differ by float noise only (well under a cell) count as
// equal where the grid compares them axis by axis: node positions come from a rotated
// transform and are not exactly on a lattice.
inline bool SameCoordinate(float a, float b, float gridSize) {
  return std::fabs(a - b) <= 0.01f * gridSize;
}

// Vector equality of the grid: squared distance below the float nearest to 1e-10.
inline bool SamePoint(const eng::Vec3& a, const eng::Vec3& b) {
  const eng::Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

}  // namespace vorn
