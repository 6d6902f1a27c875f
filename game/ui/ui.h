#pragma once
// Helpers every panel and button of the level interface shares: colour tags, fades, a
// real-time wait, the interface scale, the pointer-over-interface test, cloning of interface
// objects and rectangle corners. Fades and waits run on a holder object ("UI_Utility") made on
// demand in the active scene, so they outlive the panel that asked and run while paused.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"

namespace eng {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace eng

namespace vorn {

// Pointer enter / exit, and pointer down / up with the event's pointer id.
using Callback = std::function<void(eng::GameObject* uiObj)>;
using CallbackInputDependent = std::function<void(eng::GameObject* uiObj, int pointerID)>;

class UI : public eng::Behaviour {
  ENG_COMPONENT(UI)

 public:
  static inline eng::Ref<UI> instance;

  // Makes the holder in the active scene if there is none.
  static void Init();
  static float GetScaleReferenceWidth();
  // Reference width / screen width in pixels.
  static float GetScaleFactor();
  // A negative id with touches present asks about the first finger.
  static bool IsCursorOnUI(int inputID = -1);
  // IsCursorOnUI() as the hub's answer (installed with the type registration).
  static void AnswerPointerOnUI(bool& onUI) { onUI = IsCursorOnUI(-1); }

  // A copy under the same parent named `name` (the source's name when empty), at the source's
  // local position plus posOffset, with the source's local scale.
  static eng::GameObject* Clone(eng::GameObject* srcObj, const std::string& name = "",
                                eng::Vec3 posOffset = eng::Vec3(0));
  // World corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
  static eng::Vec3 GetCorner(eng::RectTransform* rectT, int corner);
  // "999", "1,000", "1,005"; one separator only ("1234,567").
  static std::string IntToString(int val);

  static std::string GetColor1String() { return "<color=#ff9600ff>"; }
  static std::string GetColor2String() { return "<color=#ffC864ff>"; }
  static std::string GetColor3String() { return "<color=#ffe1afff>"; }
  static std::string GetColor4String() { return "<color=#ff3232ff>"; }
  static std::string TextWColor1(const std::string& t) { return GetColor1String() + t + "</color>"; }
  static std::string TextWColor2(const std::string& t) { return GetColor2String() + t + "</color>"; }
  static std::string TextWColor3(const std::string& t) { return GetColor3String() + t + "</color>"; }
  static std::string TextWColor4(const std::string& t) { return GetColor4String() + t + "</color>"; }
  static std::string HighlightText(const std::string& t) { return "<B><I>" + t + "</I></B>"; }
  static std::string HighlightTextColor1(const std::string& t) { return HighlightText(TextWColor1(t)); }
  static std::string HighlightTextColor2(const std::string& t) { return HighlightText(TextWColor2(t)); }
  static std::string HighlightTextColor3(const std::string& t) { return HighlightText(TextWColor3(t)); }
  static std::string HighlightTextColor4(const std::string& t) { return HighlightText(TextWColor4(t)); }

  // img shows the texture at `path` (as a sprite named after it); nothing without an image.
  static void SetSprite(eng::Image* img, const std::string& path);

  // Index of the first element wrapping uiObj; 0 when none does (so a stray callback acts on
  // element 0, as the panels expect).
  template <class T>
  static int GetItemIndex(const eng::GameObject* uiObj, const std::vector<T>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].rootObj.get() == uiObj) return static_cast<int>(i);
    return 0;
  }

  // Ends once `time` real seconds have passed (game speed and pause do not count).
  static eng::Routine WaitForRealSeconds(float time);

  // Fades in unscaled time. A new fade on a group stops the one still running on it, so a
  // quick hide-then-show is not undone by the older fade-out finishing last.
  static void FadeIn(eng::CanvasGroup* cg, float duration = 0.25f, eng::GameObject* obj = nullptr);
  static void FadeOut(eng::CanvasGroup* cg, float duration = 0.25f, eng::GameObject* obj = nullptr);
  static void Fade(eng::CanvasGroup* cg, float duration, float startValue, float endValue);
  // Ends the fade running on that group, if any (an instant show or hide).
  static void StopFade(eng::CanvasGroup* cg);

  void Awake() override;
  void OnDestroy() override;

  static void ResetStatics();

 private:
  static void StartFade(eng::CanvasGroup* cg, float duration, float startValue, float endValue,
                        eng::GameObject* obj);
  static eng::Routine FadeRoutine(eng::Ref<eng::CanvasGroup> cg, float duration, float startValue,
                                  float endValue, eng::Ref<eng::GameObject> obj);

  std::vector<std::pair<eng::Ref<eng::CanvasGroup>, eng::RoutineHandle>> fades_;
};

}  // namespace vorn
