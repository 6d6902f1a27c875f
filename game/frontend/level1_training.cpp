/*
 * Runs a three-lesson tutorial as a state machine driven by game events. Wave events set a
 * lesson's started flag and launch a coroutine that waits, shows a message, holds the slow speed
 * and marks what to press. Build-menu, construction and ability events then move the lesson on,
 * and the handler that ends it clears the flag and releases the hold. Start must run first, since
 * it fills unset references, subscribes the handlers and locks the level down. The cast that ends
 * the ability lesson starts the closing routine, which unlocks the platforms and build buttons.
 */
#include "game/frontend/level1_training.h"

#include "engine/physics/box_collider.h"
#include "engine/scene/transform.h"
#include "engine/time/routine.h"
#include "engine/ui/button.h"
#include "game/abilities/ability.h"
#include "game/abilities/ability_manager.h"
#include "game/building/tower_manager.h"
#include "game/core/vorn.h"
#include "game/paths/build_platform.h"
#include "game/ui/ui_ability_button.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_enemy_info.h"
#include "game/ui/ui_modal.h"
#include "game/units/unit_tower.h"

namespace vorn {

namespace {

const char* const kAbilityButton0 = "Button0";
const char* const kAbilityButton1 = "Button1";

// The ability the interface holds armed, waiting for its target point.
bool AbilityArmed() {
  // Either source counts, so a pick still pending in the interface is treated as armed before
  // target selection begins.
  return AbilityManager::InTargetSelectionMode() || UIControl::GetPendingAbilityIdx() >= 0;
}

}  // namespace

void Level1Training::VisitFields(eng::FieldVisitor& v) {
  v("uimodal", uimodal)("platforms", platforms)("crossbowSprite", crossbowSprite)(
      "electricitySprite", electricitySprite)("crownSprite", crownSprite)("terrain", terrain)(
      "abilityButtons", abilityButtons)("abilityTargetArrow", abilityTargetArrow)(
      "abilityParticle", abilityParticle)("uiAbilityButton", uiAbilityButton)("enemyInfo", enemyInfo)(
      "enemyInfoModal", enemyInfoModal);
}

// Applies the starting restrictions after wiring the references and handlers; later steps lift
// them one at a time.
void Level1Training::Start() {
  // The interface's own objects, where the scene could not name them (this runs after the
  // interface's first frame, so the ability buttons exist).
  if (!uimodal) uimodal = UIModal::instance;
  if (!uiAbilityButton) uiAbilityButton = UIAbilityButton::instance;
  // Must follow the line above, because the row is looked up through uiAbilityButton.
  if (!abilityButtons) abilityButtons = training::AbilityButtonRow(uiAbilityButton.get());
  if (UIEnemyInfo* info = UIEnemyInfo::instance.get()) {
    if (!enemyInfo) enemyInfo = info->gameObject();
    if (!enemyInfoModal && info->enemyModal) enemyInfoModal = info->enemyModal->gameObject();
  }

  // Each subscription here needs its twin in OnDestroy, or the static event would keep a handler
  // to a destroyed component.
  VORN::onNewWaveE.Subscribe(this, &Level1Training::OnNewWave);
  VORN::onTowerConstructingE.Subscribe(this, &Level1Training::OnTowerConstructing);
  VORN::onBuildMenuOpenE.Subscribe(this, &Level1Training::OnBuildMenuOpen);
  VORN::onBuildMenuCloseE.Subscribe(this, &Level1Training::OnBuildMenuClose);
  VORN::onBuildMenuTowerSelectE.Subscribe(this, &Level1Training::OnBuildMenuTowerSelect);
  VORN::onSelectAbilityE.Subscribe(this, &Level1Training::OnSelectAbility);
  VORN::onActivateAbilityE.Subscribe(this, &Level1Training::OnActivateAbility);
  VORN::popupModalClosedE.Subscribe(this, &Level1Training::OnPopupModalClosed);
  subscribed_ = true;

  // Undone in stages: a build step unlocks its own platform, closing a message in the ability
  // lesson shows the bar, the cast restores the collider and the closing routine unlocks all
  // platforms.
  training::LockPlatforms(platforms, true);
  ShowAbilityBar(false);
  SetTerrainCollider(false);
  if (enemyInfo) enemyInfo->SetActive(false);
  if (enemyInfoModal) enemyInfoModal->SetActive(false);
}

void Level1Training::OnDestroy() {
  // Destroyed before Start ran, the component has nothing to unsubscribe.
  if (!subscribed_) return;
  VORN::onNewWaveE.Unsubscribe(this, &Level1Training::OnNewWave);
  VORN::onTowerConstructingE.Unsubscribe(this, &Level1Training::OnTowerConstructing);
  VORN::onBuildMenuOpenE.Unsubscribe(this, &Level1Training::OnBuildMenuOpen);
  VORN::onBuildMenuCloseE.Unsubscribe(this, &Level1Training::OnBuildMenuClose);
  VORN::onBuildMenuTowerSelectE.Unsubscribe(this, &Level1Training::OnBuildMenuTowerSelect);
  VORN::onSelectAbilityE.Unsubscribe(this, &Level1Training::OnSelectAbility);
  VORN::onActivateAbilityE.Unsubscribe(this, &Level1Training::OnActivateAbility);
  VORN::popupModalClosedE.Unsubscribe(this, &Level1Training::OnPopupModalClosed);
  subscribed_ = false;
}

// --- objects ---------------------------------------------------------------------------------------

BuildPlatform* Level1Training::Platform(int idx) const {
  // Null covers both an index out of range and an unset entry, so callers need one test.
  if (idx < 0 || static_cast<std::size_t>(idx) >= platforms.size()) return nullptr;
  return platforms[static_cast<std::size_t>(idx)].get();
}

void Level1Training::ShowPlatformArrow(int idx, bool on) {
  if (BuildPlatform* p = Platform(idx)) training::ShowChild(p->gameObject(), training::kArrow, on);
}

// The pointer leads into buildButtons, which the next menu opening clears and refills, so don't
// keep it across events. Before the first opening the list is empty and the result is null.
UIButton* Level1Training::BuildButton(int idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= buildButtons.size()) return nullptr;
  return &buildButtons[static_cast<std::size_t>(idx)];
}

eng::GameObject* Level1Training::AbilityButton(const char* name) const {
  return training::Child(abilityButtons.get(), name);
}

void Level1Training::ShowAbilityBar(bool on) {
  if (abilityButtons) abilityButtons->SetActive(on);
}

void Level1Training::SetTerrainCollider(bool on) {
  if (eng::BoxCollider* c = terrain ? terrain->GetComponent<eng::BoxCollider>() : nullptr) c->SetEnabled(on);
}

// --- waves -----------------------------------------------------------------------------------------

void Level1Training::OnNewWave(int wave) {
  currentWave = wave;
  if (wave == 1) {
    // The flag goes up before the delay, so the step already counts as running while its coroutine
    // waits. A construction 3 seconds into the 5-second wait clears it, and the coroutine then
    // stops without a message.
    crossbowTowerTrainingStarted = true;
    StartRoutine(BuildStepRoutine(&crossbowStep_, kCrossbowDelay, "ATTENTION",
                                  "Enemies are approaching! Let's build our defenses", crossbowSprite));
  } else if (wave == 2) {
    electricityTowerTrainingStarted = true;
    StartRoutine(BuildStepRoutine(
        &electricityStep_, kElectricityDelay, "BUILD ANOTHER",
        "Some enemies are weak against electricity. Let's build an Electricity Tower", electricitySprite));
  } else if (wave == 3) {
    abilityTrainingStarted = true;
    StartRoutine(AbilityStepRoutine());
  }
}

// --- the build steps -------------------------------------------------------------------------------

Level1Training::BuildStep* Level1Training::RunningBuildStep() {
  // The order of the tests decides which step menu and construction events serve. With both flags
  // up, one construction ends the crossbow step and the next one the electricity step.
  if (*crossbowStep_.started) return &crossbowStep_;
  if (*electricityStep_.started) return &electricityStep_;
  return nullptr;
}

// The strings are taken by value so that they live in the coroutine's frame; references to the
// caller's temporaries would dangle after the wait.
eng::Routine Level1Training::BuildStepRoutine(BuildStep* step, float delay, std::string title,
                                              std::string text, std::string sprite) {
  co_await eng::WaitSeconds(delay);
  // A step ended by a construction while it waited (an upgrade, a sale) asks for nothing.
  if (!*step->started) co_return;
  UIModal::ShowModal(title, text, sprite, false);
  slow_.Hold(kSlowSpeed);
  // Records that this step holds the slow speed, so EndBuildStep releases just what was taken. It
  // also tells OnBuildMenuClose that the prompt has been shown.
  step->slowed = true;
  training::LockPlatform(Platform(step->platform), false);
  ShowPlatformArrow(step->platform, true);
}

void Level1Training::OnBuildMenuOpen(const std::vector<UIButton*>& buttons) {
  // Copies are kept because later events and the closing routine still need the buttons. Null
  // entries are dropped, which moves the indexes after them down by one.
  buildButtons.clear();
  for (const UIButton* b : buttons)
    if (b) buildButtons.push_back(*b);
  BuildStep* step = RunningBuildStep();
  if (!step) return;
  ShowPlatformArrow(step->platform, false);
  // Leaves one choice: in the crossbow step button 2 stays pressable while 0 and 1 are disabled.
  // The closing routine enables them again.
  for (std::size_t i = 0; i < buildButtons.size(); ++i)
    if (buildButtons[i].button) buildButtons[i].button->interactable = static_cast<int>(i) == step->button;
  if (UIButton* b = BuildButton(step->button))
    training::ShowButtonHint(b->rootObj.get(), true, "Select Tower");
}

void Level1Training::OnBuildMenuClose() {
  BuildStep* step = RunningBuildStep();
  // Closing the menu without building brings the arrow back. During the initial delay slowed is
  // still false, so no arrow appears ahead of the message.
  if (step && step->slowed) ShowPlatformArrow(step->platform, true);
}

void Level1Training::OnBuildMenuTowerSelect(UnitTower* tower) {
  BuildStep* step = RunningBuildStep();
  if (!step || !tower) return;
  // Only the tower the step asks for: hovering another button says nothing.
  const auto& list = TowerManager::GetBuildableList();
  // The same index serves the buildable list and the menu's buttons, so the two must keep the same
  // order.
  const auto i = static_cast<std::size_t>(step->button);
  if (i >= list.size() || list[i].get() != tower) return;
  if (UIButton* b = BuildButton(step->button))
    training::ShowButtonHint(b->rootObj.get(), true, "Click Again to Build", orange);
}

void Level1Training::OnTowerConstructing(UnitTower* tower) {
  // Any construction ends the step, a sale too (it is announced the same way).
  if (BuildStep* step = RunningBuildStep()) EndBuildStep(*step, tower);
}

// Also handles a step that ends during its delay: nothing is held then, so Release is skipped, and
// hiding the hint and arrow does no harm.
void Level1Training::EndBuildStep(BuildStep& step, UnitTower* tower) {
  *step.started = false;
  if (step.slowed) slow_.Release();
  step.slowed = false;
  if (UIButton* b = BuildButton(step.button)) training::ShowButtonHint(b->rootObj.get(), false);
  ShowPlatformArrow(step.platform, false);
  // Marks the tower whose construction ended the step as not sellable; a null tower still ends the
  // step.
  if (tower) tower->disableSelling = true;
}

// --- the ability step ------------------------------------------------------------------------------

eng::Routine Level1Training::AbilityStepRoutine() {
  co_await eng::WaitSeconds(kAbilityDelay);
  // The lesson can be over by now: closing another message during the wait already shows the bar,
  // and a cast from it clears the flag.
  if (!abilityTrainingStarted) co_return;
  UIModal::ShowModal("!?", "Scorpions are running! Let's stop them using an ability", electricitySprite,
                     false);
  slow_.Hold(kSlowSpeed);
  abilitySlowed_ = true;
}

// Reacts to whichever message closes while the lesson waits for a pick, not just its own. The bar
// is shown last, so it appears with the first button hidden and the second marked.
void Level1Training::OnPopupModalClosed() {
  if (!abilityTrainingStarted || abilityPicked_) return;
  if (eng::GameObject* b0 = AbilityButton(kAbilityButton0)) b0->SetActive(false);
  training::ShowChild(AbilityButton(kAbilityButton1), training::kArrow, true);
  ShowAbilityBar(true);
}

void Level1Training::OnSelectAbility(Ability* ability) {
  if (!abilityTrainingStarted || abilityPicked_ || !ability || ability->instanceID != kTargetAbility) return;
  // Set at once so that repeated selection events for the same ability are ignored until Update
  // takes the pick back.
  abilityPicked_ = true;
  // The bar is held once the ability is armed (see Update): a hover alone arms nothing.
  if (AbilityArmed()) UIAbilityButton::SetDisableAbilitySelection(true);
  training::ShowChild(AbilityButton(kAbilityButton1), training::kArrow, false);
  if (abilityTargetArrow) abilityTargetArrow->SetActive(true);
  if (abilityParticle) abilityParticle->SetActive(true);
}

// Follows a pick through its states: armed keeps the bar held, never armed yet just waits, and
// armed before but no longer means it was cancelled. A cast clears abilityPicked_ in
// OnActivateAbility, which stops the checks here.
void Level1Training::Update() {
  if (!abilityTrainingStarted || !abilityPicked_) return;
  if (AbilityArmed()) {
    armedSeen_ = true;
    if (!UIAbilityButton::IsDisabled()) UIAbilityButton::SetDisableAbilitySelection(true);
    return;
  }
  if (!armedSeen_) return;
  // The pick was taken back (the clear button, Back) without a cast: the bar would stay held
  // and the game slowed for ever, so the step goes back to asking for the ability.
  armedSeen_ = false;
  // Lets OnSelectAbility accept a new pick. The slow speed stays held, since the lesson is still
  // running.
  abilityPicked_ = false;
  UIAbilityButton::SetDisableAbilitySelection(false);
  training::ShowChild(AbilityButton(kAbilityButton1), training::kArrow, true);
  if (abilityTargetArrow) abilityTargetArrow->SetActive(false);
  if (abilityParticle) abilityParticle->SetActive(false);
}

// Does not require abilityPicked_, so a cast of the target ability ends the lesson whatever state
// the pick is in.
void Level1Training::OnActivateAbility(Ability* ability) {
  if (!abilityTrainingStarted || !ability || ability->instanceID != kTargetAbility) return;
  abilityTrainingStarted = false;
  abilityPicked_ = false;
  armedSeen_ = false;
  StartRoutine(ClosingRoutine());
  if (eng::GameObject* b0 = AbilityButton(kAbilityButton0)) b0->SetActive(true);
  if (abilityTargetArrow) abilityTargetArrow->SetActive(false);
  if (abilityParticle) abilityParticle->SetActive(false);
  SetTerrainCollider(true);
  UIAbilityButton::SetDisableAbilitySelection(false);
  // The flag is false if the cast came before the message, when there is no hold to release.
  if (abilitySlowed_) slow_.Release();
  abilitySlowed_ = false;
}

// --- the closing -----------------------------------------------------------------------------------

eng::Routine Level1Training::ClosingRoutine() {
  if (enemyInfo) enemyInfo->SetActive(true);
  if (enemyInfoModal) enemyInfoModal->SetActive(true);
  co_await eng::WaitSeconds(kClosingDelay);
  UIModal::ShowModal("CONGRATULATIONS", "You got it! Start building more towers to strengthen your defense",
                     crownSprite, true);
  // Starts at 1 to skip the crossbow spot, and the next line hides the electricity spot's arrow.
  // With seven platforms, 1, 2, 3, 4 and 6 stay marked.
  for (int i = 1; i < static_cast<int>(platforms.size()); ++i) ShowPlatformArrow(i, true);
  ShowPlatformArrow(kElectricityPlatform, false);
  // Runs as its own routine so that unlocking and closingDone_ don't wait for the arrows to time
  // out.
  StartRoutine(HideArrowsLater());
  // Undoes the restriction from the last menu opened during a build step, which would otherwise
  // stay on these buttons.
  for (UIButton& b : buildButtons)
    if (b.button) b.button->interactable = true;
  training::LockPlatforms(platforms, false);
  closingDone_ = true;
}

eng::Routine Level1Training::HideArrowsLater() {
  co_await eng::WaitSeconds(kArrowsShownFor);
  for (int i = 1; i < static_cast<int>(platforms.size()); ++i) ShowPlatformArrow(i, false);
}

}  // namespace vorn
