/*
 * Holds the two hub functions that are not simple raises: the scale helper and the reset of the
 * static state.
 */
#include "game/core/vorn.h"

#include "engine/scene/transform.h"

namespace vorn {

eng::Vec3 VORN::GetWorldScale(const eng::Transform* t) {
  // Starts from the neutral scale, which is also the answer for a null t. A child scaled (2, 1, 1)
  // under a parent scaled (3, 1, 1) gives (6, 1, 1).
  eng::Vec3 s(1, 1, 1);
  for (; t; t = t->parent()) s *= t->localScale();
  return s;
}

// An event added to the class needs its own Clear here, or handlers from one run would still be
// called in the next.
void VORN::ResetStatics() {
  onPopupMessageE.Clear();
  nextSceneMessages.clear();
  onTextOverlayE.Clear();
  onGameOverE.Clear();
  onRscChangedE.Clear();
  onLifeChangedE.Clear();
  onAbilityRscChangedE.Clear();
  onPerkRscChangedE.Clear();
  onEnableSpawnE.Clear();
  onNewWaveE.Clear();
  onNewSubWaveE.Clear();
  onSpawnCountDownE.Clear();
  onNewUnitE.Clear();
  onTowerConstructingE.Clear();
  onNewTowerE.Clear();
  onNewBuildableE.Clear();
  onReplaceBuildableE.Clear();
  onNewAbilityE.Clear();
  onSelectAbilityE.Clear();
  onActivateAbilityE.Clear();
  onBuildMenuOpenE.Clear();
  onBuildMenuCloseE.Clear();
  onBuildMenuTowerSelectE.Clear();
  popupModalClosedE.Clear();
  upgradeMenuOpenedE.Clear();
  upgradeButtonClickedE.Clear();
  onLevelAwakeE.Clear();
  onRscGainE.Clear();
  onLevelWonE.Clear();
  onTowerDragE.Clear();
  screenRayQ.Clear();
  pointerOnUIQ.Clear();
}

}  // namespace vorn
