// Effective stats: (level base + effect and perk deltas) x effect and perk factors, with the
// three named clamps, the speed exception, crit immunity, resource production and the texts.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/units/unit.h"
#include "tests/game/units/unit_fixture.h"

namespace vorn {
namespace {

// Checks computed unit stats mainly through a table of member pointers, where a row ties a final
// getter to its delta getter, its factor getter, the Stats field behind them and the perk key. The
// tests write the level block in statsList and the two aggregates, activeEffectMod and
// activeEffectMul, install perk functions through UnitPerkQuery, and compare the getters with
// hand-made arithmetic. The scalar perk functions read the global g_perkStat, so a test has to set
// it before it calls a getter.
struct GetterRow {
  const char* name;
  float (Unit::*get)() const;
  float (Unit::*mod)() const;
  float (Unit::*mul)() const;
  float Stats::*field;
  UnitPerkStat perk;
};

// Four spellings are needed because they differ for one stat: GetDamageMin goes with GetModDmgMin
// and GetMulDmgMin, the field damageMin and the perk key DmgMin.
#define ROW(G, M, f, P) \
  { "Get" #G, &Unit::Get##G, &Unit::GetMod##M, &Unit::GetMul##M, &Stats::f, UnitPerkStat::P }
// Row order carries meaning: the tests derive a field's value from its row index, and the check
// with another template counts on DamageMin being the fifth row.
const std::vector<GetterRow> kGetters = {
    ROW(FullHP, HP, hp, HP),
    ROW(FullSH, SH, sh, SH),
    ROW(SHRegen, SHRegen, shRegen, SHRegen),
    ROW(SHStagger, SHStagger, shStagger, SHStagger),
    ROW(DamageMin, DmgMin, damageMin, DmgMin),
    ROW(DamageMax, DmgMax, damageMax, DmgMax),
    ROW(AttackRange, AttackRange, attackRange, AttackRange),
    ROW(AOERange, AOE, aoeRange, AOE),
    ROW(Cooldown, CD, cooldown, CD),
    ROW(Hit, Hit, hit, Hit),
    ROW(CritChance, CritChance, critChance, Crit),
    ROW(CritMultiplier, CritMul, critMultiplier, CritMul),
    ROW(DamageMin_AOE, DmgMin_AOE, damageMin_AOE, DmgMin_AOE),
    ROW(DamageMax_AOE, DmgMax_AOE, damageMax_AOE, DmgMax_AOE),
    ROW(AttackRange_AOE, AttackRange_AOE, attackRange_AOE, AttackRange_AOE),
    ROW(Cooldown_AOE, CD_AOE, cooldown_AOE, CD_AOE),
    ROW(Hit_AOE, Hit_AOE, hit_AOE, Hit_AOE),
    ROW(CritChance_AOE, CritChance_AOE, critChance_AOE, Crit_AOE),
    ROW(CritMultiplier_AOE, CritMul_AOE, critMultiplier_AOE, CritMul_AOE),
    ROW(AttackRange_Support, AttackRange_Support, attackRange_Support, AttackRange_Support),
    ROW(DamageMin_Mine, DmgMin_Mine, damageMin_Mine, DmgMin_Mine),
    ROW(DamageMax_Mine, DmgMax_Mine, damageMax_Mine, DmgMax_Mine),
    ROW(AOERange_Mine, AOE_Mine, aoeRange_Mine, AOE_Mine),
    ROW(Cooldown_Mine, CD_Mine, cooldown_Mine, CD_Mine),
    ROW(Hit_Mine, Hit_Mine, hit_Mine, Hit_Mine),
    ROW(CritChance_Mine, CritChance_Mine, critChance_Mine, Crit_Mine),
    ROW(CritMultiplier_Mine, CritMul_Mine, critMultiplier_Mine, CritMul_Mine),
    ROW(Cooldown_Rsc, CD_Rsc, cooldown_Rsc, CD_Rsc),
    ROW(Dodge, Dodge, dodge, Dodge),
    ROW(DmgReduction, DmgReduc, dmgReduc, DmgReduc),
    ROW(CritReduction, CritReduc, critReduc, CritReduc),
    ROW(EffectOnHitChance, EffectOnHitC, effectOnHitChance, EffOnHitChance),
    ROW(EffectOnHitChance_AOE, EffectOnHitC_AOE, effectOnHitChance_AOE, EffOnHitChance_AOE),
    ROW(EffectOnHitChance_Mine, EffectOnHitC_Mine, effectOnHitChance_Mine, EffOnHitChance_Mine),
};
#undef ROW

// A perk manager stand-in: +0.03 and x1.2 for one stat of template 42 only.
UnitPerkStat g_perkStat = UnitPerkStat::HP;
// Units get this as prefabID when the perks should apply to them; a different id gets start back
// unchanged.
constexpr int kTemplate = 42;
// Builds on start instead of replacing it: for the matching stat and template 0.005 becomes 0.035,
// otherwise it stays 0.005.
float PerkMod(UnitPerkStat s, int id, float start) {
  return start + (s == g_perkStat && id == kTemplate ? 0.03f : 0.0f);
}
float PerkMul(UnitPerkStat s, int id, float start) {
  return start * (s == g_perkStat && id == kTemplate ? 1.2f : 1.0f);
}
// Perks that would change every stat.
float AnyMod(UnitPerkStat, int, float start) {
  return start + 100;
}
// Multiplies by 100 so that a getter which wrongly asked the perks would miss its expected value
// by far.
float AnyMul(UnitPerkStat, int, float start) {
  return start * 100;
}

class EffectiveStatsTest : public test::UnitTest {};

TEST_F(EffectiveStatsTest, WithoutEffectsOrPerksEveryGetterIsTheLevelBase) {
  test::FakeUnit* u = MakeUnit([](Unit& x) { x.prefabID = kTemplate; });
  Stats& base = u->statsList[0];
  // Gives a different value to each field, so a getter that reads its neighbour's field fails.
  for (std::size_t i = 0; i < kGetters.size(); ++i)
    base.*kGetters[i].field = 0.01f * static_cast<float>(i + 1);
  for (const GetterRow& r : kGetters) {
    // Exact comparison is fine here, because adding 0 and multiplying by 1 leave a float
    // unchanged.
    EXPECT_EQ((u->*r.mod)(), 0.0f) << r.name;
    EXPECT_EQ((u->*r.mul)(), 1.0f) << r.name;
    EXPECT_EQ((u->*r.get)(), base.*r.field) << r.name;
  }
}

// Every getter reads its own field of the level block and of both aggregates, and asks the
// perks about its own stat for the unit's template.
TEST_F(EffectiveStatsTest, EveryGetterCombinesItsOwnTerms) {
  test::FakeUnit* u = MakeUnit([](Unit& x) { x.prefabID = kTemplate; });
  // The four slots are scalar delta, scalar factor, resource delta list and resource factor list;
  // a test leaves the pair it does not need null.
  UnitPerkQuery::Install({&PerkMod, &PerkMul, nullptr, nullptr});
  Stats& base = u->statsList[0];
  for (std::size_t i = 0; i < kGetters.size(); ++i) {
    const float k = static_cast<float>(i + 1);
    // The values are small enough to keep the clamped stats inside 0 to 1. Damage reduction, row
    // 30, reaches (0.3 + 0.03 + 0.03) x 1.3 x 1.2 = 0.5616, so no clamp hides a wrong term.
    base.*kGetters[i].field = 0.01f * k;
    u->activeEffectMod.stats.*kGetters[i].field = 0.001f * k;
    u->activeEffectMul.stats.*kGetters[i].field = 1 + 0.01f * k;
  }
  for (std::size_t i = 0; i < kGetters.size(); ++i) {
    const GetterRow& r = kGetters[i];
    // Moves the perk bonus to this row's stat; a getter that asks about another stat gets no bonus
    // and fails.
    g_perkStat = r.perk;
    const float k = static_cast<float>(i + 1);
    const float mod = 0.001f * k + 0.03f;
    const float mul = (1 + 0.01f * k) * 1.2f;
    // For row 5 the delta is 0.005 + 0.03 = 0.035, the factor 1.05 x 1.2 = 1.26, and the final
    // value (0.05 + 0.035) x 1.26 = 0.1071.
    EXPECT_FLOAT_EQ((u->*r.mod)(), mod) << r.name;
    EXPECT_FLOAT_EQ((u->*r.mul)(), mul) << r.name;
    EXPECT_FLOAT_EQ((u->*r.get)(), (0.01f * k + mod) * mul) << r.name;
  }
  u->prefabID = 7;  // another template: the perks do not apply
  // The stat matches the getter called next, so only the template id can keep the 0.03 out; what
  // remains is the effect delta of row 5, 0.005.
  g_perkStat = UnitPerkStat::DmgMin;
  EXPECT_FLOAT_EQ(u->GetModDmgMin(), 0.001f * 5);
}

struct ClampCase {
  const char* what;
  float Stats::*field;
  float (Unit::*get)() const;
  float base, mod, mul, expected;
};

// The cases run through the same sum and product and differ only in the last step: dodge has a
// floor of 0 but no ceiling, while damage reduction is held on both sides, as 0.7 x 2 = 1.4 reads
// 1.
TEST_F(EffectiveStatsTest, OnlyDodgeDamageReductionAndCritResistanceAreClamped) {
  const std::vector<ClampCase> cases = {
      {"modifier before multiplier: (10 - 3) x 0.5", &Stats::damageMin, &Unit::GetDamageMin, 10, -3, 0.5f,
       3.5f},
      {"dodge below 0 reads 0", &Stats::dodge, &Unit::GetDodge, 0.1f, -0.3f, 1, 0},
      {"dodge above 1 passes", &Stats::dodge, &Unit::GetDodge, 0.8f, 0.4f, 1, 1.2f},
      {"damage reduction 1.4 reads 1", &Stats::dmgReduc, &Unit::GetDmgReduction, 0.7f, 0, 2, 1},
      {"damage reduction below 0 reads 0", &Stats::dmgReduc, &Unit::GetDmgReduction, 0.2f, -0.5f, 1, 0},
      {"crit resistance -1 reads 0", &Stats::critReduc, &Unit::GetCritReduction, 0, -1, 1, 0},
      {"a negative cooldown passes", &Stats::cooldown, &Unit::GetCooldown, 1, -1.5f, 1, -0.5f},
      {"a hit chance above 1 passes", &Stats::hit, &Unit::GetHit, 1, 0.5f, 1, 1.5f},
      {"negative damage passes", &Stats::damageMax, &Unit::GetDamageMax, 2, -4, 1, -2},
  };
  for (const ClampCase& c : cases) {
    // A new unit for each case keeps the aggregates of the previous case out of the sum.
    test::FakeUnit* u = MakeUnit();
    u->statsList[0].*c.field = c.base;
    u->activeEffectMod.stats.*c.field = c.mod;
    u->activeEffectMul.stats.*c.field = c.mul;
    EXPECT_FLOAT_EQ((u->*c.get)(), c.expected) << c.what;
  }
}

TEST_F(EffectiveStatsTest, SpeedIgnoresPerksAndFollowsTheCreepSpeedMultiplier) {
  test::FakeUnit* u = MakeUnit([](test::FakeUnit& x) {
    x.statsList[0].speed = 3;
    x.creepSpeedMul = 2;
  });
  // Had speed asked these perks, its delta would read -1 + 100 = 99 instead of -1.
  UnitPerkQuery::Install({&AnyMod, &AnyMul, nullptr, nullptr});
  u->activeEffectMod.stats.speed = -1;
  u->activeEffectMul.stats.speed = 0.5f;
  EXPECT_FLOAT_EQ(u->GetModSpeed(), -1);
  EXPECT_FLOAT_EQ(u->GetMulSpeed(), 0.5f);
  EXPECT_FLOAT_EQ(u->GetSpeed(), 2);  // (3 - 1) x 0.5 x 2
  // The 5 is the base hp this unit has when the test sets none.
  EXPECT_FLOAT_EQ(u->GetFullHP(), (5 + 100) * 100.0f) << "other stats do hear the perks";
}

TEST_F(EffectiveStatsTest, CritImmunityComesFromTheAuthoredLevelValue) {
  const float inf = std::numeric_limits<float>::infinity();
  test::FakeUnit* u = MakeUnit([inf](Unit& x) {
    // Only the second block holds infinity, so the answer has to change with the level.
    x.statsList = {Stats(), Stats()};
    x.statsList[1].critReduc = inf;
  });
  u->activeEffectMod.stats.critReduc = -5;
  EXPECT_FALSE(u->GetImmunedToCrit());
  u->level = 1;
  EXPECT_TRUE(u->GetImmunedToCrit()) << "effects lowering crit resistance do not lift the immunity";
  // Huge but finite: immunity needs true infinity, not merely a large value.
  u->statsList[1].critReduc = 1e30f;
  EXPECT_FALSE(u->GetImmunedToCrit());
}

TEST_F(EffectiveStatsTest, TheLevelPicksTheBlockAtOnce) {
  test::FakeUnit* u = MakeUnit([](Unit& x) {
    x.statsList = {Stats(), Stats()};
    x.statsList[0].damageMax = 4;
    x.statsList[1].damageMax = 9;
    x.statsList[1].armorType = 2;
  });
  EXPECT_FLOAT_EQ(u->GetDamageMax(), 4);
  // No refresh call follows, so the getters must look up the block by level on each call and not
  // keep a copy.
  u->level = 1;
  EXPECT_FLOAT_EQ(u->GetDamageMax(), 9);
  EXPECT_EQ(u->GetArmorType(), 2);
  u->activeEffectMod.stats.armorType = 5;  // types come as authored, without modifiers
  EXPECT_EQ(u->GetArmorType(), 2);
}

// Lists are matched by index, one entry per resource, so this adds 2 to the second resource only.
std::vector<float> PerkRscMod(int) {
  return {0, 2};
}
std::vector<float> PerkRscMul(int) {
  return {1, 0.5f};
}

TEST_F(EffectiveStatsTest, ResourceProductionAddsEffectAndPerkDeltasThenMultiplies) {
  test::FakeUnit* u = MakeUnit([](Unit& x) { x.statsList[0].rscGain = {3, 1}; });
  // Runs before the perk lists are installed, so base values alone must come through.
  EXPECT_EQ(u->GetRscGain(), (std::vector<float>{3, 1})) << "neutral aggregates leave the list";
  UnitPerkQuery::Install({nullptr, nullptr, &PerkRscMod, &PerkRscMul});
  u->activeEffectMod.stats.rscGain = {1, 0};
  u->activeEffectMul.stats.rscGain = {2, 1};
  EXPECT_EQ(u->GetRscGain(), (std::vector<float>{8, 1.5f}));  // ((3 + 1 + 0) x 2 x 1, (1 + 0 + 2) x 1 x 0.5)
  // The result has to be a separate list; writing into the level's own would make production grow
  // with each call.
  EXPECT_EQ(u->statsList[0].rscGain, (std::vector<float>{3, 1})) << "the level's list is not changed";
}

// A full value of 0 would mean dividing by zero, so the ratio is defined as 0 even though the unit
// still holds 3 shield points.
TEST_F(EffectiveStatsTest, RatiosAreZeroWithoutAFullValue) {
  test::FakeUnit* u = MakeUnit([](Unit& x) {
    x.statsList[0].hp = 10;
    x.statsList[0].sh = 0;
  });
  u->hp = 5;
  u->sh = 3;
  EXPECT_FLOAT_EQ(u->GetHPRatio(), 0.5f);
  EXPECT_EQ(u->GetSHRatio(), 0);
  // The full value can also drop to 0 through an effect factor: 10 x 0 leaves nothing to divide 5
  // by.
  u->activeEffectMul.stats.hp = 0;
  EXPECT_EQ(u->GetHPRatio(), 0);
}

TEST_F(EffectiveStatsTest, StatsDescriptionUsesTheGeneralNumberForm) {
  test::FakeUnit* u = MakeUnit([](Unit& x) {
    x.statsList[0].damageMin = 2;
    x.statsList[0].damageMax = 2.5f;
    x.statsList[0].cooldown = 1;
  });
  EXPECT_EQ(u->GetStatsDescription(), "Damage: 2-2.5\nCooldown: 1s\n");
  // The text shows the effective cooldown, 1 x 0.75, and not the authored one.
  u->activeEffectMul.stats.cooldown = 0.75f;
  EXPECT_EQ(u->GetStatsDescription(), "Damage: 2-2.5\nCooldown: 0.75s\n");
}

}  // namespace
}  // namespace vorn
