#pragma once
// The level's input controller: turns pointer presses and releases (a touch is the primary
// button) into game actions - the build menu on an empty build spot, selecting a standing
// tower, aiming an armed ability, handing the drag offset to the tower manager while a tower is
// dragged - and holds the scene-wide interaction settings the interface reads through static
// queries. One per level scene; a scene with isGameScene off gets no pointer handling. The
// queries marked safe answer without a controller; the others need one.
//
// Panels and managers are reached through `hooks` (each unset entry is skipped), so a scene
// may leave any of them out: the tower panel and tower tooltip (each installs its entries when
// it wakes and removes them when it goes), the ability bar, the ability manager, the
// game-over, pause and perk screens. Whoever adds one of them installs its entries.

#include <span>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/time/routine.h"
#include "engine/ui/rect_transform.h"

namespace vorn {

class Ability;
class UnitTower;

// What the input controller and the bars call on panels and managers added later.
struct UIHooks {
  // Tower panel.
  void (*showTowerPanel)(UnitTower* tower) = nullptr;
  void (*hideTowerPanel)() = nullptr;
  // Tower tooltip: at pos + offset with its pivot at that corner (0 bottom-left, 1 top-left).
  void (*showTowerTooltip)(UnitTower* tower, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset) = nullptr;
  // Beside `around`, clear of `avoid` (canvas world space; UIPlacement::Beside).
  void (*showTowerTooltipBeside)(UnitTower* tower, const eng::Rect& around,
                                 std::span<const eng::Rect> avoid) = nullptr;
  void (*hideTowerTooltip)() = nullptr;
  // Ability bar.
  void (*clearAbilityButtons)() = nullptr;
  void (*newAbility)(Ability* ability) = nullptr;
  // Ability manager (installed by the controller when it wakes, answering neutrally without
  // an ability manager in the level); abilities do nothing while abilityPresent says no.
  bool (*abilityPresent)() = nullptr;
  bool (*abilityInTargetSelection)() = nullptr;
  void (*abilitySelect)(int idx) = nullptr;
  void (*abilityClearSelect)() = nullptr;
  // The marker of an ability armed here (select-and-deploy); -1 hides it.
  void (*abilityShowMarker)(int idx) = nullptr;
  // The targeting answer for the pointer: false when the point is no valid target.
  bool (*abilityOnCursorDown)(eng::Vec3 cursor, int idx, eng::Vec3* targetPos) = nullptr;
  void (*abilityActivate)(int idx, eng::Vec3 pos) = nullptr;
  // Why the ability cannot fire now ("Ability is on cooldown", ...), or nullptr when it can:
  // energy, stock or its use limit may have gone while it was armed.
  const char* (*abilityNotReady)(int idx) = nullptr;
  // Screens.
  void (*showGameOver)(bool playerWon) = nullptr;
  void (*showPauseScreen)() = nullptr;
  void (*showPerkScreen)() = nullptr;
};

class UIControl : public eng::Behaviour {
  ENG_COMPONENT(UIControl)

 public:
  enum class _BuildMode { PointNBuild, DragNDrop };
  // DragNDrop: pressing an ability button arms it in the ability manager at once.
  // SelectNDeploy: it is armed here only after the press that chose it has been released.
  enum class _TargetMode { DragNDrop, SelectNDeploy };

  static inline UIHooks hooks;

  bool isGameScene = true;
  bool touchMode = false;
  _BuildMode buildMode = _BuildMode::PointNBuild;
  bool disableCameraDragOnDragNDrop = true;
  eng::Vec2 dragNDropOffset{0, 0};
  bool usePieMenuForBuild = false;
  _TargetMode targetMode = _TargetMode::DragNDrop;
  bool alwaysShowHPOverlay = false;
  bool showTextOverlay = false;
  float scaleReferenceWidth = 1366;

  static inline eng::Ref<UIControl> instance;
  // The ability armed in SelectNDeploy targeting, -1 when none.
  static inline int pendingAbilityIdx = -1;
  bool wasCursorOnUI = false;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- queries ---
  static bool IsGameScene();  // safe: false
  // The authored touchMode, or on once the level has been touched (or the mouse acts as a
  // finger); safe: false.
  static bool InTouchMode();
  static bool UsePointNBuildMode();
  static bool UseDragNDropMode();
  static bool DisableCameraDragOnDragNDrop();
  static bool UsePieMenuForBuild();
  static bool UseDragNDropTgtMode();
  static bool UseSelectNDeployTgtMode();
  static bool AlwaysShowHPOverlay();
  static bool ShowTextOverlay();
  static float GetScaleReferenceWidth();  // safe: 1366
  static bool InTargetSelectionMode();
  static int GetPendingAbilityIdx() { return pendingAbilityIdx; }
  // The standing tower the ray at a screen point meets before any platform or ground, or
  // nullptr: a press there selects it.
  static UnitTower* TowerInFront(eng::Vec3 cursor);

  // --- commands ---
  static void SelectAbility(int idx);
  static void ClearSelectedAbility();
  // A free-form level cannot use point-and-build: it is switched to drag-and-drop (with a
  // warning) on the first frame of the controller or of the build menu, whichever comes first,
  // so the menu is set up for the mode that holds.
  static void FitBuildModeToPlacement();
  static void BlurFadeIn() {}
  static void BlurFadeOut() {}

  static void ResetStatics();

 private:
  // Pointer id of this frame for the over-the-interface tests: the first finger with
  // touches (the one that drives the primary button), else the mouse.
  static int PointerID();
  void OnWorldPress();
  // Escape / the device Back key: closes the topmost modal, else drops the build menu, the
  // selection or the armed ability, else opens the pause screen.
  void OnBackKey();
  // Fires the armed ability (-1: the one armed in the ability manager) at the pointer. An
  // ability no longer ready is refused with its reason and disarmed.
  bool ActivateAbilityAtCursor(int idx);
  eng::Routine SelectAbilityRoutine(int idx);
  // Arms (or with -1 disarms) an ability here, with its target marker.
  static void SetPendingAbility(int idx);
  bool touchSeen_ = false;

  void OnNewBuildable(UnitTower* tower);
  void OnReplaceBuildable(int idx, UnitTower* tower);
  void OnNewAbility(Ability* ability);
  void OnGameOver(bool playerWon);
  // Closes the ability buttons' state, the build menu, the selection and the tower panel.
  void CloseOpenMenus();
};

std::span<const char* const> EnumNames(UIControl::_BuildMode*);
std::span<const char* const> EnumNames(UIControl::_TargetMode*);

}  // namespace vorn
