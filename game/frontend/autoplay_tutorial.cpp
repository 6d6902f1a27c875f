// The built-in player's part for the tutorials: it reads their arrows and presses what they
// point at through the interface's own operations.

#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "game/abilities/ability_manager.h"
#include "game/building/select_control.h"
#include "game/building/tower_manager.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/frontend/autoplay.h"
#include "game/frontend/level1_training.h"
#include "game/frontend/level3_training.h"
#include "game/paths/build_platform.h"
#include "game/ui/ui_ability_button.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_modal.h"
#include "game/ui/ui_tower_select.h"
#include "game/units/unit_tower.h"

namespace vorn {

namespace {

// Height above a spot from which the player points at it.
constexpr float kPointHeight = 100;

bool ArrowShown(const eng::GameObject* obj) {
  const eng::GameObject* arrow = training::Child(obj, training::kArrow);
  return arrow && arrow->activeInHierarchy();
}

// Presses a marked platform: the build menu opens on its first free cell, as the input
// controller opens it for a press there. False when the pointer finds nothing to build on.
bool PressPlatform(BuildPlatform* platform) {
  for (const NodeTD& n : platform->GetNodeGraph()) {
    if (n.IsOccupied()) continue;
    const eng::Ray down{n.pos + eng::Vec3(0, kPointHeight, 0), eng::Vec3(0, -1, 0)};
    SelectInfoPtr info = TowerManager::GetSelectInfo(down, -1, 1);
    if (!info || !info->HasValidPoint() || info->platform.get() != platform || !info->AvailableForBuild() ||
        info->GetBuildableList().empty())
      continue;
    UIBuildButton::Hide();
    UIBuildButton::Show(info, false);
    SelectControl::SelectNode(platform, info->nodeID);
    return true;
  }
  return false;
}

// The marked build button of the open build menu, or -1.
int MarkedBuildButton() {
  UIBuildButton* menu = UIBuildButton::instance.get();
  if (!menu || !UIBuildButton::IsActive()) return -1;
  for (std::size_t i = 0; i < menu->buildButtons.size(); ++i)
    if (ArrowShown(menu->buildButtons[i].rootObj.get())) return static_cast<int>(i);
  return -1;
}

}  // namespace

bool Autoplay::PlatformOpen(const BuildPlatform* platform) {
  return platform && platform->gameObject()->layer() == VORN::GetLayerPlatform();
}

bool Autoplay::AbilityButtonShown(int idx) {
  const UIAbilityButton* bar = UIAbilityButton::instance.get();
  if (!bar) return true;  // no interface: nothing hides it
  if (bar->disableAbilitySelection) return false;
  if (idx < 0 || static_cast<std::size_t>(idx) >= bar->abilityButtons.size()) return true;
  const eng::GameObject* b = bar->abilityButtons[static_cast<std::size_t>(idx)].rootObj.get();
  return b && b->activeInHierarchy();
}

bool Autoplay::FollowTutorial() {
  const std::vector<Level1Training*> first = eng::FindObjectsOfType<Level1Training>();
  const std::vector<Level3Training*> third = eng::FindObjectsOfType<Level3Training>();
  if (first.empty() && third.empty()) return false;
  // The message is read and closed first (CloseWindows).
  if (UIModal::IsShown()) return true;

  // What the arrows point at, the innermost prompt first.
  enum class Press { None, Target, Ability, BuildButton, Platform, Upgrade, Tower };
  Press press = Press::None;
  Level1Training* l1 = first.empty() ? nullptr : first.front();
  Level3Training* l3 = third.empty() ? nullptr : third.front();
  BuildPlatform* spot = nullptr;
  eng::GameObject* abilityButton = nullptr;
  const int buildButton = MarkedBuildButton();

  if (l1 && l1->abilityTargetArrow && l1->abilityTargetArrow->activeInHierarchy() &&
      AbilityManager::IsEnabled()) {
    press = Press::Target;
  } else if (eng::GameObject* b1 = l1 ? training::Child(l1->abilityButtons.get(), "Button1") : nullptr;
             b1 && b1->activeInHierarchy() && ArrowShown(b1)) {
    press = Press::Ability;
    abilityButton = b1;
  } else if (buildButton >= 0) {
    press = Press::BuildButton;
  } else if (l3 && l3->upgradeButton && l3->upgradeButton->activeInHierarchy() &&
             ArrowShown(l3->upgradeButton.get())) {
    press = Press::Upgrade;
  } else if (l3 && l3->crossbowTower && ArrowShown(l3->crossbowTower->gameObject())) {
    press = Press::Tower;
  } else if (l1 && (l1->crossbowTowerTrainingStarted || l1->electricityTowerTrainingStarted)) {
    // The closing's arrows over the other spots only say where towers may go: no step waits.
    for (const eng::Ref<BuildPlatform>& p : l1->platforms)
      if (p && PlatformOpen(p.get()) && ArrowShown(p->gameObject())) {
        spot = p.get();
        press = Press::Platform;
        break;
      }
  }
  if (press == Press::None) return false;
  // A tower the stock does not pay for is not asked for again and again: the player plays on.
  if (press == Press::Upgrade || press == Press::Tower) {
    UnitTower* t = l3->crossbowTower.get();
    if (!t || t->GetUpgradeType() < 0 || !RscManager::HasSufficientRsc(t->GetUpgradeCost(0))) return false;
  }

  tutorialWait_ += eng::Time::unscaledDeltaTime();
  if (tutorialWait_ < kTutorialPace) return true;
  tutorialWait_ = 0;

  switch (press) {
    case Press::Target: {
      // A press on the marked zone fires the armed ability there.
      const eng::Vec3 at = l1->abilityParticle ? l1->abilityParticle->transform()->position()
                                               : l1->abilityTargetArrow->transform()->position();
      const eng::Ray down{at + eng::Vec3(0, kPointHeight, 0), eng::Vec3(0, -1, 0)};
      const TargetingInfo target = AbilityManager::OnCursorDown(down);
      if (!AbilityManager::InTargetSelectionMode() || !target.valid) return false;
      AbilityManager::ActivateAbility(-1, target.pos);
      ++casts;
      break;
    }
    case Press::Ability:
      if (UIAbilityButton* bar = UIAbilityButton::instance.get()) bar->OnAbilityButton(abilityButton, -1);
      break;
    case Press::BuildButton: {
      UIBuildButton* menu = UIBuildButton::instance.get();
      if (eng::Button* b = menu->buildButtons[static_cast<std::size_t>(buildButton)].button.get()) b->Press();
      // The second tap builds and closes the menu.
      if (!UIBuildButton::IsActive()) ++builds, ++pointedBuilds;
      break;
    }
    case Press::Platform:
      if (!PressPlatform(spot)) return false;
      break;
    case Press::Upgrade:
      if (eng::Button* b = l3->upgradeButton->GetComponent<eng::Button>()) b->Press();
      if (!UITowerSelect::IsOpen()) ++upgrades;
      break;
    case Press::Tower:
      SelectControl::SelectUnit(l3->crossbowTower.get());
      if (UIControl::hooks.showTowerPanel) UIControl::hooks.showTowerPanel(l3->crossbowTower.get());
      break;
    case Press::None:
      break;
  }
  return true;
}

}  // namespace vorn
