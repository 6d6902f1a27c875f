// The combat tally behind the headless summary: hit points taken count only what a unit had
// left, towers and creeps apart; a tower counts as destroyed by the hit that ends it; towers
// entering play are counted once however often the tally is installed.

#include <gtest/gtest.h>

#include "game/core/vorn.h"
#include "game/units/combat_tally.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_tower.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

class CombatTallyTest : public test::GameTest {
 protected:
  template <class U>
  U* Make() {
    return Building().CreateObject("unit")->AddComponent<U>();
  }
  // What the attack code does: take the damage, then report the hit.
  static void Hit(Unit& u, float damage) {
    u.hp -= damage;
    CombatTally::OnHit(u, damage);
  }
};

TEST_F(CombatTallyTest, CountsTheHitPointsTakenWithoutOverkill) {
  struct Case {
    float hpBefore, damage;
    double counted;
  };
  const Case cases[] = {{20, 5, 5}, {20, 20, 20}, {20, 50, 20}, {3, 0, 0}, {3, -4, 0}};
  for (const Case& c : cases) {
    CombatTally::Reset();
    UnitCreep* creep = Make<UnitCreep>();
    UnitTower* tower = Make<UnitTower>();
    creep->hp = tower->hp = c.hpBefore;
    Hit(*creep, c.damage);
    Hit(*tower, c.damage);
    EXPECT_DOUBLE_EQ(CombatTally::damageDealt, c.counted) << c.hpBefore << " hp, hit for " << c.damage;
    EXPECT_DOUBLE_EQ(CombatTally::towerDamage, c.counted) << c.hpBefore << " hp, hit for " << c.damage;
    // The creep fell too, but only the tower counts.
    EXPECT_EQ(CombatTally::towersDestroyed, c.damage >= c.hpBefore ? 1 : 0)
        << c.hpBefore << " / " << c.damage;
  }
}

TEST_F(CombatTallyTest, CountsTowersEnteringPlayOnce) {
  UnitTower* tower = Make<UnitTower>();
  UnitCreep* creep = Make<UnitCreep>();
  VORN::OnNewUnit(tower);
  EXPECT_EQ(CombatTally::towersBuilt, 0) << "nothing is counted before the tally is installed";
  CombatTally::Install();
  CombatTally::Install();
  VORN::OnNewUnit(tower);
  VORN::OnNewUnit(creep);
  VORN::OnNewUnit(nullptr);
  EXPECT_EQ(CombatTally::towersBuilt, 1);
}

}  // namespace
}  // namespace vorn
