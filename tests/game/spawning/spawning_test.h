#pragma once
// Shared pieces of the wave and creep tests: a level built in code (controller, bank, tower
// manager, paths, optional platform and spawn manager), creep templates in the template
// store, and a recorder of the hub events the waves raise.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/object_pool_manager.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/paths/a_star.h"
#include "game/paths/build_platform.h"
#include "game/paths/grid_tower.h"
#include "game/paths/path.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/unit_creep.h"
#include "tests/game/core/game_test.h"

namespace vorn::test {

// A tower for the grid: it only stands on a node.
class GridBlock : public eng::Behaviour, public GridTower {
  ENG_COMPONENT(GridBlock)
 public:
  bool IsMine() const override { return false; }
};

struct HubLog {
  std::vector<int> newWaves;
  int enableSpawn = 0;
  int countDowns = 0;
  std::vector<bool> gameOvers;
  std::vector<int> lives;
  void OnNewWave(int w) { newWaves.push_back(w); }
  void OnEnableSpawn() { ++enableSpawn; }
  void OnCountDown() { ++countDowns; }
  void OnGameOver(bool won) { gameOvers.push_back(won); }
  void OnLife(int l) { lives.push_back(l); }
};

class SpawnWorld : public GameTest {
 protected:
  SpawnWorld() {
    VORN::onNewWaveE.Subscribe(&hub, &HubLog::OnNewWave);
    VORN::onEnableSpawnE.Subscribe(&hub, &HubLog::OnEnableSpawn);
    VORN::onSpawnCountDownE.Subscribe(&hub, &HubLog::OnCountDown);
    VORN::onGameOverE.Subscribe(&hub, &HubLog::OnGameOver);
    VORN::onLifeChangedE.Subscribe(&hub, &HubLog::OnLife);
  }

  // --- the level, before it runs -----------------------------------------------------------
  GameControl* Control(int life = 20) {
    auto* gc = Building().CreateObject("GameControl")->AddComponent<GameControl>();
    gc->life = life;
    return gc;
  }
  RscManager* Bank(std::vector<int> stock = {0, 0}) {
    auto* r = Building().CreateObject("RscManager")->AddComponent<RscManager>();
    r->rscList = std::move(stock);
    return r;
  }
  // The tower manager, with the level's grid size on the grid settings.
  TowerManager* Towers(float grid = 1) {
    GridSettings()->gridSize = grid;
    return Building().CreateObject("TowerManager")->AddComponent<TowerManager>();
  }
  // The grid settings of the level being built, made on first use.
  AStar* GridSettings() {
    for (eng::GameObject* go : Building().roots())
      if (auto* a = go->GetComponent<AStar>()) return a;
    return Building().CreateObject("AStar")->AddComponent<AStar>();
  }
  AStar* Grid(bool diagonal, AStar::_Smoothing smoothing, bool bypass) {
    AStar* a = GridSettings();
    a->diagonalNeighbour = diagonal;
    a->pSmoothing = smoothing;
    a->flyingBypass = bypass;
    return a;
  }
  eng::Transform* Marker(const eng::Vec3& pos) {
    eng::GameObject* go = Building().CreateObject("wp");
    go->transform()->SetPosition(pos);
    return go->transform();
  }
  // A platform of sx x sy cells of grid 1 centred at pos, local x along world x.
  BuildPlatform* Platform(const eng::Vec3& pos, float sx, float sy) {
    eng::GameObject* go = Building().CreateObject("Platform");
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(eng::Vec3(90, 0, 0));
    go->transform()->SetLocalScale(eng::Vec3(sx, sy, 1));
    return go->AddComponent<BuildPlatform>();
  }
  // Waypoints are points, or the transform of a platform already made (nullptr entries in
  // `platforms` keep the point).
  Path* MakePath(const std::string& name, const std::vector<eng::Vec3>& pts,
                 const std::vector<Path*>& next = {}, float dynamicOffset = 0) {
    auto* p = Building().CreateObject(name)->AddComponent<Path>();
    for (const eng::Vec3& pt : pts) p->waypointTList.emplace_back(Marker(pt));
    for (Path* n : next) p->nextPath.emplace_back(n);
    p->dynamicOffset = dynamicOffset;
    return p;
  }
  Path* MakePathVia(const std::string& name, const std::vector<eng::Transform*>& markers,
                    const std::vector<Path*>& next = {}) {
    auto* p = Building().CreateObject(name)->AddComponent<Path>();
    for (eng::Transform* t : markers) p->waypointTList.emplace_back(t);
    for (Path* n : next) p->nextPath.emplace_back(n);
    return p;
  }
  SpawnManager* Spawner(SpawnManager::_SpawnCDType mode, std::vector<Wave> waves) {
    auto* s = Building().CreateObject("SpawnManager")->AddComponent<SpawnManager>();
    s->spawnCDType = mode;
    s->waveList = std::move(waves);
    return s;
  }

  // A creep template in the template store.
  UnitCreep* Template(const std::string& name, float hp = 100, float speed = 3,
                      std::vector<int> bounty = {5, 0}) {
    eng::GameObject* go = eng::Resources::TemplateStore().CreateObject(name);
    // On the creep layer with a body, as shipped creeps are: range queries and splash find
    // creeps through physics.
    go->SetLayer(VORN::GetLayerCreep());
    go->AddComponent<eng::SphereCollider>()->SetRadius(0.25f);
    auto* c = go->AddComponent<UnitCreep>();
    c->prefabID = 50 + templateCount_++;
    c->unitName = name;
    c->statsList[0].hp = hp;
    c->statsList[0].speed = speed;
    c->rscGainOnDestroyed = std::move(bounty);
    c->pathOffsetMode = UnitCreep::_PathOffsetMode::None;
    return c;
  }
  static SubWave Sub(UnitCreep* t, int count, float spacing = 1, Path* path = nullptr, float delay = 0) {
    SubWave s;
    s.prefab = t;
    s.spawnCount = count;
    s.spacing = spacing;
    s.path = path;
    s.delay = delay;
    return s;
  }
  static Wave WaveOf(std::vector<SubWave> subs, float next = 5, std::vector<float> reward = {}) {
    Wave w;
    w.subWaveList = std::move(subs);
    w.timeToNextWave = next;
    w.rscGainOnCleared = std::move(reward);
    return w;
  }

  // --- running --------------------------------------------------------------------------------
  // A creep of the template started on path p at its beginning (as a wave would).
  UnitCreep* Walk(UnitCreep* tmpl, Path* p, int wave = 0) {
    eng::GameObject* go =
        ObjectPoolManager::Spawn(tmpl->gameObject(), p->GetSpawnPoint(), eng::math::Identity());
    auto* c = go->GetComponent<UnitCreep>();
    c->Init(wave, p, -1, -1, true, false, nullptr, nullptr);
    return c;
  }
  // Steps whole frames until pred holds; false when it did not within maxSeconds.
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 60) {
    const int frames = static_cast<int>(maxSeconds / eng::TestWorld::kFrameTime);
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      w.StepFrames(1);
    }
    return pred();
  }
  void Run(double seconds) { w.StepSeconds(seconds); }

  static std::vector<UnitCreep*> Live() {
    std::vector<UnitCreep*> out;
    for (Unit* u : SpawnManager::GetActiveUnitList()) out.push_back(u->GetCreep());
    return out;
  }
  static eng::Vec3 Pos(const UnitCreep* c) { return c->transform()->position(); }

  GridBlock* Block(BuildPlatform* p, int node) {
    eng::GameObject* go = w.scene().CreateObject("Tower");
    go->transform()->SetPosition(p->GetNode(node)->pos);
    auto* t = go->AddComponent<GridBlock>();
    p->BuildTower(node, t, true);
    return t;
  }

  int Gold() const { return RscManager::GetResourceList().empty() ? 0 : RscManager::GetResourceList()[0]; }

  HubLog hub;

 private:
  int templateCount_ = 0;
};

}  // namespace vorn::test
