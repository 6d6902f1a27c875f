// A tower's constructions: building, level upgrades and sales on their timers, each ending
// exactly once with its events, payments and refunds.

#include <gtest/gtest.h>

#include "game/units/unit_perk_query.h"
#include "tests/game/building/towers_test.h"

namespace vorn::test {
namespace {

// These tests drive a tower's construction timer through the fixed simulation step and compare
// what comes out of it: status, level, hit points, gold and recorded events. A test first sets up
// a level with its starting resources, then alters a template, and only then places a tower, so
// the placed tower starts with the altered values. BuildOn leaves the tower under construction,
// while Standing gives one that can be sold or upgraded at once. Time is then advanced to just
// before and just after the expected end.
class ConstructionTest : public TowerWorld {};

// PerkMul is handed over by address and captures nothing, so its factors sit at file scope, where
// each test sets the one it needs.
float g_buildDurMul = 1;
float g_sellDurMul = 1;
// Scales the running value it is given; a stat other than the two durations passes through
// unchanged.
float PerkMul(UnitPerkStat s, int, float start) {
  if (s == UnitPerkStat::BuildDur) return start * g_buildDurMul;
  if (s == UnitPerkStat::SellDur) return start * g_sellDurMul;
  return start;
}

TEST_F(ConstructionTest, ABuildTakesItsPerkShortenedDurationAndIsAnnouncedOnce) {
  g_buildDurMul = 0.5f;
  UnitPerkQuery::Install({.mul = &PerkMul});
  Level({100, 0});
  // Authored at 2 s, the build takes 2 x 0.5 = 1 s with the perk; the price of 30 leaves 70 of the
  // 100 gold.
  UnitTower* tmpl = TowerTemplate("Keep", 10, {10}, 2, {30, 0});
  UnitTower* t = BuildOn(tmpl, 12);
  ASSERT_TRUE(t);
  EXPECT_EQ(Gold(), 70) << "paid when built";
  EXPECT_EQ(events.newTower, std::vector<UnitTower*>{t});
  EXPECT_EQ(events.constructing, std::vector<UnitTower*>{t});
  EXPECT_EQ(Node(12)->GetTower(), t);
  EXPECT_EQ(t->GetPos(), NodePos(12));

  EXPECT_TRUE(t->InConstruction());
  // The checks bracket the end at 1 s: half done at 0.5 s, still running at 0.96 s, over at 1.02
  // s. The tolerance of 0.03 is wider than one 0.02 s step.
  Seconds(0.5);
  EXPECT_NEAR(t->GetConstructionStatus(), 0.5f, 0.03f);
  Seconds(0.46);
  EXPECT_TRUE(t->InConstruction()) << "2 s x 0.5 is not over yet";
  Seconds(0.06);
  EXPECT_FALSE(t->InConstruction());
  EXPECT_EQ(t->GetConstructionStatus(), 1);
  Seconds(1);
  EXPECT_EQ(events.constructing.size(), 1u) << "no event after the end";
  EXPECT_EQ(events.newTower.size(), 1u);
}

TEST_F(ConstructionTest, APrebuiltTowerFinishesAtItsFirstStepAndConstructionIgnoresTheGameStart) {
  Level({100, 0}, /*started=*/false);
  UnitTower* tmpl = TowerTemplate("Keep", 10, {10}, 5);
  // The flag has to beat the authored 5 s, which a single step could not use up.
  tmpl->prebuilt = true;
  UnitTower* quick = BuildOn(tmpl, 0);
  UnitTower* slow = BuildOn(TowerTemplate("Slow", 11, {10}, 0.2f), 1);
  // Status is read before a step has run, so a zero duration must read as complete without the
  // timer's help.
  UnitTower* instant = BuildOn(TowerTemplate("Instant", 12, {10}, 0), 2);
  EXPECT_EQ(instant->GetConstructionStatus(), 1) << "an instant build reads as complete";
  Step(1);
  EXPECT_FALSE(quick->InConstruction());
  EXPECT_TRUE(slow->InConstruction());
  Seconds(0.3);
  EXPECT_FALSE(GameControl::HasGameStarted());
  EXPECT_FALSE(slow->InConstruction()) << "built before the first wave";
}

// Durations that the fixed step of 0.02 s takes exactly to 0 in single precision: the step
// that lands on 0 ends the construction, and no later step ends it again.
struct ExactCase {
  // Becomes part of the GoogleTest name, which takes no dot, hence "0_1" for 0.1.
  const char* name;
  // Used for the template's build time and for every level's sell time, so one number serves both
  // kinds of case.
  float duration;
  bool sale;  // else a level upgrade
};

// GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const ExactCase& c, std::ostream* os) {
  *os << c.name;
}

class ConstructionEndsOnce : public ConstructionTest, public ::testing::WithParamInterface<ExactCase> {};

TEST_P(ConstructionEndsOnce, OneRefundOrOneLevel) {
  const ExactCase& c = GetParam();
  Level({100, 0});
  // Three levels leave room above level 1, so an upgrade that ended twice would not be hidden by
  // reaching the last level.
  UnitTower* tmpl = TowerTemplate("Keep", 10, {10, 20, 30}, c.duration, {10, 0});
  for (Stats& s : tmpl->statsList) {
    s.sellDuration = c.duration;
    s.sellValue = {7, 0};
  }
  UnitTower* t = Standing(tmpl, 6);
  // Gold is sampled and the events cleared only after the tower stands, so what follows counts the
  // sale or upgrade alone.
  const int gold = Gold();
  events.constructing.clear();
  if (c.sale) {
    ASSERT_TRUE(t->Sell());
  } else {
    ASSERT_TRUE(t->Upgrade(0));
  }
  // The extra 0.5 s runs about 25 more steps, in which a second ending would show as another
  // event, refund or level.
  Seconds(c.duration + 0.5);
  EXPECT_EQ(events.constructing.size(), 1u);
  if (c.sale) {
    EXPECT_EQ(Gold(), gold + 7) << "refunded once";
    EXPECT_EQ(events.Removals(), 1) << "removed once";
    EXPECT_EQ(TowerManager::GetTowerCount(10), 0);
    EXPECT_FALSE(Node(6)->IsOccupied());
  } else {
    EXPECT_EQ(t->level, 1);
    EXPECT_EQ(Gold(), gold - 10);
    EXPECT_FALSE(t->InConstruction());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tower, ConstructionEndsOnce,
    ::testing::Values(ExactCase{"Sale0_1", 0.1f, true}, ExactCase{"Sale0_06", 0.06f, true},
                      ExactCase{"Upgrade0_04", 0.04f, false}, ExactCase{"Upgrade0_08", 0.08f, false},
                      ExactCase{"UpgradeInstant", 0, false}),
    [](const ::testing::TestParamInfo<ExactCase>& i) { return std::string(i.param.name); });

// The upgrade adds the authored difference of the two levels' hit points, and only upward.
struct HPCase {
  // Left at 40 of 100, a step to 150 adds 50 and gives 90; a step down to 80 takes nothing away,
  // so 40 stays.
  float from, to, left, want;
};

TEST_F(ConstructionTest, AnUpgradeAddsTheAuthoredHitPointDifference) {
  const HPCase cases[] = {{100, 150, 40, 90}, {100, 80, 40, 40}, {100, 100, 100, 100}};
  Level({1000, 0});
  int node = 0;
  for (const HPCase& c : cases) {
    UnitTower* t = Standing(TowerTemplate("T", 10, {c.from, c.to}, 0.1f, {10, 0}), node++);
    t->hp = c.left;
    ASSERT_TRUE(t->Upgrade(0));
    EXPECT_EQ(t->GetDisplayLevel(), 2) << "shown as the level being built";
    Seconds(0.2);
    EXPECT_EQ(t->level, 1);
    EXPECT_EQ(t->GetDisplayLevel(), 2);
    EXPECT_FLOAT_EQ(t->hp, c.want) << c.from << " -> " << c.to;
  }
}

TEST_F(ConstructionTest, ASaleRefundsTheScaledSellValueAfterTheAuthoredSellDuration) {
  g_sellDurMul = 0.1f;  // owned, and not applied to sales
  UnitPerkQuery::Install({.mul = &PerkMul});
  Level({0, 0});
  UnitTower* tmpl = TowerTemplate("Keep", 10, {10, 10, 10}, 0.1f, {0, 0});
  tmpl->level = 2;
  tmpl->statsList[2].sellValue = {50, 4};
  tmpl->statsList[2].sellDuration = 1;
  // Applied to each resource of the sell value: {50, 4} x 0.5 pays {25, 2}.
  RscManager::instance->sellValueMultiplier = 0.5f;
  UnitTower* t = Standing(tmpl, 3);
  const eng::Ref<UnitTower> ref(t);
  // The query includes the perk, 1 s x 0.1, yet the sale below is still running at 0.9 s because
  // it uses the authored 1 s.
  EXPECT_FLOAT_EQ(t->GetSellDuration(-1), 0.1f);
  ASSERT_TRUE(t->Sell());
  EXPECT_FALSE(t->Sell()) << "a sale already runs";
  EXPECT_NEAR(t->GetConstructionStatus(), 1, 1e-5f) << "a sale counts down";
  Seconds(0.9);
  EXPECT_EQ(Gold(), 0);
  EXPECT_TRUE(Stands(t));
  Seconds(0.2);
  EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{25, 2}));
  EXPECT_FALSE(Stands(t));
  EXPECT_FALSE(Node(3)->IsOccupied());
  EXPECT_EQ(GameControl::GetLife(), 20) << "a sale costs no life";
  Step(1);
  EXPECT_FALSE(ref) << "its object is gone";
}

TEST_F(ConstructionTest, ASaleDuringAnUpgradeRefundsTheCurrentLevel) {
  Level({100, 0});
  UnitTower* tmpl = TowerTemplate("Keep", 10, {10, 10}, 1, {10, 0});
  // Only level 0 is finished when the sale starts, so its 5 is paid: 100 - 10 + 5 = 95. Level 1's
  // value would have given 140.
  tmpl->statsList[0].sellValue = {5, 0};
  tmpl->statsList[1].sellValue = {50, 0};
  UnitTower* t = Standing(tmpl, 3);
  ASSERT_TRUE(t->Upgrade(0));
  EXPECT_EQ(Gold(), 90);
  Seconds(0.5);
  ASSERT_TRUE(t->Sell()) << "allowed while upgrading";
  Seconds(1);
  EXPECT_EQ(Gold(), 95) << "the upgrade's price is lost";
}

TEST_F(ConstructionTest, SellingIsRefusedWhenDisabled) {
  Level();
  UnitTower* tmpl = TowerTemplate("Keep", 10);
  tmpl->disableSelling = true;
  UnitTower* t = Standing(tmpl, 3);
  EXPECT_FALSE(t->Sell());
  Seconds(2);
  EXPECT_TRUE(Stands(t));
}

TEST_F(ConstructionTest, UpgradeOptionsDuringALevelUpgrade) {
  Level({1000, 0});
  UnitTower* other = TowerTemplate("Other", 20);
  UnitTower* tmpl = TowerTemplate("Keep", 10, {10, 10, 10}, 0.5f);
  tmpl->upgradeTowerList = {eng::Ref<UnitTower>(other), eng::Ref<UnitTower>(other)};
  UnitTower* t = Standing(tmpl, 0);
  // Type 0 stands for a further level of the same tower, type 1 for a change into a tower of the
  // upgrade list.
  EXPECT_EQ(t->GetUpgradeType(), 0);
  EXPECT_EQ(t->GetUpgradeOptionCount(), 1);
  ASSERT_TRUE(t->Upgrade(0));
  Seconds(0.6);
  ASSERT_EQ(t->level, 1);
  ASSERT_TRUE(t->Upgrade(0));
  // The option count already looks past the level under construction to the two list entries,
  // while the type goes by the finished level 1 and stays 0.
  EXPECT_EQ(t->GetUpgradeOptionCount(), 2) << "the level being built is the last";
  EXPECT_EQ(t->GetUpgradeType(), 0) << "until it is built";
  EXPECT_FALSE(t->Upgrade(0)) << "one construction at a time";
  Seconds(0.6);
  EXPECT_EQ(t->level, 2);
  EXPECT_EQ(t->GetUpgradeType(), 1);
  EXPECT_EQ(t->GetUpgradeTower(1), other);
  // The index counts from 0, so 2 is past the end of the two entries and yields null.
  EXPECT_EQ(t->GetUpgradeTower(2), nullptr);
}

}  // namespace
}  // namespace vorn::test
