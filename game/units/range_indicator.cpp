#include "game/units/range_indicator.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace vorn {

void RangeIndicator::VisitFields(eng::FieldVisitor& v) {
  v("maxSegmentCount", maxSegmentCount)("radius", radius);
}

void RangeIndicator::Awake() {
  line = GetComponent<eng::LineRenderer>();
  if (line) {
    line->useWorldSpace = true;
    line->alignment = eng::LineAlignment::TransformZ;  // a flat band on the ground, not a camera-facing strip
  } else {
    eng::Log::Warning("RangeIndicator on \"" + gameObject()->name() +
                      "\" has no LineRenderer; no ring is drawn");
  }
  transform()->SetRotation(eng::math::Euler(90, 0, 0));
  // Show() on an inactive indicator wakes it here: stay visible then.
  if (!activeUnit) gameObject()->SetActive(false);
}

void RangeIndicator::Show(Unit* unit) {
  if (!unit) {
    Hide();
    return;
  }
  activeUnit = unit;
  refreshEveryFrame = unit->IsPreview();
  transform()->SetPosition(unit->GetPos());
  BuildPoints();
  gameObject()->SetActive(true);
}

void RangeIndicator::Hide() {
  activeUnit = nullptr;
  gameObject()->SetActive(false);
}

void RangeIndicator::Update() {
  Unit* unit = activeUnit.get();
  if (!unit || !unit->GetObj()->activeInHierarchy()) {
    Hide();
    return;
  }
  if (refreshEveryFrame) {
    transform()->SetPosition(unit->GetPos());
    BuildPoints();
  }
}

void RangeIndicator::BuildPoints() {
  Unit* unit = activeUnit.get();
  radius = unit->GetAttackRange();
  // At least one segment, so that an authored count of 0 draws a dot rather than dividing by 0.
  const int maxSegments = std::max(1, maxSegmentCount);
  if (unit->UseDirectionalTargeting()) {
    fov = unit->targetingFov;
    segments = std::max(1, static_cast<int>(std::ceil(fov * maxSegments / 360.0f)));
    const eng::Quat facing =
        unit->GetT()->rotation() * eng::math::AngleAxis(unit->targetingDir, eng::Vec3(0, 1, 0));
    angle = eng::math::EulerAngles(facing).y - fov / 2;
  } else {
    segments = maxSegments;
    fov = 360;
    angle = 0;
  }
  if (!line) return;
  // The same width at both ends: the band from half the radius to the full radius.
  const float width = radius * 0.5f;
  line->SetWidth(width, width);
  line->SetPositionCount(segments + 1);
  const eng::Vec3 centre = transform()->position();
  for (int i = 0; i <= segments; ++i) {
    const float a = (angle + static_cast<float>(i) * fov / static_cast<float>(segments)) * eng::kDeg2Rad;
    line->SetPosition(i, centre + eng::Vec3(eng::math::Sin(a), 0, eng::math::Cos(a)) * (radius - width / 2));
  }
}

}  // namespace vorn
