#pragma once
// The ring that shows a unit's attack range: a thick line on the ground covering the band
// from half the range to the full range, a full circle or, for a unit with a narrower field
// of view, the arc it can target. One per scene, shown and hidden by the selection.

#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"
#include "game/units/unit.h"

namespace vorn {

class RangeIndicator : public eng::Behaviour {
  ENG_COMPONENT(RangeIndicator)

 public:
  int maxSegmentCount = 50;  // segments of a full circle
  float radius = 2;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  // Shows the ring for unit (nullptr hides it). A tower placement preview is followed and
  // redrawn every frame.
  void Show(Unit* unit);
  void Hide();

  int GetSegments() const { return segments; }
  float GetFov() const { return fov; }
  float GetStartAngle() const { return angle; }
  Unit* GetActiveUnit() const { return activeUnit.get(); }

 private:
  void BuildPoints();

  bool refreshEveryFrame = false;
  int segments = 50;
  float fov = 360;
  float angle = 0;  // start of the arc, degrees clockwise from the world's forward axis
  CreationRef<eng::LineRenderer> line;
  eng::Ref<Unit> activeUnit;
};

}  // namespace vorn
