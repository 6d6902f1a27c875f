/*
 * Turns the points of a line into world-space ribbon points, each with a width, colour and texture
 * coordinate taken from its distance along the line. RibbonPoints works from the current fields on
 * each call and caches nothing, so an edit shows up in the next call. The enum name tables follow
 * enumerator order.
 */
#include "engine/render/line_renderer.h"

#include <string>

#include "engine/log/log.h"
#include "engine/scene/transform.h"

namespace eng {

std::span<const char* const> EnumNames(LineTextureMode*) {
  static const char* const names[] = {"Stretch", "Tile"};
  return names;
}

std::span<const char* const> EnumNames(LineAlignment*) {
  static const char* const names[] = {"View", "TransformZ"};
  return names;
}

// t is not clamped: values outside 0..1 extrapolate beyond a or b.
Color LerpColor(const Color& a, const Color& b, float t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range (" +
                 std::to_string(positionCount()) + " points)");
    return;
  }
  positions[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("LineRenderer.GetPosition: index " + std::to_string(index) + " out of range (" +
                 std::to_string(positionCount()) + " points)");
    return Vec3(0);
  }
  return positions[index];
}

std::vector<RibbonPoint> LineRenderer::RibbonPoints() const {
  std::vector<Vec3> world;
  world.reserve(positions.size() + 1);
  const Mat4* m = useWorldSpace ? nullptr : &transform()->localToWorldMatrix();
  for (const Vec3& p : positions) world.push_back(m ? Vec3(*m * Vec4(p, 1)) : p);
  // Repeating the first point closes the line, so a square of 4 points yields 5 and its last edge
  // counts in the length. With two points the closing edge would only retrace the first.
  if (loop && world.size() > 2) world.push_back(world.front());

  float total = 0;
  for (size_t i = 1; i < world.size(); ++i) total += glm::length(world[i] - world[i - 1]);
  std::vector<RibbonPoint> out;
  out.reserve(world.size());
  float along = 0;
  for (size_t i = 0; i < world.size(); ++i) {
    if (i > 0) along += glm::length(world[i] - world[i - 1]);
    // Points at distances 0, 1 and 4 get t = 0, 0.25 and 1, so widths from 1 to 3 give 1.5 at the
    // middle one. If all points coincide, t goes by index instead of dividing by zero.
    const float t = total > 0 ? along / total : (world.size() > 1 ? float(i) / float(world.size() - 1) : 0);
    const float width = (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
    const float u = textureMode == LineTextureMode::Tile ? along : t;
    out.push_back(RibbonPoint{world[i], width, LerpColor(startColor, endColor, t), u});
  }
  return out;
}

std::shared_ptr<Material> LineRenderer::DefaultMaterial() const {
  static const auto def = [] {
    auto m = std::make_shared<Material>("Default-Line");
    m->lit = false;
    m->blend = BlendMode::Transparent;
    return m;
  }();
  return def;
}

}  // namespace eng
