#pragma once
// The event hub: the one channel through which the simulation tells the presentation side
// that something happened. Simulation classes only raise; interface panels, the level
// adapter, tutorials and analytics subscribe while enabled. Also the fixed physics layers of
// the scene's object kinds and a scale helper.
//
// Not to be confused with the scene object named "VORN" that carries the level adapter.

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/physics_types.h"
#include "game/content/content_names.h"
#include "game/core/event.h"

namespace eng {
class Transform;
}

namespace vorn {

class Unit;
class UnitCreep;
class UnitTower;
class Ability;
class UIButton;

// The pointer as the presentation sees it: the ray from the main camera through a screen point
// and the world point at the screen point's depth (z). Not valid without a camera.
struct ScreenRay {
  bool valid = false;
  eng::Ray ray;
  eng::Vec3 worldPoint{0};
};

// Handler types, named after what they carry. A question's handler fills in its last
// argument, which the raise sets to the neutral answer first.
using PopupMessageHandler = void(const std::string& msg);
// attackType: +1 when the damage table favoured the attack, -1 when it hindered it, else 0.
using textOverlayHandler = void(const std::string& msg, eng::Vec3 pos, int attackType);
using GameOverHandler = void(bool playerWon);
// The resource manager's live list, not a snapshot: copy it to keep it.
using RscChangedHandler = void(const std::vector<int>& rsclist);
using LifeChangedHandler = void(int life);
using AbilityRscChangedHandler = void(int rsc);
using PerkRscChangedHandler = void(int rsc);
using EnableSpawnHandler = void();
using NewWaveHandler = void(int wave);  // counted from 1
using NewSubWaveHandler = void(UnitCreep* unitCreep);
using SpawnCountDownHandler = void();
using NewUnitHandler = void(Unit* unit);
using OnTowerConstructHandler = void(UnitTower* tower);
using NewTowerHandler = void(UnitTower* tower);  // null after a removal
using NewBuildableHandler = void(UnitTower* tower);
using ReplaceBuildableHandler = void(int idx, UnitTower* tower);
using NewAbilityHandler = void(Ability* ability);
using SelectAbilityHandler = void(Ability* ability);
using ActivateAbilityHandler = void(Ability* ability);
using BuildMenuOpenHandler = void(const std::vector<UIButton*>& buildButtons);
using BuildMenuCloseHandler = void();
using BuildMenuTowerSelectHandler = void(UnitTower* tower);
using PopupModalClosedHandler = void();
using UpgradeMenuOpenedHandler = void(UnitTower* tower);
using UpgradeButtonClickedHandler = void(UnitTower* tower);
using LevelAwakeHandler = void();
// A resource gain about to be paid (one entry per resource), changed in place by the perks;
// gainType is RscManager::_GainType.
using RscGainHandler = void(int gainType, std::vector<float>& gain);
// A won level pays its perk points and keeps the perk progress.
using LevelWonHandler = void(int perkRscGainOnWin);
using TowerDragHandler = void(bool dragging);
using ScreenRayQuestion = void(eng::Vec3 screenPoint, ScreenRay& answer);
using PointerOnUIQuestion = void(bool& onUI);

class VORN {
 public:
  static inline Event<PopupMessageHandler> onPopupMessageE;
  static inline Event<textOverlayHandler> onTextOverlayE;
  static inline Event<GameOverHandler> onGameOverE;
  static inline Event<RscChangedHandler> onRscChangedE;
  static inline Event<LifeChangedHandler> onLifeChangedE;
  static inline Event<AbilityRscChangedHandler> onAbilityRscChangedE;
  static inline Event<PerkRscChangedHandler> onPerkRscChangedE;
  static inline Event<EnableSpawnHandler> onEnableSpawnE;
  static inline Event<NewWaveHandler> onNewWaveE;
  static inline Event<NewSubWaveHandler> onNewSubWaveE;
  static inline Event<SpawnCountDownHandler> onSpawnCountDownE;
  static inline Event<NewUnitHandler> onNewUnitE;
  static inline Event<OnTowerConstructHandler> onTowerConstructingE;
  static inline Event<NewTowerHandler> onNewTowerE;
  static inline Event<NewBuildableHandler> onNewBuildableE;
  static inline Event<ReplaceBuildableHandler> onReplaceBuildableE;
  static inline Event<NewAbilityHandler> onNewAbilityE;
  static inline Event<SelectAbilityHandler> onSelectAbilityE;
  static inline Event<ActivateAbilityHandler> onActivateAbilityE;
  static inline Event<BuildMenuOpenHandler> onBuildMenuOpenE;
  static inline Event<BuildMenuCloseHandler> onBuildMenuCloseE;
  static inline Event<BuildMenuTowerSelectHandler> onBuildMenuTowerSelectE;
  static inline Event<PopupModalClosedHandler> popupModalClosedE;
  static inline Event<UpgradeMenuOpenedHandler> upgradeMenuOpenedE;
  static inline Event<UpgradeButtonClickedHandler> upgradeButtonClickedE;
  // Raised by the level controller on its creation, once the object pool is up: the
  // simulation's managers come up on it (installed with the type registration).
  static inline Event<LevelAwakeHandler> onLevelAwakeE;
  static inline Event<RscGainHandler> onRscGainE;
  static inline Event<LevelWonHandler> onLevelWonE;
  // A tower drag began (true) or ended (false); the camera stops drag-panning meanwhile.
  static inline Event<TowerDragHandler> onTowerDragE;
  // Questions the simulation asks about the pointer (answered by the presentation).
  static inline Event<ScreenRayQuestion> screenRayQ;
  static inline Event<PointerOnUIQuestion> pointerOnUIQ;

  static void PopupMessage(const std::string& msg) { onPopupMessageE.Raise(msg); }
  // A notice for the scene about to be loaded (why a level restarted): the notices panel of
  // the next scene shows it on its first frame.
  static inline std::vector<std::string> nextSceneMessages;
  static void PopupMessageNextScene(const std::string& msg) { nextSceneMessages.push_back(msg); }
  static void TextOverlay(const std::string& msg, eng::Vec3 pos, int attackType) {
    onTextOverlayE.Raise(msg, pos, attackType);
  }
  static void OnGameOver(bool playerWon) { onGameOverE.Raise(playerWon); }
  static void OnRscChanged(const std::vector<int>& rsclist) { onRscChangedE.Raise(rsclist); }
  static void OnLifeChanged(int life) { onLifeChangedE.Raise(life); }
  static void OnAbilityRscChanged(int rsc) { onAbilityRscChangedE.Raise(rsc); }
  static void OnPerkRscChanged(int rsc) { onPerkRscChangedE.Raise(rsc); }
  static void OnEnableSpawn() { onEnableSpawnE.Raise(); }
  static void OnNewWave(int wave) { onNewWaveE.Raise(wave); }
  static void OnNewSubWave(UnitCreep* unitCreep) { onNewSubWaveE.Raise(unitCreep); }
  static void OnSpawnCountDown() { onSpawnCountDownE.Raise(); }
  static void OnNewUnit(Unit* unit) { onNewUnitE.Raise(unit); }
  static void OnTowerConstructing(UnitTower* tower) { onTowerConstructingE.Raise(tower); }
  static void OnNewTower(UnitTower* tower) { onNewTowerE.Raise(tower); }
  static void OnNewBuildable(UnitTower* tower) { onNewBuildableE.Raise(tower); }
  static void OnReplaceBuildable(int idx, UnitTower* tower) { onReplaceBuildableE.Raise(idx, tower); }
  static void OnNewAbility(Ability* ability) { onNewAbilityE.Raise(ability); }
  static void OnSelectAbility(Ability* ability) { onSelectAbilityE.Raise(ability); }
  static void OnActivateAbility(Ability* ability) { onActivateAbilityE.Raise(ability); }
  static void OnBuildMenuOpen(const std::vector<UIButton*>& buildButtons) {
    onBuildMenuOpenE.Raise(buildButtons);
  }
  static void OnBuildMenuClose() { onBuildMenuCloseE.Raise(); }
  static void BuildMenuTowerSelect(UnitTower* tower) { onBuildMenuTowerSelectE.Raise(tower); }
  static void PopupModalClosed() { popupModalClosedE.Raise(); }
  static void UpgradeMenuOpened(UnitTower* tower) { upgradeMenuOpenedE.Raise(tower); }
  static void UpgradeButtonClicked(UnitTower* tower) { upgradeButtonClickedE.Raise(tower); }
  static void OnLevelAwake() { onLevelAwakeE.Raise(); }
  static void RscGain(int gainType, std::vector<float>& gain) { onRscGainE.Raise(gainType, gain); }
  static void OnLevelWon(int perkRscGainOnWin) { onLevelWonE.Raise(perkRscGainOnWin); }
  static void OnTowerDrag(bool dragging) { onTowerDragE.Raise(dragging); }
  static ScreenRay GetScreenRay(eng::Vec3 screenPoint) {
    ScreenRay answer;
    screenRayQ.Raise(screenPoint, answer);
    return answer;
  }
  // Whether the pointer (the first touch, else the mouse) is over the interface.
  static bool IsPointerOnUI() {
    bool onUI = false;
    pointerOnUIQ.Raise(onUI);
    return onUI;
  }

  // Physics layer numbers; callers build masks with bit n set. Preview copies of towers also
  // live on the terrain layer.
  static int GetLayerTerrain() { return content::kLayerTerrain; }
  static int GetLayerPath() { return content::kLayerPath; }
  static int GetLayerPlatform() { return content::kLayerPlatform; }
  static int GetLayerTower() { return content::kLayerTower; }
  static int GetLayerCreep() { return content::kLayerCreep; }
  static int GetLayerObstacle() { return content::kLayerObstacle; }
  static int GetLayerNoBuild() { return content::kLayerNoBuild; }

  // Component-wise product of the local scales of t and of every ancestor up to the root.
  static eng::Vec3 GetWorldScale(const eng::Transform* t);

  // Drops every subscription (the statics reset between tests and runs).
  static void ResetStatics();
};

}  // namespace vorn
