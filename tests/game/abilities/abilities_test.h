#pragma once
// Shared pieces of the ability tests: the tower level of the tower tests with a spawn manager
// and an ability manager, ability templates in the ability catalogue, creeps standing where a
// test puts them (live in the spawn manager's list), and a recorder of the hub events that
// abilities raise. One fixed step per frame (frames of 0.02 s).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/abilities/ability.h"
#include "game/abilities/ability_db.h"
#include "game/abilities/ability_manager.h"
#include "game/spawning/spawn_manager.h"
#include "tests/game/building/towers_test.h"

namespace vorn::test {

struct AbilityEvents {
  std::vector<int> energy;
  std::vector<Ability*> added;
  std::vector<Ability*> activated;
  void OnEnergy(int v) { energy.push_back(v); }
  void OnNew(Ability* a) { added.push_back(a); }
  void OnActivate(Ability* a) { activated.push_back(a); }
};

class AbilityWorld : public TowerWorld {
 protected:
  AbilityWorld() {
    Ability_DB::instance = std::make_shared<Ability_DB>();
    VORN::onAbilityRscChangedE.Subscribe(&abEvents, &AbilityEvents::OnEnergy);
    VORN::onNewAbilityE.Subscribe(&abEvents, &AbilityEvents::OnNew);
    VORN::onActivateAbilityE.Subscribe(&abEvents, &AbilityEvents::OnActivate);
  }

  // A template in the catalogue: a spot strike of 10 damage, radius 2, cooldown 5, cost 10.
  static Ability& Template(int prefabID, const std::string& name = "Strike") {
    Ability a;
    a.prefabID = prefabID;
    a.name = name;
    a.stats.damageMin = a.stats.damageMax = 10;
    a.stats.aoeRange = 2;
    a.stats.cooldown = 5;
    a.stats.hit = 1;
    a.stats.cost = {10, 0};
    Ability_DB::instance->list.push_back(a);
    return Ability_DB::instance->list.back();
  }

  struct Options {
    std::vector<int> stock = {100, 0};
    bool payWithRsc = false;
    int cap = 100;
    float regen = 0;
    bool full = true;
  };

  // The level with the catalogue as it stands, running, past the managers' first frame.
  void AbilityLevel() { AbilityLevel(Options{}); }
  void AbilityLevel(const Options& o) {
    gc = Control(20);
    Bank(o.stock);
    manager = Towers(1);
    platform = Platform(eng::Vec3(0), 5, 5);
    platform->gameObject()->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(1, 1, 0.1f));
    spawner = Spawner(SpawnManager::_SpawnCDType::None, {});
    abm = Building().CreateObject("AbilityManager")->AddComponent<AbilityManager>();
    abm->useRscManagerForCost = o.payWithRsc;
    abm->rscCap = o.cap;
    abm->rscRegenRate = o.regen;
    abm->startWithFullRsc = o.full;
    defaultMarker = Building().CreateObject("DefaultMarker");
    abm->tgtSelectIndicator = defaultMarker;
    Wake();
    GameControl::StartGame();
    Step(2);
  }

  // A creep standing at pos, in the spawn manager's live list.
  UnitCreep* Creep(const eng::Vec3& pos, float hp = 100) {
    UnitCreep* c = CreepAt(pos, hp);
    SpawnManager::AddActiveUnit(c);
    return c;
  }

  Ability& Ab(int idx) { return *AbilityManager::GetAbility(idx); }

  SpawnManager* spawner = nullptr;
  AbilityManager* abm = nullptr;
  eng::GameObject* defaultMarker = nullptr;
  AbilityEvents abEvents;
};

}  // namespace vorn::test
