#pragma once
// Draws the route walking creeps take from one path to the end of the network as a line whose
// texture scrolls along it, and draws it again after every tower placed or removed (towers on
// build platforms reshape and cut routes). It only reads the network.
//
// The redraw waits two frames after the hub's new-tower event: a platform re-plans its routes
// one frame after the change, and the line must read the re-planned routes. Redraws are not
// cancelled; each builds the whole line from the network as it stands then. The walk follows
// each path's preferred next path for walking creeps and stops where there is none (no open
// route), at an end, or at a path it has already drawn (an authored cycle).
//
// The scroll offset is game time x scrollSpeed, so the line stands still while the game is
// paused.

#include <vector>

#include "engine/math/math.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"
#include "engine/time/routine.h"

namespace vorn {

class Path;
class UnitTower;

class PathIndicator : public eng::Behaviour {
  ENG_COMPONENT(PathIndicator)

 public:
  eng::Ref<Path> path;               // where the drawn route begins
  eng::Ref<eng::LineRenderer> rend;  // the line; the object's own when not set
  float scrollSpeed = 0.5f;          // texture widths per second
  // Lifts every point above the route, which runs on the ground and on platforms.
  float heightOffset = 0;

  void VisitFields(eng::FieldVisitor& v) override {
    v("path", path)("rend", rend)("scrollSpeed", scrollSpeed)("heightOffset", heightOffset);
  }
  void CheckFields(eng::FieldCheck& check) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // Hub handler: a tower was placed (or removed, tower null); redraws two frames later.
  void UpdatePath(UnitTower* tower);

  // The points of the route from `from` as they stand now (empty without a path).
  static std::vector<eng::Vec3> CollectRoute(const Path* from);

 private:
  eng::Routine _UpdatePath();
  void Redraw();
};

}  // namespace vorn
