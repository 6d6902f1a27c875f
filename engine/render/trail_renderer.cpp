/*
 * Records where the object has been and turns that into ribbon points. Step ages and extends the
 * list after movement; RibbonPoints reads it, deriving width and colour from each point's age.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/render/line_renderer.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"

namespace eng {

void TrailRenderer::LateUpdate() {
  Step(Time::time());
}

void TrailRenderer::Step(double now) {
  const double limit = now - time;
  // Points are stored oldest first, so everything before the first young enough one goes. With
  // time 0.5 and now 10, points recorded at 9.5 or earlier drop.
  points_.erase(points_.begin(),
                std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return p.time > limit; }));
  // Ageing comes first, so a trail that stopped emitting still fades out.
  if (!emitting) return;
  const Vec3 here = transform()->position();
  if (points_.empty() || glm::length(here - points_.back().position) >= minVertexDistance)
    points_.push_back(Point{here, now});
}

std::vector<RibbonPoint> TrailRenderer::RibbonPoints(double now) const {
  std::vector<RibbonPoint> out;
  if (points_.empty()) return out;
  auto at = [&](const Vec3& p, double born) {
    // A point 0.25 s old with time 0.5 gets t = 0.5; a zero time gives 1 instead of dividing by
    // zero.
    const float t = time > 0 ? std::clamp(static_cast<float>((now - born) / time), 0.0f, 1.0f) : 1.0f;
    return RibbonPoint{p, startWidth + (endWidth - startWidth) * t, LerpColor(startColor, endColor, t), t};
  };
  const Vec3 head = transform()->position();
  // Recorded points lag by up to minVertexDistance, so the live position closes the gap.
  if (emitting && glm::length(head - points_.back().position) > 1e-6f) out.push_back(at(head, now));
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) out.push_back(at(it->position, it->time));
  return out;
}

std::shared_ptr<Material> TrailRenderer::DefaultMaterial() const {
  static const auto def = [] {
    auto m = std::make_shared<Material>("Default-Trail");
    m->lit = false;
    m->blend = BlendMode::Transparent;
    return m;
  }();
  return def;
}

}  // namespace eng
