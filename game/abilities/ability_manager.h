#pragma once
// The level's abilities: the copies in play (in button order), the ability energy that pays
// for them unless the level pays with its resources (useRscManagerForCost), the target
// selection in which a marker follows the pointer, and activation at a spot. One per level
// scene, reached through static operations; GainRsc and AddAbility do nothing without one,
// the others expect one (the queries answer neutrally).
//
// Authored fields: "useRscManagerForCost", "startWithFullRsc", "rsc", "rscCap",
// "rscRegenRate", "unavailablePrefabIDList", "tgtSelectIndicator" (the default target marker:
// lying flat, radius 1 at scale 1; it is scaled to the ability's radius).
//
// The interface reaches it through the input controller's ability entries (UIControl::hooks,
// installed from ui/); the pointer's ray comes from the hub.

#include <vector>

#include "engine/math/math.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/abilities/ability.h"

namespace vorn {

class Unit;

// What the pointer designates for an ability.
struct TargetingInfo {
  bool valid = false;
  eng::Vec3 pos{0};
  eng::Ref<Unit> tgtUnit;

  TargetingInfo() = default;
  TargetingInfo(eng::Vec3 point, bool flag) : valid(flag), pos(point) {}
  explicit TargetingInfo(Unit* unit);
};

class AbilityManager : public eng::Behaviour {
  ENG_COMPONENT(AbilityManager)

 public:
  // The tap that selected must not also fire: activations this soon after selecting (real
  // seconds, so a slowed or paused game does not stretch it) are ignored.
  static constexpr float kSelectGuard = 0.2f;

  bool useRscManagerForCost = false;
  bool startWithFullRsc = true;
  int rsc = 0;
  int rscCap = 100;
  float rscRegenRate = 2;
  std::vector<int> unavailablePrefabIDList;
  std::vector<Ability> abilityList;
  static inline int pendingTgtAbilityIdx = -1;
  static inline double tgtSelectCooldown = 0;  // unscaled time at which selection began
  eng::Ref<eng::GameObject> tgtSelectIndicator;
  eng::Ref<eng::GameObject> activeTgtSelectIndicator;
  int markerAbilityIdx = -1;  // the ability ShowTargetMarker shows the marker of
  static inline eng::Ref<AbilityManager> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

  static bool IsEnabled() { return static_cast<bool>(instance); }
  static AbilityManager* GetInstance() { return instance.get(); }
  static bool UseRscManagerForCost() { return instance && instance->useRscManagerForCost; }
  static bool HasSufficientRsc(float value) { return instance && value <= instance->rsc; }
  static void GainRsc(int value);
  static void SpendRsc(int value);
  static int GetRsc() { return instance ? instance->rsc : 0; }
  static int GetRscCap() { return instance ? instance->rscCap : 0; }
  // 0 for a cap of 0 or less.
  static float GetRscRatio();
  static void MultiplyRscCap(float mul);
  static void ModifyRscCap(int value);
  static void ModifyRscRegen(float value);
  static void ModifyRscRegenMultiplier(float value);

  static std::vector<Ability>* GetAbilityList() { return instance ? &instance->abilityList : nullptr; }
  // nullptr outside the list.
  static Ability* GetAbility(int idx);
  static int GetPendingTargetAbilityIndex() { return pendingTgtAbilityIdx; }
  static bool InTargetSelectionMode() { return pendingTgtAbilityIdx >= 0; }
  // prefabID of the ability to grant; replacePrefabID of one in play to replace, -1 none.
  static void AddAbility(int prefabID, int replacePrefabID);
  static bool RequireTargetSelection(int idx);
  // OnCooldown for an index outside the list.
  static Ability::_Status IsReady(int idx);

  static void SelectAbility(int idx) {
    if (instance) instance->_SelectAbility(idx);
  }
  void _SelectAbility(int idx);
  static void ClearSelect();
  // The target marker of ability idx follows the pointer while the input controller holds it
  // armed (select-and-deploy targeting, where this manager is not in target selection); -1
  // hides it.
  static void ShowTargetMarker(int idx);
  // idx -1: the ability in target selection.
  static void ActivateAbility(int idx, eng::Vec3 pos) {
    if (instance) instance->_ActivateAbility(idx, pos);
  }
  void _ActivateAbility(int idx, eng::Vec3 pos);
  // What the ray (the pointer's, from the interface) designates for ability idx (-1: the
  // pending one).
  static TargetingInfo OnCursorDown(const eng::Ray& ray, int idx = -1);

  static void ResetStatics();

 private:
  float rscRegenMultiplier = 1;
  float rscRegenCache = 0;

  eng::Routine FirstFrame();
  void RaiseRsc();
};

}  // namespace vorn
