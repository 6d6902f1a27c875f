/*
 * Runs the row of ability buttons: it clones them from a hidden template, repaints them each frame
 * and turns presses into casts or pending target picks. Start fills the row in ability order, and
 * the handlers turn a pressed object back into that index. An ability that needs a target is only
 * armed through UIControl, and the activation event later resets highlight, label and tooltip. The
 * armed button and the first-tapped one are held in pendingTgtSelectIdx and touchModeButtonIdx,
 * where -1 means none.
 */
#include "game/ui/ui_ability_button.h"

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/abilities/ability_manager.h"
#include "game/building/select_control.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/vorn.h"
#include "game/ui/camera_control.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_placement.h"
#include "game/ui/ui_tooltip.h"
#include "game/units/unit.h"

namespace vorn {

namespace {

// Switches the image's whole object, not just the component; a button without that image is
// skipped.
void SetImageActive(const eng::Ref<eng::Image>& img, bool on) {
  if (img) img->gameObject()->SetActive(on);
}

}  // namespace

void UIAbilityButton::VisitFields(eng::FieldVisitor& v) {
  v("abilityButtons", authoredButtons_)("buttonClearSelect", buttonClearSelect.rootObj);
}

void UIAbilityButton::Awake() {
  UIScreen::Awake();
  instance = this;
  // The lambdas capture no pointer: both go through static functions that look up instance, so a
  // call without a bar does nothing.
  UIControl::hooks.clearAbilityButtons = [] { ClearSelect(); };
  UIControl::hooks.newAbility = [](Ability* a) { NewAbility(a); };
}

void UIAbilityButton::OnDestroy() {
  // A second bar may have taken over instance and the hooks in its Awake, so a bar that is no
  // longer current must leave them alone.
  if (instance.get() != this) return;
  instance = nullptr;
  UIControl::hooks.clearAbilityButtons = nullptr;
  UIControl::hooks.newAbility = nullptr;
}

void UIAbilityButton::OnEnable() {
  VORN::onActivateAbilityE.Subscribe(this, &UIAbilityButton::OnActivateAbility);
}

void UIAbilityButton::OnDisable() {
  VORN::onActivateAbilityE.Unsubscribe(this, &UIAbilityButton::OnActivateAbility);
}

void UIAbilityButton::Start() {
  if (!AbilityManager::IsEnabled()) {
    thisObj->SetActive(false);
    return;
  }
  // The authored objects are wrapped only when abilityButtons is still empty, so entries set
  // beforehand win.
  if (abilityButtons.empty())
    for (const eng::Ref<eng::GameObject>& obj : authoredButtons_) abilityButtons.emplace_back(obj.get());
  if (abilityButtons.empty() || !abilityButtons[0].rootObj) {
    eng::Log::Warning("UIAbilityButton: no template button (abilityButtons) on " + gameObject()->name());
  } else {
    // Only the first entry serves as template. Without one, AddButton returns at once and the row
    // stays empty.
    buttonPrefab = abilityButtons[0].rootObj;
    buttonPrefab->SetActive(false);
  }
  // The template has to leave the list before clones are added, or it would be button 0 and each
  // clone would sit one place past its ability.
  abilityButtons.clear();
  cooldownSlider.clear();
  if (std::vector<Ability>* list = AbilityManager::GetAbilityList())
    for (std::size_t i = 0; i < list->size(); ++i) AddButton(static_cast<int>(i), &(*list)[i]);

  buttonClearSelect.Init();
  if (buttonClearSelect.button) buttonClearSelect.button->onClick.SetListener([] { ClearSelect(); });
  buttonClearSelect.SetActive(false);
  // A hold set before Start is dropped here.
  disableAbilitySelection = false;
  canvasGroup->alpha = 1;
  UIScreen::_Show(true);
}

// Appends the button and its slider together, so both vectors keep the same length and share an
// index. idx only names the object; the place in the row comes from push_back, so callers pass the
// next free position.
void UIAbilityButton::AddButton(int idx, Ability* ability) {
  if (!buttonPrefab) return;
  UIButton b = UIButton::Clone(buttonPrefab.get(), "Button" + std::to_string(idx));
  b.SetActive(true);
  if (!b.rootObj) return;
  auto press = [this](eng::GameObject* obj, int pointer) { OnAbilityButton(obj, pointer); };
  // Touch has no hover, so only the press is wired and OnAbilityButton calls the hover and exit
  // handlers itself. The mode is read once, here; a later change does not rewire existing buttons.
  if (UIControl::InTouchMode())
    b.SetCallback(nullptr, nullptr, press, nullptr);
  else
    b.SetCallback([this](eng::GameObject* obj) { OnHoverButton(obj); },
                  [this](eng::GameObject* obj) { OnExitButton(obj); }, press, nullptr);
  RefreshButton(b, ability);
  SetImageActive(b.imgHighlight, false);
  SetImageActive(b.imgAlt, false);

  eng::Slider* slider = nullptr;
  if (eng::Transform* t = b.rootT.get(); t && !t->children().empty())
    slider = t->children()[0]->gameObject()->GetComponent<eng::Slider>();
  // The slider is stored even when null, which keeps later sliders at their button's index; Update
  // skips the null.
  abilityButtons.push_back(std::move(b));
  cooldownSlider.emplace_back(slider);
}

void UIAbilityButton::RefreshButton(UIButton& b, Ability* ability) {
  b.SetIcon(ability ? ability->icon : "");
  if (b.lbMain) b.lbMain->text = ability ? ability->GetUseLimitText() : "";
}

void UIAbilityButton::SetHighlight(int idx, bool on) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= abilityButtons.size()) return;
  SetImageActive(abilityButtons[static_cast<std::size_t>(idx)].imgHighlight, on);
}

void UIAbilityButton::ShowClearButton(bool on) {
  if (buttonClearSelect.rootObj) buttonClearSelect.SetActive(on);
}

// Manager 3 with controller 1 gives 3; manager -1 with controller 1 gives 1.
int UIAbilityButton::PendingIdx() {
  const int m = AbilityManager::GetPendingTargetAbilityIndex();
  return m >= 0 ? m : UIControl::GetPendingAbilityIdx();
}

// ---- every frame: cooldown fill and the "used" overlay

void UIAbilityButton::Update() {
  UIPlacement::ArrangeBottomBars();
  for (std::size_t i = 0; i < abilityButtons.size(); ++i) {
    const Ability* a = AbilityManager::GetAbility(static_cast<int>(i));
    if (!a) continue;
    eng::Slider* slider = i < cooldownSlider.size() ? cooldownSlider[i].get() : nullptr;
    // During a cooldown only the fill is touched, so the overlay that OnActivateAbility switched
    // on stays until the cooldown ends.
    if (a->OnCooldown()) {
      if (slider) slider->SetValueWithoutNotify(a->GetCDRatio());
      continue;
    }
    // Tops up the slider once after the cooldown; the test spares the write in later frames.
    if (slider && slider->value() < 1) slider->SetValueWithoutNotify(1);
    // Dimmed while it cannot be paid for, as once it is used up.
    const eng::Ref<eng::Image>& used = abilityButtons[i].imgAlt;
    const bool dim = a->UseLimitReached() || a->IsReady() == Ability::_Status::InsufficientRsc;
    if (used && used->gameObject()->activeSelf() != dim) used->gameObject()->SetActive(dim);
  }
}

// ---- the buttons

// A map-wide strike has no target point: its cast visual plays where the player is looking,
// the ground under the middle of the screen (the world origin only without one).
eng::Vec3 UIAbilityButton::ViewCentre() {
  eng::Camera* cam = CameraControl::GetMainCam();
  if (!cam) return eng::Vec3(0);
  const eng::Vec3 mid(eng::Input::screenWidth() * 0.5f, eng::Input::screenHeight() * 0.5f, 0);
  eng::RaycastHit hit;
  // The mask holds the terrain layer alone, so a tower or unit on another layer does not stop the
  // ray.
  if (!eng::Physics::Raycast(cam->ScreenPointToRay(mid), hit, eng::Physics::kInfinity,
                             1 << VORN::GetLayerTerrain()))
    return eng::Vec3(0);
  return hit.point;
}

void UIAbilityButton::OnHoverButton(eng::GameObject* butObj) {
  const int idx = UI::GetItemIndex(butObj, abilityButtons);
  Ability* a = AbilityManager::GetAbility(idx);
  if (!a) return;
  UITooltip::Show(*a);
  VORN::OnSelectAbility(a);
}

void UIAbilityButton::OnExitButton(eng::GameObject* butObj) {
  // A null object gives -1, which skips the pending test below and hides the tooltip in any case.
  const int idx = butObj ? UI::GetItemIndex(butObj, abilityButtons) : -1;
  // The tooltip of the ability waiting for its target stays.
  if (idx >= 0 && idx == PendingIdx()) return;
  UITooltip::Hide();
}

// Settles a press in a fixed order: drop other selections, take back a waiting ability, ask touch
// users for a second tap, then check readiness and arm or cast. Taking back comes before the
// readiness check, so it works even when the ability can no longer be paid for.
void UIAbilityButton::OnAbilityButton(eng::GameObject* butObj, int /*pointerID*/) {
  if (disableAbilitySelection) return;
  const int idx = UI::GetItemIndex(butObj, abilityButtons);
  Ability* ability = AbilityManager::GetAbility(idx);
  if (!ability) return;
  const bool touch = UIControl::InTouchMode();

  // These selections end even if the press is refused further down.
  if (UIControl::UseDragNDropMode()) TowerManager::ExitDragNDropPhase();
  SelectControl::ClearUnit();
  if (UIControl::hooks.hideTowerPanel) UIControl::hooks.hideTowerPanel();

  // Armed from this bar but not yet in the controller (the release has not come).
  const bool armedHere = pendingTgtSelectIdx == idx;
  // armedHere is read above because this block clears the index it compares.
  if (pendingTgtSelectIdx >= 0) {
    SetHighlight(pendingTgtSelectIdx, false);
    pendingTgtSelectIdx = -1;
  }

  // A second press on the ability waiting for its target takes it back.
  if ((UIControl::InTargetSelectionMode() && PendingIdx() == idx) || armedHere) {
    SetHighlight(idx, false);
    UIControl::ClearSelectedAbility();
    ShowClearButton(false);
    // Undoes the DisableScrollCursorDrag made when the ability was armed.
    CameraControl::EnableScrollCursorDrag();
    if (touch) OnExitButton(nullptr);
    return;
  }

  if (touch && !ability->requireTargetSelection) {
    if (touchModeButtonIdx != idx) {
      // Has to run before the hover call: it hides the tooltip, and would otherwise wipe the one
      // just shown.
      _ClearTouchModeSelect();
      OnHoverButton(butObj);
      // Nothing else on screen says that a second tap casts it.
      UITooltip::AppendLine("Tap again to cast");
      touchModeButtonIdx = idx;
      SetHighlight(idx, true);
      ShowClearButton(true);
      return;
    }
    // The second tap on the same button drops the first tap's state and goes on to the cast.
    _ClearTouchModeSelect();
  }

  // Comes after the touch step, so a first tap still shows the tooltip of an ability that is not
  // ready.
  const Ability::_Status status = AbilityManager::IsReady(idx);
  if (status != Ability::_Status::Ready) {
    GameControl::InvalidAction(Ability::StatusMessage(status));
    return;
  }
  if (ability->requireTargetSelection) {
    UIControl::SelectAbility(idx);
    SetHighlight(idx, true);
    ShowClearButton(true);
    pendingTgtSelectIdx = idx;
    CameraControl::DisableScrollCursorDrag();
    if (touch) OnHoverButton(butObj);
  } else {
    // The ability is looked up again after the cast, not reused from before it, to read the uses
    // left.
    AbilityManager::ActivateAbility(idx, ViewCentre());
    if (Ability* a = AbilityManager::GetAbility(idx);
        a && abilityButtons[static_cast<std::size_t>(idx)].lbMain)
      abilityButtons[static_cast<std::size_t>(idx)].lbMain->text = a->GetUseLimitText();
    if (touch) OnExitButton(nullptr);
  }
}

void UIAbilityButton::OnActivateAbility(Ability* ability) {
  if (!ability) return;
  const int idx = ability->instanceID;
  if (idx >= 0 && static_cast<std::size_t>(idx) < abilityButtons.size()) {
    UIButton& b = abilityButtons[static_cast<std::size_t>(idx)];
    if (b.lbMain) b.lbMain->text = ability->GetUseLimitText();
    SetImageActive(b.imgAlt, true);
    SetImageActive(b.imgHighlight, false);
  }
  // Outside the range test: a cast ends the pending pick even when its ability has no button in
  // the row.
  UITooltip::Hide();
  ShowClearButton(false);
  pendingTgtSelectIdx = -1;
  CameraControl::EnableScrollCursorDrag();
}

// ---- static operations

void UIAbilityButton::NewAbility(Ability* ability) {
  UIAbilityButton* bar = instance.get();
  if (!bar || !ability) return;
  const int idx = ability->instanceID;
  // A replacement takes the place of the ability it replaced: its button is refreshed, so no
  // button is left without an ability behind it.
  if (idx >= 0 && static_cast<std::size_t>(idx) < bar->abilityButtons.size()) {
    UIButton& b = bar->abilityButtons[static_cast<std::size_t>(idx)];
    bar->RefreshButton(b, ability);
    SetImageActive(b.imgAlt, false);
    // Otherwise the highlight and index set for the old ability would carry over to its
    // replacement.
    if (bar->pendingTgtSelectIdx == idx || bar->touchModeButtonIdx == idx) bar->_ClearSelect();
    return;
  }
  // With four buttons, instanceID 2 refreshes the third button and instanceID 4 lands here and
  // becomes the fifth.
  bar->AddButton(static_cast<int>(bar->abilityButtons.size()), ability);
  UIPlacement::ArrangeBottomBars();
}

void UIAbilityButton::ClearSelect() {
  if (UIAbilityButton* bar = instance.get()) bar->_ClearSelect();
}

void UIAbilityButton::_ClearSelect() {
  if (!AbilityManager::IsEnabled()) return;
  // Without a first-tapped button, the armed ability is dropped in the controller and the whole
  // row loses its highlight; with one, only that tap is undone.
  if (touchModeButtonIdx < 0) {
    CameraControl::EnableScrollCursorDrag();
    UIControl::ClearSelectedAbility();
    for (std::size_t i = 0; i < abilityButtons.size(); ++i) SetHighlight(static_cast<int>(i), false);
  } else {
    _ClearTouchModeSelect();
  }
  pendingTgtSelectIdx = -1;
  ShowClearButton(false);
  UITooltip::Hide();
}

void UIAbilityButton::ClearTouchModeSelect() {
  if (UIAbilityButton* bar = instance.get()) bar->_ClearTouchModeSelect();
}

// Leaves the clear button and the controller's selected ability as they are; _ClearSelect deals
// with those.
void UIAbilityButton::_ClearTouchModeSelect() {
  if (touchModeButtonIdx < 0) return;
  SetHighlight(touchModeButtonIdx, false);
  touchModeButtonIdx = -1;
  OnExitButton(nullptr);
  CameraControl::EnableScrollCursorDrag();
}

}  // namespace vorn
