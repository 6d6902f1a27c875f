#pragma once
// The ability bar: one button per ability in play (button i is ability i of the ability
// manager), each with its cooldown slider, use-limit label and "used" overlay, and a
// clear-selection button that cancels a pending target pick. A press checks readiness: a
// ready ability that needs a target is armed through the input controller, one that needs none
// fires at once, anything else is refused with its reason. In touch mode a first tap on an
// ability that needs no target only highlights it (tooltip shown) and a second tap fires it.
// Without an ability manager the bar hides itself.
//
// Authored fields: "abilityButtons" (one template button; hidden and cloned as "Button0",
// "Button1", ... under the same parent, so the template must not carry those names), and
// "buttonClearSelect". The template's children: first child the cooldown slider, "Image"
// (icon), "Text" (use-limit text "2/3"), "ImageAlt" (the "used" overlay), "Highlight".
//
// It installs the input controller's ability-bar entries (UIControl::hooks) while it lives.

#include <vector>

#include "engine/scene/game_object.h"
#include "game/ui/ui_object.h"
#include "game/ui/ui_screen.h"

namespace eng {
class Slider;
}  // namespace eng

namespace vorn {

class Ability;

class UIAbilityButton : public UIScreen {
  ENG_COMPONENT(UIAbilityButton)

 public:
  std::vector<UIButton> abilityButtons;
  std::vector<eng::Ref<eng::Slider>> cooldownSlider;
  eng::Ref<eng::GameObject> buttonPrefab;
  UIButton buttonClearSelect;
  // While set, presses are ignored (the tutorial holds the bar).
  bool disableAbilitySelection = false;
  int touchModeButtonIdx = -1;
  int pendingTgtSelectIdx = -1;

  static inline eng::Ref<UIAbilityButton> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // A button for a newly granted ability; a replacement refreshes the button it replaced.
  static void NewAbility(Ability* ability);
  static void ClearSelect();
  static void ClearTouchModeSelect();
  static bool IsDisabled() { return instance && instance->disableAbilitySelection; }
  static void SetDisableAbilitySelection(bool flag) {
    if (instance) instance->disableAbilitySelection = flag;
  }

  void AddButton(int idx, Ability* ability);
  void OnAbilityButton(eng::GameObject* butObj, int pointerID);
  void OnHoverButton(eng::GameObject* butObj);
  void OnExitButton(eng::GameObject* butObj);
  void OnActivateAbility(Ability* ability);
  void _ClearSelect();
  void _ClearTouchModeSelect();

  static void ResetStatics() { instance = nullptr; }

 private:
  static eng::Vec3 ViewCentre();
  std::vector<eng::Ref<eng::GameObject>> authoredButtons_;

  void RefreshButton(UIButton& b, Ability* ability);
  void SetHighlight(int idx, bool on);
  void ShowClearButton(bool on);
  // The ability waiting for a target in the manager, else the one armed in the controller.
  static int PendingIdx();
};

}  // namespace vorn
