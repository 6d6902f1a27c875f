/*
 * Holds a slider's value, shows it by moving the anchors of the fill and handle, and sets it from
 * the pointer. Value changes made through Set are clamped, drawn and then announced. A press or
 * drag becomes a fraction of the track and takes the same path through SetNormalizedValue.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng {

std::span<const char* const> EnumNames(SliderDirection*) {
  static const char* const n[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
  return n;
}

void Slider::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v("minValue", min_)("maxValue", max_)("wholeNumbers", wholeNumbers)("value", value_)(
      "direction", direction)("fillRect", fillRect)("handleRect", handleRect);
}

bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}
int Slider::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

float Slider::ClampValue(float v) const {
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = ClampValue(v);
  if (v == value_) {
    // Redrawn even when the value is the same, because a new minimum or maximum moves its place on
    // the track.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  if (min_ == max_) return 0;
  // Also works with the ends swapped: minimum 10, maximum 0 and value 2.5 give -7.5 / -10 = 0.75.
  // Equal ends are handled above to avoid dividing by zero.
  return math::Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float n) {
  SetValue(min_ + (max_ - min_) * math::Clamp01(n));
}

void Slider::Awake() {
  // Brings a loaded value into range without invoking onValueChanged.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int i = axis();
  const float n = normalizedValue();
  // Only the slider's axis is changed. Reversed at 0.25, the fill spans 0.75 to 1 and the handle
  // sits at 0.75.
  if (RectTransform* f = fillRect.get()) {
    Vec2 lo = f->anchorMin(), hi = f->anchorMax();
    lo[i] = reversed() ? 1 - n : 0;
    hi[i] = reversed() ? 1 : n;
    f->SetAnchors(lo, hi);
  }
  if (RectTransform* h = handleRect.get()) {
    Vec2 lo = h->anchorMin(), hi = h->anchorMax();
    lo[i] = hi[i] = reversed() ? 1 - n : n;
    h->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  if (!IsInteractable()) return;
  // The track is the parent of the fill (or of the handle), else the slider itself.
  RectTransform* track = nullptr;
  if (fillRect) track = fillRect->parentRect();
  if (!track && handleRect) track = handleRect->parentRect();
  if (!track) track = RectTransform::Of(gameObject());
  Canvas* c = Canvas::RootCanvasOf(gameObject());
  if (!c) return;
  const Rect r = track->rect();
  const int i = axis();
  if (r.size()[i] <= 0) return;
  const Vec2 local = track->WorldToLocal(c->ScreenToWorldPoint(e.position));
  // The rectangle's minimum is subtracted because local coordinates start at the pivot: on a track
  // from -100 to 100, a local 50 gives 150 / 200 = 0.75. Positions beyond the ends clamp to 0 or
  // 1.
  float n = math::Clamp01((local[i] - r.min()[i]) / r.size()[i]);
  if (reversed()) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
  SetFromPointer(e);
}

}  // namespace eng
