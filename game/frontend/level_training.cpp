/*
 * Helpers for tutorial steps that accept missing objects, so a scene can leave out an arrow, a
 * label or a platform. Child is the lookup beneath ShowChild and ShowButtonHint. SlowTime is the
 * one part with state: it counts nested holds on the global time scale.
 */
#include "game/frontend/level_training.h"

#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/core/vorn.h"
#include "game/paths/build_platform.h"
#include "game/ui/ui_ability_button.h"

namespace vorn::training {

eng::GameObject* Child(const eng::GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  eng::Transform* t = parent->transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}

void ShowChild(const eng::GameObject* parent, std::string_view name, bool on) {
  if (eng::GameObject* c = Child(parent, name)) c->SetActive(on);
}

void ShowButtonHint(const eng::GameObject* button, bool on, const std::string& text, eng::Color color) {
  eng::GameObject* arrow = Child(button, kArrow);
  eng::GameObject* label = Child(button, kText);
  // Text and colour are written only when showing, so a caller passes the wanted text on each
  // show; hiding leaves the old content in place.
  if (on) {
    if (arrow)
      if (auto* g = arrow->GetComponent<eng::Graphic>()) g->color = color;
    if (auto* t = label ? label->GetComponent<eng::Text>() : nullptr) {
      t->text = text;
      t->color = color;
    }
  }
  if (arrow) arrow->SetActive(on);
  if (label) label->SetActive(on);
}

eng::GameObject* AbilityButtonRow(const UIAbilityButton* bar) {
  if (!bar || !bar->buttonPrefab) return nullptr;
  eng::Transform* row = bar->buttonPrefab->transform()->parent();
  return row ? row->gameObject() : nullptr;
}

void LockPlatform(BuildPlatform* platform, bool locked) {
  // Unlocking sets the platform layer whatever layer the object had before, as no earlier layer is
  // remembered.
  if (platform) platform->gameObject()->SetLayer(locked ? 0 : VORN::GetLayerPlatform());
}

void LockPlatforms(const std::vector<eng::Ref<BuildPlatform>>& platforms, bool locked) {
  for (const eng::Ref<BuildPlatform>& p : platforms) LockPlatform(p.get(), locked);
}

void SlowTime::Hold(float speed) {
  // Only the first hold reads the scale. From speed 1, two calls of Hold(0.1) cache 1 once; the
  // first Release changes nothing and the second sets 1 again.
  if (holds_++ == 0) cached_ = eng::Time::timeScale();
  eng::Time::SetTimeScale(speed);
}

void SlowTime::Release() {
  if (holds_ == 0) return;
  if (--holds_ == 0) eng::Time::SetTimeScale(cached_);
}

}  // namespace vorn::training
