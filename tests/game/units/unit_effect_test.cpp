// Status effects on a unit: stacking and refreshing by source, the two aggregates the stat
// getters read (sums, products, damage over time through the damage table), stun, expiry by
// fixed step, immunity, lingering visuals, clearing, and the on-hit lists with their perk hooks.

#include "game/units/effect.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "game/units/effect_perk_query.h"
#include "tests/game/units/attack_fixture.h"

namespace vorn {
namespace {

using Src = Effect::_SrcType;

// Adds visuals to the combat world: a test makes a template, hangs it on an effect, and counts the
// copies that applying the effect leaves in the scene.
class EffectTest : public test::CombatWorld {
 protected:
  // A template object for visuals; copies of it are counted by FindObjectsOfType<Marker>.
  struct Marker : eng::Behaviour {
    ENG_COMPONENT(Marker)
  };
  // The template lives in the template store, not in the test's scene, so LiveVisuals() does not
  // count it. A test can therefore expect 0 while a template exists.
  eng::GameObject* VisualTemplate(const std::string& name) {
    eng::GameObject* go = eng::Resources::TemplateStore().CreateObject(name);
    go->AddComponent<Marker>();
    return go;
  }
  // The count stands for visuals in use. The tests expect one that has gone back to the pool to
  // drop out of it, so a visual that is never returned shows up as a number too high.
  int LiveVisuals() { return static_cast<int>(w.scene().FindObjectsOfType<Marker>().size()); }
};

// --- stacking and refreshing -------------------------------------------------------------

struct SourceCase {
  const char* name;
  Src src;
  int srcPrefabID, id;
  bool stackable;
  // 1 means that the second application refreshed the first entry, 2 that it was added beside it.
  // The test also picks the expected remaining time by this number.
  std::size_t wantEntries;
  float wantMul;  // speed factor with two 0.5 slows
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SourceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SourceCase& c, std::ostream* os) {
  *os << c.name;
}

// Joins the world fixture with the parameter interface, so that each case runs as a test of its
// own in a fresh world.
class EffectSources : public EffectTest, public ::testing::WithParamInterface<SourceCase> {};

// The first application comes from tower 10 at level 0; the second from the case's source.
TEST_P(EffectSources, ARepeatRefreshesOnlyFromTheSameSource) {
  const SourceCase& c = GetParam();
  Level();
  // The arguments are the prefabID, whether the effect is a multiplier, and the duration in
  // seconds: this one is a multiplier that lasts 2 s.
  Effect& slow = AddEffect(3, true, 2);
  slow.stats.speed = 0.5f;
  slow.stackable = c.stackable;
  test::FakeUnit* u = Creep();
  u->ApplyEffect(From(slow, Src::Tower, 10, 0));
  // Uses up 1.5 of the 2 s before the second application. A refreshed entry then stands at 2 and
  // an untouched one at 0.5, so the two outcomes can be told apart.
  Step(u, 0.5f, 3);
  u->ApplyEffect(From(slow, c.src, c.srcPrefabID, c.id));
  ASSERT_EQ(u->allEffectList.size(), c.wantEntries) << c.name;
  EXPECT_FLOAT_EQ(u->GetMulSpeed(), c.wantMul) << c.name;
  // The creep's base speed is 3: one slow gives 1.5, two give 3 * 0.5 * 0.5 = 0.75.
  EXPECT_FLOAT_EQ(u->GetSpeed(), 3 * c.wantMul) << c.name;
  if (c.wantEntries == 1)
    EXPECT_EQ(u->allEffectList[0].durationRemain, 2) << "the remaining time starts again";
  else
    EXPECT_FLOAT_EQ(u->allEffectList[0].durationRemain, 0.5f) << "the first entry runs on";
}

// The first case repeats the source exactly. The next three change one part of it each (level,
// prefabID, source type), and each change alone must be enough for a second entry. The last keeps
// the source and sets stackable, which rules out the refresh.
INSTANTIATE_TEST_SUITE_P(
    Effect, EffectSources,
    ::testing::Values(SourceCase{"SameTowerTypeAndLevel", Src::Tower, 10, 0, false, 1, 0.5f},
                      SourceCase{"AnotherLevel", Src::Tower, 10, 1, false, 2, 0.25f},
                      SourceCase{"AnotherTowerType", Src::Tower, 11, 0, false, 2, 0.25f},
                      SourceCase{"AnAbility", Src::Ability, 10, 0, false, 2, 0.25f},
                      SourceCase{"StackableFromTheSameSource", Src::Tower, 10, 0, true, 2, 0.25f}),
    [](const ::testing::TestParamInfo<SourceCase>& i) { return std::string(i.param.name); });

TEST_F(EffectTest, ARefreshKeepsTheEntrysOwnStatsAndAnotherTemplateIsAddedBeside) {
  Level();
  Effect& a = AddEffect(3, false, 2);
  a.stats.speed = -1;
  test::FakeUnit* u = Creep();
  u->ApplyEffect(From(a, Src::Tower, 10, 0));
  // Same template and same source, but with a stronger slow and a stun. The match does not look at
  // the stats, so this counts as a refresh and neither change reaches the entry: the speed stays
  // at -1 and there is no stun.
  Effect stronger = From(a, Src::Tower, 10, 0);
  stronger.stats.speed = -2;
  stronger.stun = true;
  u->ApplyEffect(stronger);
  EXPECT_EQ(u->allEffectList.size(), 1u);
  EXPECT_EQ(u->GetModSpeed(), -1);
  EXPECT_FALSE(u->IsStunned());
  Effect other = From(a, Src::Tower, 10, 0);
  // The prefabID alone makes it another template, although the source is the same. The two entries
  // of -1 then add up to -2.
  other.prefabID = 4;
  u->ApplyEffect(other);
  EXPECT_EQ(u->allEffectList.size(), 2u);
  EXPECT_EQ(u->GetModSpeed(), -2);
}

// --- the aggregates --------------------------------------------------------------------------

TEST_F(EffectTest, ModifiersAddAndMultipliersMultiplyBeforeTheGettersClamp) {
  Level();
  test::FakeUnit* u = Creep();
  u->statsList[0].damageMin = 10;
  Effect& minus3 = AddEffect(1, false, 5);
  minus3.stats.damageMin = -3;
  // These two push their stats out of range on purpose: the dodge sum falls below 0 and the damage
  // reduction rises above 1. The getters must return 0 and 1 for them.
  minus3.stats.dodge = -0.2f;
  minus3.stats.dmgReduc = 1.4f;
  Effect& half = AddEffect(2, true, 5);
  half.stats.damageMin = 0.5f;
  half.stats.cooldown = 0.8f;
  u->ApplyEffect(From(minus3, Src::Tower, 10, 0));
  // Applied from two different towers, because a second application from tower 10 would only
  // refresh. Two entries multiply to 0.5 * 0.5 = 0.25 for damage and 0.8 * 0.8 = 0.64 for the
  // cooldown.
  u->ApplyEffect(From(half, Src::Tower, 10, 0));
  u->ApplyEffect(From(half, Src::Tower, 11, 0));
  // The order matters: (10 - 3) * 0.25 = 1.75, while multiplying first would give 10 * 0.25 - 3 =
  // -0.5.
  EXPECT_FLOAT_EQ(u->GetDamageMin(), (10 - 3) * 0.25f);
  EXPECT_FLOAT_EQ(u->GetCooldown(), 1 * 0.64f);
  EXPECT_EQ(u->GetDodge(), 0);
  EXPECT_EQ(u->GetDmgReduction(), 1);
  EXPECT_EQ(u->GetFullHP(), 100) << "fields no effect changes stay at their base";
}

// Armour 0 of the test table takes damage type 1 at 1.5.
TEST_F(EffectTest, DamageOverTimeStacksAndIsScaledByTheDamageTable) {
  Level();
  test::FakeUnit* u = Creep();
  Effect& burn = AddEffect(6, false, 3);
  burn.stats.hpRate = -4;
  burn.stackable = true;
  Effect& weak = AddEffect(7, true, 3);
  weak.stats.hpRate = 0.5f;
  weak.stats.shRate = 0.5f;

  // With no modifier present the summed rate is 0, and 0 * 0.5 is still 0. A multiplier can only
  // scale damage or healing that another effect brings.
  u->ApplyEffect(From(weak, Src::Tower, 10, 0));
  EXPECT_EQ(u->GetEffHPRate(), 0) << "a multiplier rate does nothing on its own";
  u->ClearAllEffect();
  // All three come from the same source and still add up, because burn is stackable: 3 * -4 = -12.
  for (int i = 0; i < 3; ++i) u->ApplyEffect(From(burn, Src::Tower, 10, 0));
  EXPECT_FLOAT_EQ(u->GetEffHPRate(), -12);

  u->ClearAllEffect();
  // Type 1 takes the table's 1.5 against this armour, so -4 becomes -6. The weak effect then
  // halves both rates, to -3 for hit points and -1 for the shield.
  burn.stats.damageType = 1;
  burn.stats.shRate = -2;
  u->ApplyEffect(From(burn, Src::Tower, 10, 0));
  EXPECT_FLOAT_EQ(u->GetEffHPRate(), -6);
  EXPECT_FLOAT_EQ(u->GetEffSHRate(), -2) << "shield rates are not scaled by armour";
  u->ApplyEffect(From(weak, Src::Tower, 10, 0));
  EXPECT_FLOAT_EQ(u->GetEffHPRate(), -3);
  EXPECT_FLOAT_EQ(u->GetEffSHRate(), -1);

  // The drain reaches hit points through the unit's step: 3 per second for 1 s.
  u->sh = 0;
  // The shield was emptied first because a drain is taken from it before it reaches hit points.
  // The effects last 3 s, so they hold for the whole second and 100 falls to 97.
  Step(u, 0.02f, 50);
  EXPECT_NEAR(u->hp, 97, 1e-3);
}

// The aggregates have one resource entry per type; an effect's own list is often empty.
TEST_F(EffectTest, ResourceListsCombineOnlyTheEntriesBothHave) {
  Level();
  test::FakeUnit* u = Tower();
  u->statsList[0].rscGain = {10, 4};
  Effect& plain = AddEffect(1, true, 5);
  // An empty list must leave both resources as they are, not clear them or read past its end.
  plain.stats.rscGain.clear();
  u->ApplyEffect(From(plain, Src::Tower, 11, 0));
  EXPECT_EQ(u->GetRscGain(), (std::vector<float>{10, 4}));
  Effect& rally = AddEffect(2, true, 5);
  rally.stats.rscGain = {1.5f};
  u->ApplyEffect(From(rally, Src::Tower, 11, 0));
  Effect& bonus = AddEffect(3, false, 5);
  bonus.stats.rscGain = {2, 1, 7};
  u->ApplyEffect(From(bonus, Src::Tower, 11, 0));
  // The rally has one entry and so scales the first resource alone. The bonus has three, and its 7
  // has no resource to go to. That gives (10 + 2) * 1.5 = 18 and (4 + 1) * 1 = 5.
  EXPECT_EQ(u->GetRscGain(), (std::vector<float>{18, 5}));
}

// --- stun, time and clearing -----------------------------------------------------------------

TEST_F(EffectTest, EffectsLastWholeStepsAndStunHoldsOnlyWhileItLasts) {
  Level();
  test::FakeUnit* u = Creep();
  // 0.05 s is not a multiple of the 0.02 s step. The remaining time goes 0.03, 0.01, -0.01, so the
  // stun holds through two steps and ends in the third.
  Effect& stun = AddEffect(1, false, 0.05f);
  stun.stun = true;
  u->cooldown = 1;
  u->ApplyEffect(From(stun, Src::Tower, 10, 0));
  ASSERT_TRUE(u->IsStunned());
  Step(u, 0.02f, 2);
  EXPECT_TRUE(u->IsStunned()) << "0.01 s left after two steps";
  EXPECT_EQ(u->cooldown, 1) << "a stunned unit's cooldown waits";
  Step(u, 0.02f);
  EXPECT_FALSE(u->IsStunned()) << "gone in the third step";
  EXPECT_TRUE(u->allEffectList.empty());
  EXPECT_FLOAT_EQ(u->cooldown, 0.98f) << "effects count down first: that step is no longer stunned";

  // Clearing ends a stun at once; a stunned unit's effects still count down.
  Effect& slow = AddEffect(2, false, 0.1f);
  slow.stats.speed = -1;
  u->ApplyEffect(From(stun, Src::Tower, 10, 0));
  // Stretches the stun far past the slow's 0.1 s, so that the slow has to run out while the unit
  // is still stunned.
  u->allEffectList[0].durationRemain = 100;
  u->ApplyEffect(From(slow, Src::Tower, 10, 0));
  Step(u, 0.02f, 5);
  EXPECT_EQ(u->allEffectList.size(), 1u) << "the slow ran out under the stun";
  EXPECT_EQ(u->GetModSpeed(), 0);
  u->ClearAllEffect();
  EXPECT_FALSE(u->IsStunned());
}

// Several entries expire in the same step, next to each other: none is skipped.
TEST_F(EffectTest, EntriesExpiringTogetherAllGo) {
  Level();
  test::FakeUnit* u = Creep();
  Effect& e = AddEffect(1, false, 0.02f);
  e.stackable = true;
  e.stats.speed = -0.5f;
  Effect& longer = AddEffect(2, false, 1);
  longer.stats.speed = -0.25f;
  // The order of entries is the point: two short ones side by side, the longer one, then a short
  // one at the end. A loop that removes by index and moves on regardless would skip the second.
  u->ApplyEffect(From(e, Src::Tower, 10, 0));
  u->ApplyEffect(From(e, Src::Tower, 10, 0));
  u->ApplyEffect(From(longer, Src::Tower, 10, 0));
  u->ApplyEffect(From(e, Src::Tower, 10, 0));
  // Three entries of -0.5 and one of -0.25. After the step the sum must be rebuilt from the one
  // left, not keep the share of those removed.
  EXPECT_FLOAT_EQ(u->GetModSpeed(), -1.75f);
  Step(u, 0.02f);
  ASSERT_EQ(u->allEffectList.size(), 1u);
  EXPECT_EQ(u->allEffectList[0].prefabID, 2);
  EXPECT_FLOAT_EQ(u->GetModSpeed(), -0.25f);
}

TEST_F(EffectTest, AnImmuneUnitTakesNeitherTheEffectNorItsVisual) {
  Level();
  Effect& e = AddEffect(5, false, 2);
  e.stun = true;
  e.hitVisualEffect.obj = VisualTemplate("Spark");
  test::FakeUnit* immune = Creep();
  // Immunity is matched against the effect's prefabID, here 5. The 4 shows that the whole list is
  // searched, not just its first entry.
  immune->effectImmunityList = {4, 5};
  immune->ApplyEffect(From(e, Src::Tower, 10, 0));
  EXPECT_TRUE(immune->allEffectList.empty());
  EXPECT_FALSE(immune->IsStunned());
  EXPECT_EQ(LiveVisuals(), 0);
  test::FakeUnit* plain = Creep(eng::Vec3(5, 0, 0));
  plain->ApplyEffect(From(e, Src::Tower, 10, 0));
  plain->ApplyEffect(From(e, Src::Tower, 10, 0));
  EXPECT_EQ(LiveVisuals(), 2) << "every application shows the hit visual, a refresh too";
}

TEST_F(EffectTest, LingeringVisualsRideOnTheEffectPointAndGoBackToThePool) {
  Level();
  Effect& e = AddEffect(5, false, 0.1f);
  e.activeVisualEffect = VisualTemplate("Glow")->transform();
  // Needed for the second application to the unit without a point further down: it has to add an
  // entry with a visual of its own, where a refresh would leave the count unchanged.
  e.stackable = true;

  test::FakeUnit* withPoint = Creep(eng::Vec3(3, 0, 0));
  // A child of this name is where the lingering visual is attached. It sits 2 above the unit, so
  // the visual's position tells whether it was used.
  eng::GameObject* point = w.scene().CreateObject("EffectPoint");
  point->transform()->SetParent(withPoint->transform());
  point->transform()->SetLocalPosition(eng::Vec3(0, 2, 0));
  test::FakeUnit* without = Creep(eng::Vec3(-3, 0, 0));
  // This unit has no EffectPoint child, so the visual is expected under the unit itself, which is
  // also its target point here.
  without->targetPoint = without->transform();

  withPoint->ApplyEffect(From(e, Src::Tower, 10, 0));
  without->ApplyEffect(From(e, Src::Tower, 10, 0));
  eng::Transform* v1 = withPoint->allEffectList[0].activeVisualEffect.get();
  eng::Transform* v2 = without->allEffectList[0].activeVisualEffect.get();
  ASSERT_TRUE(v1 && v2);
  EXPECT_NE(v1, e.activeVisualEffect.get()) << "a copy, not the template";
  EXPECT_EQ(v1->parent(), point->transform());
  EXPECT_TRUE(eng::math::Approximately(v1->position(), eng::Vec3(3, 2, 0)));
  EXPECT_EQ(v2->parent(), without->transform());
  EXPECT_TRUE(eng::math::Approximately(v2->position(), eng::Vec3(-3, 0, 0)));
  EXPECT_EQ(LiveVisuals(), 2);

  withPoint->transform()->SetPosition(eng::Vec3(10, 0, 0));
  EXPECT_TRUE(eng::math::Approximately(v1->position(), eng::Vec3(10, 2, 0))) << "it moves with the unit";
  // Only this unit is stepped, for its full 0.1 s. The other unit's effect does not age, which is
  // why one visual stays.
  Step(withPoint, 0.05f, 2);
  EXPECT_TRUE(withPoint->allEffectList.empty());
  EXPECT_EQ(LiveVisuals(), 1) << "expired: back to the pool";
  without->ApplyEffect(From(e, Src::Tower, 10, 0));
  EXPECT_EQ(LiveVisuals(), 2);
  without->ClearAllEffect();
  EXPECT_EQ(LiveVisuals(), 0) << "cleared: every visual back";
}

// --- on-hit lists ------------------------------------------------------------------------------

TEST_F(EffectTest, OnHitCopiesAreStampedWithTheirSourceAndTowersTakeTheEffectChange) {
  Level();
  AddEffect(1, false, 2);
  AddEffect(2, true, 0.5f);
  for (bool creep : {false, true}) {
    test::FakeUnit* u = creep ? Creep() : Tower();
    u->prefabID = 42;
    // The lists are filled in the second block only, and level 1 selects it. Reading block 0
    // instead would trip the check for an empty list.
    u->statsList.push_back(Stats());
    u->level = 1;
    u->statsList[1].effectOnHitIDList = {2, 1};
    u->statsList[1].effectOnHitIDList_AOE = {1};
    u->statsList[1].effectOnHitIDList_Support = {2};
    u->statsList[1].effectOnHitIDList_Mine = {1};
    for (const std::vector<Effect>& list : {u->GetEffectOnHit(), u->GetEffectOnHit_AOE(),
                                            u->GetEffectOnHit_Support(), u->GetEffectOnHit_Mine()}) {
      ASSERT_FALSE(list.empty());
      for (const Effect& e : list) {
        // The ID is the unit's level. Together with the type and prefabID of the source it is what
        // a later application is compared by to decide between a refresh and a new entry.
        EXPECT_EQ(e.ID, 1);
        EXPECT_EQ(e.srcPrefabID, 42);
        EXPECT_EQ(e.srcType, creep ? Src::Creep : Src::Tower);
      }
    }
    // The copies keep the order of the ID list, {2, 1}, not the order in which the effects were
    // added to the database.
    const std::vector<Effect> main = u->GetEffectOnHit();
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0].prefabID, 2);
    EXPECT_EQ(main[1].prefabID, 1);
    // Tower copies pass through the effect change, which adds 1 s; creep copies are plain.
    EXPECT_EQ(main[0].duration, creep ? 0.5f : 1.5f);
    EXPECT_EQ(main[1].duration, creep ? 2 : 3);
    EXPECT_EQ(u->GetEffectOnHit_Mine()[0].duration, 3) << "mines always take the tower path";
  }
}

TEST_F(EffectTest, ACreepLooksItsEffectsUpOnceAndUnknownIdsAreSkippedWithOneWarning) {
  Level();
  AddEffect(1, false);
  AddEffect(2, false);
  test::FakeUnit* creep = Creep();
  creep->statsList[0].effectOnHitIDList = {1, 99, 2};
  ASSERT_EQ(creep->GetEffectOnHit().size(), 2u);
  // The first call has fixed the creep's list, so a change made afterwards has no effect. A test
  // or caller must fill a creep's lists before that call.
  creep->statsList[0].effectOnHitIDList = {2};
  EXPECT_EQ(creep->GetEffectOnHit().size(), 2u) << "the cache is not refreshed";
  test::FakeUnit* tower = Tower();
  tower->statsList[0].effectOnHitIDList = {99, 1};
  ASSERT_EQ(tower->GetEffectOnHit().size(), 1u);
  tower->GetEffectOnHit();
  // Three lookups met the unknown ID, one by the creep and two by the tower, yet it is reported
  // once: the warning is kept per ID, not per unit or call.
  EXPECT_EQ(w.log().Count("prefabID 99"), 1);
}

// Perk answers are installed functions; the statics reset removes them after the test.
std::optional<std::vector<int>> OverrideMainOf42(OnHitList list, int prefabID) {
  if (list == OnHitList::Main && prefabID == 42) return std::vector<int>{3};
  return std::nullopt;
}
// Answers for any tower. The returned IDs go behind the tower's own, and nullopt leaves a list as
// it is.
std::optional<std::vector<int>> AppendAOE(OnHitList list, int) {
  if (list == OnHitList::AOE) return std::vector<int>{3, 1};
  return std::nullopt;
}
// The perk writes into the modifier it is handed, which is added to the copy. The multiplier, its
// last argument, stays neutral.
void HalfSecondLongerEffect1(int effectPrefabID, Effect& mod, Effect&) {
  if (effectPrefabID == 1) mod.duration += 0.5f;
}

TEST_F(EffectTest, PerksReplaceOrExtendATowersOnHitListAndChangeItsCopies) {
  Level();
  AddEffect(1, false, 2);
  AddEffect(2, false, 2);
  AddEffect(3, false, 2);
  EffectPerkSource src;
  src.unitOverrideOnHitEff = &OverrideMainOf42;
  src.unitAppendOnHitEff = &AppendAOE;
  src.foldEffectPerks = &HalfSecondLongerEffect1;
  EffectPerkQuery::Install(src);
  test::FakeUnit* t = Tower();
  t->prefabID = 42;
  t->statsList[0].effectOnHitIDList = {1, 2};
  t->statsList[0].effectOnHitIDList_AOE = {2};
  auto ids = [](const std::vector<Effect>& l) {
    std::vector<int> out;
    for (const Effect& e : l) out.push_back(e.prefabID);
    return out;
  };
  EXPECT_EQ(ids(t->GetEffectOnHit()), std::vector<int>{3}) << "replaced";
  EXPECT_EQ(ids(t->GetEffectOnHit_AOE()), (std::vector<int>{2, 3, 1})) << "extended";
  EXPECT_EQ(t->GetEffectOnHit_AOE()[2].duration, 3.5f) << "2 + the perk's 0.5 + the extra second";
  // The same tower gets another answer as soon as its prefabID changes: a tower's list is worked
  // out on each call, unlike a creep's.
  t->prefabID = 43;
  EXPECT_EQ(ids(t->GetEffectOnHit()), (std::vector<int>{1, 2})) << "another tower keeps its own";
  // It has the prefabID that the override asks for, so only its being a creep keeps the perks
  // away. Its duration stays at 2, without the perk's 0.5 or the extra second.
  test::FakeUnit* c = Creep();
  c->prefabID = 42;
  c->statsList[0].effectOnHitIDList = {1};
  EXPECT_EQ(ids(c->GetEffectOnHit()), std::vector<int>{1}) << "creeps take no perks";
  EXPECT_EQ(c->GetEffectOnHit()[0].duration, 2);
}

TEST_F(EffectTest, TheEffectChangeAddsItsSecondAndCombinesModifiersBeforeMultipliers) {
  Effect e;
  e.prefabID = 1;
  e.duration = 2;
  e.stats.speed = 3;
  // No perk is installed here, so the duration grows by the fixed second alone, 2 + 1 = 3, and the
  // speed stays as it was.
  EXPECT_EQ(e.ModifyWithPerk().duration, 3);
  EXPECT_EQ(e.duration, 2) << "a copy is changed";
  EXPECT_EQ(e.ModifyWithPerk().stats.speed, 3);

  Effect mod;
  mod.SetAsModifier(true);
  mod.duration = 1;
  mod.stats.speed = -1;
  mod.stats.hpRate = -2;
  mod.stun = true;
  Effect mul;
  mul.SetAsMultiplier(true);
  mul.duration = 2;
  mul.stats.speed = 0.5f;
  mul.stun = true;
  Effect agg;
  agg.SetAsModifier(true);
  // The second argument is a factor for the hit point rate: -2 * 1.5 = -3, while the speed is
  // added unscaled. The stun flag is carried over as well.
  agg.ApplyModifier(mod, 1.5f);
  EXPECT_EQ(agg.stats.hpRate, -3) << "the rate factor scales hpRate only";
  EXPECT_EQ(agg.stats.speed, -1);
  EXPECT_TRUE(agg.stun);
  Effect prod;
  prod.SetAsMultiplier(true);
  prod.duration = 3;
  // Durations multiply too, 3 * 2 = 6. Stun is set in mul but must not pass, so an effect that is
  // to stun has to be a modifier.
  prod.ApplyMultiplier(mul);
  EXPECT_EQ(prod.duration, 6);
  EXPECT_EQ(prod.stats.speed, 0.5f);
  EXPECT_FALSE(prod.stun) << "a multiplier leaves stun alone";
  EXPECT_EQ(prod.stats.buildDuration, 1) << "build durations are not combined";
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// The game's effects change only what they are for; every other stat is neutral (0 for a
// modifier, 1 for a multiplier), or it would, say, add 5 hit points to every slowed creep.
TEST_F(EffectTest, TheGamesEffectsAreNeutralButForTheirOwnChanges) {
  UseRealAssets();
  // Maps each effect's name to the stats it may change. A listed stat is allowed to differ, not
  // forced to. Stun has an empty set because it works through its flag and not through a stat.
  const std::map<std::string, std::set<std::string>> changes = {
      {"Stun", {}},
      {"Chill", {"speed"}},
      {"Frost35", {"speed"}},
      {"Frost45", {"speed"}},
      {"Frost55", {"speed"}},
      {"Burn", {"hpRate"}},
      {"Armor Break", {"dmgReduc", "dodge"}},
      {"Rally", {"damageMin", "damageMax", "cooldown", "attackRange"}},
      {"Mending", {"hpRate", "shRate"}},
      {"Corrode", {"cooldown"}},
      {"Overclock", {"cooldown", "damageMin", "damageMax"}},
  };
  // With the name lookup below, this makes a new or renamed effect fail until the table is brought
  // up to date.
  ASSERT_EQ(Effect_DB::GetList().size(), changes.size());
  std::set<int> ids;
  for (const Effect& e : Effect_DB::GetList()) {
    ASSERT_TRUE(changes.count(e.name)) << e.name;
    EXPECT_TRUE(ids.insert(e.prefabID).second) << e.name << ": prefabID used twice";
    EXPECT_GT(e.duration, 0) << e.name;
    const std::set<std::string>& own = changes.at(e.name);
    const float neutral = e.IsMultiplier() ? 1 : 0;
// The field's name is turned into a string and looked up in the effect's set, so the table has to
// spell the names exactly as the fields of Stats.
#define VORN_CHECK_NEUTRAL(f)                          \
  if (!own.count(#f)) {                                \
    EXPECT_EQ(e.stats.f, neutral) << e.name << "." #f; \
  }
    // Runs the check for each field that the list macro names, so a float stat added to that list
    // is covered without a change here.
    VORN_STATS_RESET_FLOATS(VORN_CHECK_NEUTRAL)
#undef VORN_CHECK_NEUTRAL
    EXPECT_EQ(e.stats.rscGain.size(), 2u) << e.name;
    EXPECT_EQ(e.stun, e.name == "Stun") << e.name;
  }
  EXPECT_EQ(Effect_DB::GetPrefab(6)->stats.damageType, 2) << "Burn is fire";
  EXPECT_TRUE(Effect_DB::GetPrefab(6)->stackable) << "burns stack";
}

}  // namespace
}  // namespace vorn
