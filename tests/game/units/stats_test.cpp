// Stat blocks: neutral records for modifiers and multipliers, the base-stat reset, resource
// lists fitted to the type count, deep copies.
#include "game/units/stats.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

// Checks Stats as plain data: each test fills a block, calls one of its reset, fitting or cloning
// methods and reads the fields back. The cost and production lists are expected to end up with two
// entries, one for each resource type in the test game.
class StatsTest : public test::GameTest {};

TEST_F(StatsTest, ResetMakesEveryFloatStatNeutralAndKeepsTheRest) {
  // Runs once for modifiers, where neutral is 0, and once for multipliers, where it is 1. A kept
  // value that happens to equal one neutral value, such as the damage type 1, is still told apart
  // by the other pass.
  for (const bool mul : {false, true}) {
    Stats s;
    s.armorType = 2;
    s.damageType = 1;
    s.expToNextUpgrade = 30;
    s.effectOnHitIDList = {4, 5};
    s.overrideExistingEffect_AOE = true;
    // The lists are too short and too long for two resource types, so a reset that only overwrote
    // the existing entries would leave the wrong length.
    s.cost = {9};
    s.rscGain = {1, 2, 3};
    s.sellValue = {7};
    s.Reset(mul);
    const float v = mul ? 1 : 0;
    // A sample of the float stats from each group, not the full set: damageMin and attackRange,
    // for instance, are not in it. The index printed on failure is the position in this list.
    const std::vector<float> values = {s.buildDuration,
                                       s.sellDuration,
                                       s.hp,
                                       s.sh,
                                       s.shRegen,
                                       s.shStagger,
                                       s.hpRate,
                                       s.shRate,
                                       s.speed,
                                       s.dodge,
                                       s.dmgReduc,
                                       s.critReduc,
                                       s.hit,
                                       s.damageMax,
                                       s.aoeRange,
                                       s.cooldown,
                                       s.critMultiplier,
                                       s.effectOnHitChance,
                                       s.hit_AOE,
                                       s.damageMin_AOE,
                                       s.cooldown_AOE,
                                       s.effectOnHitChance_AOE,
                                       s.damageMax_Mine,
                                       s.aoeRange_Mine,
                                       s.cooldown_Mine,
                                       s.critChance_Mine,
                                       s.attackRange_Support,
                                       s.cooldown_Rsc};
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], v) << mul << " " << i;
    EXPECT_EQ(s.cost, (std::vector<float>{v, v})) << "fresh lists, one entry per resource type";
    EXPECT_EQ(s.rscGain, (std::vector<float>{v, v}));
    // The sell value keeps both its content and its length of one, unlike the two lists above.
    EXPECT_EQ(s.sellValue, (std::vector<float>{7}));
    EXPECT_EQ(s.expToNextUpgrade, 30);
    EXPECT_EQ(s.armorType, 2);
    EXPECT_EQ(s.damageType, 1);
    EXPECT_EQ(s.effectOnHitIDList, (std::vector<int>{4, 5}));
    EXPECT_TRUE(s.overrideExistingEffect_AOE);
  }
}

TEST_F(StatsTest, ABaseStatResetKeepsTheValuesThatMustNotBeZero) {
  Stats s;
  s.ResetAsBaseStat();
  // These main stats get 1, while their relatives may not: cooldown is 1 but cooldown_AOE is 0
  // below.
  for (const float v : {s.hit, s.damageMin, s.damageMax, s.attackRange, s.speed, s.hp, s.cooldown})
    EXPECT_EQ(v, 1);
  for (const float v : {s.sh, s.shRegen, s.dodge, s.cooldown_AOE, s.buildDuration}) EXPECT_EQ(v, 0);
}

TEST_F(StatsTest, VerifyRscListFitsCostAndProductionOnly) {
  Stats s;
  s.cost = {5};
  s.rscGain = {1, 2, 3};
  s.sellValue = {4, 4, 4};
  // The argument only fills missing entries. The cost {5} gains a 0.5 and keeps its 5, and the
  // production list loses its third entry.
  s.VerifyRscList(0.5f);
  EXPECT_EQ(s.cost, (std::vector<float>{5, 0.5f}));
  EXPECT_EQ(s.rscGain, (std::vector<float>{1, 2}));
  EXPECT_EQ(s.sellValue, (std::vector<float>{4, 4, 4}));
}

TEST_F(StatsTest, CloneCopiesTheLists) {
  Stats s;
  s.effectOnHitIDList = {1};
  s.cost = {10, 0};
  Stats c = s.Clone();
  // Changes the copy by growing one list and overwriting an entry in another, so storage shared in
  // either way would show in the original.
  c.effectOnHitIDList.push_back(2);
  c.cost[0] = 99;
  c.hp = 40;
  EXPECT_EQ(s.effectOnHitIDList, (std::vector<int>{1}));
  EXPECT_EQ(s.cost[0], 10);
  // The test never sets hp on the original, so 5 is the default of a new block.
  EXPECT_EQ(s.hp, 5);
}

}  // namespace
}  // namespace vorn
