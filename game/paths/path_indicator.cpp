/*
 * Draws the route that walking creeps currently prefer from one path to the end, as a line with a
 * scrolling texture. The line is built once at the start and again after each new-tower event,
 * which is heard only while the component is enabled. Both go through the same delayed routine,
 * while Update touches nothing but the texture offset.
 */
#include "game/paths/path_indicator.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/field_check.h"
#include "engine/scene/game_object.h"
#include "engine/time/clock.h"
#include "game/core/vorn.h"
#include "game/paths/path.h"

namespace vorn {

void PathIndicator::CheckFields(eng::FieldCheck& check) {
  check.Within("scrollSpeed", scrollSpeed, -1000, 1000, 0.5f);
  check.Within("heightOffset", heightOffset, -1000, 1000, 0);
}

void PathIndicator::Awake() {
  if (!rend) rend = GetComponent<eng::LineRenderer>();
  if (rend)
    rend->useWorldSpace = true;  // the route's points are world positions
  else
    eng::Log::Warning("PathIndicator on \"" + gameObject()->name() +
                      "\" has no LineRenderer; no route is drawn");
  if (!path)
    eng::Log::Warning("PathIndicator on \"" + gameObject()->name() + "\" has no path; no route is drawn");
}

void PathIndicator::OnEnable() {
  VORN::onNewTowerE.Subscribe(this, &PathIndicator::UpdatePath);
}

void PathIndicator::OnDisable() {
  VORN::onNewTowerE.Unsubscribe(this, &PathIndicator::UpdatePath);
}

void PathIndicator::Start() {
  StartRoutine(_UpdatePath());
}

void PathIndicator::Update() {
  if (!rend) return;
  // Worked out in double and narrowed only at the end, so a long running time loses less
  // precision. At 10 seconds with a speed of 0.5 the offset is -5.
  const double offset = -(eng::Time::time() * static_cast<double>(scrollSpeed));
  rend->material()->SetMainTextureOffset(eng::Vec2(static_cast<float>(offset), 0));
}

void PathIndicator::UpdatePath(UnitTower* tower) {
  (void)tower;  // any change redraws the whole line
  StartRoutine(_UpdatePath());
}

eng::Routine PathIndicator::_UpdatePath() {
  // Platform routes are reworked a frame after a tower is placed, so drawing at once would still
  // show the old route.
  co_await eng::NextFrame();
  co_await eng::NextFrame();
  Redraw();
}

void PathIndicator::Redraw() {
  if (!rend) return;
  std::vector<eng::Vec3> points = CollectRoute(path.get());
  // Raises copies of the points only; the path's own route stays unchanged.
  for (eng::Vec3& p : points) p.y += heightOffset;
  rend->SetPositions(points);
}

// Joins the walking lines of successive paths along the preferred branches. A null start gives an
// empty line, and a closed branch ends the line at the last path that could be reached.
std::vector<eng::Vec3> PathIndicator::CollectRoute(const Path* from) {
  std::vector<eng::Vec3> points;
  std::vector<const Path*> drawn;
  for (const Path* cur = from; cur;) {
    drawn.push_back(cur);
    const std::vector<eng::Vec3> line = cur->GetAllWaypointList();
    points.insert(points.end(), line.begin(), line.end());
    if (cur->IsEnd()) {
      // A loop walked back on foot closes the line; a warp to its start does not.
      if (cur->loop && !cur->warpToStart) points.push_back(cur->GetFirstWP());
      break;
    }
    const Path* next = cur->GetNextShortestPath();
    // Stops at a path already drawn; a cycle of preferred branches would otherwise add points
    // without end.
    if (next && std::find(drawn.begin(), drawn.end(), next) != drawn.end()) break;
    cur = next;
  }
  return points;
}

}  // namespace vorn
