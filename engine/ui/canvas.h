#pragma once
// The root of an interface: a screen overlay whose rectangle is the screen scaled to a
// reference width, so one canvas unit = screen pixels × referenceWidth / screen width at any
// resolution. Its Transform is scaled by worldScale, which is what a world unit of the
// interface is (tooltip offsets are given in those units); the pivot (centre by default) sits
// at the Transform's position. Drawing and hit testing map the canvas rectangle onto the whole
// screen whatever its world placement.
//
// A canvas inside another canvas adds nothing: its elements belong to the outer one.
// Draw order: canvases by sortingOrder (then the order they were enabled), inside a canvas
// depth first in sibling order, so later siblings and children draw on top.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace eng {

class Graphic;
class RectTransform;

class Canvas final : public Component {
  ENG_COMPONENT(Canvas)

 public:
  static constexpr float kReferenceWidth = 1366;

  int sortingOrder = 0;
  float referenceWidth = kReferenceWidth;
  float worldScale = 0.01f;

  Canvas() = default;
  Canvas(const Canvas& o);
  ~Canvas() override;
  void VisitFields(FieldVisitor& v) override {
    v("sortingOrder", sortingOrder)("referenceWidth", referenceWidth)("worldScale", worldScale);
  }

  // Canvas units per screen pixel: referenceWidth / screen width (non-positive widths read as 1).
  static float ScaleFactorFor(int screenWidth, float referenceWidth = kReferenceWidth);
  // For the current screen (eng::Input's screen size).
  float GetScaleFactor() const;
  // The canvas rectangle in canvas units for the current screen.
  Vec2 canvasSize() const;

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The outermost canvas on `go` or above it.
  static Canvas* RootCanvasOf(const GameObject* go);

  // Root canvases: sets the rectangle and scale, runs the enabled layout groups (parents
  // before children) and writes every element's position. Runs in LateUpdate and before the
  // event system handles pointers; a renderer or a test may call it at any time.
  void UpdateCanvas();
  static void ForceUpdateCanvases();

  // Enabled root canvases on active objects, back to front.
  static std::vector<Canvas*> ActiveCanvases();
  // Enabled graphics on active objects under this canvas, back to front.
  std::vector<Graphic*> GraphicsInDrawOrder() const;

  // Screen pixels (origin bottom-left) to the point of the canvas plane in world space, and back.
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(const Vec3& world) const;
  // World space to screen pixels in x, y (z keeps the canvas-local depth).
  Mat4 WorldToScreenMatrix() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  RectTransform* rect() const;
  // Rectangle size and Transform scale of a root canvas for the current screen.
  void SyncRoot() const;
  std::uint64_t enableSeq_ = 0;
};

}  // namespace eng
