#include "game/decor/ui_decor.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"

namespace vorn {

void UI_AnimateScale::VisitFields(eng::FieldVisitor& v) {
  v("magnitude", magnitude);
}
void UI_AnimateScale::Start() {
  defaultScale = transform()->localScale();
  startTime_ = eng::Time::unscaledTime();
}
void UI_AnimateScale::Update() {
  const double t = eng::Time::unscaledTime() - startTime_;
  value = magnitude * static_cast<float>(0.5 + 0.5 * std::sin(10 * t));
  transform()->SetLocalScale(defaultScale + eng::Vec3(value));
}

void UI_Flashing::VisitFields(eng::FieldVisitor& v) {
  v("inverse", inverse)("min", min)("max", max)("frequency", frequency);
}
void UI_Flashing::Awake() {
  eng::CanvasGroup* g = GetComponent<eng::CanvasGroup>();
  if (!g) g = gameObject()->AddComponent<eng::CanvasGroup>();
  group_ = g;
}
void UI_Flashing::Update() {
  if (!group_ || frequency <= 0) return;
  // The factor runs from 0 to 1 / frequency, so above 1 Hz the fade stops short of the far end;
  // below 1 Hz it holds at the far end for the rest of the cycle instead of passing it.
  counter = std::fmod(counter + eng::Time::deltaTime(), 1.0f / frequency);
  const float t = std::clamp(counter, 0.0f, 1.0f);
  group_->alpha = inverse ? min + (max - min) * t : max + (min - max) * t;
}

}  // namespace vorn
