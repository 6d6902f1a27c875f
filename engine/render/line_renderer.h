#pragma once
// A strip through authored points, always facing the camera: beams, lightning, range rings.
// Points are world positions, or local to the object when useWorldSpace is off. Width and
// colour go from the start values to the end values along the line. The texture is stretched
// once along the line or tiled once per world unit; the material's "_MainTex" offset scrolls it.

#include <span>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/ribbon.h"

namespace eng {

enum class LineTextureMode { Stretch, Tile };
std::span<const char* const> EnumNames(LineTextureMode*);
// View: the strip turns to face the camera. TransformZ: it lies in the plane across the
// object's z axis (a ring on the ground whose object is laid flat).
enum class LineAlignment { View, TransformZ };
std::span<const char* const> EnumNames(LineAlignment*);

class LineRenderer final : public Renderer {
  ENG_COMPONENT(LineRenderer)

 public:
  std::vector<Vec3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1.0f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  bool useWorldSpace = true;
  bool loop = false;  // joins the last point back to the first
  LineTextureMode textureMode = LineTextureMode::Stretch;
  LineAlignment alignment = LineAlignment::View;

  RendererKind kind() const override { return RendererKind::Line; }
  int positionCount() const { return static_cast<int>(positions.size()); }
  // New points are (0, 0, 0); existing ones are kept.
  void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
  // Out-of-range indices are ignored (set) or read as zero (get), with a warning.
  void SetPosition(int index, const Vec3& p);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::span<const Vec3> ps) { positions.assign(ps.begin(), ps.end()); }
  void SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }

  // World-space points with their widths, colours and texture coordinate.
  std::vector<RibbonPoint> RibbonPoints() const;

  void VisitFields(FieldVisitor& v) override {
    v("positions", positions)("startWidth", startWidth)("endWidth", endWidth)(
        "widthMultiplier", widthMultiplier)("startColor", startColor)("endColor", endColor)(
        "useWorldSpace", useWorldSpace)("loop", loop)("textureMode", textureMode)("alignment", alignment);
    Renderer::VisitFields(v);
  }

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;
};

// Colour interpolation shared by the effect renderers.
Color LerpColor(const Color& a, const Color& b, float t);

}  // namespace eng
