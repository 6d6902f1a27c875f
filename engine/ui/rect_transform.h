#pragma once
// The rectangle of an interface element, laid out against its parent's rectangle.
//
// Anchors (0..1 of the parent rectangle) fix the corners of a region in the parent; sizeDelta
// is the element's size minus that region's size; the pivot (0..1 of the element) is the point
// anchoredPosition places, measured from the anchor point between the anchors interpolated by
// the pivot. The element's own rectangle is in its local space with the pivot at the origin.
//
// The object's Transform keeps the local position: this component writes it from the
// anchored position when the parent rectangle or the anchors change, and takes it back when
// code moved the Transform itself (overlays set local positions every frame). The canvas at
// the root decides what a world unit is (see Canvas), so world corners go through it.
// An element without a parent rectangle does not move its Transform; its size is sizeDelta.

#include <array>
#include <cstdint>
#include <span>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace eng {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Lower edges inclusive, upper edges exclusive, so neighbours never both contain a point.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

// Alignment of text in its rectangle and of children in a layout group.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
std::span<const char* const> EnumNames(TextAnchor*);
// 0 left, 0.5 centre, 1 right.
float HorizontalAlignment(TextAnchor a);
// 0 top, 0.5 middle, 1 bottom (measured downwards, as text and layouts fill).
float VerticalAlignmentFromTop(TextAnchor a);

class RectTransform final : public Component {
  ENG_COMPONENT(RectTransform)

 public:
  enum class Axis { Horizontal, Vertical };

  // The element's RectTransform, added when the object has none.
  static RectTransform* Of(GameObject* go);

  void VisitFields(FieldVisitor& v) override;

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 a);
  void SetAnchorMax(Vec2 a);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 p);
  void SetSizeDelta(Vec2 s);

  Vec2 anchoredPosition();
  void SetAnchoredPosition(Vec2 p);

  // Size of the rectangle; setting it keeps the anchors and changes sizeDelta.
  Vec2 size() const;
  float width() const { return size().x; }
  float height() const { return size().y; }
  void SetSize(Vec2 s);
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetWidth(float w) { SetSizeWithCurrentAnchors(Axis::Horizontal, w); }
  void SetHeight(float h) { SetSizeWithCurrentAnchors(Axis::Vertical, h); }

  // In local space: the pivot is the origin.
  Rect rect() const;

  // Transform pass-throughs that keep the anchored position in step.
  Vec3 localPosition();
  void SetLocalPosition(const Vec3& p);
  Vec3 position();
  void SetPosition(const Vec3& p);
  Vec3 localScale() const;
  void SetLocalScale(const Vec3& s);

  // World corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
  std::array<Vec3, 4> GetWorldCorners();
  std::array<Vec3, 4> GetLocalCorners() const;
  // A world point in this element's local plane (z dropped).
  Vec2 WorldToLocal(const Vec3& world);

  // Counts changes of anchors, pivot, size and anchored position through the setters, which
  // can move other elements (stretched children, layouts); a Transform moved directly moves
  // only itself and is not counted.
  static std::uint64_t changeVersion() { return changes_; }

  // The RectTransform of the parent object, or nullptr.
  RectTransform* parentRect() const;

  // Writes the local position from the anchored position (or takes back a local position
  // that code set directly). SyncUp does it for every ancestor first, so world values are
  // current. Queries here call them; renderers call Canvas::ForceUpdateCanvases.
  void Sync();
  void SyncUp();
  // Sync against a parent the caller already holds (its RectTransform, or nullptr, and its
  // size): the canvas layout walks parents first and hands each one down, so an element
  // neither looks its parent up nor walks its ancestors for their sizes. `parentSize` must be
  // the parent's current size().
  void SyncUnder(const RectTransform* parent, Vec2 parentSize);
  // The Transform's local position is not the one this component last wrote.
  bool MovedByCode() const;
  // Already has these values and was not moved by code: setting them would change nothing.
  bool Holds(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchoredPosition) const {
    return anchorMin_ == anchorMin && anchorMax_ == anchorMax && sizeDelta_ == sizeDelta &&
           anchoredPosition_ == anchoredPosition && !MovedByCode();
  }
  // size() for a parent of size `parentSize`.
  Vec2 SizeIn(Vec2 parentSize) const { return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_; }

 private:
  Vec2 AnchorReference(const RectTransform* parent) const;
  Vec2 AnchorReference(const Rect& parentRect) const;
  void ApplyUnder(const RectTransform* parent, Vec2 parentSize);
  void Apply();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0, 0};
  Vec2 sizeDelta_{100, 100};
  // The local x, y this component last wrote; a different value means code moved the Transform.
  Vec2 applied_{0, 0};
  bool hasApplied_ = false;
  static inline std::uint64_t changes_ = 0;
};

}  // namespace eng
