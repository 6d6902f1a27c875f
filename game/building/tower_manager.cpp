/*
 * Keeps what may be built, what stands and what is being dragged, and moves a tower from one state
 * to the next. Awake fills the buildable list and the preview copies beside it, and Init formats
 * the platforms. A drag runs from CreateDragNDropTower through DragNDropStep, which asks
 * GetSelectInfo for a record when the cursor moves, to DropTowerOn, which checks, pays and
 * registers. BuildTower, PreBuildTower and the drop end in AddTower, where lists and type counters
 * change together; RemoveTower takes the tower out again. The selection in sInfo is static and
 * outlives a manager, so Awake, OnDestroy and ResetStatics clear it.
 */
#include "game/building/tower_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/field_check.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "game/building/select_control.h"
#include "game/content/tower_db.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/paths/a_star.h"
#include "game/paths/build_platform.h"
#include "game/units/unit_tower.h"

namespace vorn {

namespace {

bool Contains(const std::vector<int>& list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// Never equal to a pointer position: the first drag frame after the guard always refreshes.
const eng::Vec3 kNoCursorPos(-1e9f, -1e9f, -1e9f);

// An inert, inactive copy of a tower under the manager; nullptr when the template has no object.
UnitTower* MakePreviewCopy(const UnitTower& tmpl, eng::Transform* parent) {
  eng::GameObject* go = eng::Instantiate(*tmpl.gameObject(), parent);
  UnitTower* copy = go ? go->GetComponent<UnitTower>() : nullptr;
  if (!copy) return nullptr;
  copy->isPreview = true;
  // The copy sits on the terrain layer, which the free-form overlap test in GetSelectInfo leaves
  // out, so a shown preview does not block a build point there.
  go->SetLayer(VORN::GetLayerTerrain());
  return copy;
}

// A list to hand out while no manager lives; emptied on every use.
std::vector<eng::Ref<UnitTower>>& NoList() {
  static std::vector<eng::Ref<UnitTower>> none;
  // The getters return references, so a caller may have pushed entries into this shared list;
  // clearing keeps them from reaching the next caller.
  none.clear();
  return none;
}

// The placement record under a pointer ray; without a camera there is none.
SelectInfoPtr SelectAt(const ScreenRay& at, int ID, float towerSize) {
  // This record carries no world point, so HasWorldPoint is false and a drop on it is refused.
  if (!at.valid) return std::make_shared<SelectInfo>("No platform has been found");
  return TowerManager::GetSelectInfo(at.ray, ID, towerSize);
}

}  // namespace

void TowerManager::Awake() {
  instance = this;
  AdoptGridSize();
  buildableList.clear();
  for (const eng::Ref<UnitTower>& t : Tower_DB::GetList(true)) {
    // Hidden catalogue entries and those this level excludes never enter the list, so they get no
    // preview copy either.
    if (!t || t->hideInInspector || Contains(unavailablePrefabIDList, t->prefabID)) continue;
    buildableList.push_back(t);
  }
  // The selection is static and may still name platforms of an earlier scene.
  sInfo.reset();
  lastSelectID = -1;
  sampleList.clear();
  upgradeTowersList.clear();
  for (const eng::Ref<UnitTower>& t : buildableList) {
    UnitTower* sample = MakePreviewCopy(*t, transform());
    if (!sample) {
      sampleList.emplace_back();  // keeps entry i beside buildable entry i
      continue;
    }
    // Upgrade copies are made from the sample's own upgrade list. They keep their normal
    // materials, since only the sample itself is made transparent below.
    AddUpgradeTowers(sample);
    MakeSampleTowerTransparent(*sample->gameObject());
    sampleList.emplace_back(sample);
    sample->gameObject()->SetActive(false);
  }
}

// Walks the upgrade tree depth first and makes a copy for each target not yet in
// upgradeTowersList. For A -> B -> A it copies B, then A from B's list, then finds B already made
// and stops: two copies. The starting tower is not looked up in sampleList, which is why A can
// have a sample and an upgrade copy.
void TowerManager::AddUpgradeTowers(UnitTower* tower) {
  if (!tower) return;
  // Copies rather than references: the list may grow while a copy's own list is walked.
  const std::vector<eng::Ref<UnitTower>> upgrades = tower->upgradeTowerList;
  for (const eng::Ref<UnitTower>& t : upgrades) {
    if (!t) continue;
    // One copy per upgrade target, which also ends a cycle (A -> B -> A).
    const bool made =
        std::any_of(upgradeTowersList.begin(), upgradeTowersList.end(),
                    [&t](const eng::Ref<UnitTower>& u) { return u && u->prefabID == t->prefabID; });
    if (made) continue;
    UnitTower* copy = MakePreviewCopy(*t, transform());
    if (!copy) continue;
    // The copy must be in the list before the recursion, because the check above finds it there
    // and so ends a cycle.
    upgradeTowersList.emplace_back(copy);
    AddUpgradeTowers(copy);
    copy->gameObject()->SetActive(false);
  }
}

// Looks up a transparent material by the name of each renderer's current one, inactive children
// included. A renderer without a material, or whose variant is not found, keeps what it has.
void TowerManager::MakeSampleTowerTransparent(eng::GameObject& obj) {
  static const std::string kInstance = " (Instance)";
  for (eng::MeshRenderer* r : obj.GetComponentsInChildren<eng::MeshRenderer>(true)) {
    const eng::Material* current = r->sharedMaterial();
    if (!current) continue;
    std::string name = current->name;
    // Each round removes one suffix, so "Stone (Instance) (Instance)" becomes "Stone", the name
    // under which the variant is looked up.
    for (std::size_t at; (at = name.find(kInstance)) != std::string::npos;) name.erase(at, kInstance.size());
    if (std::shared_ptr<eng::Material> m = eng::Material::Find(kTransparentPrefix + name)) {
      eng::Log::Info("------ " + name + " False");
      r->SetSharedMaterial(std::move(m));
    }
  }
}

void TowerManager::OnDestroy() {
  // If another manager has already recorded itself, the shared state belongs to that one and must
  // stay.
  if (instance.get() != this) return;
  instance.reset();
  // The drag selection names this scene's platforms.
  sInfo.reset();
  lastSelectID = -1;
}

void TowerManager::Update() {
  if (dndTower) DragNDropStep();
}

void TowerManager::CheckFields(eng::FieldCheck& check) {
  // Zero means not authored and passes unchecked; any other value must lie within the AStar
  // limits.
  if (gridSize != 0) check.Within("gridSize", gridSize, AStar::kMinGridSize, AStar::kMaxGridSize, 1);
}

void TowerManager::AdoptGridSize() {
  if (gridSize == 0) return;
  // The value is validated first, so the manager's own field and the grid settings end up with the
  // same usable size.
  gridSize = AStar::ValidGridSize(gridSize, "TowerManager");
  AStar::AdoptGridSize(gridSize, "TowerManager");
}

void TowerManager::Init() {
  // Covers a level controller that runs before the manager's Awake. The grid size has to be
  // adopted before the loop below, because FormatPlatform reads it from AStar and a platform is
  // formatted only once.
  if (!instance) {
    if (TowerManager* found = eng::FindObjectOfType<TowerManager>()) {
      instance = found;
      found->AdoptGridSize();
    }
  }
  for (BuildPlatform* p : eng::FindObjectsOfType<BuildPlatform>()) FormatPlatform(p);
}

float TowerManager::GetGridSize() {
  return AStar::GetGridSize();
}

void TowerManager::FormatPlatform(BuildPlatform* platform) {
  if (!platform) return;
  TowerManager* m = instance.get();
  // Without a manager the texture switch falls back to true, the same default as the field.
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
  // The object is returned even when it has no BuildPlatform; it is just not formatted then.
  return go;
}

// --- lists ------------------------------------------------------------------------------------

std::vector<eng::Ref<UnitTower>>& TowerManager::GetBuildableList() {
  // This is the manager's own list, so a change by the caller changes what the level offers. A
  // caller that adds or removes entries must do the same in sampleList to keep the indices
  // matched.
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
  // A negative type or a limit of 0 or less means unlimited. Otherwise the count must still be
  // below the limit: with a limit of 2, one standing tower allows another and two do not.
  if (typeID < 0 || limit <= 0) return true;
  return GetTowerCount(typeID) < limit;
}

int TowerManager::GetTowerCount(int typeID) {
  if (!instance) return 0;
  const std::vector<int>& ids = instance->towerCounterTypeID;
  const auto it = std::find(ids.begin(), ids.end(), typeID);
  // The type ids and the counts are parallel lists, so the position found in one is the index into
  // the other. A type not seen yet counts as 0.
  return it == ids.end() ? 0 : instance->towerCounterList[static_cast<std::size_t>(it - ids.begin())];
}

// --- the buildable list --------------------------------------------------------------------------

void TowerManager::AddBuildable(int prefabID, int replacePID) {
  // Adds a catalogue tower with its sample, or overwrites the pair at the place of replacePID. A
  // replacePID that is negative or not listed leaves index at -1, and the tower is appended.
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
  // A plain copy: not on the preview layer, not parented, not see-through, no upgrade copies.
  eng::GameObject* clone = eng::Instantiate(*tower->gameObject());
  UnitTower* sample = clone ? clone->GetComponent<UnitTower>() : nullptr;
  if (clone) {
    clone->SetActive(false);
    eng::Log::Info(tower->gameObject()->name() + "   " + clone->name());
  }
  if (sample) sample->isPreview = true;
  // No check against duplicates: a tower granted twice is listed twice.
  if (index < 0) {
    m->buildableList.emplace_back(tower);
    // An entry is added even when sample is null, so both lists grow by one and keep matching
    // indices.
    m->sampleList.emplace_back(sample);
    VORN::OnNewBuildable(tower);
  } else {
    m->buildableList[static_cast<std::size_t>(index)] = tower;
    // The sample list follows the buildable list index for index.
    if (static_cast<std::size_t>(index) < m->sampleList.size()) {
      if (UnitTower* old = m->sampleList[static_cast<std::size_t>(index)].get())
        eng::Destroy(old->gameObject());
      m->sampleList[static_cast<std::size_t>(index)] = sample;
    }
    VORN::OnReplaceBuildable(index, tower);
  }
}

// --- building and registering ---------------------------------------------------------------------

UnitTower* TowerManager::BuildTower(UnitTower* tmpl, BuildPlatform* platform, int nodeID, bool useRsc,
                                    bool isUpgrade, int typeID) {
  // Checks template, node, type limit and stock in that order, and each refusal returns nullptr
  // before anything is spent. The caller must unregister a replaced tower first, because AddTower
  // raises the count for upgrades too.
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
  // A free-form platform is a child of the tower it was made for. Moving it under the new tower
  // keeps it from being destroyed along with the old one.
  if (UseFreeFormMode()) platform->GetTransform()->SetParent(tower->transform(), true);
  // The type must be set before AddTower, which counts the tower under its GetTypeID.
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
  // Searches one cell size around the tower on the platform layer only, and uses the first
  // collider found.
  const std::vector<eng::Collider*> hits = eng::Physics::OverlapSphere(pos, g, 1 << VORN::GetLayerPlatform());
  if (!hits.empty()) platform = hits.front()->gameObject()->GetComponent<BuildPlatform>();
  if (platform) {
    // The nearest node counts only when closer than one cell. With a grid size of 1, a tower 0.7
    // from the node is snapped onto it, while one exactly 1 away gets its own platform.
    if (NodeTD* node = platform->GetNearestNode(pos, 0); node && eng::math::Distance(node->pos, pos) < g) {
      AddTower(tower, platform, node->ID, true);
      tower->transform()->SetPosition(node->pos);
      return;
    }
  }
  // SingleNodePlatform gives the new platform one node, which is addressed as 0 here and in
  // DropTowerOn.
  AddTower(tower, CreatePlatformForTower(tower, g), 0, true);
}

BuildPlatform* TowerManager::CreatePlatformForTower(UnitTower* tower, float size) {
  if (!tower) return nullptr;
  eng::GameObject* go = eng::NewObject("platform");
  go->transform()->SetParent(tower->transform(), false);
  go->transform()->SetLocalPosition(eng::Vec3(0));
  // Lies at the same +90 degrees about x as other platforms, so the -90 in BuildTower also brings
  // an upgrade upright here.
  go->transform()->SetRotation(eng::math::Euler(90, 0, 0));
  go->SetLayer(VORN::GetLayerPlatform());
  // The radius is half a cell, so the sphere is one cell wide: a size of 2 gives a radius of 1.
  go->AddComponent<eng::SphereCollider>()->SetRadius(size * 0.5f);
  auto* platform = go->AddComponent<BuildPlatform>();
  platform->SingleNodePlatform();
  // Never formatted into a grid and never routing creeps.
  platform->formatted = true;
  platform->SetEnabled(false);
  return platform;
}

// The one place where a tower becomes standing. It enters the lists, takes its node, is counted
// under its type and is then announced. With a negative nodeID or no platform it is registered
// without a node.
void TowerManager::AddTower(UnitTower* tower, BuildPlatform* platform, int nodeID, bool updatePath) {
  eng::Log::Info("TowerManager -> AddTower");
  TowerManager* m = instance.get();
  if (!m || !tower) return;
  // A second registration would count the tower twice against its limit and give it a new instance
  // number, so it ends here before anything changes.
  for (const eng::Ref<UnitTower>& t : m->activeTowerList) {
    if (t.get() == tower) {
      eng::Log::Warning("TowerManager -> AddTower: " + tower->unitName + " is registered already");
      return;
    }
  }
  tower->isPreview = false;
  // Numbers are handed out in rising order and not given back by RemoveTower, so one stays unique
  // under this manager.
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
  // Announced after the count is raised, so a listener that asks GetTowerCount gets a number that
  // includes this tower.
  UnitTower::NewTower(tower);
  VORN::OnNewTower(tower);
}

// Takes the tower out of both lists and lowers its type count. Calling it again for the same tower
// leaves the count alone, because the tower is no longer listed.
void TowerManager::RemoveTower(UnitTower* tower) {
  eng::Log::Info("TowerManager -> RemoveTower");
  TowerManager* m = instance.get();
  if (!m || !tower) return;
  const auto standing = [tower](const eng::Ref<UnitTower>& r) { return !r || r.get() == tower; };
  // Must be asked before the erase below, which removes the entry it looks for.
  const bool wasStanding = std::any_of(m->activeTowerList.begin(), m->activeTowerList.end(),
                                       [tower](const eng::Ref<UnitTower>& r) { return r.get() == tower; });
  // Empty references are swept out of the lists on the same pass.
  std::erase_if(m->activeTowerList, standing);
  std::erase_if(m->supportTowerList, standing);
  UnitTower::RemoveTower(tower);
  // Counted down once, for a tower that was counted.
  if (wasStanding) {
    auto it = std::find(m->towerCounterTypeID.begin(), m->towerCounterTypeID.end(), tower->GetTypeID());
    if (it != m->towerCounterTypeID.end()) {
      // The entry stays at 0 instead of being removed, which keeps the two counter lists aligned
      // and lets the next tower of this type reuse it.
      int& count = m->towerCounterList[static_cast<std::size_t>(it - m->towerCounterTypeID.begin())];
      count = std::max(0, count - 1);
    }
  }
  // A removal is reported through the same hub call as a new tower, but with nullptr, so its
  // handler has to accept null.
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

// --- placement queries ------------------------------------------------------------------------------

void TowerManager::InitMask() {
  // Layers are looked up once and kept as bits for the ray tests. ResetStatics clears the flag so
  // that they are looked up again.
  if (initMask) return;
  initMask = true;
  maskPlatform = 1 << VORN::GetLayerPlatform();
  maskTerrain = 1 << VORN::GetLayerTerrain();
  mask = maskPlatform | maskTerrain;
  maskTower = 1 << VORN::GetLayerTower();
}

// Has a free-form and a grid branch. The free-form one runs only while a tower is dragged; without
// a drag even a free-form level is answered from its platforms.
SelectInfoPtr TowerManager::GetSelectInfo(const eng::Ray& ray, int ID, float towerSize) {
  InitMask();
  eng::RaycastHit hit;

  UnitTower* dragged = instance ? instance->dndTower.get() : nullptr;
  if (UseFreeFormMode() && dragged) {
    if (!eng::Physics::Raycast(ray, hit, eng::Physics::kInfinity, maskTerrain))
      return std::make_shared<SelectInfo>("No valid build-point has been found");
    // Everything off the terrain layer within towerSize of the point counts as an obstacle,
    // including the spheres CreatePlatformForTower gives to free-form platforms.
    std::vector<eng::Collider*> cols = eng::Physics::OverlapSphere(hit.point, towerSize, ~maskTerrain);
    // The dragged tower stands at the point itself: its own colliders are no obstacle.
    std::erase_if(cols, [dragged](eng::Collider* c) {
      return c->gameObject()->GetComponentInParent<UnitTower>() == dragged;
    });
    // The refusal keeps the hit point, so the dragged tower follows the ground even where it
    // cannot stand.
    if (!cols.empty()) return std::make_shared<SelectInfo>("Invalid build-point!", hit.point);
    return std::make_shared<SelectInfo>(hit.point);
  }

  const bool terrain = RaycastForTerrain();
  // With terrain in the mask, ground in front of a platform stops the ray and hides the platform.
  // Without it the ray passes through the ground and only platforms are hit.
  if (eng::Physics::Raycast(ray, hit, eng::Physics::kInfinity, terrain ? mask : maskPlatform)) {
    eng::GameObject* obj = hit.gameObject();
    BuildPlatform* platform =
        obj->layer() == VORN::GetLayerPlatform() ? obj->GetComponent<BuildPlatform>() : nullptr;
    if (platform) {
      const float g = GetGridSize();
      NodeTD* node = platform->GetNearestNode(platform->GetTilePos(hit.point, g), 0);
      if (!node) return std::make_shared<SelectInfo>("No platform has been found", hit.point);
      // The cache matches the platform as well as the node: node numbers repeat across
      // platforms, and a drop must build where the pointer is.
      if (ID > 0 && ID == lastSelectID && sInfo && sInfo->nodeID == node->ID && sInfo->platform == platform)
        return sInfo;
      // A new record repeats the limit checks and perhaps the route search, which is the cost the
      // cache above saves while the pointer stays on a node.
      auto info = std::make_shared<SelectInfo>(platform, node->ID);
      // Queries without a positive ID leave the cache alone, so an interface query during a drag
      // does not replace the drag's selection.
      if (ID > 0) {
        lastSelectID = ID;
        sInfo = info;
      }
      return info;
    }
    if (terrain) return std::make_shared<SelectInfo>("No platform has been found", hit.point);
  }
  return std::make_shared<SelectInfo>("No platform has been found");
}

SelectInfoPtr TowerManager::GetTowerSelectInfo(const eng::Ray& ray, int /*ID*/, float /*towerSize*/) {
  InitMask();
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(ray, hit, eng::Physics::kInfinity, maskTower)) return nullptr;
  UnitTower* tower = hit.gameObject()->GetComponentInParent<UnitTower>();
  if (!tower) return nullptr;
  // While the tower holds its node, the constructor stops early and the buildable list stays
  // empty. The record then serves to find the tower through GetTower, not to build.
  return std::make_shared<SelectInfo>(tower->buildPlatform.get(), tower->nodeID);
}

// --- preview copies ------------------------------------------------------------------------------

void TowerManager::ShowSampleTower(int prefabID, const SelectInfoPtr& info) {
  if (info) ShowSampleTower(prefabID, *info);
}

void TowerManager::ShowSampleTower(int prefabID, const SelectInfo& info) {
  eng::Log::Info("TowerManager -> ShowSampleTower");
  TowerManager* m = instance.get();
  if (!m) return;
  int idx = -1;
  for (std::size_t i = 0; i < m->sampleList.size(); ++i) {
    if (m->sampleList[i] && m->sampleList[i]->prefabID == prefabID) {
      idx = static_cast<int>(i);
      break;
    }
  }
  if (idx < 0) {
    eng::Log::Warning("TowerManager -> ShowSampleTower: no preview of tower " + std::to_string(prefabID));
    return;
  }
  UnitTower* sample = m->sampleList[static_cast<std::size_t>(idx)].get();
  sample->transform()->SetRotation(info.GetRot());
  sample->transform()->SetPosition(info.GetPos());
  sample->gameObject()->SetActive(true);
  // Only the latest index is remembered, so HideSampleTower has to run before another preview is
  // shown, or the earlier one stays active.
  m->activeSampleTowerIdx = idx;
  SelectControl::SelectUnit(sample);
}

void TowerManager::HideSampleTower() {
  eng::Log::Info("TowerManager -> HideSampleTower");
  // The selection is cleared first and in every case, even when no sample was shown or no manager
  // lives.
  SelectControl::ClearUnit();
  TowerManager* m = instance.get();
  if (!m || m->activeSampleTowerIdx < 0) return;
  // The index stays: hiding twice hides the same sample.
  if (static_cast<std::size_t>(m->activeSampleTowerIdx) < m->sampleList.size())
    if (UnitTower* sample = m->sampleList[static_cast<std::size_t>(m->activeSampleTowerIdx)].get())
      sample->gameObject()->SetActive(false);
}

// --- drag and drop --------------------------------------------------------------------------------

UnitTower* TowerManager::CreateDragNDropTower(UnitTower* tmpl) {
  TowerManager* m = instance.get();
  if (!m || !tmpl) return nullptr;
  if (UnitTower* old = m->dndTower.get()) eng::Destroy(old->gameObject());
  m->dndTower.reset();
  // The copy waits far above the level until the first DragNDropStep after the guard moves it to
  // the pointer.
  eng::GameObject* go = eng::Instantiate(*tmpl->gameObject(), eng::Vec3(0, 999, 0), eng::Quat{});
  UnitTower* tower = go ? go->GetComponent<UnitTower>() : nullptr;
  if (!tower) return nullptr;
  tower->isPreview = true;
  m->dndTower = tower;
  // A new drag starts without a selection: the last drag's may name an occupied node or a
  // platform that is gone.
  sInfo.reset();
  m->lastDnDCursorPos = kNoCursorPos;
  SelectControl::SelectUnit(tower);
  dndCooldown = eng::Time::unscaledTime();
  // The new number differs from lastSelectID, so the first query of this drag cannot be answered
  // from the cache of the last one.
  dndInstanceID += 1;
  VORN::OnTowerDrag(true);
  return tower;
}

void TowerManager::SetDragNDropOffset(const eng::Vec2& v) {
  if (instance) instance->dndOffset = eng::Vec3(v.x, v.y, 0);
}

bool TowerManager::InDragNDropPhase() {
  if (instance && instance->dndTower) return true;
  return eng::Time::unscaledTime() - dndCooldown <= kDnDGuard;
}

UnitTower* TowerManager::GetDragNDropTower() {
  return instance ? instance->dndTower.get() : nullptr;
}

bool TowerManager::DnDHasValidPos() {
  UnitTower* tower = GetDragNDropTower();
  // The record lists what was buildable when it was made. This test alone does not notice a node
  // taken since, which is why DropTowerOn also asks AvailableForBuild.
  if (!tower || !sInfo || sInfo->invalidPoint || !sInfo->CanBuildTower(tower->prefabID)) return false;
  // Off the grid the record lists no towers, so the type limit is checked here.
  return !sInfo->IsFreeForm() || CheckTowerCounterLimit(tower->GetTypeID(), tower->limitInScene);
}

void TowerManager::ExitDragNDropPhase() {
  TowerManager* m = instance.get();
  if (!m || !m->dndTower) return;
  // The object is destroyed before the reference is cleared, because the reference is what leads
  // to it.
  eng::Destroy(m->dndTower->gameObject());
  SelectControl::ClearUnit();
  m->dndTower.reset();
  VORN::OnTowerDrag(false);
}

void TowerManager::DragNDropStep() {
  // For 0.15 seconds after the start nothing moves and no button is read, so the click that began
  // the drag cannot also drop the tower.
  if (eng::Time::unscaledTime() - dndCooldown <= kDnDGuard) return;
  UnitTower* tower = dndTower.get();
  const eng::Vec3 cursor = eng::Input::mousePosition() + dndOffset;
  // The record is renewed only when the cursor has moved. A still pointer keeps its old record, so
  // DropTower asks again.
  if (eng::math::Distance(cursor, lastDnDCursorPos) >= 0.00001f) {
    lastDnDCursorPos = cursor;
    // Where nothing may be built the tower floats 15 units in front of the camera.
    const ScreenRay at = VORN::GetScreenRay(eng::Vec3(cursor.x, cursor.y, cursor.z + 15));
    sInfo = SelectAt(at, dndInstanceID, tower->radius);
    // A record without a world point gives no place to stand, and an occupied node would put the
    // tower inside another one, so both use the floating point. Invalid ground with a world point
    // goes to the other branch.
    if (((sInfo->invalidPoint && !sInfo->hasWorldPoint) || sInfo->IsOccupied()) && at.valid)
      tower->transform()->SetPosition(at.worldPoint);
    else
      tower->transform()->SetPosition(sInfo->GetPos());
  }
  // A release over the interface is ignored and the drag goes on. A press of button 1 ends it
  // without building.
  if (eng::Input::GetMouseButtonUp(0) && !VORN::IsPointerOnUI()) {
    DropTower();
    return;
  }
  if (eng::Input::GetMouseButtonDown(1)) ExitDragNDropPhase();
}

void TowerManager::DropTower() {
  UnitTower* tower = dndTower.get();
  // The hover record may be seconds old while creeps moved: the route test is made again.
  if (sInfo) sInfo = SelectAt(VORN::GetScreenRay(lastDnDCursorPos), -1, tower->radius);
  DropTowerOn(sInfo);
}

bool TowerManager::DropDragNDropTower(const SelectInfoPtr& info) {
  TowerManager* m = instance.get();
  if (!m || !m->dndTower) return false;
  return m->DropTowerOn(info);
}

// The final checks and the payment. A refusal destroys the dragged copy and costs nothing; on
// success that same object becomes the standing tower, so no second copy is made.
bool TowerManager::DropTowerOn(const SelectInfoPtr& info) {
  UnitTower* tower = dndTower.get();
  sInfo = info;
  // DnDHasValidPos comes first because it is false for a null record, which keeps the second test
  // from using one.
  if (!DnDHasValidPos() || !sInfo->AvailableForBuild()) {
    GameControl::InvalidAction("Invalid Build Point");
    // The refusal alone does not say why a free cell takes no tower: here, it would have
    // closed the creeps' last road.
    if (sInfo && sInfo->AvailableForBuild() && !tower->IsMine() && sInfo->PathBlocked())
      VORN::PopupMessage(kRoadSealedMessage);
    ExitDragNDropPhase();
    return false;
  }
  const std::vector<float> cost = tower->GetCost(-1);
  if (!RscManager::HasSufficientRsc(cost)) {
    GameControl::InvalidAction("Insufficient Gold");
    ExitDragNDropPhase();
    return false;
  }
  // Payment comes after the last check that can refuse the drop, so nothing has to be paid back.
  RscManager::SpendRsc(cost);
  SelectControl::ClearUnit();
  BuildPlatform* platform = nullptr;
  int node = 0;
  if (UseFreeFormMode()) {
    tower->transform()->SetPosition(sInfo->GetPos());
    platform = CreatePlatformForTower(tower, GetGridSize());
  } else {
    platform = sInfo->platform.get();
    node = sInfo->nodeID;
    tower->transform()->SetPosition(sInfo->GetPos());
  }
  // The tower is already at its final position here, and AddTower ends its preview state and ties
  // it to its node before Build starts.
  AddTower(tower, platform, node, true);
  tower->Build(false);
  // Only the reference is cleared, not the object: the tower now stands, and a later
  // ExitDragNDropPhase must not destroy it.
  dndTower.reset();
  // Restarts the guard, so InDragNDropPhase stays true for 0.15 seconds and the release that
  // dropped the tower is not taken for a new click.
  dndCooldown = eng::Time::unscaledTime();
  VORN::OnTowerDrag(false);
  return true;
}

void TowerManager::ResetStatics() {
  instance.reset();
  dndInstanceID = 0;
  // With kNever the time since the last drag is about a billion seconds, far beyond the guard. A
  // value of 0 would make InDragNDropPhase true for the first 0.15 seconds of the clock.
  dndCooldown = kNever;
  sInfo.reset();
  lastSelectID = -1;
  initMask = false;
  mask = maskPlatform = maskTerrain = maskTower = 0;
}

}  // namespace vorn
