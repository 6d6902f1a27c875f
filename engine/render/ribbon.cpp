/*
 * Turns a polyline into triangles in two passes: first a unit sideways vector per point, then two
 * triangles per neighbouring pair. Both segments meeting at a point use the same sideways vector,
 * so their edges join without a gap.
 */
#include "engine/render/ribbon.h"

namespace eng {

void BuildRibbon(std::span<const RibbonPoint> points, const Vec3& cameraPosition,
                 std::vector<RibbonVertex>& out, const Vec3* planeNormal) {
  const size_t n = points.size();
  if (n < 2) return;
  std::vector<Vec3> side(n);
  // Serves until a usable direction turns up, so degenerate points at the start widen along x.
  Vec3 lastSide(1, 0, 0);
  for (size_t i = 0; i < n; ++i) {
    // Tangent averaged over the neighbouring segments so joints do not pinch.
    const Vec3 prev = points[i > 0 ? i - 1 : i].position;
    // At either end the point stands in for its missing neighbour, leaving the tangent of the
    // single segment there.
    const Vec3 next = points[i + 1 < n ? i + 1 : i].position;
    Vec3 tangent = next - prev;
    const Vec3 across = planeNormal ? *planeNormal : cameraPosition - points[i].position;
    Vec3 s = glm::cross(tangent, across);
    const float len = glm::length(s);
    // Degenerate (repeated points, or looking straight along the strip): keep the last side.
    s = len > 1e-8f ? s / len : lastSide;
    lastSide = s;
    side[i] = s;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const RibbonPoint& a = points[i];
    const RibbonPoint& b = points[i + 1];
    // Half the width goes to each side: width 0.2 puts the edges 0.1 from the point.
    const Vec3 a0 = a.position - side[i] * (a.width * 0.5f), a1 = a.position + side[i] * (a.width * 0.5f);
    const Vec3 b0 = b.position - side[i + 1] * (b.width * 0.5f),
               b1 = b.position + side[i + 1] * (b.width * 0.5f);
    const RibbonVertex va0{a0, Vec2(a.u, 0), a.color}, va1{a1, Vec2(a.u, 1), a.color};
    const RibbonVertex vb0{b0, Vec2(b.u, 0), b.color}, vb1{b1, Vec2(b.u, 1), b.color};
    out.insert(out.end(), {va0, vb0, vb1, va0, vb1, va1});
  }
}

}  // namespace eng
