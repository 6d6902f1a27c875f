/*
 * Runs the panel of the selected tower: it fills texts and buttons from the tower and turns
 * presses into upgrades, sales and targeting changes. The input controller reaches it through two
 * function hooks, set in Awake, that forward to the static Show and Hide. Opening stores the tower
 * in sTower, fills the display and then sets showing. Press handlers test showing first and then
 * fetch the tower through LiveTower, so nothing acts while the panel fades out or on a tower that
 * is gone. SetupButtons has to come before any use of the buttons, so both Start and _Show call
 * it.
 */
#include "game/ui/ui_tower_select.h"

#include <cmath>

#include "engine/math/math.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/building/select_control.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/ui/ui.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_placement.h"
#include "game/ui/ui_tooltip.h"
#include "game/ui/ui_tower_info_tooltip.h"
#include "game/units/unit_tower.h"

namespace vorn {

namespace {

// Element 0 of a cost or refund, no decimals.
std::string FirstWhole(const std::vector<float>& list) {
  // Halves round away from zero, so a cost of 12.5 reads "13"; only the first resource of the list
  // is ever shown.
  return list.empty() ? "0" : std::to_string(std::lround(list[0]));
}

void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

// A free function rather than a lambda, so that OnDestroy can compare addresses and see whether
// the hook is still this one.
void ShowPanelHook(UnitTower* tower) {
  UITowerSelect::Show(tower, false);
}
void HidePanelHook() {
  UITowerSelect::Hide(false);
}

void HideTooltips() {
  UITooltip::Hide();
  UITowerInfoTooltip::Hide();
}

}  // namespace

void UITowerSelect::VisitFields(eng::FieldVisitor& v) {
  v("showTowerLevel", showTowerLevel)("lbTowerName", lbTowerName)("lbTowerDesp", lbTowerDesp)(
      "labelAttack", labelAttack)("labelRange", labelRange)("labelSpeed", labelSpeed)(
      "allowTargetModeSwitch", allowTargetModeSwitch)("targetModeObj", targetModeObj)(
      "buttonTargetMode", buttonTargetMode.rootObj)("allowTargetDirSwitch", allowTargetDirSwitch)(
      "targetDirObj", targetDirObj)("sliderTargetDir", sliderTargetDir)("lbTargetDir", lbTargetDir)(
      "upgradeButtons", authoredUpgradeButtons_)("buttonSell", buttonSell.rootObj)("buttonLocked",
                                                                                   buttonLocked.rootObj);
}

void UITowerSelect::Awake() {
  UIScreen::Awake();
  instance = this;
  UIControl::hooks.showTowerPanel = &ShowPanelHook;
  UIControl::hooks.hideTowerPanel = &HidePanelHook;
}

void UITowerSelect::OnDestroy() {
  // When a later panel has taken over instance, the statics and hooks serve that one and must
  // stay.
  if (instance.get() != this) return;
  instance = nullptr;
  if (UIControl::hooks.showTowerPanel == &ShowPanelHook) UIControl::hooks.showTowerPanel = nullptr;
  if (UIControl::hooks.hideTowerPanel == &HidePanelHook) UIControl::hooks.hideTowerPanel = nullptr;
}

void UITowerSelect::Start() {
  SetupButtons();
  // Opened before its first frame (by a selection in the same frame): keep it open.
  if (!showing) _Hide(true);
}

void UITowerSelect::SetupButtons() {
  // A second run would cut the list back to one button and clone the template again, leaving extra
  // buttons in the scene.
  if (started_) return;
  started_ = true;
  if (upgradeButtons.empty())
    for (const eng::Ref<eng::GameObject>& obj : authoredUpgradeButtons_)
      upgradeButtons.emplace_back(obj.get());
  // Only the first authored button serves as the template; further ones are dropped from the list
  // and get no listeners here.
  if (upgradeButtons.size() > 1) upgradeButtons.resize(1);
  if (!upgradeButtons.empty() && upgradeButtons[0].rootObj) {
    upgradeButtons[0].Init();
    for (int i = 1; i < kUpgradeButtonCount; ++i)
      upgradeButtons.push_back(
          UIButton::Clone(upgradeButtons[0].rootObj.get(), "BuildButton" + std::to_string(i + 1)));
  } else {
    // Without a usable template the list stays empty: the loops over it do nothing and the index
    // checks in the handlers reject every press.
    upgradeButtons.clear();
  }

  const bool touch = UIControl::InTouchMode();
  for (std::size_t i = 0; i < upgradeButtons.size(); ++i) {
    UIButton& b = upgradeButtons[i];
    if (!b.rootObj) continue;
    // Touch has no hover, so the first tap calls the hover handler itself. The mode is read once
    // here, while the press handlers ask for it again on each press.
    if (touch) {
      b.SetCallback(nullptr, nullptr, nullptr, nullptr);
    } else {
      b.SetCallback([this](eng::GameObject* o) { OnHoverUpgradeButton(o); },
                    [this](eng::GameObject* o) { OnExitUpgradeButton(o); }, nullptr, nullptr);
    }
    if (b.button) {
      // The listener captures its own handle to the object, not the reference b, which would
      // dangle if the vector ever reallocated.
      eng::Ref<eng::GameObject> root = b.rootObj;
      b.button->onClick.SetListener([this, root] {
        if (root) OnUpgradeButton(root.get());
      });
    }
    b.rootT->SetSiblingIndex(static_cast<int>(i));
    SetHighlight(b, false);
  }

  buttonSell.Init();
  if (!touch)
    buttonSell.SetCallback([this](eng::GameObject*) { OnHoverSellButton(); },
                           [this](eng::GameObject*) { OnExitSellButton(); }, nullptr, nullptr);
  if (buttonSell.button) buttonSell.button->onClick.SetListener([this] { OnSellButton(); });
  SetHighlight(buttonSell, false);

  buttonLocked.Init();
  buttonTargetMode.Init();
  if (buttonTargetMode.button) buttonTargetMode.button->onClick.SetListener([this] { OnTargetModeButton(); });
  if (sliderTargetDir)
    sliderTargetDir->onValueChanged.SetListener([this](float v) { OnTargetDirChanged(v); });
}

void UITowerSelect::Update() {
  if (!showing) return;
  // Asked every frame while open, so the panel also closes without any input when its tower
  // disappears.
  UnitTower* t = LiveTower();
  if (!t) return;
  // A build or upgrade that ends under the open panel: the new level's name and numbers too.
  if (isConstructing && !t->InConstruction()) UpdateDisplay();
}

// Returns the tower only while it can still be acted on. Otherwise it forgets it and closes the
// panel, so callers must stop on nullptr and not touch the display further.
UnitTower* UITowerSelect::LiveTower() {
  UnitTower* t = sTower.get();
  if (t && !t->IsRemoved() && !t->IsDestroyed()) return t;
  // Sold, replaced or brought down while the panel was open.
  sTower = nullptr;
  if (showing) {
    // Clears the selection only if it is empty or still this tower; a different unit selected in
    // the meantime stays selected.
    if (!SelectControl::GetSelectedUnit() || SelectControl::GetSelectedUnit() == t)
      SelectControl::ClearUnit();
    Hide(false);
  }
  return nullptr;
}

// --- static operations --------------------------------------------------------------------------

void UITowerSelect::Show(UnitTower* tower, bool instant) {
  if (UITowerSelect* p = instance.get()) p->_Show(tower, instant);
}

void UITowerSelect::Hide(bool instant) {
  HideTooltips();
  UITowerSelect* p = instance.get();
  if (!p) return;
  // Cleared before the fade starts, because the handlers and Update go by this flag and not by
  // what is still visible.
  p->showing = false;
  if (p->gameObject()->activeSelf()) p->_Hide(instant);
}

bool UITowerSelect::IsOpen() {
  UITowerSelect* p = instance.get();
  return p && p->showing;
}

// --- opening and the display --------------------------------------------------------------------

void UITowerSelect::_Show(UnitTower* tower, bool /*instant*/) {
  if (!tower || tower->IsRemoved() || tower->IsDestroyed()) return;
  // A selection can open the panel before its Start has run, and the lines below already need the
  // buttons.
  SetupButtons();
  sTower = tower;
  // Drops a first tap left over from the previous tower. With currentIdx still 1, a single tap on
  // button 1 would count as the second tap and buy the upgrade at once.
  if (UIControl::InTouchMode()) {
    selling = false;
    currentIdx = -1;
    for (UIButton& b : upgradeButtons) SetHighlight(b, false);
    SetHighlight(buttonSell, false);
  }
  UpdateDisplay();
  // Set before the screen is shown, since Start hides the panel again when it finds this false.
  showing = true;
  // Already open on another tower: switch at once rather than fade over it.
  UIScreen::_Show(thisObj->activeSelf() && canvasGroup->alpha > 0);
  VORN::UpgradeMenuOpened(tower);
}

void UITowerSelect::UpdateDisplay() {
  UnitTower* t = sTower.get();
  if (!t) return;
  std::string name = t->unitName;
  if (showTowerLevel) name += " lvl-" + std::to_string(t->GetDisplayLevel());
  SetText(lbTowerName, name);
  SetText(lbTowerDesp, t->desp);
  UpdateStats(t);

  // A tower under construction offers no upgrade, sale or lock sign. The flag set here is what
  // Update watches: once construction ends it redraws a single time, and that redraw clears the
  // flag.
  if (t->InConstruction()) {
    for (UIButton& b : upgradeButtons) b.SetActive(false);
    buttonSell.SetActive(false);
    buttonLocked.SetActive(false);
    isConstructing = true;
  } else {
    isConstructing = false;
    UpdateUpgradeAndSellButtons();
  }

  if (targetModeObj) targetModeObj->SetActive(t->IsTurret() && allowTargetModeSwitch);
  const std::string mode = TargetModeLabel(static_cast<int>(t->targetMode));
  if (!mode.empty() && buttonTargetMode.lbMain) buttonTargetMode.lbMain->text = mode;

  if (targetDirObj)
    targetDirObj->SetActive(t->IsTurret() && t->UseDirectionalTargeting() && allowTargetDirSwitch);
  // Set without notifying: otherwise loading a tower's direction would run OnTargetDirChanged and
  // write the value straight back to the tower.
  if (sliderTargetDir) sliderTargetDir->SetValueWithoutNotify(t->targetingDir);
  SetText(lbTargetDir, std::to_string(std::lround(t->targetingDir)));
}

// Upgrade type 1 turns the tower into another one, type 0 raises its level, and a negative type
// hides every upgrade button. Button i stands for option i: with two options, buttons 0 and 1 may
// show and button 2 is hidden because 2 >= 2.
void UITowerSelect::UpdateUpgradeAndSellButtons() {
  UnitTower* t = sTower.get();
  if (!t) return;
  const int type = t->GetUpgradeType();
  const int n = t->GetUpgradeOptionCount();
  int shown = 0;
  for (std::size_t i = 0; i < upgradeButtons.size(); ++i) {
    UIButton& b = upgradeButtons[i];
    const int idx = static_cast<int>(i);
    if (type < 0 || idx >= n || !t->ReadyForUpgrade(idx)) {
      b.SetActive(false);
      continue;
    }
    if (type == 1) {
      UnitTower* into = t->GetUpgradeTower(idx);
      if (!into) {
        b.SetActive(false);
        continue;
      }
      // For a change of tower the price comes from the target tower, not from the one standing.
      if (b.lbMain) b.lbMain->text = FirstWhole(into->GetCost(-1));
    } else if (b.lbMain) {
      b.lbMain->text = FirstWhole(t->GetUpgradeCost(0));
    }
    if (b.imgMain) b.imgMain->gameObject()->SetActive(type == 1);
    if (b.imgAlt) b.imgAlt->gameObject()->SetActive(type == 0);
    b.SetActive(true);
    ++shown;
  }
  // Also shown when options exist but none of them is ready, since shown then stays 0.
  buttonLocked.SetActive(n == 0 || shown == 0);

  if (buttonSell.lbMain) buttonSell.lbMain->text = FirstWhole(t->GetSellValue());
  buttonSell.SetActive(!t->disableSelling);
}

void UITowerSelect::UpdateStats(UnitTower* tower) {
  UnitTower* src = UITowerInfoTooltip::StatsSource(tower);
  if (!src) return;
  using eng::math::FormatGeneral;
  const std::string range = "<color=#E0AB45>Range</color>  " + FormatGeneral(src->GetAttackRange());
  bool slow = false;
  const std::string slowRate = UITowerInfoTooltip::SlowRateText(src->GetObj()->name(), &slow);
  if (slow) {
    if (!slowRate.empty()) SetText(labelAttack, slowRate);
    SetText(labelRange, range);
    // Blanked, or the speed of the tower shown before would remain beside the slow rate.
    SetText(labelSpeed, "         ");
    return;
  }
  SetText(labelAttack, "<color=#E0AB45>Attack</color>  " + FormatGeneral(src->GetDamageMin()) + "-" +
                           FormatGeneral(src->GetDamageMax()));
  SetText(labelRange, range);
  SetText(labelSpeed, "<color=#E0AB45>Speed</color>  " + UITowerInfoTooltip::SpeedWord(src->GetCooldown()));
}

std::string UITowerSelect::TargetModeLabel(int mode) {
  static const char* const kLabels[] = {"Nearest To Goal", "Nearest", "Strongest", "Weakest", "Random"};
  // The 5 has to match the number of labels above. Callers take an empty result as "keep the text
  // already on the button".
  return mode >= 0 && mode < 5 ? kLabels[mode] : "";
}

// --- the buttons --------------------------------------------------------------------------------

void UITowerSelect::SetHighlight(UIButton& b, bool on) {
  if (b.imgHighlight) b.imgHighlight->gameObject()->SetActive(on);
}

void UITowerSelect::OnUpgradeButton(eng::GameObject* butObj) {
  if (!showing) return;
  UnitTower* t = LiveTower();
  if (!t) return;
  const int idx = UI::GetItemIndex(butObj, upgradeButtons);
  // A negative index becomes a huge unsigned value, so this one comparison rejects both ends of
  // the range.
  if (static_cast<std::size_t>(idx) >= upgradeButtons.size()) return;

  if (UIControl::InTouchMode()) {
    // Trace: with currentIdx -1, a tap on button 0 highlights it and returns; a tap on button 1
    // moves the highlight there and returns; another tap on button 1 falls through to the
    // purchase. An armed sell button is disarmed on the way, so only one button waits for its
    // second tap.
    if (currentIdx != idx) {
      if (currentIdx >= 0 && static_cast<std::size_t>(currentIdx) < upgradeButtons.size())
        SetHighlight(upgradeButtons[static_cast<std::size_t>(currentIdx)], false);
      SetHighlight(upgradeButtons[static_cast<std::size_t>(idx)], true);
      currentIdx = idx;
      OnHoverUpgradeButton(butObj);
      if (selling) {
        selling = false;
        SetHighlight(buttonSell, false);
      }
      return;
    }
    // Disarmed before the cost is checked, so after a refusal it takes two taps again to retry.
    SetHighlight(upgradeButtons[static_cast<std::size_t>(idx)], false);
    currentIdx = -1;
  }

  // Paid before anything changes; a refusal leaves the tower and the panel as they were.
  if (RscManager::HasSufficientRsc(t->GetUpgradeCost(idx))) {
    // Upgrade can still refuse although the cost is covered; the panel then stays open on the same
    // tower.
    if (t->Upgrade(idx)) {
      SelectControl::ClearUnit();
      Hide(false);
    }
  } else {
    GameControl::InvalidAction("Insufficient Gold");
  }
  HideTooltips();
}

// Not while the panel fades out: the tooltip would outlive it.
void UITowerSelect::OnHoverUpgradeButton(eng::GameObject* butObj) {
  UnitTower* t = showing ? LiveTower() : nullptr;
  if (!t) return;
  const int idx = UI::GetItemIndex(butObj, upgradeButtons);
  if (static_cast<std::size_t>(idx) >= upgradeButtons.size()) return;
  // Beside the panel: on it, the tooltip would hide the panel's own text.
  UITowerInfoTooltip::ShowUpgradeBeside(t, idx, PanelRect(), UIPlacement::HudRects());
  VORN::UpgradeButtonClicked(t);
}

void UITowerSelect::OnExitUpgradeButton(eng::GameObject* /*butObj*/) {
  UITowerInfoTooltip::Hide();
}

void UITowerSelect::OnSellButton() {
  if (!showing) return;
  UnitTower* t = LiveTower();
  if (!t) return;
  if (UIControl::InTouchMode()) {
    // Mirrors the upgrade buttons: the first tap arms the sale, shows its tooltip and disarms any
    // armed upgrade.
    if (!selling) {
      SetHighlight(buttonSell, true);
      selling = true;
      OnHoverSellButton();
      if (currentIdx >= 0 && static_cast<std::size_t>(currentIdx) < upgradeButtons.size())
        SetHighlight(upgradeButtons[static_cast<std::size_t>(currentIdx)], false);
      currentIdx = -1;
      return;
    }
    SetHighlight(buttonSell, false);
    selling = false;
  }
  HideTooltips();
  // The last use of t: selection and panel are cleared afterwards without touching the tower
  // again.
  t->Sell();
  SelectControl::ClearUnit();
  Hide(false);
}

void UITowerSelect::OnHoverSellButton() {
  UnitTower* t = showing ? LiveTower() : nullptr;
  if (!t) return;
  UITowerInfoTooltip::ShowSellBeside(t, PanelRect(), UIPlacement::HudRects());
}

// Measured anew at each hover, so the tooltip follows wherever the panel currently stands.
eng::Rect UITowerSelect::PanelRect() {
  return UIPlacement::WorldRect(eng::RectTransform::Of(gameObject()));
}

void UITowerSelect::OnExitSellButton() {
  HideTooltips();
}

void UITowerSelect::OnTargetModeButton() {
  if (!showing) return;
  UnitTower* t = LiveTower();
  if (!t) return;
  t->CycleTargetMode();
  // Read back from the tower after cycling, because the tower decides which mode comes next.
  const std::string mode = TargetModeLabel(static_cast<int>(t->targetMode));
  if (!mode.empty() && buttonTargetMode.lbMain) buttonTargetMode.lbMain->text = mode;
}

void UITowerSelect::OnTargetDirChanged(float value) {
  if (!showing) return;
  UnitTower* t = LiveTower();
  if (!t) return;
  // Stored before RefreshUnit, so that the refresh sees the new direction. The tower keeps the
  // exact value and only the label is rounded: 89.6 is stored, "90" is shown.
  t->targetingDir = value;
  SetText(lbTargetDir, std::to_string(std::lround(value)));
  SelectControl::RefreshUnit();
}

}  // namespace vorn
