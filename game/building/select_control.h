#pragma once
// Shows what the player has selected: the selected unit with the range ring of a tower that
// attacks or buffs in range, and a marker on the selected grid node. One per level scene; the
// static operations work on the live one and do nothing without it (the selected unit is
// still recorded). The ring and the marker are authored objects of the level.

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace vorn {

class BuildPlatform;
class RangeIndicator;
class Unit;

class SelectControl : public eng::Behaviour {
  ENG_COMPONENT(SelectControl)

 public:
  static inline eng::Ref<SelectControl> instance;
  static inline eng::Ref<Unit> selectedUnit;  // a weak handle: a destroyed unit is no selection

  eng::Ref<RangeIndicator> rIndicator;   // authored
  eng::Ref<eng::GameObject> nIndicator;  // authored node marker
  eng::Ref<eng::Transform> nIndicatorT;  // cached on the first frame

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  // Scales the marker to one grid cell, clears the unit selection and hides the marker.
  void Start() override;
  void OnDestroy() override;

  static SelectControl* GetInstance() { return instance.get(); }
  static Unit* GetSelectedUnit() { return selectedUnit.get(); }
  // Selects the unit; a turret, area or support tower shows its range ring (followed every
  // frame while it is a preview that moves with the pointer).
  static void SelectUnit(Unit* unit);
  static void RefreshUnit();
  static void ClearUnit();
  // The marker on that node, turned like the platform.
  static void SelectNode(BuildPlatform* platform, int nodeID);
  static void ClearNode();
  static void ClearAll();

  void _SelectUnit(Unit* unit);
  void _ClearUnit();
  void _SelectNode(BuildPlatform* platform, int nodeID);
  void _ClearNode();
  void _ClearAll();

  static void ResetStatics();
};

}  // namespace vorn
