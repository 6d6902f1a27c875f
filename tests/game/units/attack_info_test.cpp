// Attacks: the rolls of a unit's and an ability's attack (checked draw by draw against the
// seeded random source), and what applying one does to its target (shield, hit points,
// healing, texts, destruction, splash, the ground-only rule, units that cannot be attacked).

#include "game/units/attack_info.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "tests/game/units/attack_fixture.h"

namespace vorn {
namespace {

using Group = Unit::_TargetGroup;
// As a target's critReduc this cancels any critical multiplier: the attack then expects a
// multiplier of 0.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The roll tests seed the random source, draw the expected values themselves, seed it again and
// build the attack, which must then use the same numbers. Adding, dropping or reordering a draw in
// AttackInfo therefore breaks them. The tests of applying mostly skip the rolls and hand a fixed
// record to ApplyAttack.
class AttackTest : public test::CombatWorld {};

// --- the unit attack's rolls ---------------------------------------------------------------

struct UnitRollCase {
  const char* name;
  int type;  // 0 main, 1 area pulse, 2 mine
  // An attack connects when its roll is at most hit minus dodge: 0.9 against 0.3 leaves a chance
  // of 0.6.
  float hit, dodge, critChance, critMul, dmgMin, dmgMax;
  int armour, damageType;  // fixture table: armour 0 vs type 1 = 1.5, armour 1 vs type 0 = 0.5
  // The share of the damage taken away, so 0.2 leaves a factor of 0.8.
  float dmgReduc;
  bool critImmune;
  float effectChance;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const UnitRollCase& c, std::ostream* os) {
  *os << c.name;
}

// One instance for each row of the table below; each runs through 300 seeds.
class UnitRolls : public AttackTest, public ::testing::WithParamInterface<UnitRollCase> {};

// The attacker's stats of one group; the other groups get values that would show if read.
void SetGroup(Stats& s, const UnitRollCase& c) {
  // Fills one group of stats. A group that is not under test gets a sure hit for 50 to 60 without
  // criticals or effects, far from the case values, whose base damage is at most 10.
  auto set = [](float& hit, float& dMin, float& dMax, float& cc, float& cm, float& ec, const UnitRollCase& k,
                bool chosen) {
    hit = chosen ? k.hit : 1;
    dMin = chosen ? k.dmgMin : 50;
    dMax = chosen ? k.dmgMax : 60;
    cc = chosen ? k.critChance : 0;
    cm = chosen ? k.critMul : 0;
    ec = chosen ? k.effectChance : 0;
  };
  set(s.hit, s.damageMin, s.damageMax, s.critChance, s.critMultiplier, s.effectOnHitChance, c, c.type == 0);
  set(s.hit_AOE, s.damageMin_AOE, s.damageMax_AOE, s.critChance_AOE, s.critMultiplier_AOE,
      s.effectOnHitChance_AOE, c, c.type == 1);
  set(s.hit_Mine, s.damageMin_Mine, s.damageMax_Mine, s.critChance_Mine, s.critMultiplier_Mine,
      s.effectOnHitChance_Mine, c, c.type == 2);
}

TEST_P(UnitRolls, EachRollDrawsInTurnAndDecidesItsPart) {
  const UnitRollCase& c = GetParam();
  Level();
  // The template has to be in the catalogue before the attack is built, since the stats name it by
  // ID 1 alone.
  AddEffect(1, false);
  test::FakeUnit* src = Tower();
  SetGroup(src->statsList[0], c);
  src->statsList[0].damageType = c.damageType;
  // All three groups list the same effect, so whether it is carried depends just on the chance of
  // the group that was read.
  src->statsList[0].effectOnHitIDList = src->statsList[0].effectOnHitIDList_AOE =
      src->statsList[0].effectOnHitIDList_Mine = {1};
  test::FakeUnit* tgt = Creep();
  tgt->statsList[0].dodge = c.dodge;
  tgt->statsList[0].armorType = c.armour;
  tgt->statsList[0].dmgReduc = c.dmgReduc;
  tgt->statsList[0].critReduc = c.critImmune ? kInf : 0;
  const float m = DamageTable::GetModifier(c.armour, c.damageType);

  int hits = 0;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    eng::Random::Seed(seed);
    // The order is the rule under test: hit, effect, critical, then damage. The declarators are
    // evaluated from left to right, so these draws follow the constructor's.
    const float rHit = eng::Random::Value(), rEff = eng::Random::Value(), rCrit = eng::Random::Value();
    const float rDmg = eng::Random::Range(c.dmgMin, c.dmgMax);
    // Back to the start of the sequence, so that the constructor draws the very numbers just read.
    eng::Random::Seed(seed);
    AttackInfo a(src, tgt, c.type, false);

    // Inclusive, so a hit chance of 1 connects even on the highest roll. An ability compares
    // strictly.
    const bool wantHit = rHit <= c.hit - c.dodge;
    ASSERT_EQ(a.hit, wantHit) << c.name << " seed " << seed;
    EXPECT_EQ(a.srcUnit.get(), src);
    EXPECT_EQ(a.tgtUnit.get(), tgt);
    // After a miss the later draws no longer matter: the record stays at zero damage and carries
    // no effect.
    if (!wantHit) {
      EXPECT_EQ(a.damage, 0);
      EXPECT_FALSE(a.UseEffect());
      continue;
    }
    ++hits;
    EXPECT_EQ(a.UseEffect(), rEff < c.effectChance);
    EXPECT_EQ(a.critical, rCrit < c.critChance);
    // Immunity acts on the multiplier and not on the roll: the attack still counts as critical,
    // but 5 x 0 leaves no damage.
    EXPECT_EQ(a.critMultiplier, c.critImmune ? 0 : c.critMul);
    const float d = static_cast<float>(RoundToInt(rDmg));
    // The roll is rounded first, then scaled. A base of 10 with the modifier 1.5 and a reduction
    // of 0.2 gives 10 x 1.5 x 0.8 = 12; a critical mine roll of 7 gives 7 x 2 x 0.5 x 0.9 = 6.3.
    const float want = (a.critical ? d * a.critMultiplier : d) * m * (1 - c.dmgReduc);
    EXPECT_FLOAT_EQ(a.damage, want) << c.name << " seed " << seed;
    // The sign tells the text whether the armour made the damage stronger (1), weaker (-1) or left
    // it as it was (0).
    EXPECT_EQ(a.attackType, m > 1 ? 1 : (m < 1 ? -1 : 0));
  }
  if (c.hit - c.dodge >= 1) {
    EXPECT_EQ(hits, 300) << "hit 1 against dodge 0 never misses";
  }
  // With a chance strictly between 0 and 1 both outcomes must turn up, so that neither branch
  // above goes untested.
  if (c.hit - c.dodge > 0 && c.hit - c.dodge < 1) {
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, 300);
  }
}

// The values follow the order of the fields in UnitRollCase. The names become part of the test
// names, so they may hold letters and digits but no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Attack, UnitRolls,
    ::testing::Values(
        UnitRollCase{"Plain", 0, 1, 0, 0, 0, 2, 3, 0, 0, 0, false, 1},
        UnitRollCase{"DodgeLowersTheHitChance", 0, 0.9f, 0.3f, 0, 0, 4, 4, 0, 0, 0, false, 1},
        UnitRollCase{"HalfTheHitsCritical", 0, 1, 0, 0.5f, 2, 3, 6, 0, 0, 0, false, 0.5f},
        UnitRollCase{"CriticalOnACritImmuneTargetDoesNothing", 0, 1, 0, 1, 2, 5, 5, 0, 0, 0, true, 1},
        UnitRollCase{"EffectiveArmourAndReduction", 0, 1, 0, 0, 0, 10, 10, 0, 1, 0.2f, false, 1},
        UnitRollCase{"IneffectiveArmour", 0, 1, 0, 0, 0, 10, 10, 1, 0, 0, false, 1},
        UnitRollCase{"AreaPulseStats", 1, 0.7f, 0, 0.3f, 3, 1, 8, 0, 1, 0, false, 0.6f},
        UnitRollCase{"MineStats", 2, 0.8f, 0.1f, 0.5f, 2, 6, 9, 1, 0, 0.1f, false, 0.3f}),
    [](const ::testing::TestParamInfo<UnitRollCase>& i) { return std::string(i.param.name); });

TEST_F(AttackTest, TheDamageRollIsRoundedHalvesToEven) {
  Level();
  test::FakeUnit* src = Tower();
  test::FakeUnit* tgt = Creep();
  struct Case {
    float min, max;
    std::set<float> want;
  };
  // With equal bounds the roll is fixed and the rounding alone decides: 2.5 goes down to 2, 3.5 up
  // to 4 and -2.5 to -2. The range 2 to 3 must yield both ends, as whole numbers.
  for (const Case& c :
       {Case{2.5f, 2.5f, {2}}, Case{3.5f, 3.5f, {4}}, Case{-2.5f, -2.5f, {-2}}, Case{2, 3, {2, 3}}}) {
    src->statsList[0].damageMin = c.min;
    src->statsList[0].damageMax = c.max;
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) seen.insert(AttackInfo(src, tgt, 0, false).damage);
    EXPECT_EQ(seen, c.want) << c.min << ".." << c.max;
  }
}

TEST_F(AttackTest, TheSplashRadiusComesFromTheGroupAndOnlyWhenAsked) {
  Level();
  test::FakeUnit* src = Tower();
  src->statsList[0].aoeRange = 2;
  // Differs from the main radius, so a radius taken from the wrong group shows.
  src->statsList[0].aoeRange_Mine = 3;
  test::FakeUnit* tgt = Creep();
  EXPECT_EQ(AttackInfo(src, tgt, 0, true).aoeRange, 2);
  EXPECT_EQ(AttackInfo(src, tgt, 0, false).aoeRange, 0);
  EXPECT_EQ(AttackInfo(src, tgt, 2, true).aoeRange, 3);
  EXPECT_EQ(AttackInfo(src, tgt, 2, false).aoeRange, 0);
  EXPECT_EQ(AttackInfo(src, tgt, 1, true).aoeRange, 0) << "an area pulse never splashes";
}

TEST_F(AttackTest, AnAttackOnAUnitThatCannotBeAttackedStaysEmpty) {
  Level();
  test::FakeUnit* src = Tower();
  test::FakeUnit* tgt = Creep();
  tgt->canBeAttacked = false;
  eng::Random::Seed(7);
  // The first number after the seed. If building the attack draws nothing, the draw at the end
  // returns the same one.
  const float next = eng::Random::Value();
  eng::Random::Seed(7);
  AttackInfo a(src, tgt, 0, true);
  EXPECT_FALSE(a.hit);
  EXPECT_EQ(a.damage, 0);
  // The attacker's stats are not even copied into the record.
  EXPECT_EQ(a.damageMin, 0);
  EXPECT_EQ(eng::Random::Value(), next) << "nothing was rolled";
}

// --- the ability attack's rolls --------------------------------------------------------------

struct TestAbility {
  // Stands in for a real ability without deriving from anything: AttackInfo's constructor takes
  // the ability's type as a template parameter, so the member names here have to match what it
  // uses.
  int prefabID = 3;
  float hit = 1, dmgMin = 2, dmgMax = 2, aoe = 0, crit = 0, critMul = 0, effChance = 0;
  Stats stats;
  std::vector<Effect> effects;
  float GetDamageMin() const { return dmgMin; }
  float GetDamageMax() const { return dmgMax; }
  float GetAOERange() const { return aoe; }
  float GetCrit() const { return crit; }
  float GetCritMultiplier() const { return critMul; }
  float GetHit() const { return hit; }
  float GetEffectOnHitChance() const { return effChance; }
  std::vector<Effect> GetEffectOnHit() const { return effects; }
};

TEST_F(AttackTest, AnAbilityRollsEffectsCriticalDamageAndHitLast) {
  Level();
  test::FakeUnit* tgt = Creep();
  // Leaves a hit chance of 0.7 - 0.2 = 0.5.
  tgt->statsList[0].dodge = 0.2f;
  tgt->statsList[0].dmgReduc = 0.5f;
  TestAbility ab;
  ab.stats.damageType = 1;  // 1.5 against armour 0
  ab.hit = 0.7f;
  ab.crit = 0.5f;
  ab.critMul = 3;
  ab.effChance = 0.5f;
  ab.effects.resize(1);
  ab.aoe = 4;
  // The ranges are 2 to 5 and -6 to -3. Neither crosses zero, so the sign of the damage is known
  // for the whole pass.
  for (float dMin : {2.0f, -6.0f}) {  // damage, then healing
    ab.dmgMin = dMin;
    ab.dmgMax = dMin + 3;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
      eng::Random::Seed(seed);
      const float rEff = eng::Random::Value(), rCrit = eng::Random::Value();
      const float rDmg = eng::Random::Range(ab.dmgMin, ab.dmgMax);
      const float rHit = eng::Random::Value();
      eng::Random::Seed(seed);
      // Even seeds ask for splash and odd ones do not, so both are covered in each pass.
      AttackInfo a(ab, tgt, seed % 2 == 0);
      EXPECT_FALSE(a.srcUnit);
      EXPECT_EQ(a.aoeRange, seed % 2 == 0 ? 4 : 0);
      EXPECT_EQ(a.UseEffect(), rEff < 0.5f);
      EXPECT_EQ(a.critical, rCrit < 0.5f);
      float d = static_cast<float>(RoundToInt(rDmg));
      // A critical roll multiplies healing as well: -5 becomes -15.
      if (a.critical) d *= 3;
      if (d > 0) {
        // A roll of 4 that is critical gives 4 x 3 x 1.5 x 0.5 = 9. The damage is checked whether
        // or not the attack hits, as an ability rolls its hit after the damage is settled.
        EXPECT_FLOAT_EQ(a.damage, d * 1.5f * 0.5f);
        EXPECT_EQ(a.attackType, 1);
      } else {
        EXPECT_EQ(a.damage, d) << "healing is not scaled by armour or reduction";
        EXPECT_EQ(a.attackType, 0);
      }
      EXPECT_EQ(a.hit, rHit < 0.7f - 0.2f) << "strictly below, rolled last";
    }
  }
}

TEST_F(AttackTest, FixedDamageAlwaysConnects) {
  AttackInfo a(7.5f);
  EXPECT_EQ(a.damage, 7.5f);
  EXPECT_TRUE(a.hit);
  EXPECT_FALSE(a.UseEffect());
  EXPECT_FALSE(a.srcUnit);
}

// --- applying --------------------------------------------------------------------------------

AttackInfo Fixed(float dmg, bool hit = true) {
  // This constructor marks the record as a hit. Clearing the flag afterwards gives a miss that
  // still has its damage, which a missed unit attack does not.
  AttackInfo a(dmg);
  a.hit = hit;
  return a;
}

TEST_F(AttackTest, TheShieldTakesDamageFirstAndEveryHitRestartsTheStagger) {
  Level();
  struct Case {
    const char* name;
    float sh, dmg, wantSh, wantHp, wantRest;
  };
  // The shield absorbs what it can and the rest goes on to the hit points: 8 against a shield of 5
  // leaves 3, so 100 drops to 97.
  for (const Case& c : {Case{"ShieldBroken", 5, 8, 0, 97, 3}, Case{"ShieldHolds", 10, 4, 6, 100, 0},
                        Case{"NoShield", 0, 4, 0, 96, 4}, Case{"ExactlyTheShield", 4, 4, 0, 100, 0}}) {
    test::FakeUnit* u = Creep();
    u->statsList[0].shStagger = 2.5f;
    u->sh = c.sh;
    u->shStagger = 0;
    // A named record, because ApplyAttack lowers its damage and the test reads it back.
    AttackInfo a = Fixed(c.dmg);
    a.attackType = -1;
    log.texts.clear();
    u->ApplyAttack(a);
    EXPECT_EQ(u->sh, c.wantSh) << c.name;
    EXPECT_EQ(u->hp, c.wantHp) << c.name;
    EXPECT_EQ(a.damage, c.wantRest) << c.name << ": the record keeps what got past the shield";
    // Holds for the unit without a shield too: the hit restarts the stagger, not the loss of
    // shield.
    EXPECT_EQ(u->shStagger, 2.5f) << c.name;
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0].attackType, -1);
  }
}

TEST_F(AttackTest, TextsShowTheDamageToOneDecimalHalvesToEven) {
  Level();
  test::FakeUnit* u = Creep(eng::Vec3(0), 1000);
  // The four add up to less than 55, so the unit with 1000 survives them all. 12.25 is exact in
  // binary, a true half that goes to the even digit: 12.2.
  for (float d : {12.5f, 30.0f, 12.25f, 0.04f}) u->ApplyAttack(Fixed(d));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"12.5", "30", "12.2", "0"}));
}

TEST_F(AttackTest, HealingRaisesHitPointsOnlyToFull) {
  Level();
  test::FakeUnit* u = Creep(eng::Vec3(0), 20);
  u->hp = 17;
  u->sh = 1;
  u->shStagger = 0;
  u->ApplyAttack(Fixed(-7));
  // 17 + 7 would be 24, so the value stops at the full 20. The text still shows the whole 7 and
  // not the 3 that were gained.
  EXPECT_EQ(u->hp, 20);
  EXPECT_EQ(u->sh, 1);
  EXPECT_EQ(u->shStagger, 0) << "healing leaves the shield alone";
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(log.texts[0].msg, "+7");
  EXPECT_EQ(log.texts[0].attackType, 0);
}

TEST_F(AttackTest, AMissShowsMissedAndStillBringsItsEffects) {
  Level();
  // The reference goes into the catalogue, so the speed set here is part of every clone taken from
  // it.
  AddEffect(4, false, 2).stats.speed = -1;
  test::FakeUnit* u = Creep();
  // Damage of 6 with the hit flag off: the damage is what makes the unit show the miss, as the
  // empty records below show no text.
  AttackInfo a = Fixed(6, false);
  a.effectList.push_back(Effect_DB::GetPrefab(4)->Clone());
  u->ApplyAttack(a);
  EXPECT_EQ(u->hp, 100);
  EXPECT_EQ(Texts(), std::vector<std::string>{"missed"});
  ASSERT_EQ(u->allEffectList.size(), 1u);
  EXPECT_EQ(u->GetModSpeed(), -1);

  // A unit attack that missed carries nothing and shows nothing.
  log.texts.clear();
  test::FakeUnit* src = Tower(eng::Vec3(9, 0, 0));
  src->statsList[0].hit = 0;
  AttackInfo missed(src, u, 0, false);
  // A roll of exactly 0 would still connect with a hit chance of 0, because the comparison is
  // inclusive; this guards the checks that follow.
  ASSERT_FALSE(missed.hit);
  u->ApplyAttack(missed);
  EXPECT_TRUE(log.texts.empty());

  // A zero-damage record (a critical hit on a crit-immune target) shows nothing but still
  // brings its effects.
  log.texts.clear();
  AttackInfo zero = Fixed(0);
  zero.effectList.push_back(Effect_DB::GetPrefab(4)->Clone());
  // The first copy is still on the unit, so this one must be stackable to be listed beside it.
  zero.effectList.back().stackable = true;
  u->ApplyAttack(zero);
  EXPECT_TRUE(log.texts.empty());
  EXPECT_EQ(u->hp, 100);
  EXPECT_EQ(u->allEffectList.size(), 2u);
}

TEST_F(AttackTest, AUnitIsDestroyedOnceAndThenIgnoresAttacks) {
  Level();
  AddEffect(4, false);
  test::FakeUnit* u = Creep(eng::Vec3(0), 5);
  AttackInfo kill = Fixed(8);
  kill.effectList.push_back(Effect_DB::GetPrefab(4)->Clone());
  // 5 - 8 = -3: hit points are not clamped at zero, and the check at the end relies on that.
  u->ApplyAttack(kill);
  EXPECT_EQ(u->destroyedCalls, 1);
  EXPECT_TRUE(u->allEffectList.empty()) << "no effects on a unit the attack destroyed";
  log.texts.clear();
  u->ApplyAttack(Fixed(8));
  // Healing must not bring a destroyed unit back, so the value stays at -3.
  u->ApplyAttack(Fixed(-3));
  EXPECT_EQ(u->destroyedCalls, 1);
  EXPECT_TRUE(log.texts.empty()) << "attacks on a destroyed unit are dropped silently";
  EXPECT_EQ(u->hp, -3);
}

TEST_F(AttackTest, AUnitThatCannotBeAttackedOnlyShowsImmuned) {
  Level();
  AddEffect(4, false);
  test::FakeUnit* u = Creep();
  u->canBeAttacked = false;
  AttackInfo a = Fixed(8);
  a.effectList.push_back(Effect_DB::GetPrefab(4)->Clone());
  u->ApplyAttack(a);
  // A single text, and the effect is turned away along with the damage.
  EXPECT_EQ(Texts(), std::vector<std::string>{"immuned"});
  EXPECT_EQ(u->hp, 100);
  EXPECT_TRUE(u->allEffectList.empty());
}

// Splash rolls every creep around afresh from the attacker's main stats at full damage, never
// chains, and comes only from towers; a ground-only attacker's direct attack skips flyers.
TEST_F(AttackTest, TowersSplashTheCreepsAroundTheTarget) {
  Level();
  float x = 0;  // each case far from the others
  struct Case {
    const char* name;
    bool srcIsTower;
    Group group;
    bool targetFlies;
    float wantTarget;
  };
  for (const Case& c : {Case{"TowerSplash", true, Group::All, false, 90},
                        Case{"CreepsDoNotSplash", false, Group::All, false, 90},
                        Case{"GroundOnlyOnAFlyer", true, Group::Ground, true, 100},
                        Case{"GroundOnlyOnGround", true, Group::Ground, false, 90}}) {
    x += 100;
    const eng::Vec3 o(x, 0, 0);
    // The attacker stands 20 away, well outside the splash radius, so its position has no part in
    // the result.
    test::FakeUnit* src = c.srcIsTower ? Tower(o + eng::Vec3(0, 0, 20)) : Creep(o + eng::Vec3(0, 0, 20));
    src->group = c.group;
    // Differs from the record's 10, so the damage taken tells a splash roll from the direct hit.
    src->statsList[0].damageMin = src->statsList[0].damageMax = 4;
    src->statsList[0].aoeRange = 2;
    test::FakeUnit* target = Creep(o);
    target->flying = c.targetFlies;
    test::FakeUnit* near = Creep(o + eng::Vec3(1.5f, 0, 0));
    near->flying = true;                                      // splash reaches flyers, ground-only or not
    test::FakeUnit* edge = Creep(o + eng::Vec3(2.2f, 0, 0));  // within 2 + its radius 0.25
    // At 2.3 it is just past 2.25, yet only 0.1 from the creep before it. If a splashed creep
    // splashed in turn, this one would be hit.
    test::FakeUnit* far = Creep(o + eng::Vec3(2.3f, 0, 0));
    AttackInfo a = Fixed(10);
    a.srcUnit = src;
    a.tgtUnit = target;
    a.aoeRange = 2;
    target->ApplyAttack(a);
    // 90 also shows that the target is left out of its own splash, which would make it 86. The
    // flyer stays at 100 against a ground-only attacker.
    EXPECT_EQ(target->hp, c.wantTarget) << c.name;
    // 100 - 4 = 96, expected even where the direct attack is refused: the splash does not depend
    // on the target taking damage.
    const float splashed = c.srcIsTower ? 96 : 100;
    EXPECT_EQ(near->hp, splashed) << c.name << ": the main attack's 4, not the record's 10";
    EXPECT_EQ(edge->hp, splashed) << c.name;
    EXPECT_EQ(far->hp, 100) << c.name;
    if (c.srcIsTower) {
      EXPECT_EQ(src->hp, 100);
    }
  }
}

}  // namespace
}  // namespace vorn
