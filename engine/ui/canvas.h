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
#include "engine/ui/canvas_tree.h"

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
  // before children) and writes every element's position. Subtrees a canvas group makes
  // invisible (alpha 0) are left as they are until they show. Code and tests may call it at
  // any time; the frame calls RefreshCanvases.
  void UpdateCanvas();
  static void ForceUpdateCanvases();
  // UpdateCanvas for the root canvases that changed since their last layout: the hierarchy
  // (structureVersion), a RectTransform's values, the screen size, an element a layout group
  // places moved by code, a hidden subtree shown. The frame's LateUpdate, the event system and
  // the renderer call it. A layout group's fields changed by code apply at the next of those
  // changes or UpdateCanvas.
  static void RefreshCanvases();

  // Enabled root canvases on active objects, back to front.
  static std::vector<Canvas*> ActiveCanvases();
  // Enabled graphics on active objects under this canvas, back to front.
  std::vector<Graphic*> GraphicsInDrawOrder() const;
  // This root canvas's objects as the passes see them, rebuilt when the hierarchy changed.
  const CanvasTree& Tree() const;
  // The topmost graphic under the screen point that takes pointer hits (enabled, raycastTarget,
  // every group above blocking and none at alpha 0), or nullptr; all of them, topmost first.
  // They expect a current layout (RefreshCanvases).
  Graphic* RaycastTop(Vec2 screen) const;
  void RaycastAll(Vec2 screen, std::vector<Graphic*>& out) const;

  // Every call lays out in full, draw lists are rebuilt at every use and raycasts run with no
  // pointer: the work before these were cached, kept so tests and bench_interface_logic can
  // hold the caches against it.
  static inline bool uncached = false;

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
  void LayOut();
  Graphic* Raycast(Vec2 screen, std::vector<Graphic*>* all) const;
  // What the last layout saw (see RefreshCanvases).
  struct LayoutKey {
    std::uint64_t structure = ~std::uint64_t{0}, rects = 0;
    std::uint32_t subtree = 0;
    int width = 0, height = 0;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey CurrentKey() const;
  bool NeedsLayout() const;
  std::vector<int> hidden_;  // nodes the last layout left out
  std::uint64_t enableSeq_ = 0;
  mutable CanvasTree tree_;
  LayoutKey laidOut_;
  // Per-node scratch of the passes, kept for its capacity.
  std::vector<Vec2> sizes_;
  mutable std::vector<float> alphas_;
  mutable std::vector<char> blocks_;
  mutable std::vector<Graphic*> candidates_;
};

}  // namespace eng
