#include "game/building/tower_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/field_check.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "game/content/tower_db.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/paths/build_platform.h"
#include "game/units/unit_tower.h"

namespace vorn {

namespace {

bool Contains(const std::vector<int>& list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// A list to hand out while no manager lives; emptied on every use.
std::vector<eng::Ref<UnitTower>>& NoList() {
  static std::vector<eng::Ref<UnitTower>> none;
  none.clear();
  return none;
}

}  // namespace

void TowerManager::Awake() {
  instance = this;
  CheckGridSize();
  buildableList.clear();
  for (const eng::Ref<UnitTower>& t : Tower_DB::GetList(true)) {
    if (!t || t->hideInInspector || Contains(unavailablePrefabIDList, t->prefabID)) continue;
    buildableList.push_back(t);
  }
}

void TowerManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void TowerManager::CheckFields(eng::FieldCheck& check) {
  check.Within("gridSize", gridSize, kMinGridSize, kMaxGridSize, 1);
}

void TowerManager::CheckGridSize() {
  if (gridSize >= kMinGridSize && gridSize <= kMaxGridSize) return;
  eng::Log::Warning("TowerManager: gridSize must be " + eng::math::FormatGeneral(kMinGridSize) + ".." +
                    eng::math::FormatGeneral(kMaxGridSize) + " (got " + eng::math::FormatGeneral(gridSize) +
                    "); using 1");
  gridSize = 1;
}

void TowerManager::Init() {
  if (!instance) {
    if (TowerManager* found = eng::FindObjectOfType<TowerManager>()) {
      instance = found;
      found->CheckGridSize();
    }
  }
  for (BuildPlatform* p : eng::FindObjectsOfType<BuildPlatform>()) FormatPlatform(p);
}

float TowerManager::GetGridSize() {
  TowerManager* m = instance.get();
  if (!m) return 1;
  // Also when changed at run time to something unusable.
  return m->gridSize >= kMinGridSize && m->gridSize <= kMaxGridSize ? m->gridSize : 1;
}

void TowerManager::FormatPlatform(BuildPlatform* platform) {
  if (!platform) return;
  TowerManager* m = instance.get();
  platform->Format(GetGridSize(), m ? m->autoAdjustTextureToGrid : true);
}

bool TowerManager::UseFreeFormMode() {
  return instance && instance->freeFormMode;
}

bool TowerManager::RaycastForTerrain() {
  return instance ? instance->raycastForTerrain : true;
}

eng::GameObject* TowerManager::AddPlatform(const eng::GameObject& tmpl, const eng::Vec3& pos,
                                           const eng::Quat& rot) {
  eng::GameObject* go = eng::Instantiate(tmpl, pos, rot);
  if (go)
    if (BuildPlatform* p = go->GetComponent<BuildPlatform>()) FormatPlatform(p);
  return go;
}

// --- lists ------------------------------------------------------------------------------------

std::vector<eng::Ref<UnitTower>>& TowerManager::GetBuildableList() {
  return instance ? instance->buildableList : NoList();
}
std::vector<eng::Ref<UnitTower>>& TowerManager::GetSampleList() {
  return instance ? instance->sampleList : NoList();
}
std::vector<eng::Ref<UnitTower>>& TowerManager::GetUpgradeTowersList() {
  return instance ? instance->upgradeTowersList : NoList();
}
std::vector<eng::Ref<UnitTower>>& TowerManager::GetSupportTowerList() {
  return instance ? instance->supportTowerList : NoList();
}
std::vector<eng::Ref<UnitTower>>* TowerManager::GetActiveTowerList() {
  return instance ? &instance->activeTowerList : nullptr;
}

std::vector<Unit*> TowerManager::GetActiveUnitList() {
  std::vector<Unit*> out;
  if (!instance) return out;
  for (const eng::Ref<UnitTower>& t : instance->activeTowerList)
    if (t) out.push_back(t.get());
  return out;
}

UnitTower* TowerManager::FindFromInstantinatedTowers(int prefabId) {
  if (!instance) return nullptr;
  for (const auto* list : {&instance->sampleList, &instance->upgradeTowersList})
    for (const eng::Ref<UnitTower>& t : *list)
      if (t && t->prefabID == prefabId) return t.get();
  return nullptr;
}

// --- counters -----------------------------------------------------------------------------------

bool TowerManager::CheckTowerCounterLimit(int typeID, int limit) {
  if (typeID < 0 || limit <= 0) return true;
  return GetTowerCount(typeID) < limit;
}

int TowerManager::GetTowerCount(int typeID) {
  if (!instance) return 0;
  const std::vector<int>& ids = instance->towerCounterTypeID;
  const auto it = std::find(ids.begin(), ids.end(), typeID);
  return it == ids.end() ? 0 : instance->towerCounterList[static_cast<std::size_t>(it - ids.begin())];
}

// --- the buildable list --------------------------------------------------------------------------

void TowerManager::AddBuildable(int prefabID, int replacePID) {
  TowerManager* m = instance.get();
  if (!m) return;
  UnitTower* tower = Tower_DB::GetPrefab(prefabID);
  if (!tower) {
    eng::Log::Warning("Invalid prefabID?");
    return;
  }
  eng::Log::Info(tower->gameObject()->name() + "   " + std::to_string(prefabID));
  int index = -1;
  if (replacePID >= 0) {
    for (std::size_t i = 0; i < m->buildableList.size(); ++i) {
      if (m->buildableList[i] && m->buildableList[i]->prefabID == replacePID) {
        index = static_cast<int>(i);
        break;
      }
    }
  }
  // No check against duplicates: a tower granted twice is listed twice.
  if (index < 0) {
    m->buildableList.emplace_back(tower);
    VORN::OnNewBuildable(tower);
  } else {
    m->buildableList[static_cast<std::size_t>(index)] = tower;
    VORN::OnReplaceBuildable(index, tower);
  }
}

// --- building and registering ---------------------------------------------------------------------

UnitTower* TowerManager::BuildTower(UnitTower* tmpl, BuildPlatform* platform, int nodeID, bool useRsc,
                                    bool isUpgrade, int typeID) {
  eng::Log::Info("TowerManager -> BuildTower");
  if (!tmpl) {
    eng::Log::Warning("TowerManager -> BuildTower: no tower template");
    return nullptr;
  }
  NodeTD* node = platform ? platform->GetNode(nodeID) : nullptr;
  if (!node) {
    eng::Log::Warning("TowerManager -> BuildTower: no node " + std::to_string(nodeID) + " to build " +
                      tmpl->unitName + " on");
    return nullptr;
  }
  // A replacement keeps its type's count (the old tower was unregistered first).
  if (!isUpgrade && !CheckTowerCounterLimit(typeID >= 0 ? typeID : tmpl->GetTypeID(), tmpl->limitInScene)) {
    eng::Log::Warning("TowerManager -> BuildTower: no more " + tmpl->unitName + " may stand");
    return nullptr;
  }
  if (useRsc) {
    const std::vector<float> cost = tmpl->GetCost(-1);
    if (!RscManager::HasSufficientRsc(cost)) {
      eng::Log::Info("Insufficient Gold");
      return nullptr;
    }
    RscManager::SpendRsc(cost);
  }

  // Platforms lie rotated +90 degrees about x; towers stand upright on them.
  const eng::Quat rot = platform->GetRot() * eng::math::Euler(-90, 0, 0);
  eng::GameObject* go = eng::Instantiate(*tmpl->gameObject(), node->pos, rot);
  UnitTower* tower = go ? go->GetComponent<UnitTower>() : nullptr;
  if (!tower) return nullptr;
  if (UseFreeFormMode()) platform->GetTransform()->SetParent(tower->transform(), true);
  if (typeID >= 0) tower->SetTypeID(typeID);
  AddTower(tower, platform, nodeID, !isUpgrade);
  return tower;
}

void TowerManager::PreBuildTower(UnitTower* tower) {
  eng::Log::Info("TowerManager -> PreBuildTower");
  if (!tower) return;
  const float g = GetGridSize();
  const eng::Vec3 pos = tower->GetPos();
  BuildPlatform* platform = nullptr;
  const std::vector<eng::Collider*> hits = eng::Physics::OverlapSphere(pos, g, 1 << VORN::GetLayerPlatform());
  if (!hits.empty()) platform = hits.front()->gameObject()->GetComponent<BuildPlatform>();
  if (platform) {
    if (NodeTD* node = platform->GetNearestNode(pos, 0); node && eng::math::Distance(node->pos, pos) < g) {
      AddTower(tower, platform, node->ID, true);
      tower->transform()->SetPosition(node->pos);
      return;
    }
  }
  AddTower(tower, CreatePlatformForTower(tower, g), 0, true);
}

BuildPlatform* TowerManager::CreatePlatformForTower(UnitTower* tower, float size) {
  if (!tower) return nullptr;
  eng::GameObject* go = eng::NewObject("platform");
  go->transform()->SetParent(tower->transform(), false);
  go->transform()->SetLocalPosition(eng::Vec3(0));
  go->transform()->SetRotation(eng::math::Euler(90, 0, 0));
  go->SetLayer(VORN::GetLayerPlatform());
  go->AddComponent<eng::SphereCollider>()->SetRadius(size * 0.5f);
  auto* platform = go->AddComponent<BuildPlatform>();
  platform->SingleNodePlatform();
  // Never formatted into a grid and never routing creeps.
  platform->formatted = true;
  platform->SetEnabled(false);
  return platform;
}

void TowerManager::AddTower(UnitTower* tower, BuildPlatform* platform, int nodeID, bool updatePath) {
  eng::Log::Info("TowerManager -> AddTower");
  TowerManager* m = instance.get();
  if (!m || !tower) return;
  for (const eng::Ref<UnitTower>& t : m->activeTowerList) {
    if (t.get() == tower) {
      eng::Log::Warning("TowerManager -> AddTower: " + tower->unitName + " is registered already");
      return;
    }
  }
  tower->isPreview = false;
  tower->instanceID = m->towerCounter++;
  m->activeTowerList.emplace_back(tower);
  if (tower->IsSupport()) m->supportTowerList.emplace_back(tower);
  if (nodeID >= 0 && platform) {
    tower->SetBuildPoint(platform, nodeID);
    platform->BuildTower(nodeID, tower, updatePath);
  }
  const int type = tower->GetTypeID();
  auto it = std::find(m->towerCounterTypeID.begin(), m->towerCounterTypeID.end(), type);
  if (it == m->towerCounterTypeID.end()) {
    m->towerCounterTypeID.push_back(type);
    m->towerCounterList.push_back(1);
  } else {
    m->towerCounterList[static_cast<std::size_t>(it - m->towerCounterTypeID.begin())] += 1;
  }
  UnitTower::NewTower(tower);
  VORN::OnNewTower(tower);
}

void TowerManager::RemoveTower(UnitTower* tower) {
  eng::Log::Info("TowerManager -> RemoveTower");
  TowerManager* m = instance.get();
  if (!m || !tower) return;
  const auto standing = [tower](const eng::Ref<UnitTower>& r) { return !r || r.get() == tower; };
  const bool wasStanding = std::any_of(m->activeTowerList.begin(), m->activeTowerList.end(),
                                       [tower](const eng::Ref<UnitTower>& r) { return r.get() == tower; });
  std::erase_if(m->activeTowerList, standing);
  std::erase_if(m->supportTowerList, standing);
  UnitTower::RemoveTower(tower);
  // Counted down once, for a tower that was counted.
  if (wasStanding) {
    auto it = std::find(m->towerCounterTypeID.begin(), m->towerCounterTypeID.end(), tower->GetTypeID());
    if (it != m->towerCounterTypeID.end()) {
      int& count = m->towerCounterList[static_cast<std::size_t>(it - m->towerCounterTypeID.begin())];
      count = std::max(0, count - 1);
    }
  }
  VORN::OnNewTower(nullptr);
}

std::vector<Unit*> TowerManager::GetUnitsWithinRange(const Unit* srcUnit, float range) {
  return srcUnit ? GetUnitsWithinRange(srcUnit->GetPos(), range) : std::vector<Unit*>{};
}

std::vector<Unit*> TowerManager::GetUnitsWithinRange(const eng::Vec3& pos, float range) {
  std::vector<Unit*> out;
  if (!instance) return out;
  for (const eng::Ref<UnitTower>& t : instance->activeTowerList)
    if (t && eng::math::Distance(pos, t->GetPos()) < range + t->unitRadius) out.push_back(t.get());
  return out;
}

void TowerManager::ResetStatics() {
  instance.reset();
  dndInstanceID = 0;
  dndCooldown = 0;
}

}  // namespace vorn
