#pragma once
// Shared pieces of the building tests: the tower level of the tower tests seen from a camera
// straight above, a terrain slab under everything, a small catalogue (a blocking tower, a
// mine, a turret with an upgrade, one limited to a single copy) and the pointer moved onto
// world points through injected input.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/building/select_control.h"
#include "game/building/select_info.h"
#include "game/paths/path.h"
#include "game/ui/camera_control.h"
#include "game/units/range_indicator.h"
#include "tests/game/building/towers_test.h"

namespace vorn::test {

class BuildingTest : public TowerWorld {
 protected:
  static constexpr int kWall = 1, kMine = 2, kTurret = 3, kUpgrade = 4, kSolo = 5;

  BuildingTest() {
    eng::Resources::SetRoot(eng::TestWorld::FixturePath("building"));
    eng::Input::SetScreenSize(800, 600);
  }

  static eng::Vec3 V(float x, float z) { return eng::Vec3(x, 0, z); }

  // The catalogue, in build-list order. Every tower has a body collider on the tower layer and
  // one rendered part made of "Stone".
  void Catalogue() {
    wall = Tmpl("Wall", kWall);
    mine = Tmpl("Mine", kMine);
    mine->isMine = true;
    turret = Tmpl("Turret", kTurret);
    turret->isTurret = true;
    turret->statsList[0].attackRange = 3;
    upgrade = Tmpl("Upgrade", kUpgrade);
    upgrade->isTurret = true;
    upgrade->hideInInspector = true;  // reached through the turret only
    turret->upgradeTowerList.emplace_back(upgrade);
    solo = Tmpl("Solo", kSolo);
    solo->limitInScene = 1;
    for (UnitTower* t : {wall, mine, turret, upgrade, solo}) Tower_DB::instance->unitList.emplace_back(t);
  }

  // The 5 x 5 platform of the tower tests at the origin (nodes 0..24, node 12 in the middle),
  // optionally a corridor of 5 x corridorRows cells at z = 10 that a path runs through
  // lengthwise, a camera 20 above the origin looking down, and the terrain.
  void Field(std::vector<int> stock = {100, 0}, int corridorRows = 0, bool freeForm = false) {
    Catalogue();
    gc = Control(20);
    Bank(std::move(stock));
    manager = Towers(1);
    manager->freeFormMode = freeForm;
    platform = Platform(eng::Vec3(0), 5, 5);
    platform->gameObject()->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(1, 1, 0.1f));
    if (corridorRows > 0) {
      corridor = Platform(V(0, 10), 5, static_cast<float>(corridorRows));
      corridor->gameObject()->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(1, 1, 0.1f));
      MakePathVia("P", {Marker(V(-8, 10)), corridor->transform(), Marker(V(8, 10))});
    }
    eng::GameObject* ground = Building().CreateObject("Terrain");
    ground->SetLayer(VORN::GetLayerTerrain());
    ground->transform()->SetPosition(eng::Vec3(0, -0.05f, 0));  // top at y = 0
    ground->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(200, 0.1f, 200));
    eng::GameObject* cam = Building().CreateObject("MainCamera");
    cam->transform()->SetPosition(eng::Vec3(0, 20, 0));
    cam->transform()->SetEulerAngles(eng::Vec3(90, 0, 0));
    cam->AddComponent<eng::Camera>();
    // The selection display with its ring and node marker.
    eng::GameObject* ringObj = Building().CreateObject("Range");
    ringObj->AddComponent<eng::LineRenderer>();
    ring = ringObj->AddComponent<RangeIndicator>();
    marker = Building().CreateObject("NodeMarker");
    select = Building().CreateObject("SelectControl")->AddComponent<SelectControl>();
    select->rIndicator = ring;
    select->nIndicator = marker;
    Wake();
    GameControl::StartGame();
    Step(1);
  }

  static eng::Camera* Cam() { return CameraControl::GetMainCam(); }
  static eng::Vec3 Screen(const eng::Vec3& world) {
    eng::Vec3 s = Cam()->WorldToScreenPoint(world);
    return eng::Vec3(s.x, s.y, 0);
  }
  // A point off every collider: above the camera's horizon is out of reach from straight
  // above, so a screen point far outside the view stands for "nothing under the pointer".
  static eng::Vec3 Sky() { return eng::Vec3(1e6f, 1e6f, 0); }

  // The pointer's ray through a screen point, as the interface makes it.
  static eng::Ray RayAt(const eng::Vec3& screen) { return Cam()->ScreenPointToRay(screen); }
  static SelectInfoPtr InfoAt(const eng::Vec3& world, int id = -1, float size = 1) {
    return TowerManager::GetSelectInfo(RayAt(Screen(world)), id, size);
  }
  static void PointAt(const eng::Vec3& world) {
    const eng::Vec3 s = Screen(world);
    eng::Input::InjectMousePosition(eng::Vec2(s.x, s.y));
  }

  // Drag phase helpers: one frame per call; the guard after the start is waited out.
  UnitTower* StartDrag(UnitTower* tmpl) {
    UnitTower* t = TowerManager::CreateDragNDropTower(tmpl);
    Seconds(TowerManager::kDnDGuard + 2 * kStep);
    return t;
  }
  void Release() {
    eng::Input::InjectMouseButton(0, false);
    Step(1);
  }
  void Press() {
    eng::Input::InjectMouseButton(0, true);
    Step(1);
  }

  static std::vector<int> IDs(const std::vector<eng::Ref<UnitTower>>& list) {
    std::vector<int> ids;
    for (const eng::Ref<UnitTower>& t : list) ids.push_back(t ? t->prefabID : -1);
    return ids;
  }

  UnitTower* wall = nullptr;
  UnitTower* mine = nullptr;
  UnitTower* turret = nullptr;
  UnitTower* upgrade = nullptr;
  UnitTower* solo = nullptr;
  BuildPlatform* corridor = nullptr;
  RangeIndicator* ring = nullptr;
  eng::GameObject* marker = nullptr;
  SelectControl* select = nullptr;

 private:
  UnitTower* Tmpl(const std::string& name, int id) {
    UnitTower* t = TowerTemplate(name, id, {10}, 0.5f, {10, 0});
    eng::GameObject* part = eng::Resources::TemplateStore().CreateObject(name + "Body");
    part->transform()->SetParent(t->transform(), false);
    part->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(std::make_shared<eng::Material>("Stone"));
    return t;
  }
};

}  // namespace vorn::test
