// Generated waves: the curves, which creep types may appear, the weighted choice (including
// weights that all fall to 0), how creeps are shared among sub-waves and sub-waves among
// routes, the same waves for the same seed, and an endless level running on them.

#include <gtest/gtest.h>

#include <map>

#include "engine/math/math.h"
#include "game/spawning/spawn_generator.h"
#include "tests/game/spawning/spawning_test.h"

namespace vorn::test {
namespace {

// Tests the wave generator directly, as a plain member that no spawn manager drives. GenLevel
// builds the routes and creep types, Flat gives curves whose value is the same for each wave, and
// Generate is then called with a wave index. With the curves flat, what still varies is the random
// choice of creeps and routes, which a test pins with a seed or covers by trying many.
class SpawnGeneratorTest : public SpawnWorld {
 protected:
  // A level with `routes` start paths and three creep types of odds 1, 1 and 2.
  void GenLevel(int routes) {
    Control();
    Bank({0, 0});
    for (int i = 0; i < routes; ++i)
      MakePath("Route" + std::to_string(i), {{0, 0, 10.0f * i}, {50, 0, 10.0f * i}});
    // The routes are made before the level wakes, and the creep types are added to the generator
    // afterwards.
    Wake();
    for (int i = 0; i < 3; ++i) {
      GenItem item(Template("Kind" + std::to_string(i)));
      // Odds of 1, 1 and 2 make the third type twice as likely and give it twice the share of a
      // wave's creeps.
      item.attOdds = Flat(i == 2 ? 2 : 1);
      gen.genItemList.push_back(item);
    }
  }
  static GenAttribute Flat(float v) {
    GenAttribute a;
    a.startValue = v;
    // The default curve climbs by 1 per wave, so the rate has to be cleared to keep the value
    // constant.
    a.incrementRate = 0;
    return a;
  }
  // Finds a sub-wave's weight again from its template. Reading startValue is enough because the
  // odds are flat; a template outside the list gives 0.
  float OddsOf(const UnitCreep* prefab) const {
    for (const GenItem& g : gen.genItemList)
      if (g.prefab.get() == prefab) return g.attOdds.startValue;
    return 0;
  }

  SpawnGenerator gen;
};

TEST_F(SpawnGeneratorTest, CurvesRampAndStopAtTheirLimits) {
  // The untouched curve starts at 1 and gains 1 per wave, so wave 10 gives 11. With the upper
  // limit of 5, wave 4 just reaches it and wave 40 is held there; the lower limit then lifts wave
  // 0 from 1 to 3.
  GenAttribute a;
  EXPECT_FLOAT_EQ(a.GetValue(0), 1);
  EXPECT_FLOAT_EQ(a.GetValue(1), 2);
  EXPECT_FLOAT_EQ(a.GetValue(10), 11);
  a.limitMax = 5;
  EXPECT_FLOAT_EQ(a.GetValue(3), 4);
  EXPECT_FLOAT_EQ(a.GetValue(4), 5);
  EXPECT_FLOAT_EQ(a.GetValue(40), 5);
  a.limitMin = 3;
  EXPECT_FLOAT_EQ(a.GetValue(0), 3);
  GenAttribute spread;
  spread.startValue = 10;
  spread.incrementRate = 0;
  // The deviation is a share of the value: 0.2 of 10 allows 8 to 12. Fifty draws are checked
  // because each one is random.
  spread.deviation = 0.2f;
  for (int i = 0; i < 50; ++i) {
    const float v = spread.GetValue(0);
    EXPECT_TRUE(v >= 8 && v <= 12) << v;
  }
  GenAttribute half;
  half.startValue = 2.5f;
  half.incrementRate = 0;
  EXPECT_EQ(half.GetValueInt(0), 2) << "halves to even";
  EXPECT_EQ(GenAttribute::Disabled().GetValue(9), 0);
}

// Both ends of the range are included: with 2 and 3 the item may appear in waves 2 and 3 but not
// in 1 or 4.
TEST_F(SpawnGeneratorTest, ItemsAppearBetweenTheirWaves) {
  GenLevel(1);
  GenItem& item = gen.genItemList[0];
  item.minWave = 2;
  item.maxWave = 0;  // no upper limit
  EXPECT_FALSE(item.IsAvailable(1));
  EXPECT_TRUE(item.IsAvailable(2));
  EXPECT_TRUE(item.IsAvailable(500));
  item.maxWave = 3;
  EXPECT_TRUE(item.IsAvailable(3));
  EXPECT_FALSE(item.IsAvailable(4));
  item.prefab = nullptr;
  EXPECT_FALSE(item.IsAvailable(3)) << "no template, nothing to spawn";
}

TEST_F(SpawnGeneratorTest, WeightedChoiceNeverAnswersMinusOneForAList) {
  eng::Random::Seed(4);
  EXPECT_EQ(SpawnGenerator::ChooseOption(std::vector<float>{}), -1);
  std::map<int, int> zero, negative;
  for (int i = 0; i < 300; ++i) {
    ++zero[SpawnGenerator::ChooseOption(std::vector<float>{0, 0, 0})];
    // Negative weights count as 0, so -2 and 0 leave nothing to weigh, and both options must turn
    // up as in the all-zero case.
    ++negative[SpawnGenerator::ChooseOption(std::vector<float>{-2, 0})];
    // One positive weight among zero and negative ones must win each draw, so this needs no
    // counting.
    EXPECT_EQ(SpawnGenerator::ChooseOption(std::vector<float>{0, 5, -3}), 1);
  }
  EXPECT_EQ(zero.size(), 3u) << "all zero: uniform over the options";
  EXPECT_EQ(negative.size(), 2u);
  EXPECT_EQ(zero.count(-1), 0u);
}

TEST_F(SpawnGeneratorTest, CreepsAreSharedByWeightAndSubWavesByRoute) {
  GenLevel(3);
  gen.attTotalUnitCount = Flat(10);
  gen.attSubWaveCount = Flat(3);
  // The types drawn differ from seed to seed, so the expected counts are worked out from the
  // sub-waves actually generated. Rounding each share separately means the counts need not add up
  // to 10: weights 1, 1 and 2 give 2 + 2 + 5 = 9.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    eng::Random::Seed(seed);
    const Wave wave = gen.Generate(0);
    ASSERT_EQ(wave.subWaveList.size(), 3u);
    float sum = 0;
    for (const SubWave& s : wave.subWaveList) sum += OddsOf(s.prefab.get());
    std::map<const Path*, int> perRoute;
    for (const SubWave& s : wave.subWaveList) {
      // max(1, round(weight / sum x total)), halves to even: 1,1,2 gives 2, 2 and 5.
      const int want = std::max(1, static_cast<int>(std::nearbyint(OddsOf(s.prefab.get()) / sum * 10)));
      EXPECT_EQ(s.spawnCount, want) << "seed " << seed;
      ASSERT_TRUE(s.path);
      ++perRoute[s.path.get()];
    }
    EXPECT_FLOAT_EQ(wave.subWaveList[0].delay, 0);
    // Two routes out of three are asked for, since a preference for unused routes does not promise
    // that all three are taken.
    EXPECT_GE(perRoute.size(), 2u) << "later sub-waves prefer other routes";
  }
  // With this flag three sub-waves on three routes must use each route once.
  gen.useAllPath = true;
  const Wave spread = gen.Generate(1);
  std::map<const Path*, int> perRoute;
  for (const SubWave& s : spread.subWaveList) ++perRoute[s.path.get()];
  EXPECT_EQ(perRoute.size(), 3u) << "every route in turn";
}

TEST_F(SpawnGeneratorTest, RoutesLimitSubWavesAndEmptyRulesSayWhy) {
  GenLevel(2);
  gen.attTotalUnitCount = Flat(12);
  // Three sub-waves are asked for on two routes, so the limit, which is on by default, decides the
  // first result.
  gen.attSubWaveCount = Flat(3);
  EXPECT_EQ(gen.Generate(0).subWaveList.size(), 2u) << "one sub-wave per route";
  gen.limitSubWaveCountToPath = false;
  EXPECT_EQ(gen.Generate(0).subWaveList.size(), 3u);

  SpawnGenerator none;
  const Wave empty = none.Generate(4);
  EXPECT_EQ(empty.subWaveList.size(), 1u) << "the default sub-wave, which the spawn manager skips";
  EXPECT_TRUE(
      w.log().Contains(eng::LogLevel::Warning, "Error generating wave-4, there's no unit information"));
  // The types are still listed but none may be used, which gives a different warning from an empty
  // list. Both texts carry the index passed to Generate.
  for (GenItem& g : gen.genItemList) g.enabled = false;
  gen.Generate(2);
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning, "Error generating wave-2, no unit is eligible"));
}

TEST_F(SpawnGeneratorTest, TheSameSeedGivesTheSameWaves) {
  GenLevel(3);
  gen.attTotalUnitCount.deviation = 0.3f;
  gen.attSubWaveCount = Flat(3);
  gen.genItemList[1].attHP.deviation = 0.5f;
  // Seeds first, then flattens six waves into one list of numbers, so a single comparison covers
  // counts, hit points, delays and timing.
  auto roll = [&](std::uint64_t seed) {
    eng::Random::Seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 6; ++i) {
      const Wave wave = gen.Generate(i);
      out.push_back(wave.timeToNextWave);
      for (const SubWave& s : wave.subWaveList) {
        out.push_back(static_cast<float>(s.spawnCount));
        out.push_back(s.HP);
        out.push_back(s.delay);
      }
    }
    return out;
  };
  EXPECT_EQ(roll(9), roll(9));
  // Different seeds must differ, or the check above would also pass for a generator that ignores
  // chance.
  EXPECT_NE(roll(9), roll(10));
}

}  // namespace
}  // namespace vorn::test
