// The effect record: neutral modifier and multiplier records (the aggregates a unit starts
// with) and copies.
#include "game/units/effect.h"

#include <gtest/gtest.h>

#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

// Checks Effect by itself, with no unit involved. One test turns records into neutral modifiers
// and multipliers and resets them, the other clones a filled record and then changes the copy.
class EffectRecordTest : public test::GameTest {};

TEST_F(EffectRecordTest, NeutralRecordsPerKind) {
  Effect mod;
  // Stun and duration start off neutral so the two calls can be told apart: SetAsModifier clears
  // the stun but leaves the 4, and only Reset(true) brings the duration to 0.
  mod.stun = true;
  mod.duration = 4;
  mod.SetAsModifier(true);
  EXPECT_FALSE(mod.IsMultiplier());
  EXPECT_FALSE(mod.stun);
  EXPECT_EQ(mod.stats.speed, 0);
  EXPECT_EQ(mod.stats.hp, 0);
  EXPECT_EQ(mod.duration, 4) << "only a perk effect takes the neutral duration";
  mod.Reset(true);
  EXPECT_EQ(mod.duration, 0);

  Effect mul;
  mul.SetAsModifier(false);
  mul.SetAsMultiplier(true);
  EXPECT_TRUE(mul.IsMultiplier());
  EXPECT_EQ(mul.stats.speed, 1);
  EXPECT_EQ(mul.stats.damageMin, 1);
  EXPECT_EQ(mul.stats.rscGain, (std::vector<float>{1, 1}));
  mul.duration = 3;
  mul.Reset(true);
  EXPECT_EQ(mul.duration, 1);
}

TEST_F(EffectRecordTest, CloneCopiesStatsAndRestartsTheRemainingTime) {
  Effect e;
  e.prefabID = 3;
  e.name = "Slow";
  e.ID = 2;
  e.srcType = Effect::_SrcType::Tower;
  e.srcPrefabID = 10;
  e.stackable = true;
  e.duration = 2.5f;
  // Differs from both the duration and the 1 expected in the clone, so a copied remaining time
  // would show.
  e.durationRemain = 0.4f;
  e.stats.speed = 0.5f;
  e.hitVisualEffect.duration = 0.7f;
  Effect c = e.Clone();
  // Written before the original is read, so stats shared between the two would show as 0.25 there.
  c.stats.speed = 0.25f;
  EXPECT_EQ(e.stats.speed, 0.5f);
  EXPECT_EQ(c.prefabID, 3);
  EXPECT_EQ(c.name, "Slow");
  EXPECT_EQ(c.ID, 2);
  EXPECT_EQ(c.srcType, Effect::_SrcType::Tower);
  EXPECT_EQ(c.srcPrefabID, 10);
  EXPECT_TRUE(c.stackable);
  EXPECT_EQ(c.duration, 2.5f);
  EXPECT_EQ(c.durationRemain, 1) << "not copied";
  EXPECT_EQ(c.hitVisualEffect.duration, 0.7f);
}

}  // namespace
}  // namespace vorn
