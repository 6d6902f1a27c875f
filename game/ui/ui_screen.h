#pragma once
// The base of every panel: its opacity goes through an opacity group (added when missing),
// it starts invisible at anchored position (0, 0), and shows and hides with a fade in real
// time.
//
// A screen that opens as a modal (pause, game over, message windows) also joins the modal
// stack while open: the Back key goes to the topmost one, and a pausing modal holds the game
// still. Pausing is one shared hold count: the first pausing modal to open remembers the game
// speed and sets it to 0, and the speed comes back only when the last one closes, whatever
// the order they close in.

#include <vector>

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
  // A modal removed while open leaves the stack and drops its hold without touching the
  // speed: a level that is left sets its own speed for the next.
  void OnDestroy() override;

  virtual void _Show(float duration = kFadeDuration) { _Show(false, duration); }
  // Interactable and blocking pointer hits; at once (opacity 1, active) or by a fade.
  virtual void _Show(bool instant, float duration = kFadeDuration);
  virtual void _Hide(float duration = kFadeDuration) { _Hide(false, duration); }
  virtual void _Hide(bool instant, float duration = kFadeDuration);

  // The Back key: the topmost open modal answers it (OnBack). True when a modal is open,
  // whether or not it closed: nothing under a modal sees the key.
  static bool HandleBack();
  static bool AnyModalOpen() { return !modalStack_.empty(); }
  static UIScreen* TopModal();
  static bool IsPauseHeld() { return pauseHolds_ > 0; }
  // The speed the game goes back to when the last pausing modal closes.
  static float HeldTimeScale() { return cachedTimeScale_; }
  bool IsModalOpen() const { return inStack_; }

  static void ResetStatics();

 protected:
  // Joins the modal stack (once); a pausing one also takes a pause hold.
  void EnterModal(bool pausing);
  // Leaves the stack and gives back its hold, if it has one.
  void LeaveModal();
  // What the Back key does to this modal when it is on top; false: it stays (nothing else
  // happens either).
  virtual bool OnBack() { return false; }

  eng::Ref<eng::GameObject> thisObj;
  eng::Ref<eng::RectTransform> rectT;
  eng::Ref<eng::CanvasGroup> canvasGroup;

 private:
  void DropHold(bool restoreSpeed);

  bool inStack_ = false;
  bool holdsPause_ = false;
  static inline std::vector<eng::Ref<UIScreen>> modalStack_;
  static inline int pauseHolds_ = 0;
  static inline float cachedTimeScale_ = 1;
};

}  // namespace vorn
