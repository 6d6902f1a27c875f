#pragma once
// A value between minValue and maxValue, shown by stretching fillRect (its anchors along the
// slider's axis) and placing handleRect. Set by code or by pressing / dragging on the slider;
// every change of the value runs onValueChanged with the new value.

#include <span>

#include "engine/scene/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
std::span<const char* const> EnumNames(SliderDirection*);

class Slider final : public Selectable, public IDragHandler {
  ENG_COMPONENT(Slider)

 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  Slider() = default;
  Slider(const Slider& o) = default;
  void VisitFields(FieldVisitor& v) override;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Changing a bound clamps the value again (and reports the change).
  void SetMinValue(float v);
  void SetMaxValue(float v);

  float value() const { return value_; }
  // Clamped to the bounds (and rounded with wholeNumbers); listeners run only on a change.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0..1 between the bounds.
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void Awake() override;
  void OnEnable() override { UpdateVisuals(); }

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& e);
  bool reversed() const;
  int axis() const;

  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
};

}  // namespace eng
