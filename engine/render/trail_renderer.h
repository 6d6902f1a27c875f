#pragma once
// A fading strip behind a moving object. After the frame's movement (LateUpdate) the object's
// position is recorded when it moved at least minVertexDistance; points older than `time`
// game seconds drop off. Width and colour go from start (at the object) to end (oldest point).

#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/ribbon.h"

namespace eng {

class TrailRenderer final : public Renderer {
  ENG_COMPONENT(TrailRenderer)

 public:
  float time = 0.5f;  // seconds a point lives
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;

  RendererKind kind() const override { return RendererKind::Trail; }
  // Forgets every recorded point (a pooled projectile reused elsewhere must not streak).
  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vec3 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)).position; }

  void LateUpdate() override;
  // Records/ages points at game time `now`; LateUpdate calls it with the clock's time.
  void Step(double now);
  // The current position first, then recorded points from newest to oldest.
  std::vector<RibbonPoint> RibbonPoints(double now) const;

  void VisitFields(FieldVisitor& v) override {
    v("time", time)("startWidth", startWidth)("endWidth", endWidth)("startColor", startColor)(
        "endColor", endColor)("minVertexDistance", minVertexDistance)("emitting", emitting);
    Renderer::VisitFields(v);
  }

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;

 private:
  struct Point {
    Vec3 position;
    double time;
  };
  std::vector<Point> points_;  // oldest first
};

}  // namespace eng
