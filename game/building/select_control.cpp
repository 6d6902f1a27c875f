/*
 * Forwards static selection calls to the live instance, which moves, shows and hides two authored
 * objects. Awake publishes that instance and OnDestroy withdraws it. The selected unit is kept in
 * a static handle, while a selected node is not remembered at all and shows only through the
 * marker's place.
 */
#include "game/building/select_control.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/building/tower_manager.h"
#include "game/paths/build_platform.h"
#include "game/units/range_indicator.h"
#include "game/units/unit.h"

namespace vorn {

void SelectControl::VisitFields(eng::FieldVisitor& v) {
  v("rIndicator", rIndicator)("nIndicator", nIndicator);
}

void SelectControl::Awake() {
  instance = this;
}

void SelectControl::OnDestroy() {
  // Another instance may have taken the slot in its own Awake by now, so only the current holder
  // empties it.
  if (instance.get() == this) instance.reset();
}

void SelectControl::Start() {
  if (eng::GameObject* marker = nIndicator.get()) {
    nIndicatorT = marker->transform();
    // GetGridSize answers 1 until a tower manager is registered, so a marker scaled earlier could
    // miss the authored size.
    const float g = TowerManager::GetGridSize();
    marker->transform()->SetLocalScale(eng::Vec3(g, g, g));
  }
  _ClearUnit();
  _ClearNode();
}

void SelectControl::SelectUnit(Unit* unit) {
  if (instance) {
    instance->_SelectUnit(unit);
  } else {
    selectedUnit = unit;
  }
}

void SelectControl::RefreshUnit() {
  SelectUnit(selectedUnit.get());
}

void SelectControl::ClearUnit() {
  if (instance) {
    instance->_ClearUnit();
  } else {
    selectedUnit.reset();
  }
}

void SelectControl::SelectNode(BuildPlatform* platform, int nodeID) {
  if (instance) instance->_SelectNode(platform, nodeID);
}

void SelectControl::ClearNode() {
  if (instance) instance->_ClearNode();
}

void SelectControl::ClearAll() {
  ClearUnit();
  ClearNode();
}

void SelectControl::_SelectUnit(Unit* unit) {
  // Recorded before the tests below, so a unit that gets no range ring still becomes the
  // selection.
  selectedUnit = unit;
  if (!unit || !unit->IsTower()) return;
  if (!unit->IsTurret() && !unit->IsAOE() && !unit->IsSupport()) return;
  // Show() follows a preview (sample or dragged tower) every frame, since it moves.
  if (RangeIndicator* ring = rIndicator.get()) ring->Show(unit);
}

void SelectControl::_ClearUnit() {
  selectedUnit.reset();
  if (RangeIndicator* ring = rIndicator.get()) ring->Hide();
}

void SelectControl::_SelectNode(BuildPlatform* platform, int nodeID) {
  eng::GameObject* marker = nIndicator.get();
  const NodeTD* node = platform ? platform->GetNode(nodeID) : nullptr;
  if (!marker || !node) return;
  // Placed and turned before it is switched on, so the marker does not appear at its former node.
  marker->transform()->SetPosition(node->pos);
  marker->transform()->SetRotation(platform->GetRot());
  marker->SetActive(true);
}

void SelectControl::_ClearNode() {
  if (eng::GameObject* marker = nIndicator.get()) marker->SetActive(false);
}

void SelectControl::_ClearAll() {
  _ClearUnit();
  _ClearNode();
}

void SelectControl::ResetStatics() {
  instance.reset();
  selectedUnit.reset();
}

}  // namespace vorn
