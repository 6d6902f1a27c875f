#pragma once
// Shared pieces of the perk tests: the ability level (controller, bank, towers, spawner and
// ability manager) with a perk manager, and perks written into the perk catalogue.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/perks/perk_db.h"
#include "game/perks/perk_manager.h"
#include "tests/game/abilities/abilities_test.h"

namespace vorn::test {

class PerkWorld : public AbilityWorld {
 protected:
  PerkWorld() {
    Perk_DB::instance = std::make_shared<Perk_DB>();
    VORN::onPerkRscChangedE.Subscribe(this, &PerkWorld::OnPoints);
  }

  // A catalogue perk of the given type; multiplier unless said otherwise.
  static Perk& PerkTemplate(int prefabID, Perk::_PerkType type,
                            Perk::_EffType eff = Perk::_EffType::Multiplier) {
    Perk p;
    p.prefabID = prefabID;
    p.name = "Perk" + std::to_string(prefabID);
    p.type = type;
    p.effType = eff;
    p.effect.effType =
        eff == Perk::_EffType::Modifier ? Effect::_EffType::Modifier : Effect::_EffType::Multiplier;
    p.effect.Reset(true);  // neutral stats and duration for the kind
    Perk_DB::instance->list.push_back(p);
    return Perk_DB::instance->list.back();
  }

  // The perk manager is created with the level and runs its first frame with it.
  void PerkLevel(int points = 10, bool carryOver = false, std::vector<int> bought = {}) {
    pm = Building().CreateObject("PerkManager")->AddComponent<PerkManager>();
    pm->rsc = points;
    pm->carryOver = carryOver;
    pm->purchasedPrefabIDList = std::move(bought);
    AbilityLevel();
  }
  // Index of a perk in the manager's list.
  int Idx(int prefabID) const {
    for (std::size_t i = 0; i < pm->perkList.size(); ++i)
      if (pm->perkList[i].prefabID == prefabID) return static_cast<int>(i);
    return -1;
  }
  Perk& Copy(int prefabID) { return pm->perkList[static_cast<std::size_t>(Idx(prefabID))]; }

  void OnPoints(int v) { pointEvents.push_back(v); }

  PerkManager* pm = nullptr;
  std::vector<int> pointEvents;
};

}  // namespace vorn::test
