/*
 * Keeps a level's abilities in play: clones the catalogue templates into a list, regenerates
 * energy and runs cooldowns in fixed steps, and turns a selection into a strike. Static entry
 * points reach the live manager through instance, which Awake sets and OnDestroy drops. Selecting
 * stores a list index in pendingTgtAbilityIdx and shows a marker, Update moves that marker to
 * whatever OnCursorDown finds, and activation consumes the index and clears it. List indices link
 * the parts, so an ability keeps its slot for as long as it is in play.
 */
#include "game/abilities/ability_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "game/abilities/ability_db.h"
#include "game/core/game_control.h"
#include "game/core/rounding.h"
#include "game/core/vorn.h"
#include "game/units/unit.h"

namespace vorn {

// A null unit gives an invalid target with pos left at zero. For a real unit pos is a snapshot, so
// code that follows a moving unit must read tgtUnit again, as Update does.
TargetingInfo::TargetingInfo(Unit* unit) : valid(unit != nullptr), tgtUnit(unit) {
  if (unit) pos = unit->GetPos();
}

void AbilityManager::VisitFields(eng::FieldVisitor& v) {
  v("useRscManagerForCost", useRscManagerForCost)("startWithFullRsc", startWithFullRsc)("rsc", rsc)(
      "rscCap", rscCap)("rscRegenRate", rscRegenRate)("unavailablePrefabIDList", unavailablePrefabIDList)(
      "tgtSelectIndicator", tgtSelectIndicator);
}

void AbilityManager::Awake() {
  instance = this;
  abilityList.clear();
  for (const Ability& tmpl : Ability_DB::GetList()) {
    // Hidden and unavailable templates are only kept out of the starting list; AddAbility checks
    // neither condition and can still bring them in.
    if (tmpl.hideInInspector) continue;
    if (std::find(unavailablePrefabIDList.begin(), unavailablePrefabIDList.end(), tmpl.prefabID) !=
        unavailablePrefabIDList.end())
      continue;
    abilityList.push_back(tmpl.Clone());
  }
  if (tgtSelectIndicator) {
    eng::GameObject* copy = eng::Instantiate(*tgtSelectIndicator, transform());
    copy->SetActive(false);
    // From here the field refers to the scene copy, so showing, scaling and moving the marker
    // never touches the authored template.
    tgtSelectIndicator = copy;
  } else {
    eng::Log::Warning(
        "AbilityManager: no default target marker (tgtSelectIndicator); target selection shows none");
  }
  activeTgtSelectIndicator = nullptr;
  pendingTgtAbilityIdx = -1;
}

void AbilityManager::OnDestroy() {
  // If another manager has already taken over instance, the old one must leave the shared state
  // alone.
  if (instance.get() != this) return;
  instance = nullptr;
  pendingTgtAbilityIdx = -1;
}

void AbilityManager::Start() {
  StartRoutine(FirstFrame());
}

// Runs one frame after Start. The clones are in the list from Awake on, but their Init, with the
// list index as ID, happens only here.
eng::Routine AbilityManager::FirstFrame() {
  co_await eng::NextFrame();
  if (startWithFullRsc) rsc = rscCap;
  RaiseRsc();
  for (std::size_t i = 0; i < abilityList.size(); ++i) abilityList[i].Init(static_cast<int>(i), transform());
}

void AbilityManager::RaiseRsc() {
  VORN::OnAbilityRscChanged(rsc);
}

void AbilityManager::FixedUpdate() {
  const float dt = eng::Time::fixedDeltaTime();
  if (rsc < rscCap) {
    // Energy is a whole number, so fractions collect in the cache. With 0.9 cached and 0.4 added,
    // the cache reaches 1.3: rsc gains 1 and 0.3 stays for later steps. At full energy the cache
    // is left as it is.
    rscRegenCache += rscRegenRate * rscRegenMultiplier * dt;
    if (rscRegenCache > 1) {
      const int whole = static_cast<int>(std::floor(rscRegenCache));
      rsc += whole;
      rscRegenCache -= static_cast<float>(whole);
      rsc = std::min(rsc, rscCap);
      RaiseRsc();
    }
  }
  // A cooldown stops once it has dropped below zero, which OnCooldown reads as finished.
  for (Ability& a : abilityList)
    if (a.currentCD >= 0) a.currentCD -= dt;
}

void AbilityManager::Update() {
  // A real target selection takes precedence over a marker that is merely armed through
  // ShowTargetMarker.
  const int idx = pendingTgtAbilityIdx >= 0 ? pendingTgtAbilityIdx : markerAbilityIdx;
  if (idx < 0) return;
  const ScreenRay at = VORN::GetScreenRay(eng::Input::mousePosition());
  const TargetingInfo info = at.valid ? OnCursorDown(at.ray, idx) : TargetingInfo{};
  eng::GameObject* marker = activeTgtSelectIndicator.get();
  if (!marker) return;
  // Over a unit the marker snaps to the unit's position; otherwise it follows the hit point, even
  // where the spot is not a valid target.
  marker->transform()->SetPosition(info.tgtUnit ? info.tgtUnit->GetPos() : info.pos);
}

// ---- energy

void AbilityManager::GainRsc(int value) {
  AbilityManager* m = instance.get();
  if (!m) return;
  m->rsc += value;
  m->RaiseRsc();
}

// Subtracts without checking the balance; HasSufficientRsc is the test to make beforehand.
void AbilityManager::SpendRsc(int value) {
  AbilityManager* m = instance.get();
  if (!m) return;
  m->rsc -= value;
  m->RaiseRsc();
}

float AbilityManager::GetRscRatio() {
  if (!instance || instance->rscCap <= 0) return 0;
  return static_cast<float>(instance->rsc) / static_cast<float>(instance->rscCap);
}

void AbilityManager::MultiplyRscCap(float mul) {
  AbilityManager* m = instance.get();
  if (!m) return;
  // Energy shifts by the same amount as the cap. With cap 100 and energy 40, a factor of 1.5 gives
  // 150 and 90; a factor of 0.5 gives 50 and 0, since 40 - 50 is raised to 0.
  const int newCap = RoundToInt(static_cast<double>(m->rscCap) * mul);
  const int diff = newCap - m->rscCap;
  m->rscCap += diff;
  // A factor below 1 moves the energy down with the cap, but never below empty.
  m->rsc = std::max(0, m->rsc + diff);
  m->RaiseRsc();
}

void AbilityManager::ModifyRscCap(int value) {
  AbilityManager* m = instance.get();
  if (!m) return;
  m->rscCap += value;
  // Raising the cap also grants the energy, while lowering it only trims the excess. From cap 100
  // and energy 90, +20 gives 120 and 110, and -20 gives 80 and 80.
  if (value > 0) m->rsc += value;
  m->rsc = std::min(m->rsc, m->rscCap);
  m->RaiseRsc();
}

void AbilityManager::ModifyRscRegen(float value) {
  if (instance) instance->rscRegenRate += value;
}

void AbilityManager::ModifyRscRegenMultiplier(float value) {
  // Bonuses add up rather than compound: two calls with 0.2 make the multiplier 1.4.
  if (instance) instance->rscRegenMultiplier += value;
}

// ---- abilities in play

Ability* AbilityManager::GetAbility(int idx) {
  if (!instance || idx < 0 || static_cast<std::size_t>(idx) >= instance->abilityList.size()) return nullptr;
  // The pointer goes into the vector, so do not keep it across AddAbility, which may reallocate
  // the list.
  return &instance->abilityList[static_cast<std::size_t>(idx)];
}

bool AbilityManager::RequireTargetSelection(int idx) {
  const Ability* a = GetAbility(idx);
  return a && a->requireTargetSelection;
}

Ability::_Status AbilityManager::IsReady(int idx) {
  const Ability* a = GetAbility(idx);
  return a ? a->IsReady() : Ability::_Status::OnCooldown;
}

void AbilityManager::AddAbility(int prefabID, int replacePrefabID) {
  AbilityManager* m = instance.get();
  if (!m) return;
  const Ability* tmpl = Ability_DB::GetPrefab(prefabID);
  if (!tmpl) {
    eng::Log::Warning("Invalid prefabID?  (ability " + std::to_string(prefabID) + ")");
    return;
  }
  // Starting at the list size means append; a match below turns it into a replacement in the same
  // slot. A replacePrefabID that is not in play therefore appends too.
  std::size_t idx = m->abilityList.size();
  if (replacePrefabID >= 0) {
    for (std::size_t i = 0; i < m->abilityList.size(); ++i)
      if (m->abilityList[i].prefabID == replacePrefabID) {
        idx = i;
        break;
      }
  }
  if (idx < m->abilityList.size()) {
    // The replaced ability may be the one waiting for a target.
    if (pendingTgtAbilityIdx == static_cast<int>(idx)) ClearSelect();
    m->abilityList[idx] = tmpl->Clone();
  } else {
    m->abilityList.push_back(tmpl->Clone());
  }
  Ability& a = m->abilityList[idx];
  a.Init(static_cast<int>(idx), m->transform());
  VORN::OnNewAbility(&a);
}

// ---- target selection and activation

void AbilityManager::_SelectAbility(int idx) {
  Ability* a = GetAbility(idx);
  if (!a) return;
  if (!a->requireTargetSelection) eng::Log::Info("select ability that doesn't require target input");
  // Must come before the new marker is assigned, or the previous ability's marker would stay
  // visible.
  ClearSelect();
  activeTgtSelectIndicator = a->tgtSelectIndicator ? a->tgtSelectIndicator : tgtSelectIndicator;
  pendingTgtAbilityIdx = idx;
  tgtSelectCooldown = eng::Time::unscaledTime();
  if (eng::GameObject* marker = activeTgtSelectIndicator.get()) {
    marker->SetActive(true);
    // The radius is read once here, so a later change to it shows only when the marker is next set
    // up.
    const float r = a->GetAOERange();
    marker->transform()->SetLocalScale(eng::Vec3(r, r, r));
  }
}

void AbilityManager::ShowTargetMarker(int idx) {
  AbilityManager* m = instance.get();
  if (!m) return;
  // Hides the current marker first, because the next ability may use a different one. With idx -1
  // the lookup fails and the function ends with nothing shown.
  if (eng::GameObject* marker = m->activeTgtSelectIndicator.get()) marker->SetActive(false);
  const Ability* a = GetAbility(idx);
  m->markerAbilityIdx = a && a->requireTargetSelection ? idx : -1;
  if (m->markerAbilityIdx < 0) return;
  m->activeTgtSelectIndicator = a->tgtSelectIndicator ? a->tgtSelectIndicator : m->tgtSelectIndicator;
  if (eng::GameObject* marker = m->activeTgtSelectIndicator.get()) {
    marker->SetActive(true);
    const float r = a->GetAOERange();
    marker->transform()->SetLocalScale(eng::Vec3(r, r, r));
  }
}

void AbilityManager::ClearSelect() {
  if (instance)
    if (eng::GameObject* marker = instance->activeTgtSelectIndicator.get()) marker->SetActive(false);
  // Reset even without a live manager, since the index is static.
  pendingTgtAbilityIdx = -1;
}

void AbilityManager::_ActivateAbility(int idx, eng::Vec3 pos) {
  eng::Log::Info("_ActivateAbility   " + std::to_string(idx) + "   " + std::to_string(pendingTgtAbilityIdx));
  // An explicit index fires at once, with neither the guard nor a readiness check, so its caller
  // must have checked IsReady. Only the pending ability goes through this block.
  if (idx < 0) {
    // Selected at 10.0, a tap at 10.1 is ignored and the selection stays; one at 10.3 goes on.
    if (eng::Time::unscaledTime() - tgtSelectCooldown < kSelectGuard) return;
    idx = pendingTgtAbilityIdx;
    if (idx < 0) return;
    // Energy, stock or the use limit may have gone while it waited for its target.
    const Ability::_Status status = IsReady(idx);
    if (status != Ability::_Status::Ready) {
      GameControl::InvalidAction(Ability::StatusMessage(status));
      ClearSelect();
      return;
    }
  }
  eng::Log::Info("_ActivateAbility");
  Ability* a = GetAbility(idx);
  if (!a) return;
  a->Activate(pos);
  ClearSelect();
  VORN::OnActivateAbility(a);
}

TargetingInfo AbilityManager::OnCursorDown(const eng::Ray& ray, int idx) {
  if (idx < 0) idx = pendingTgtAbilityIdx;
  const Ability* a = GetAbility(idx);
  if (!a) return {};

  // Terrain is always in the mask, so it blocks units behind it. Unit layers join only when a unit
  // is required; otherwise the ray passes through units to the ground.
  int mask = 1 << VORN::GetLayerTerrain();
  if (a->requireUnitAsTarget) {
    if (a->targetType != Ability::_TargetType::Friendly) mask |= 1 << VORN::GetLayerCreep();
    if (a->targetType != Ability::_TargetType::Hostile) mask |= 1 << VORN::GetLayerTower();
  }
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(ray, hit, eng::Physics::kInfinity, mask)) return {};
  eng::GameObject* obj = hit.gameObject();
  // When a unit is required, bare ground is an invalid target but still returns its point, which
  // lets the marker keep following the pointer.
  if (obj && obj->layer() == VORN::GetLayerTerrain())
    return TargetingInfo(hit.point, !a->requireUnitAsTarget);
  // A child collider of a unit counts as the unit; a collider that belongs to no unit is no
  // target.
  Unit* unit = obj ? obj->GetComponentInParent<Unit>() : nullptr;
  if (!unit) return TargetingInfo(hit.point, false);
  return TargetingInfo(unit);
}

void AbilityManager::ResetStatics() {
  instance = nullptr;
  pendingTgtAbilityIdx = -1;
  tgtSelectCooldown = 0;
}

}  // namespace vorn
