/*
 * Runs a tutorial step from four game events instead of a per-frame update. Start fills in unset
 * references, subscribes the handlers and locks the platforms. Closing a window raises
 * upgradeTrainingStarted, which the other three handlers test before they act, and a construction
 * lowers it and lifts the lock. The flag and slow_ move together: one hold is taken when the flag
 * rises and given back when it falls.
 */
#include "game/frontend/level3_training.h"

#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "game/core/vorn.h"
#include "game/paths/build_platform.h"
#include "game/ui/ui_ability_button.h"
#include "game/ui/ui_modal.h"
#include "game/ui/ui_tower_select.h"
#include "game/units/unit_tower.h"

namespace vorn {

void Level3Training::VisitFields(eng::FieldVisitor& v) {
  v("uimodal", uimodal)("platforms", platforms)("abilityButtons", abilityButtons)(
      "crossbowTower", crossbowTower)("upgradeButton", upgradeButton)("pointers", pointers);
}

void Level3Training::Start() {
  // The interface's own objects, where the scene could not name them (this runs after the
  // interface's first frame: the ability buttons and the panel's buttons exist).
  if (!uimodal) uimodal = UIModal::instance;
  if (!abilityButtons) abilityButtons = training::AbilityButtonRow(UIAbilityButton::instance.get());
  if (!upgradeButton)
    if (UITowerSelect* panel = UITowerSelect::instance.get(); panel && !panel->upgradeButtons.empty())
      upgradeButton = panel->upgradeButtons[0].rootObj;
  // The label's text is saved before a handler can overwrite it: the "Click Again" hint replaces
  // it, and OnUpgradeMenuOpened writes this copy back each time the panel opens.
  if (eng::GameObject* label = training::Child(upgradeButton.get(), training::kText))
    if (auto* t = label->GetComponent<eng::Text>()) upgradeHint_ = t->text;

  VORN::popupModalClosedE.Subscribe(this, &Level3Training::OnPopupModalClosed);
  VORN::upgradeMenuOpenedE.Subscribe(this, &Level3Training::OnUpgradeMenuOpened);
  VORN::upgradeButtonClickedE.Subscribe(this, &Level3Training::OnUpgradeButtonClicked);
  VORN::onTowerConstructingE.Subscribe(this, &Level3Training::OnTowerConstructing);
  subscribed_ = true;

  training::LockPlatforms(platforms, true);
  if (abilityButtons) abilityButtons->SetActive(false);
}

void Level3Training::OnDestroy() {
  if (!subscribed_) return;
  VORN::popupModalClosedE.Unsubscribe(this, &Level3Training::OnPopupModalClosed);
  VORN::upgradeMenuOpenedE.Unsubscribe(this, &Level3Training::OnUpgradeMenuOpened);
  VORN::upgradeButtonClickedE.Unsubscribe(this, &Level3Training::OnUpgradeButtonClicked);
  VORN::onTowerConstructingE.Unsubscribe(this, &Level3Training::OnTowerConstructing);
  subscribed_ = false;
}

void Level3Training::ShowTowerArrow(bool on) {
  if (crossbowTower) training::ShowChild(crossbowTower->gameObject(), training::kArrow, on);
}

void Level3Training::OnPopupModalClosed() {
  // Every message window closing starts the step again; a step already running keeps the
  // speed it will give back.
  if (!upgradeTrainingStarted) {
    upgradeTrainingStarted = true;
    slow_.Hold(kSlowSpeed);
  } else {
    // Sets the speed without a second hold. Another Hold here would raise the count to 2, and the
    // single Release in OnTowerConstructing would then leave the game slow.
    eng::Time::SetTimeScale(kSlowSpeed);
  }
  ShowTowerArrow(true);
}

void Level3Training::OnUpgradeMenuOpened(UnitTower* tower) {
  // The null test matters when crossbowTower is unset: without it a null tower would compare equal
  // and pass.
  if (!upgradeTrainingStarted || !tower || tower != crossbowTower.get()) return;
  ShowTowerArrow(false);
  training::ShowButtonHint(upgradeButton.get(), true, upgradeHint_);
}

void Level3Training::OnUpgradeButtonClicked(UnitTower* tower) {
  if (!upgradeTrainingStarted || !tower || tower != crossbowTower.get()) return;
  training::ShowButtonHint(upgradeButton.get(), true, "Click Again to Build", orange);
}

void Level3Training::OnTowerConstructing(UnitTower* /*tower*/) {
  if (!upgradeTrainingStarted) return;
  // The tower is not compared, so whichever construction comes first ends the step. With the flag
  // down, further constructions return at the guard and Release is not called again.
  upgradeTrainingStarted = false;
  training::ShowButtonHint(upgradeButton.get(), false);
  ShowTowerArrow(false);
  training::LockPlatforms(platforms, false);
  if (abilityButtons) abilityButtons->SetActive(true);
  if (pointers) pointers->SetActive(true);
  slow_.Release();
}

}  // namespace vorn
