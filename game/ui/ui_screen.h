#pragma once
// The base of every panel: its opacity goes through an opacity group (added when missing),
// it starts invisible at anchored position (0, 0), and shows and hides with a fade in real
// time.

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace eng {
class CanvasGroup;
class RectTransform;
}  // namespace eng

namespace vorn {

class UIScreen : public eng::Behaviour {
  ENG_COMPONENT(UIScreen)

 public:
  static constexpr float kFadeDuration = 0.25f;

  void Awake() override;

  virtual void _Show(float duration = kFadeDuration) { _Show(false, duration); }
  // Interactable and blocking pointer hits; at once (opacity 1, active) or by a fade.
  virtual void _Show(bool instant, float duration = kFadeDuration);
  virtual void _Hide(float duration = kFadeDuration) { _Hide(false, duration); }
  virtual void _Hide(bool instant, float duration = kFadeDuration);

 protected:
  eng::Ref<eng::GameObject> thisObj;
  eng::Ref<eng::RectTransform> rectT;
  eng::Ref<eng::CanvasGroup> canvasGroup;
};

}  // namespace vorn
