// Abilities in play: readiness and its messages, cooldown and use limit, the cost in energy or
// in the level's resources with the perk terms, and the strike on each side (spot and whole
// map), the double strike with its delays, custom abilities and the on-hit effects.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/abilities/ability_perk_query.h"
#include "tests/game/abilities/abilities_test.h"

namespace vorn::test {
namespace {

using Status = Ability::_Status;

// Checks single abilities in play: templates are written to the catalogue, the level makes them
// live, and ActivateAbility fires them by index. The results are read after some fixed steps from
// hit points, energy or stock, cooldown and events. Perk terms come from a global query that
// InstallPerk fills with answers for one stat at a time. Since the level works on its own
// abilities, a test sets the template up before AbilityLevel and goes through Ab afterwards.
class AbilityTest : public AbilityWorld {
 protected:
  // The installed perk answers are global; left in place they would change the stats in the tests
  // that follow.
  ~AbilityTest() override { AbilityPerkQuery::Reset(); }

  // Perk answers for one stat: start + delta, start x factor.
  static inline AbilityPerkStat perkStat = AbilityPerkStat::Cost;
  // Static, because the answer functions capture nothing and have to find their numbers somewhere.
  // A new InstallPerk call overwrites them.
  static inline float perkDelta = 0, perkFactor = 1;
  static void InstallPerk(AbilityPerkStat stat, float delta, float factor) {
    perkStat = stat;
    perkDelta = delta;
    perkFactor = factor;
    AbilityPerkSource s;
    // Asked for any other stat, both answers hand the start value back unchanged, so a getter that
    // asks for the wrong stat shows up as a missing change.
    s.mod = [](AbilityPerkStat st, int, float start) { return st == perkStat ? start + perkDelta : start; };
    s.mul = [](AbilityPerkStat st, int, float start) { return st == perkStat ? start * perkFactor : start; };
    AbilityPerkQuery::Install(s);
  }
};

TEST_F(AbilityTest, ReadinessIsCheckedInOrderAndEachRefusalHasItsMessage) {
  struct Case {
    const char* what;
    bool payWithRsc;
    std::function<void(Ability&)> set;
    Status want;
  };
  const Case cases[] = {
      {"fresh", false, [](Ability&) {}, Status::Ready},
      {"cooling down beats everything", false,
       [](Ability& a) {
         // Every later check would fail as well, so the result depends only on which check comes
         // first.
         a.currentCD = 0.5f;
         a.useLimit = 1;
         a.useCount = 1;
         a.cost = 1000;
       },
       Status::OnCooldown},
      {"used up beats the price", false,
       [](Ability& a) {
         a.useLimit = 2;
         a.useCount = 2;
         a.cost = 1000;
       },
       Status::UseLimitReached},
      {"energy short by one", false, [](Ability& a) { a.cost = 101; }, Status::InsufficientRsc},
      {"energy exactly enough", false, [](Ability& a) { a.cost = 100; }, Status::Ready},
      {"stock short, energy plenty", true,
       [](Ability& a) {
         // There are two prices: stats.cost is a list paid from the level's stock, while cost is
         // paid in energy. The flag on the manager decides which one counts.
         a.stats.cost = {101, 0};
       },
       Status::InsufficientRsc},
      {"stock enough, energy cost ignored", true,
       [](Ability& a) {
         a.stats.cost = {100, 0};
         a.cost = 1000;
       },
       Status::Ready},
  };
  // One level, the cases applied to a copy in play one after another.
  Template(1);
  // Stock and energy both start at 100, so a price of 101 is one short in either currency.
  AbilityLevel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    abm->useRscManagerForCost = c.payWithRsc;
    // Each case changes a fresh clone, so its cooldown, count and price do not leak into the next.
    Ability a = Ab(0).Clone();
    c.set(a);
    EXPECT_EQ(a.IsReady(), c.want);
  }
  EXPECT_EQ(Ability::StatusMessage(Status::Ready), nullptr);
  EXPECT_STREQ(Ability::StatusMessage(Status::OnCooldown), "Ability is on cooldown");
  EXPECT_STREQ(Ability::StatusMessage(Status::InsufficientRsc), "Insufficient resource");
  EXPECT_STREQ(Ability::StatusMessage(Status::UseLimitReached), "Use limit exceeded");
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

TEST_F(AbilityTest, UseLimitAndCostTakeTheirPerkTermsRoundedHalvesToEven) {
  Ability& t = Template(1);
  // The first template is finished before the second is made, because adding to the catalogue's
  // vector may leave this reference dangling.
  t.useLimit = 3;
  t.cost = 10;
  Ability& unlimited = Template(2);
  unlimited.useLimit = 0;
  AbilityLevel();

  InstallPerk(AbilityPerkStat::UseLimit, 1.5f, 1);
  // The perk's share is rounded by itself: 1.5 becomes 2 and 3 + 2 is 5. Rounding the sum of 4.5
  // to even would give 4.
  EXPECT_EQ(Ab(0).GetUseLimit(), 5) << "3 + 1.5 rounded (2)";
  EXPECT_EQ(Ab(0).GetUseLimitText(), "5/5");
  Ab(0).useCount = 2;
  // The text shows uses left over uses allowed: 5 - 2 = 3.
  EXPECT_EQ(Ab(0).GetUseLimitText(), "3/5");
  Ab(0).useCount = 5;
  EXPECT_TRUE(Ab(0).UseLimitReached());
  EXPECT_EQ(Ab(1).GetUseLimitText(), "") << "0 is unlimited, perks or not";
  Ab(1).useCount = 99;
  EXPECT_FALSE(Ab(1).UseLimitReached());

  struct CostCase {
    float delta, factor;
    int want;
  };
  // Exact values are 3.5, 2.5, 4.5 and 10. Halves go to the even neighbour, giving 4, 2 and 4,
  // where rounding up would give 4, 3 and 5.
  for (const CostCase& c :
       {CostCase{-3, 0.5f, 4}, CostCase{0, 0.25f, 2}, CostCase{-1, 0.5f, 4}, CostCase{0, 1, 10}}) {
    InstallPerk(AbilityPerkStat::Cost, c.delta, c.factor);
    EXPECT_EQ(Ab(0).GetCost(), c.want) << "(10 + " << c.delta << ") x " << c.factor;
  }

  // Every stat getter reads (authored + delta) x factor for its own stat only.
  InstallPerk(AbilityPerkStat::DmgMax, 2, 3);
  // (10 + 2) x 3 = 36, while the minimum keeps its 10 because the perk answers for the maximum
  // alone.
  EXPECT_FLOAT_EQ(Ab(0).GetDamageMax(), 36);
  EXPECT_FLOAT_EQ(Ab(0).GetDamageMin(), 10);
  InstallPerk(AbilityPerkStat::CD, -1, 0.5f);
  // (5 - 1) x 0.5 = 2.
  EXPECT_FLOAT_EQ(Ab(0).GetCooldown(), 2);
}

TEST_F(AbilityTest, ActivationCountsTheUsePaysAndCoolsDownOnceEachFixedStep) {
  Ability& t = Template(1);
  t.useLimit = 2;
  t.cost = 30;
  t.stats.cooldown = 1;
  AbilityLevel();
  ASSERT_EQ(AbilityManager::GetRsc(), 100);

  AbilityManager::ActivateAbility(0, eng::Vec3(0));
  EXPECT_EQ(Ab(0).useCount, 1);
  EXPECT_EQ(AbilityManager::GetRsc(), 70);
  EXPECT_FLOAT_EQ(Ab(0).currentCD, 1);
  EXPECT_EQ(Ab(0).IsReady(), Status::OnCooldown);
  EXPECT_FLOAT_EQ(Ab(0).GetCDRatio(), 0);
  Seconds(0.5);
  EXPECT_NEAR(Ab(0).GetCDRatio(), 0.5f, 0.03f);
  // 1.02 s in all, one step beyond the cooldown of 1 s, so a rounding error in the sum does not
  // matter.
  Seconds(0.52);
  EXPECT_EQ(Ab(0).IsReady(), Status::Ready);
  EXPECT_LT(Ab(0).currentCD, 0);
  // The last step may overshoot by its own length of 0.02 at most; after that the countdown stops.
  EXPECT_GT(Ab(0).currentCD, -0.021f) << "it stops just below 0";

  AbilityManager::ActivateAbility(0, eng::Vec3(0));
  Seconds(1.1);
  // The cooldown has to be over first, because it is checked before the use limit and would hide
  // it.
  EXPECT_EQ(Ab(0).IsReady(), Status::UseLimitReached) << "two uses of two";
  EXPECT_EQ(AbilityManager::GetRsc(), 40);
  ASSERT_EQ(abEvents.activated.size(), 2u);
  // The event carries the ability in play itself, not a copy.
  EXPECT_EQ(abEvents.activated[0], &Ab(0));
}

TEST_F(AbilityTest, AResourcePaidAbilityPaysItsResourceListAndLeavesTheEnergy) {
  Ability& t = Template(1);
  t.cost = 30;
  t.stats.cost = {25, 0};
  Options o;
  o.payWithRsc = true;
  AbilityLevel(o);
  AbilityManager::ActivateAbility(0, eng::Vec3(0));
  // 100 - 25 = 75 comes out of the stock; the energy price of 30 is ignored in this mode.
  EXPECT_EQ(RscManager::GetResourceList()[0], 75);
  EXPECT_EQ(AbilityManager::GetRsc(), 100);
}

// The units hit by one strike: which creeps and towers lost (or gained) hit points.
TEST_F(AbilityTest, StrikesHitTheirSideAtTheSpotOrOnTheWholeMap) {
  using Target = Ability::_TargetType;
  // At radius 2 the creep at 2.2 is reached only through its own 0.25, the one at 8 not at all,
  // and the corner tower at 2.8 is out of range as well. Hits on those two therefore mean that the
  // strike covered the whole map.
  struct Case {
    const char* what;
    Target side;
    bool spot;
    std::vector<bool> creepsHit;  // creeps at x = 0, 2.2, 8
    std::vector<bool> towersHit;  // towers on nodes 12 (centre), 0 (corner, 2.8 away)
  };
  const Case cases[] = {
      {"hostile spot", Target::Hostile, true, {true, true, false}, {false, false}},
      {"hostile map", Target::Hostile, false, {true, true, true}, {false, false}},
      {"friendly spot", Target::Friendly, true, {false, false, false}, {true, false}},
      {"friendly map", Target::Friendly, false, {false, false, false}, {true, true}},
      {"all spot", Target::All, true, {true, true, false}, {true, false}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Ability& a = Template(static_cast<int>(i) + 1, cases[i].what);
    a.targetType = cases[i].side;
    a.requireTargetSelection = cases[i].spot;
    // No cooldown and no price, so nothing but the side and the spot can decide the outcome.
    a.stats.cooldown = 0;
    a.cost = 0;
  }
  UnitTower* tmpl = TowerTemplate("Wall", 50, {100});
  AbilityLevel();
  UnitTower* centre = Standing(tmpl, 12);
  UnitTower* corner = Standing(tmpl, 0);
  ASSERT_TRUE(centre && corner);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // Radius 2 about the centre node; a creep counts with its radius (0.25).
    std::vector<UnitCreep*> creeps = {Creep(NodePos(12)), Creep(NodePos(12) + eng::Vec3(2.2f, 0, 0)),
                                      Creep(NodePos(12) + eng::Vec3(8, 0, 0))};
    // Refilled for every case, so a value below 100 belongs to this strike.
    centre->hp = corner->hp = 100;
    AbilityManager::ActivateAbility(static_cast<int>(i), NodePos(12));
    Step(2);
    for (std::size_t k = 0; k < creeps.size(); ++k)
      EXPECT_EQ(creeps[k]->hp < 100, c.creepsHit[k]) << "creep " << k;
    EXPECT_EQ(centre->hp < 100, c.towersHit[0]);
    EXPECT_EQ(corner->hp < 100, c.towersHit[1]);
    // Taken off the live list and switched off, so the next case meets its own three creeps and
    // not these.
    for (UnitCreep* cr : creeps) {
      SpawnManager::RemoveActiveUnit(cr);
      cr->gameObject()->SetActive(false);
    }
  }
}

TEST_F(AbilityTest, AGlobalStrikeThatKillsStrikesEveryCreepOnceWithItsOwnRolls) {
  Ability& a = Template(1);
  a.requireTargetSelection = false;
  // A wide range makes separate rolls visible, and its maximum of 100 cannot kill a creep with
  // 1000 hit points.
  a.stats.damageMin = 1;
  a.stats.damageMax = 100;
  Ability& kill = Template(2);
  kill.requireTargetSelection = false;
  kill.stats.damageMin = kill.stats.damageMax = 50;
  AbilityLevel();

  std::vector<UnitCreep*> tough;
  for (int i = 0; i < 20; ++i) tough.push_back(Creep(eng::Vec3(static_cast<float>(i), 0, 10), 1000));
  AbilityManager::ActivateAbility(0, eng::Vec3(0));
  Step(1);
  int distinct = 0;
  for (UnitCreep* c : tough) {
    EXPECT_LT(c->hp, 1000);
    // Counts the creeps whose hit points differ from the first one's. One shared roll would give
    // 0; twenty separate rolls that all agree are next to impossible.
    distinct += c->hp != tough[0]->hp;
  }
  EXPECT_GT(distinct, 0) << "one roll per creep, not one for all";
  // The second strike also covers the whole map, and these survivors would keep the live list from
  // ending up empty.
  for (UnitCreep* c : tough) {
    SpawnManager::RemoveActiveUnit(c);
    c->gameObject()->SetActive(false);
  }

  // Each kill takes a creep off the live list while the strike walks it: none may be skipped.
  // Held by handle: a killed creep's object may be gone by the end of the frame.
  std::vector<eng::Ref<UnitCreep>> weak;
  // 10 hit points against 50 damage: each creep dies from a single hit.
  for (int i = 0; i < 10; ++i) weak.emplace_back(Creep(eng::Vec3(static_cast<float>(i), 0, -10), 10));
  AbilityManager::ActivateAbility(1, eng::Vec3(0));
  Step(1);
  // An empty handle means the object is already gone, which counts as killed.
  for (const eng::Ref<UnitCreep>& c : weak) EXPECT_TRUE(!c || c->hp <= 0);
  EXPECT_TRUE(SpawnManager::GetActiveUnitList().empty());
}

TEST_F(AbilityTest, NegativeDamageHealsTowersUpToFull) {
  Ability& a = Template(1);
  a.targetType = Ability::_TargetType::Friendly;
  // Damage is subtracted, so -30 adds hit points: 50 becomes 80, and 90 would become 120 but stops
  // at the full 100.
  a.stats.damageMin = a.stats.damageMax = -30;
  UnitTower* tmpl = TowerTemplate("Wall", 50, {100});
  AbilityLevel();
  UnitTower* low = Standing(tmpl, 12);
  // The neighbouring node, which has to lie within the radius of 2 around node 12 for this tower
  // to be healed too.
  UnitTower* nearlyFull = Standing(tmpl, 13);
  low->hp = 50;
  nearlyFull->hp = 90;
  AbilityManager::ActivateAbility(0, NodePos(12));
  Step(2);
  EXPECT_FLOAT_EQ(low->hp, 80);
  EXPECT_FLOAT_EQ(nearlyFull->hp, 100);
}

TEST_F(AbilityTest, TheDoubleStrikeAndTheDelayStrikeAtTheirTimes) {
  Ability& a = Template(1);
  a.effectDelay = 1;
  a.doubleShoot = true;
  a.doubleShootDelay = 0.5f;
  a.stats.cooldown = 0;
  AbilityLevel();
  UnitCreep* c = Creep(eng::Vec3(0));
  AbilityManager::ActivateAbility(0, eng::Vec3(0));
  // The waits add up to 0.96, 1.04, 1.44 and 1.52 s, one on each side of the strikes due at 1 s
  // and at 1 + 0.5 s. The margins of a step or more keep rounding out of it.
  Seconds(0.96);
  EXPECT_FLOAT_EQ(c->hp, 100) << "not before 1 s";
  Seconds(0.08);
  EXPECT_FLOAT_EQ(c->hp, 90) << "the first strike at 1 s";
  Seconds(0.4);
  EXPECT_FLOAT_EQ(c->hp, 90);
  Seconds(0.08);
  EXPECT_FLOAT_EQ(c->hp, 80) << "the second at 1.5 s";
  Seconds(2);
  EXPECT_FLOAT_EQ(c->hp, 80) << "and no third";
}

TEST_F(AbilityTest, ACustomAbilityPaysShowsAndAnnouncesButStrikesNothing) {
  Ability& a = Template(1);
  a.effectType = Ability::_EffectType::Custom;
  a.requireTargetSelection = false;
  a.cost = 5;
  AbilityLevel();
  UnitCreep* c = Creep(eng::Vec3(0));
  AbilityManager::ActivateAbility(0, eng::Vec3(0));
  // Long enough for an ordinary strike to have landed, and well inside the template's cooldown of
  // 5 s that is checked below.
  Seconds(0.5);
  EXPECT_FLOAT_EQ(c->hp, 100);
  EXPECT_EQ(AbilityManager::GetRsc(), 95);
  EXPECT_EQ(abEvents.activated.size(), 1u);
  EXPECT_TRUE(Ab(0).OnCooldown());
}

TEST_F(AbilityTest, OnHitEffectsAreStampedWithTheAbilityAsTheirSource) {
  DamageBuff(31, 1);
  DamageBuff(32, 2);
  Ability& a = Template(7);
  a.stats.effectOnHitIDList = {31, 99, 32};  // 99 is no effect: warned and skipped
  // A chance of 1 makes the effects certain, so the count on the creep does not depend on a roll.
  a.stats.effectOnHitChance = 1;
  AbilityLevel();
  const std::vector<Effect> list = Ab(0).GetEffectOnHit();
  ASSERT_EQ(list.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // The ID is the position in the finished list: the skipped 99 leaves no gap, and effect 32
    // gets 1.
    EXPECT_EQ(list[static_cast<std::size_t>(i)].ID, i);
    EXPECT_EQ(list[static_cast<std::size_t>(i)].srcType, Effect::_SrcType::Ability);
    EXPECT_EQ(list[static_cast<std::size_t>(i)].srcPrefabID, 7);
  }
  EXPECT_EQ(list[1].prefabID, 32);
  UnitCreep* c = Creep(eng::Vec3(0));
  AbilityManager::ActivateAbility(0, eng::Vec3(0));
  Step(2);
  ASSERT_EQ(c->allEffectList.size(), 2u) << "both applied by the strike";
  EXPECT_EQ(c->allEffectList[0].srcType, Effect::_SrcType::Ability);
}

TEST_F(AbilityTest, ARadiusPerkGrowsTheMarkerButNotTheStrike) {
  Template(1);  // radius 2
  AbilityLevel();
  InstallPerk(AbilityPerkStat::AOE, 0, 2);
  AbilityManager::SelectAbility(0);
  eng::GameObject* marker = abm->activeTgtSelectIndicator.get();
  ASSERT_NE(marker, nullptr);
  EXPECT_NE(marker, defaultMarker) << "a copy of the authored marker";
  EXPECT_TRUE(marker->activeSelf());
  // The marker takes the radius with its perk: 2 x 2 = 4.
  EXPECT_FLOAT_EQ(marker->transform()->localScale().x, 4);
  // At 3 the creep stands inside the marker's radius of 4 but outside the strike's 2.25, so its
  // hit points tell which of the two the strike uses.
  UnitCreep* outside = Creep(eng::Vec3(3, 0, 0));
  // The selection was needed for the marker alone; the strike below is fired by its index.
  AbilityManager::ClearSelect();
  AbilityManager::ActivateAbility(0, eng::Vec3(0));
  Step(2);
  EXPECT_FLOAT_EQ(outside->hp, 100) << "3 away: outside the authored radius 2 (+0.25)";
}

}  // namespace
}  // namespace vorn::test
