#pragma once
// Shared pieces of the path and grid tests: a running scene with the game's types, a tower
// and a creep that implement the grid's and the path's interfaces and record what they are
// asked, and builders for markers, platforms and paths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/statics.h"
#include "engine/scene/transform.h"
#include "game/building/tower_manager.h"
#include "game/core/vorn.h"
#include "game/paths/a_star.h"
#include "game/paths/build_platform.h"
#include "game/paths/grid_tower.h"
#include "game/paths/path.h"
#include "game/paths/path_walker.h"
#include "game/register_types.h"
#include "tests/support/test_world.h"

namespace vorn::test {

class TestTower : public eng::Behaviour, public GridTower {
  ENG_COMPONENT(TestTower)
 public:
  bool mine = false;
  bool IsMine() const override { return mine; }
};

// Records the calls a path makes; a creep turned back in section 0 leaves the path, as a real
// one does.
class TestWalker : public eng::Behaviour, public PathWalker {
  ENG_COMPONENT(TestWalker)
 public:
  Path* path = nullptr;
  int wpIdx = 0;
  eng::Vec3 target{0};
  eng::Vec3 last{0};
  int forceAltCount = 0;
  int reverseCount = 0;

  int GetWPIdx() const override { return wpIdx; }
  eng::Vec3 GetTargetPos() const override { return target; }
  eng::Vec3 GetLastTargetPos() const override { return last; }
  void ForceAltPath() override { ++forceAltCount; }
  void Reverse() override {
    ++reverseCount;
    if (wpIdx == 0 && path) {
      path->OnCreepExit(this);
      path = nullptr;
    }
  }
};

class PathsTest : public ::testing::Test {
 protected:
  PathsTest() {
    RegisterGameTypes();
    w.scene();
  }

  eng::Scene& scene() { return w.scene(); }
  // A fresh scene and fresh statics, for tables whose cases each build a level.
  void Reset() {
    eng::SceneManager::Shutdown();
    eng::Statics::ResetAll();
    w.log().Clear();
  }

  // The tower manager, with the level's grid size on the grid settings.
  TowerManager* MakeTowerManager(float gridSize = 1) {
    GridSettings()->gridSize = gridSize;
    return scene().CreateObject("TowerManager")->AddComponent<TowerManager>();
  }
  // The scene's grid settings, made on first use.
  AStar* GridSettings() {
    if (!AStar::instance) scene().CreateObject("AStar")->AddComponent<AStar>();
    return AStar::instance.get();
  }

  AStar* MakeSettings(bool diagonal, AStar::_Smoothing smoothing = AStar::_Smoothing::None,
                      bool bypass = false) {
    AStar* a = GridSettings();
    a->diagonalNeighbour = diagonal;
    a->pSmoothing = smoothing;
    a->flyingBypass = bypass;
    return a;
  }

  eng::Transform* Marker(const eng::Vec3& pos, const std::string& name = "wp") {
    eng::GameObject* go = scene().CreateObject(name);
    go->transform()->SetPosition(pos);
    return go->transform();
  }

  // A platform of w x h cells (grid 1) centred at pos, its local x along world x.
  BuildPlatform* Platform(const eng::Vec3& pos, float sx, float sy, float yaw = 0, bool format = true) {
    eng::GameObject* go = scene().CreateObject("Platform");
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(eng::Vec3(90, yaw, 0));
    go->transform()->SetLocalScale(eng::Vec3(sx, sy, 1));
    auto* p = go->AddComponent<BuildPlatform>();
    if (format) TowerManager::FormatPlatform(p);
    return p;
  }

  // An obstacle box of one cell on the obstacle layer.
  eng::GameObject* Obstacle(const eng::Vec3& pos, float size = 0.5f) {
    eng::GameObject* go = scene().CreateObject("Obstacle");
    go->SetLayer(VORN::GetLayerObstacle());
    go->transform()->SetPosition(pos);
    go->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(size));
    return go;
  }

  Path* MakePath(const std::string& name, const std::vector<eng::Transform*>& markers,
                 const std::vector<Path*>& next = {}) {
    auto* p = scene().CreateObject(name)->AddComponent<Path>();
    for (eng::Transform* t : markers) p->waypointTList.emplace_back(t);
    for (Path* n : next) p->nextPath.emplace_back(n);
    return p;
  }

  // Markers along a straight line of points.
  std::vector<eng::Transform*> Markers(const std::vector<eng::Vec3>& pts) {
    std::vector<eng::Transform*> out;
    for (const eng::Vec3& p : pts) out.push_back(Marker(p));
    return out;
  }

  // A tower on the tower layer with a box a little smaller than its cell, turned with the
  // platform: the game's towers stand in the way of free smoothing's line tests so.
  TestTower* Tower(BuildPlatform* p, int node, bool mine = false, bool updatePath = true) {
    eng::GameObject* go = scene().CreateObject(mine ? "Mine" : "Tower");
    go->SetLayer(VORN::GetLayerTower());
    go->transform()->SetPosition(p->GetNode(node)->pos);
    go->transform()->SetEulerAngles(eng::Vec3(0, p->transform()->eulerAngles().y, 0));
    go->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(0.8f * TowerManager::GetGridSize()));
    auto* t = go->AddComponent<TestTower>();
    t->mine = mine;
    p->BuildTower(node, t, updatePath);
    return t;
  }

  TestWalker* Walker(Path* path, int wpIdx, const eng::Vec3& at) {
    eng::GameObject* go = scene().CreateObject("Creep");
    go->transform()->SetPosition(at);
    auto* c = go->AddComponent<TestWalker>();
    c->path = path;
    c->wpIdx = wpIdx;
    c->target = c->last = at;
    path->OnCreepEnter(c);
    return c;
  }

  eng::TestWorld w;
};

inline std::vector<int> Ids(const std::vector<NodeTD*>& nodes) {
  std::vector<int> out;
  for (const NodeTD* n : nodes) out.push_back(n->ID);
  return out;
}

}  // namespace vorn::test
