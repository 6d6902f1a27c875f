/*
 * Turns each frame's pointer and Escape input into game actions in a level scene. Update runs from
 * the strongest claim on the input to the weakest: back key, open modal, tower being dragged, then
 * world presses, ability releases and hover. A press picks a tower or opens the build menu, while
 * an armed ability fires on the release. An ability can be armed in two places, the ability
 * manager or pendingAbilityIdx here, and InTargetSelectionMode covers both. Panels and the ability
 * manager are called through the static hooks table, whose ability entries Awake fills in, so
 * Awake must run before abilities can be chosen.
 */
#include "game/ui/ui_control.h"

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/abilities/ability_manager.h"
#include "game/building/select_control.h"
#include "game/building/select_info.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/vorn.h"
#include "game/paths/build_platform.h"
#include "game/ui/camera_control.h"
#include "game/ui/ui.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_screen.h"
#include "game/units/unit_tower.h"

namespace vorn {

// The names stand in the order of the enumerators, so index 0 is PointNBuild; reorder both
// together. The array is static because the returned span only points at it.
std::span<const char* const> EnumNames(UIControl::_BuildMode*) {
  static const char* const names[] = {"PointNBuild", "DragNDrop"};
  return names;
}

// The order differs from the build modes: DragNDrop is index 0 here but index 1 there.
std::span<const char* const> EnumNames(UIControl::_TargetMode*) {
  static const char* const names[] = {"DragNDrop", "SelectNDeploy"};
  return names;
}

namespace {

constexpr const char* kPointNBuildInFreeForm =
    "PointNBuild mode is not supported when using FreeFormMode in TowerManager, changed to DragNDrop instead";

void HideTowerPanel() {
  if (UIControl::hooks.hideTowerPanel) UIControl::hooks.hideTowerPanel();
}

void ClearAbilityButtons() {
  if (UIControl::hooks.clearAbilityButtons) UIControl::hooks.clearAbilityButtons();
}

// An unset hook counts as not aiming, so callers need no check of their own.
bool AbilityManagerInTargetSelection() {
  return UIControl::hooks.abilityInTargetSelection && UIControl::hooks.abilityInTargetSelection();
}

// The ability manager's entries; each answers as if unset while the level has none.
void InstallAbilityHooks() {
  // A reference, so the assignments land in the shared table and leave the entries of panels that
  // have already installed theirs untouched. The lambdas capture nothing, which is what lets them
  // convert to plain function pointers.
  UIHooks& h = UIControl::hooks;
  h.abilityPresent = [] { return AbilityManager::IsEnabled(); };
  h.abilityInTargetSelection = [] {
    return AbilityManager::IsEnabled() && AbilityManager::InTargetSelectionMode();
  };
  h.abilitySelect = [](int idx) { AbilityManager::SelectAbility(idx); };
  h.abilityClearSelect = [] { AbilityManager::ClearSelect(); };
  h.abilityShowMarker = [](int idx) {
    if (AbilityManager::IsEnabled()) AbilityManager::ShowTargetMarker(idx);
  };
  h.abilityOnCursorDown = [](eng::Vec3 cursor, int idx, eng::Vec3* pos) {
    eng::Camera* cam = AbilityManager::IsEnabled() ? CameraControl::GetMainCam() : nullptr;
    // Without a manager or a main camera the point counts as no valid target, and *pos keeps the
    // caller's value.
    if (!cam) return false;
    const TargetingInfo info = AbilityManager::OnCursorDown(cam->ScreenPointToRay(cursor), idx);
    *pos = info.pos;
    return info.valid;
  };
  h.abilityActivate = [](int idx, eng::Vec3 pos) { AbilityManager::ActivateAbility(idx, pos); };
  h.abilityNotReady = [](int idx) -> const char* {
    if (!AbilityManager::IsEnabled()) return nullptr;
    // A negative index means the ability armed in the manager, so it is replaced by that ability's
    // real index before readiness is asked.
    if (idx < 0) idx = AbilityManager::GetPendingTargetAbilityIndex();
    return Ability::StatusMessage(AbilityManager::IsReady(idx));
  };
}

// The placement records under a screen point, through the main camera.
SelectInfoPtr SelectInfoAt(const eng::Vec3& screen) {
  eng::Camera* cam = CameraControl::GetMainCam();
  // Returns a record carrying a message rather than null, unlike TowerSelectInfoAt below, which
  // returns nullptr without a camera.
  if (!cam) return std::make_shared<SelectInfo>("No platform has been found");
  return TowerManager::GetSelectInfo(cam->ScreenPointToRay(screen), -1, 1);
}
SelectInfoPtr TowerSelectInfoAt(const eng::Vec3& screen) {
  eng::Camera* cam = CameraControl::GetMainCam();
  return cam ? TowerManager::GetTowerSelectInfo(cam->ScreenPointToRay(screen), -1, 1) : nullptr;
}

}  // namespace

void UIControl::VisitFields(eng::FieldVisitor& v) {
  v("isGameScene", isGameScene)("touchMode", touchMode)("buildMode", buildMode)(
      "disableCameraDragOnDragNDrop", disableCameraDragOnDragNDrop)("dragNDropOffset", dragNDropOffset)(
      "usePieMenuForBuild", usePieMenuForBuild)("targetMode", targetMode)(
      "alwaysShowHPOverlay", alwaysShowHPOverlay)("showTextOverlay", showTextOverlay)("scaleReferenceWidth",
                                                                                      scaleReferenceWidth);
}

void UIControl::Awake() {
  instance = this;
  // An ability armed when the last level ended must not stay armed in this one: the world
  // would ignore presses, and the index may not exist here.
  pendingAbilityIdx = -1;
  InstallAbilityHooks();
}

void UIControl::OnDestroy() {
  // Another controller may have put itself in instance since; only the current holder clears it.
  if (instance.get() == this) instance = nullptr;
}

void UIControl::OnEnable() {
  VORN::onNewBuildableE.Subscribe(this, &UIControl::OnNewBuildable);
  VORN::onReplaceBuildableE.Subscribe(this, &UIControl::OnReplaceBuildable);
  VORN::onNewAbilityE.Subscribe(this, &UIControl::OnNewAbility);
  VORN::onGameOverE.Subscribe(this, &UIControl::OnGameOver);
}

void UIControl::OnDisable() {
  VORN::onNewBuildableE.Unsubscribe(this, &UIControl::OnNewBuildable);
  VORN::onReplaceBuildableE.Unsubscribe(this, &UIControl::OnReplaceBuildable);
  VORN::onNewAbilityE.Unsubscribe(this, &UIControl::OnNewAbility);
  VORN::onGameOverE.Unsubscribe(this, &UIControl::OnGameOver);
}

void UIControl::Start() {
  FitBuildModeToPlacement();
}

void UIControl::FitBuildModeToPlacement() {
  // Static and repeatable: once the mode has been changed, a second call stops at the mode test,
  // so the warning is logged once per controller.
  UIControl* c = instance.get();
  if (!c || !c->isGameScene || c->buildMode != _BuildMode::PointNBuild || !TowerManager::UseFreeFormMode())
    return;
  eng::Log::Warning(kPointNBuildInFreeForm);
  c->buildMode = _BuildMode::DragNDrop;
}

int UIControl::PointerID() {
  // With touches the toolkit reads -1 as the first finger of this frame, whatever its id.
  return -1;
}

void UIControl::Update() {
  if (!isGameScene) return;

  // Read before the modal test, because the back key must still be able to close the modal that
  // blocks the rest of this function.
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) OnBackKey();
  // A modal (pause, game over, a message) takes every press; the world waits under it.
  if (UIScreen::AnyModalOpen()) {
    // Marks the pointer as on the interface, so a release in the first frame after the modal
    // closes does not reach the world as an ability shot.
    wasCursorOnUI = true;
    return;
  }

  if (TowerManager::InDragNDropPhase()) {
    // While a tower is dragged the controller only passes on the offset; presses, releases and
    // hover wait, and wasCursorOnUI keeps its last value.
    TowerManager::SetDragNDropOffset(dragNDropOffset);
    return;
  }

  const int pointer = PointerID();
  // While an ability is being aimed, a press selects nothing; the release below fires the ability
  // instead.
  if (eng::Input::GetMouseButtonDown(0) && !UI::IsCursorOnUI(pointer) && !InTargetSelectionMode())
    OnWorldPress();

  // Judged by where the pointer was at the end of the previous handled frame, unlike the press
  // above, which tests the current position.
  if (eng::Input::GetMouseButtonUp(0) && !wasCursorOnUI) {
    if (AbilityManagerInTargetSelection()) {
      ActivateAbilityAtCursor(-1);
    } else if (pendingAbilityIdx < 0) {
      // Nothing is armed in either place, so a release over the world just resets the ability
      // buttons.
      ClearAbilityButtons();
    } else if (ActivateAbilityAtCursor(pendingAbilityIdx)) {
      // Disarmed after a successful shot. On an invalid target the ability stays armed, so the
      // player can try another point.
      SetPendingAbility(-1);
    }
  }

  if (eng::Input::GetMouseButtonDown(1)) CloseOpenMenus();

  // Hover highlight of the build spot under the pointer. It stops while the menu is open,
  // otherwise moving towards a button would shift the highlight off the spot being built on.
  if (buildMode == _BuildMode::PointNBuild && !UIBuildButton::IsActive()) {
    SelectInfoPtr info = SelectInfoAt(eng::Input::mousePosition());
    if (info && info->platform)
      SelectControl::SelectNode(info->platform.get(), info->nodeID);
    else
      SelectControl::ClearNode();
  }

  wasCursorOnUI = UI::IsCursorOnUI(pointer);
}

void UIControl::OnBackKey() {
  // The topmost window first, then what the player has chosen in the world, then the pause.
  if (UIScreen::HandleBack()) return;
  // Both states are read before anything is cleared, since the calls below change them.
  const bool buildMenu = UIBuildButton::IsActive();
  const bool selected = SelectControl::GetSelectedUnit() != nullptr;
  if (InTargetSelectionMode() || buildMenu || selected) {
    ClearSelectedAbility();
    ClearAbilityButtons();
    if (buildMenu) {
      SelectControl::ClearNode();
      UIBuildButton::Hide();
    }
    SelectControl::ClearUnit();
    HideTowerPanel();
    // One press of the key undoes the choice and stops here; the pause screen takes a further
    // press.
    return;
  }
  if (!GameControl::IsGameOver() && hooks.showPauseScreen) hooks.showPauseScreen();
}

UnitTower* UIControl::TowerInFront(eng::Vec3 cursor) {
  eng::Camera* cam = CameraControl::GetMainCam();
  if (!cam) return nullptr;
  // Each layer number becomes one bit, so layer 8 would give 256. Platforms and terrain are in the
  // mask so that they can block the ray: a tower behind a ridge is not reported.
  const int mask =
      (1 << VORN::GetLayerTower()) | (1 << VORN::GetLayerPlatform()) | (1 << VORN::GetLayerTerrain());
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(cam->ScreenPointToRay(cursor), hit, eng::Physics::kInfinity, mask))
    return nullptr;
  if (hit.gameObject()->layer() != VORN::GetLayerTower()) return nullptr;
  return hit.gameObject()->GetComponentInParent<UnitTower>();
}

void UIControl::OnWorldPress() {
  const eng::Vec3 cursor = eng::Input::mousePosition();
  const bool pointNBuild = buildMode == _BuildMode::PointNBuild;
  // A tower in front of the build spot behind it is what the player pressed.
  UnitTower* target = TowerInFront(cursor);
  if (!target) {
    SelectInfoPtr info = SelectInfoAt(cursor);
    // Three outcomes: a standing tower on the spot becomes the target, a free spot with something
    // to build opens the menu, and a press without a valid point falls back to a search for towers
    // alone.
    if (info && info->HasValidPoint()) {
      target = info->GetTower();
      if (!target && pointNBuild && info->AvailableForBuild() && !info->GetBuildableList().empty()) {
        TowerManager::HideSampleTower();
        // Hidden first, because the menu may still be open over another spot.
        UIBuildButton::Hide();
        UIBuildButton::Show(info, false);
        if (info->platform) SelectControl::SelectNode(info->platform.get(), info->nodeID);
        SelectControl::ClearUnit();
        HideTowerPanel();
        // Must return here: the code below would close the menu just opened.
        return;
      }
    } else if (SelectInfoPtr towerInfo = TowerSelectInfoAt(cursor)) {
      target = towerInfo->GetTower();
    }
  }

  // A press anywhere but on a buildable spot dismisses an open build menu, even when it selects a
  // tower.
  if (pointNBuild) {
    SelectControl::ClearNode();
    UIBuildButton::Hide();
  }
  if (target) {
    SelectControl::SelectUnit(target);
    if (hooks.showTowerPanel) hooks.showTowerPanel(target);
  } else {
    SelectControl::ClearUnit();
    HideTowerPanel();
  }
}

bool UIControl::ActivateAbilityAtCursor(int idx) {
  eng::Vec3 pos(0);
  const bool valid =
      hooks.abilityOnCursorDown && hooks.abilityOnCursorDown(eng::Input::mousePosition(), idx, &pos);
  // Checked before readiness, so a bad point gives no refusal message and leaves the ability
  // armed.
  if (!valid) {
    eng::Log::Info("target not valid");
    return false;
  }
  if (const char* reason = hooks.abilityNotReady ? hooks.abilityNotReady(idx) : nullptr) {
    GameControl::InvalidAction(reason);
    // Disarms whichever place holds the ability, so the caller may leave pendingAbilityIdx alone
    // when this returns false.
    ClearSelectedAbility();
    ClearAbilityButtons();
    return false;
  }
  if (hooks.abilityActivate) hooks.abilityActivate(idx, pos);
  return true;
}

eng::Routine UIControl::SelectAbilityRoutine(int idx) {
  while (!eng::Input::GetMouseButtonUp(0)) co_await eng::NextFrame();
  // One more frame: the release that ended the choosing press must not fire the ability.
  co_await eng::NextFrame();
  // Until this point pendingAbilityIdx is unchanged, so the frames spent waiting do not count as
  // aiming with this ability.
  SetPendingAbility(idx);
}

// Sets the index and the marker together; changing pendingAbilityIdx alone during play would leave
// a marker that does not match.
void UIControl::SetPendingAbility(int idx) {
  pendingAbilityIdx = idx;
  if (hooks.abilityShowMarker) hooks.abilityShowMarker(idx);
}

// --- queries ------------------------------------------------------------------------------------

bool UIControl::IsGameScene() {
  return instance && instance->isGameScene;
}
bool UIControl::InTouchMode() {
  if (!instance) return false;
  // The authored flag is the default for a mouse; a finger on the screen (or the mouse acting
  // as one) always gets the touch behaviour, from the first touch on.
  if (eng::Input::touchCount() > 0 || eng::Input::TouchFromMouse()) instance->touchSeen_ = true;
  return instance->touchMode || instance->touchSeen_;
}
bool UIControl::UsePointNBuildMode() {
  return instance && instance->buildMode == _BuildMode::PointNBuild;
}
bool UIControl::UseDragNDropMode() {
  return instance && instance->buildMode == _BuildMode::DragNDrop;
}
bool UIControl::DisableCameraDragOnDragNDrop() {
  // The camera's own default without a controller.
  return !instance || instance->disableCameraDragOnDragNDrop;
}
bool UIControl::UsePieMenuForBuild() {
  return instance && instance->usePieMenuForBuild;
}
bool UIControl::UseDragNDropTgtMode() {
  return instance && instance->targetMode == _TargetMode::DragNDrop;
}
bool UIControl::UseSelectNDeployTgtMode() {
  return instance && instance->targetMode == _TargetMode::SelectNDeploy;
}
bool UIControl::AlwaysShowHPOverlay() {
  return instance && instance->alwaysShowHPOverlay;
}
bool UIControl::ShowTextOverlay() {
  return instance && instance->showTextOverlay;
}
float UIControl::GetScaleReferenceWidth() {
  // The fallback equals the field's default, so scaling is the same without a controller as with
  // an unedited one.
  return instance ? instance->scaleReferenceWidth : 1366.f;
}
bool UIControl::InTargetSelectionMode() {
  return AbilityManagerInTargetSelection() || pendingAbilityIdx >= 0;
}

// --- commands -----------------------------------------------------------------------------------

void UIControl::SelectAbility(int idx) {
  // Without an ability manager there is nothing to arm.
  if (!hooks.abilitySelect || !hooks.abilityPresent || !hooks.abilityPresent()) return;
  // Select-and-deploy arms the ability here through a routine that outlives the call; the other
  // mode arms it in the manager at once.
  if (UseSelectNDeployTgtMode()) {
    if (instance) instance->StartRoutine(instance->SelectAbilityRoutine(idx));
  } else {
    hooks.abilitySelect(idx);
  }
}

void UIControl::ClearSelectedAbility() {
  // The two places are cleared separately, each only if armed, so calling this with nothing armed
  // has no effect.
  if (pendingAbilityIdx >= 0) SetPendingAbility(-1);
  if (AbilityManagerInTargetSelection() && hooks.abilityClearSelect) hooks.abilityClearSelect();
}

// --- hub relays ---------------------------------------------------------------------------------

void UIControl::OnNewBuildable(UnitTower* tower) {
  UIBuildButton::NewBuildable(tower);
}
void UIControl::OnReplaceBuildable(int idx, UnitTower* tower) {
  UIBuildButton::ReplaceBuildable(idx, tower);
}
void UIControl::OnNewAbility(Ability* ability) {
  if (hooks.newAbility) hooks.newAbility(ability);
}
void UIControl::OnGameOver(bool playerWon) {
  // What was open for building or aiming goes with the level.
  ClearSelectedAbility();
  CloseOpenMenus();
  if (hooks.showGameOver) hooks.showGameOver(playerWon);
}

void UIControl::CloseOpenMenus() {
  ClearAbilityButtons();
  // In drag-and-drop mode the build menu is a permanent bar, so it is left showing.
  if (buildMode == _BuildMode::PointNBuild) {
    SelectControl::ClearNode();
    UIBuildButton::Hide();
  }
  SelectControl::ClearUnit();
  HideTowerPanel();
}

void UIControl::ResetStatics() {
  instance = nullptr;
  pendingAbilityIdx = -1;
  // Drops the entries of panels as well as the ability ones. Awake puts back only the ability
  // entries; panels must install theirs again.
  hooks = UIHooks{};
}

}  // namespace vorn
