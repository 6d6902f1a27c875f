#pragma once
// Camera-facing strips through a list of points: the geometry of lines and trails, built on the
// CPU each frame. Each point is widened sideways, perpendicular to both the strip and the view
// direction.

#include <span>
#include <vector>

#include "engine/math/math.h"

namespace eng {

struct RibbonPoint {
  Vec3 position;
  float width;
  Color color;
  float u;  // texture coordinate along the strip
};

struct RibbonVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

// Appends two triangles per segment (v = 0 on one edge, 1 on the other). Fewer than two points
// add nothing.
// The strip's width runs across the tangent and the direction to the camera, or, with a plane
// normal, across the tangent within the plane of that normal.
void BuildRibbon(std::span<const RibbonPoint> points, const Vec3& cameraPosition,
                 std::vector<RibbonVertex>& out, const Vec3* planeNormal = nullptr);

}  // namespace eng
