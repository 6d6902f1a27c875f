#include "game/units/unit_tower.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "game/audio/audio_manager.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/paths/a_star.h"
#include "game/paths/build_platform.h"
#include "game/units/attack_info.h"

namespace vorn {

std::span<const char* const> EnumNames(UnitTower::_TowerType*) {
  static const char* const names[] = {"Turret", "AOE", "Support", "Resource", "Mine", "Block"};
  return names;
}

std::span<const char* const> EnumNames(UnitTower::_ConstructState*) {
  static const char* const names[] = {"Build", "Sell", "Upgrade"};
  return names;
}

namespace {

// Constructions that ended wait here until the next one starts.
constexpr float kIdle = -1;
// A pulse or mine with nothing in range looks again after this long.
constexpr float kRetryNoTarget = 0.1f;

const Stats& LevelStats(const UnitTower* t, int lvl) {
  if (lvl <= -1) return t->CurrentStats();
  const int last = static_cast<int>(t->statsList.size()) - 1;
  return t->statsList[static_cast<std::size_t>(std::clamp(lvl, 0, std::max(0, last)))];
}

void Erase(std::vector<eng::Ref<UnitTower>>& list, const UnitTower* t) {
  std::erase_if(list, [t](const eng::Ref<UnitTower>& r) { return !r || r.get() == t; });
}

}  // namespace

// --- creation --------------------------------------------------------------------------------

void UnitTower::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v("towerType", towerType)("isTurret", isTurret)("isAOE", isAOE)("isSupport", isSupport)(
      "isResource", isResource)("isMine", isMine)("targetGroup", targetGroup)("prebuilt", prebuilt)(
      "disableSelling", disableSelling)("lifeCostOnDestroyed", lifeCostOnDestroyed)(
      "hideInInspector", hideInInspector)("limitInScene", limitInScene)("destroyOnTrigger", destroyOnTrigger);
  v("effectBuilding", effectBuilding)("effectBuilt", effectBuilt)("effectSold", effectSold)(
      "effectDestroyed", effectDestroyed)("soundBuilding", soundBuilding)("soundBuilt", soundBuilt)(
      "soundUpgrading", soundUpgrading)("soundUpgraded", soundUpgraded)("soundSold", soundSold)(
      "soundDestroyed", soundDestroyed);
  v("radius", radius)("unlockUpgradeViaPerk", unlockUpgradeViaPerk)("upgradeTowerList", upgradeTowerList);
}

bool UnitTower::OwnsCollider(const eng::Collider* c) const {
  if (Unit::OwnsCollider(c)) return true;
  return c && buildPlatform && c->transform()->IsChildOf(buildPlatform->transform());
}

void UnitTower::CheckFields(eng::FieldCheck& check) {
  Unit::CheckFields(check);
  check.Within("lifeCostOnDestroyed", lifeCostOnDestroyed, 0, GameControl::kMaxLife, 0);
  check.Above("radius", radius, 0, kMaxUnitRadius, 0.5f);
}

void UnitTower::Awake() {
  Unit::Awake();
  std::erase_if(upgradeTowerList, [](const eng::Ref<UnitTower>& t) { return !t; });
}

// One frame after creation (from the unit's first-frame routine).
void UnitTower::Init() {
  if (removed_) return;
  initialised_ = true;
  if (!isPreview) {
    // A tower placed in the level by hand has no instance number yet; a built one was
    // registered by the tower manager and starts constructing now (unless it was already
    // given a construction, e.g. sold in its first frame).
    if (instanceID < 0)
      TowerManager::PreBuildTower(this);
    else if (!constructionGiven_)
      Build(false);
  }
  if (IsResource()) cooldown = GetCooldown_Rsc();
  cooldownRsc = 0;
  hp = GetFullHP();
  sh = GetFullSH();
  VORN::OnNewUnit(this);
  if (typeID < 0) typeID = prefabID;
}

void UnitTower::SetBuildPoint(BuildPlatform* platform, int ID) {
  buildPlatform = platform;
  nodeID = ID;
}

// --- the fixed step ----------------------------------------------------------------------------

void UnitTower::FixedUpdate() {
  if (isPreview) return;
  Unit::FixedUpdate();  // effects, shield, hit-point drain; targets and attacks for turrets
  if (removed_) return;
  // Unlike the rest, construction runs before the first wave too.
  if (initialised_) ConstructionStep(eng::Time::fixedDeltaTime());
  if (removed_ || !GameControl::HasGameStarted() || InConstruction() || IsStunned() || IsDestroyed()) return;
  TowerFunctions();
}

void UnitTower::ConstructionStep(float dt) {
  if (constructRemained < 0) return;
  if (prebuilt) {
    constructRemained = -0.01f;
  } else {
    constructRemained -= dt;
    if (constructRemained > 0) return;
  }
  EndConstruction();
}

void UnitTower::EndConstruction() {
  // Idle from here: a remainder that landed exactly on 0 must not end it a second time.
  constructRemained = kIdle;
  const eng::Vec3 pos = GetPos();
  switch (constructState) {
    case _ConstructState::Sell:
      RscManager::GainRsc(GetSellValue(), RscManager::_GainType::Generic);
      effectSold.Spawn(pos);
      Destroyed(false, false);
      break;
    case _ConstructState::Upgrade:
      effectBuilt.Spawn(pos);
      if (level + 1 < static_cast<int>(statsList.size())) {
        const float before = statsList[static_cast<std::size_t>(level)].hp;
        ++level;
        // The authored difference only, and only upward.
        const float after = statsList[static_cast<std::size_t>(level)].hp;
        if (after > before) hp += after - before;
      }
      AudioManager::OnUpgradeComplete();
      AudioManager::PlaySound(soundUpgraded);
      break;
    case _ConstructState::Build:
      effectBuilt.Spawn(pos);
      AudioManager::OnBuildComplete();
      AudioManager::PlaySound(soundBuilt);
      break;
  }
  isUpgrading = false;
}

void UnitTower::TowerFunctions() {
  if (IsResource() && cooldownRsc <= 0) {
    FireMiscEffect(shootEffObj_Resource);
    RscManager::GainRsc(GetRscGain(), RscManager::_GainType::RscTower);
    cooldownRsc = GetCooldown_Rsc();
  }

  if (IsAOE() && cooldownAOE <= 0) {
    const std::vector<Unit*> creeps = CreepsWithinRange(GetPos(), GetAttackRange_AOE(), targetGroup);
    if (creeps.empty()) {
      cooldownAOE = kRetryNoTarget;
    } else {
      FireMiscEffect(shootEffObj_AOE);
      cooldownAOE = GetCooldown_AOE();
      // Each creep gets its own rolls from the pulse stats; a pulse never splashes.
      for (Unit* c : creeps) c->ApplyAttack(AttackInfo(this, c, 1, true));
    }
  }

  if (IsMine() && cooldownMine <= 0 && !removed_) {
    const std::vector<Unit*> creeps = CreepsWithinRange(GetPos(), AStar::GetGridSize() * 0.25f, targetGroup);
    if (creeps.empty()) {
      cooldownMine = kRetryNoTarget;
    } else {
      FireMiscEffect(shootEffObj_Mine);
      // Splash around the first creep (aoeRange_Mine) is rolled from the main-attack stats.
      creeps.front()->ApplyAttack(AttackInfo(this, creeps.front(), 2, true));
      cooldownMine = GetCooldown_Mine();
      if (destroyOnTrigger) {
        cooldownMine = 999;
        Destroyed(true, false);
      }
    }
  }
}

void UnitTower::FireMiscEffect(const VisualObject& vObj) {
  if (!vObj.obj) return;
  StartRoutine(FireMiscEffectRoutine(vObj));
}

eng::Routine UnitTower::FireMiscEffectRoutine(VisualObject vObj) {
  const std::vector<eng::Ref<eng::Transform>> points = shootPoint;
  for (const eng::Ref<eng::Transform>& p : points) {
    if (p) vObj.Spawn(p->position());
    co_await eng::WaitSeconds(shootPointSpacing);
  }
}

// --- construction ---------------------------------------------------------------------------

void UnitTower::Build(bool isUpgrade) {
  constructionGiven_ = true;
  isUpgrading = isUpgrade;
  constructState = isUpgrade ? _ConstructState::Upgrade : _ConstructState::Build;
  if (isUpgrade) {
    AudioManager::OnUpgradeStart();
    AudioManager::PlaySound(soundUpgrading);
  } else {
    AudioManager::OnBuildStart();
    AudioManager::PlaySound(soundBuilding);
  }
  constructDuration = constructRemained = GetBuildDuration(isUpgrade ? level + 1 : level);
  effectBuilding.Spawn(GetPos());
  AnimPlayConstruct();
  VORN::OnTowerConstructing(this);
}

bool UnitTower::Sell() {
  if (removed_ || isPreview || disableSelling) return false;
  // A sale already under way (a remainder of 0 still ends at the next step).
  if (constructState == _ConstructState::Sell && constructRemained >= 0) return false;
  constructionGiven_ = true;
  constructState = _ConstructState::Sell;
  // The level's authored time: sell-duration perks do not shorten a sale.
  constructDuration = constructRemained = CurrentStats().sellDuration;
  AudioManager::PlaySound(soundSold);
  AnimPlayDeconstruct();
  AudioManager::OnTowerSold();
  VORN::OnTowerConstructing(this);
  return true;
}

bool UnitTower::Upgrade(int upgradeIdx) {
  if (removed_ || isPreview || InConstruction()) return false;
  const int type = GetUpgradeType();
  if (type < 0) return false;
  if (!ReadyForUpgrade(upgradeIdx)) return false;
  if (type == 0) {
    if (!RscManager::SpendRsc(GetUpgradeCost(0))) {
      GameControl::InvalidAction("Insufficient Gold");
      return false;
    }
    Build(true);
    return true;
  }
  return ReplaceWith(upgradeIdx);
}

// The replacement by another tower on the same node. Everything that could refuse the new
// tower is checked before the old one is touched, so a refusal leaves it standing.
bool UnitTower::ReplaceWith(int upgradeIdx) {
  UnitTower* tmpl = GetUpgradeTower(upgradeIdx);
  BuildPlatform* platform = buildPlatform.get();
  if (!tmpl || !platform || !platform->GetNode(nodeID)) return false;
  if (!RscManager::HasSufficientRsc(tmpl->GetCost(-1))) {
    GameControl::InvalidAction("Insufficient Gold");
    return false;
  }
  // A mine lets creeps pass and other towers do not: a change between the two changes the
  // routes, and a new blocker must not cut every one of them.
  const bool blockingChanges = tmpl->IsMine() != IsMine();
  if (blockingChanges && !tmpl->IsMine() && !platform->CheckForNode(nodeID)) {
    GameControl::InvalidAction("Invalid Build Point");
    return false;
  }

  const int keepType = GetTypeID();
  removed_ = true;
  hp = 0;  // out of every unit's sight until its object goes at the end of the frame
  TowerManager::RemoveTower(this);
  NodeTD* node = platform->GetNode(nodeID);
  if (node && node->GetTower() == this) platform->RemoveTower(nodeID, false);
  // In free-form mode the tower's own platform outlives it and carries the new one.
  if (TowerManager::UseFreeFormMode()) platform->GetTransform()->SetParent(nullptr, true);
  ClearAllEffect();
  ReleasePooledChildren();

  UnitTower* replacement = TowerManager::BuildTower(tmpl, platform, nodeID, true, true, keepType);
  if (replacement && blockingChanges) platform->UpdatePath(replacement->IsMine() ? nullptr : replacement);
  eng::Destroy(GetObj());
  return replacement != nullptr;
}

int UnitTower::GetUpgradeType() const {
  if (level < static_cast<int>(statsList.size()) - 1) return 0;
  return upgradeTowerList.empty() ? -1 : 1;
}

int UnitTower::GetUpgradeOptionCount() const {
  const int current = isUpgrading ? level + 1 : level;
  if (current < static_cast<int>(statsList.size()) - 1) return 1;
  return static_cast<int>(upgradeTowerList.size());
}

UnitTower* UnitTower::GetUpgradeTower(int idx) const {
  if (idx < 0 || idx >= static_cast<int>(upgradeTowerList.size())) return nullptr;
  return upgradeTowerList[static_cast<std::size_t>(idx)].get();
}

bool UnitTower::ReadyForUpgrade(int idx) {
  if (statsList.size() > 1 && level < static_cast<int>(statsList.size()) - 1) return true;
  if (!unlockUpgradeViaPerk) return true;
  // The perks are asked at most once per game-time value.
  const double now = eng::Time::time();
  if (now != lastReadyForUpgradeCall) {
    lastReadyForUpgradeCall = now;
    readyForUpgradeList =
        UnitPerkQuery::GetTowerUpgradeUnlockedList(prefabID, static_cast<int>(upgradeTowerList.size()));
  }
  return std::find(readyForUpgradeList.begin(), readyForUpgradeList.end(), idx) != readyForUpgradeList.end();
}

std::vector<float> UnitTower::CostWithPerks(const UnitTower* t, int lvl) {
  std::vector<float> cost = LevelStats(t, lvl).cost;
  RscManager::ApplyModifier(cost, UnitPerkQuery::GetModUnitCost(t->prefabID));
  // Multiplies only a list of the cost's own length.
  RscManager::ApplyMultiplier(cost, UnitPerkQuery::GetMulUnitCost(t->prefabID));
  return cost;
}

std::vector<float> UnitTower::GetCost(int lvl) const {
  return CostWithPerks(this, lvl);
}

std::vector<float> UnitTower::GetUpgradeCost(int upgradeIdx) const {
  if (GetUpgradeType() == 0) return CostWithPerks(this, level + 1);
  const UnitTower* t = GetUpgradeTower(upgradeIdx);
  return t ? CostWithPerks(t, 0) : std::vector<float>{};
}

std::vector<float> UnitTower::GetSellValue() const {
  std::vector<float> value = CurrentStats().sellValue;
  const float mul = RscManager::GetSellMultiplier();
  for (float& v : value) v *= mul;
  return value;
}

float UnitTower::GetBuildDuration(int lvl) const {
  return (LevelStats(this, lvl).buildDuration + UnitPerkQuery::GetMod(UnitPerkStat::BuildDur, prefabID, 0)) *
         UnitPerkQuery::GetMul(UnitPerkStat::BuildDur, prefabID, 1);
}

float UnitTower::GetSellDuration(int lvl) const {
  return (LevelStats(this, lvl).sellDuration + UnitPerkQuery::GetMod(UnitPerkStat::SellDur, prefabID, 0)) *
         UnitPerkQuery::GetMul(UnitPerkStat::SellDur, prefabID, 1);
}

float UnitTower::GetConstructionStatus() const {
  // Idle, or an instant construction: complete.
  if (!InConstruction() || !(constructDuration > 0)) return 1;
  const float left = std::clamp(constructRemained / constructDuration, 0.0f, 1.0f);
  return constructState == _ConstructState::Sell ? left : 1 - left;
}

// --- support buffs ------------------------------------------------------------------------------

int UnitTower::BuffLevelOn(const UnitTower* target) const {
  for (std::size_t i = 0; i < supportTgtList.size(); ++i)
    if (supportTgtList[i].get() == target) return i < supportTgtLevel_.size() ? supportTgtLevel_[i] : -1;
  return -1;
}

void UnitTower::SupportBuffTower(UnitTower* tower) {
  if (!IsSupport()) {
    eng::Log::Info("calling non support tower to buff?");
    return;
  }
  if (!tower || BuffLevelOn(tower) >= 0) return;
  supportTgtList.emplace_back(tower);
  supportTgtLevel_.push_back(level);
  tower->supportSrcList.emplace_back(this);
  GiveSupportBuff(*tower);
}

void UnitTower::SupportUnbuffTower(UnitTower* tower, bool removeFromList) {
  if (!IsSupport()) {
    eng::Log::Info("calling non support tower to unbuff?");
    return;
  }
  if (!tower) return;
  const int buffedLevel = BuffLevelOn(tower);
  if (removeFromList) {
    for (std::size_t i = 0; i < supportTgtList.size(); ++i) {
      if (supportTgtList[i].get() != tower) continue;
      supportTgtList.erase(supportTgtList.begin() + static_cast<std::ptrdiff_t>(i));
      if (i < supportTgtLevel_.size())
        supportTgtLevel_.erase(supportTgtLevel_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  Erase(tower->supportSrcList, this);
  // Another support tower of the same type gave the same buff at the same level.
  bool shared = false;
  for (const eng::Ref<UnitTower>& src : tower->supportSrcList)
    shared = shared || (src && src->prefabID == prefabID && src->BuffLevelOn(tower) == buffedLevel);
  EndSupportBuff(*tower, buffedLevel, shared);
}

void UnitTower::NewTower(UnitTower* tower) {
  if (!tower) return;
  const eng::Vec3 at = tower->GetPos();
  if (!tower->IsSupport()) {
    const std::vector<eng::Ref<UnitTower>> sources = TowerManager::GetSupportTowerList();
    for (const eng::Ref<UnitTower>& s : sources)
      if (s && s.get() != tower && eng::math::Distance(s->GetPos(), at) < s->GetAttackRange_Support())
        s->SupportBuffTower(tower);
    return;
  }
  // Support towers never buff support towers.
  const std::vector<eng::Ref<UnitTower>>* active = TowerManager::GetActiveTowerList();
  if (!active) return;
  const std::vector<eng::Ref<UnitTower>> targets = *active;
  const float r = tower->GetAttackRange_Support();
  for (const eng::Ref<UnitTower>& t : targets)
    if (t && t.get() != tower && !t->IsSupport() && eng::math::Distance(t->GetPos(), at) < r)
      tower->SupportBuffTower(t.get());
}

void UnitTower::RemoveTower(UnitTower* tower) {
  if (!tower) return;
  // Each unbuff changes the lists: walk copies.
  if (tower->IsSupport()) {
    const std::vector<eng::Ref<UnitTower>> targets = tower->supportTgtList;
    for (const eng::Ref<UnitTower>& t : targets)
      if (t) tower->SupportUnbuffTower(t.get(), false);
    return;
  }
  const std::vector<eng::Ref<UnitTower>> sources = tower->supportSrcList;
  for (const eng::Ref<UnitTower>& s : sources)
    if (s) s->SupportUnbuffTower(tower, true);
  tower->supportSrcList.clear();
}

// --- leaving play ---------------------------------------------------------------------------------

void UnitTower::ReleasePooledChildren() {
  const ObjectPoolManager* pool = ObjectPoolManager::instance.get();
  if (!pool) return;
  std::vector<eng::Transform*> pooled;
  std::vector<eng::Transform*> stack(GetT()->children().begin(), GetT()->children().end());
  while (!stack.empty()) {
    eng::Transform* t = stack.back();
    stack.pop_back();
    if (pool->UseCount(t->gameObject()) > 0) {
      pooled.push_back(t);
      continue;
    }
    stack.insert(stack.end(), t->children().begin(), t->children().end());
  }
  for (eng::Transform* t : pooled) t->SetParent(nullptr, true);
}

void UnitTower::Destroyed(bool spawnEffDestroyed, bool destroyedByAttack) {
  // Once per tower: a sale, a mine trigger and a killing hit may all reach here.
  if (removed_) return;
  removed_ = true;
  constructRemained = kIdle;

  const eng::Vec3 pos = GetPos();
  if (spawnEffDestroyed) {
    effectDestroyed.Spawn(pos);
    AudioManager::PlaySound(soundDestroyed);
  }
  float delay = 0;
  if (destroyedByAttack) {
    if (lifeCostOnDestroyed >= 1) GameControl::LostLife(lifeCostOnDestroyed);
    delay = AnimPlayDestroyed();
  }
  // Other units stop seeing it at once, though its object lingers for the animation.
  hp = 0;

  ClearAllEffect();
  TowerManager::RemoveTower(this);
  if (BuildPlatform* platform = buildPlatform.get()) {
    // Only this tower's own occupation is cleared, never a newer tower's.
    NodeTD* node = platform->GetNode(nodeID);
    if (node && node->GetTower() == this) platform->RemoveTower(nodeID, true);
    // A free-form tower's platform goes with it.
    if (TowerManager::UseFreeFormMode() && platform->GetTransform()->parent() != GetT())
      platform->GetTransform()->SetParent(GetT(), true);
  }
  ReleasePooledChildren();
  eng::Destroy(GetObj(), delay);
}

}  // namespace vorn
