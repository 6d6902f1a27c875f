#pragma once
// Shared pieces of the tower tests: a small level built in code (controller, bank, tower
// manager and one 5 x 5 platform of grid 1 at the origin), tower templates in the template
// store, creeps standing where a test puts them, effect templates in the effect catalogue,
// and a recorder of the hub events towers raise. One fixed step per frame (frames of 0.02 s).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/time/clock.h"
#include "game/building/tower_manager.h"
#include "game/content/tower_db.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/units/effect_db.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_tower.h"
#include "tests/game/spawning/spawning_test.h"

namespace vorn::test {

struct TowerEvents {
  std::vector<UnitTower*> constructing;
  std::vector<UnitTower*> newTower;  // nullptr entries: removals
  std::vector<std::string> popups;
  std::vector<UnitTower*> newBuildable;
  std::vector<std::pair<int, UnitTower*>> replaced;
  void OnConstructing(UnitTower* t) { constructing.push_back(t); }
  void OnNewTower(UnitTower* t) { newTower.push_back(t); }
  void OnPopup(const std::string& m) { popups.push_back(m); }
  void OnNewBuildable(UnitTower* t) { newBuildable.push_back(t); }
  void OnReplace(int i, UnitTower* t) { replaced.emplace_back(i, t); }
  int Removals() const {
    int n = 0;
    for (UnitTower* t : newTower) n += t == nullptr;
    return n;
  }
};

class TowerWorld : public SpawnWorld {
 protected:
  static constexpr double kStep = 0.02;

  TowerWorld() {
    VORN::onTowerConstructingE.Subscribe(&events, &TowerEvents::OnConstructing);
    VORN::onNewTowerE.Subscribe(&events, &TowerEvents::OnNewTower);
    VORN::onPopupMessageE.Subscribe(&events, &TowerEvents::OnPopup);
    VORN::onNewBuildableE.Subscribe(&events, &TowerEvents::OnNewBuildable);
    VORN::onReplaceBuildableE.Subscribe(&events, &TowerEvents::OnReplace);
    // An empty tower catalogue unless a test fills it.
    Tower_DB::instance = std::make_shared<Tower_DB>();
    Tower_DB::GetList(false);  // registers its reset
  }

  // The level, running (the first wave called) unless told otherwise.
  void Level(std::vector<int> stock = {100, 0}, bool started = true, float grid = 1) {
    gc = Control(20);
    Bank(std::move(stock));
    manager = Towers(grid);
    platform = Platform(eng::Vec3(0), 5, 5);
    platform->gameObject()->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(1, 1, 0.1f));
    Wake();
    if (started) GameControl::StartGame();
  }

  // A tower template that does nothing but stand (no turret), one block per entry of hps.
  UnitTower* TowerTemplate(const std::string& name, int prefabID, std::vector<float> hps = {10},
                           float buildDuration = 1, std::vector<float> cost = {10, 0}) {
    eng::GameObject* go = eng::Resources::TemplateStore().CreateObject(name);
    go->SetLayer(VORN::GetLayerTower());
    go->AddComponent<eng::SphereCollider>()->SetRadius(0.4f);
    auto* t = go->AddComponent<UnitTower>();
    t->prefabID = prefabID;
    t->unitName = name;
    t->isTurret = false;
    t->statsList.clear();
    for (float hp : hps) {
      Stats s;
      s.hp = hp;
      s.buildDuration = buildDuration;
      s.sellDuration = 0.5f;
      s.cost = cost;
      s.sellValue = {cost.empty() ? 0 : cost[0] / 2, 0};
      t->statsList.push_back(s);
    }
    return t;
  }

  // Built (and paid for) on a node of the platform, then the two frames to its set-up.
  UnitTower* BuildOn(UnitTower* tmpl, int node, bool pay = true) {
    UnitTower* t = TowerManager::BuildTower(tmpl, platform, node, pay, false, -1);
    Step(2);
    return t;
  }
  // Built, initialised and its construction finished.
  UnitTower* Standing(UnitTower* tmpl, int node) {
    UnitTower* t = BuildOn(tmpl, node, false);
    if (t) Seconds(t->GetBuildDuration(t->level) + 2 * kStep);
    return t;
  }

  void Step(int frames) { w.StepFrames(frames, kStep); }
  void Seconds(double s) { Step(static_cast<int>(std::lround(s / kStep))); }
  // Steps until pred holds; false when it did not within maxSeconds.
  bool StepUntil(const std::function<bool()>& pred, double maxSeconds = 10) {
    for (int i = 0; i < static_cast<int>(maxSeconds / kStep); ++i) {
      if (pred()) return true;
      Step(1);
    }
    return pred();
  }

  // A creep standing at pos (it walks nowhere), found by range queries through its collider.
  UnitCreep* CreepAt(const eng::Vec3& pos, float hp = 100, bool flying = false) {
    eng::GameObject* go = w.scene().CreateObject("Creep");
    go->SetLayer(VORN::GetLayerCreep());
    go->transform()->SetPosition(pos);
    go->AddComponent<eng::SphereCollider>()->SetRadius(0.25f);
    auto* c = go->AddComponent<UnitCreep>();
    c->hp = hp;
    c->flying = flying;
    c->instanceID = creepCount_++;
    return c;
  }

  // A modifier effect template in the effect catalogue adding `amount` to damageMin.
  static Effect& DamageBuff(int prefabID, float amount, bool stackable = false) {
    if (!Effect_DB::instance) Effect_DB::instance = std::make_shared<Effect_DB>();
    Effect e;
    e.prefabID = prefabID;
    e.SetAsModifier(true);
    e.stackable = stackable;
    e.stats.damageMin = amount;
    Effect_DB::instance->list.push_back(e);
    return Effect_DB::instance->list.back();
  }

  static bool Stands(const UnitTower* t) {
    const auto* list = TowerManager::GetActiveTowerList();
    if (!list) return false;
    for (const eng::Ref<UnitTower>& r : *list)
      if (r.get() == t) return true;
    return false;
  }
  NodeTD* Node(int i) const { return platform->GetNode(i); }
  eng::Vec3 NodePos(int i) const { return platform->GetNode(i)->pos; }

  GameControl* gc = nullptr;
  TowerManager* manager = nullptr;
  BuildPlatform* platform = nullptr;
  TowerEvents events;

 private:
  int creepCount_ = 0;
};

}  // namespace vorn::test
