// Perk items and the queries of the applied perks: statuses and their reasons, prices, what a
// purchase of each type changes, the value functions, resource gains, wave-clear bonuses,
// effect changes and upgrade unlocks, and that every query goes neutral without a manager.

#include <gtest/gtest.h>

#include <functional>

#include "game/spawning/wave.h"
#include "tests/game/perks/perks_test.h"

namespace vorn::test {
namespace {

using PT = Perk::_PerkType;
using ET = Perk::_EffType;
using ST = Perk::_Status;

// Runs the perk tests on the PerkWorld level. A test first writes its perks into the catalogue,
// then calls PerkLevel to build the manager, and from there works on the manager's own entries
// through Idx and Copy. PerkTemplate returns a reference into the catalogue list, and the next
// call grows that list, so each perk is filled in before the next one is made.
class PerkTest : public PerkWorld {};

// Perks 2, 4 and 5 each fail one condition, while perk 3 fails two at once, which shows the order
// in which the conditions are judged.
TEST_F(PerkTest, StatusesFollowTheirOrderAndSayWhy) {
  PerkTemplate(1, PT::GainLife).name = "Fortify";
  Perk& late = PerkTemplate(2, PT::GainLife);
  late.minWave = 1;  // wave number 1; before the first wave the number is 0
  Perk& both = PerkTemplate(3, PT::GainLife);
  both.prereq = {1};
  // The level would refuse this perk on its own. Its status must still name the prerequisite
  // first, and the level once perk 1 is bought.
  both.minLevel = 99;
  Perk& count = PerkTemplate(4, PT::GainLife);
  count.minPerkCount = 2;
  PerkTemplate(5, PT::GainLife).minLevel = 99;
  PerkLevel();

  EXPECT_EQ(Copy(2).UpdateStatus(), ST::InsufficientWave);
  EXPECT_EQ(Copy(2).GetDespUnavailable(), "available after wave 1");
  EXPECT_EQ(Copy(3).UpdateStatus(), ST::PrereqNoMet) << "a missing prerequisite overrides the level";
  EXPECT_EQ(Copy(3).GetDespUnavailable(), "require Fortify");
  EXPECT_EQ(Copy(4).UpdateStatus(), ST::InsufficientPP);
  EXPECT_EQ(Copy(4).GetDespUnavailable(), "available after 2 perks has been purchased");
  EXPECT_EQ(Copy(5).UpdateStatus(), ST::InsufficientLvl);
  EXPECT_EQ(Copy(5).GetDespUnavailable(), "available in later game");

  // This purchase goes through the manager, because it has to do more than mark perk 1 as bought:
  // it also strikes perk 1 from the prerequisites of perk 3.
  ASSERT_TRUE(PerkManager::PurchasePerk(Idx(1)));
  EXPECT_EQ(Copy(1).UpdateStatus(), ST::Purchased);
  EXPECT_EQ(Copy(3).UpdateStatus(), ST::InsufficientLvl) << "the bought prerequisite drops out";
  EXPECT_TRUE(Copy(3).prereq.empty());
  EXPECT_EQ(Copy(1).GetDespUnavailable(), "") << "no reason for a bought perk";
}

// The rows share one level and run in table order, so each starts from what the earlier ones left:
// wave life goes 3, 5, 9, 10 and the energy cap 100, 100, 200, 220. A row moved or inserted
// changes the before and after values of the later rows that read the same quantity.
TEST_F(PerkTest, PurchaseChangesWhatItsTypeNames) {
  // One level; each row buys one perk and reads the quantity it changes before and after.
  struct Case {
    const char* what;
    PT type;
    ET eff;
    float gain;
    std::vector<float> gainList;
    std::function<float()> read;
    float before, after;
  };
  auto life = [] { return static_cast<float>(GameControl::GetLife()); };
  auto cap = [] { return static_cast<float>(GameControl::GetLifeCap()); };
  auto gold = [] { return static_cast<float>(RscManager::GetResourceList()[0]); };
  auto energyCap = [] { return static_cast<float>(AbilityManager::GetRscCap()); };
  // The argument 3 is the wave's own reward, so the reading is 3 until a perk adds to it.
  auto waveLife = [] { return static_cast<float>(PerkManager::GetLifeGainOnWaveCleared(3)); };
  auto waveEnergy = [] { return static_cast<float>(PerkManager::GetAbRscGainOnWaveCleared(3)); };
  // Wave life rounds halves to even, so modifiers 2.5 and 3.5 add 2 and 4. The multiplier acts on
  // the wave's own 3 and not on those 6: 3 x 1.5 = 4.5 rounds to 4, and 4 + 6 = 10. A multiplier
  // of the energy cap is itself rounded to a whole number first, so 1.4 leaves 100 and 1.6 doubles
  // it.
  const Case cases[] = {
      {"GainLife truncates 2.9", PT::GainLife, ET::Modifier, 2.9f, {}, life, 20, 22},
      {"LifeCap truncates 5.7", PT::LifeCap, ET::Modifier, 5.7f, {}, cap, 30, 35},
      {"GainRsc", PT::GainRsc, ET::Modifier, 0, {30, 0}, gold, 100, 130},
      {"LifeGainWaveCleared modifier 2.5 adds 2",
       PT::LifeGainWaveCleared,
       ET::Modifier,
       2.5f,
       {},
       waveLife,
       3,
       5},
      {"LifeGainWaveCleared modifier 3.5 adds 4",
       PT::LifeGainWaveCleared,
       ET::Modifier,
       3.5f,
       {},
       waveLife,
       5,
       9},
      {"LifeGainWaveCleared multiplier 1.5",
       PT::LifeGainWaveCleared,
       ET::Multiplier,
       1.5f,
       {},
       waveLife,
       9,
       10},
      {"AbilityRscGainWaveCleared modifier",
       PT::AbilityRscGainWaveCleared,
       ET::Modifier,
       2,
       {},
       waveEnergy,
       3,
       5},
      {"AbilityRscCap multiplier 1.4 is x1",
       PT::AbilityRscCap,
       ET::Multiplier,
       1.4f,
       {},
       energyCap,
       100,
       100},
      {"AbilityRscCap multiplier 1.6 is x2",
       PT::AbilityRscCap,
       ET::Multiplier,
       1.6f,
       {},
       energyCap,
       100,
       200},
      {"AbilityRscCap modifier", PT::AbilityRscCap, ET::Modifier, 20, {}, energyCap, 200, 220},
  };
  // Ids are given in table order, so perkList[i] belongs to cases[i] in the loop below.
  int id = 1;
  for (const Case& c : cases) {
    Perk& p = PerkTemplate(id++, c.type, c.eff);
    p.gain = c.gain;
    p.gainList = c.gainList;
  }
  PerkLevel();
  // Set after PerkLevel, which creates the controller. A cap of 30 leaves room for life to go from
  // 20 to 22 and is the starting value of the LifeCap row.
  gc->capLife = true;
  gc->lifeCap = 30;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // Checking the value before the purchase shows that no earlier row changed this quantity
    // unexpectedly.
    EXPECT_FLOAT_EQ(c.read(), c.before);
    // Passing false leaves out the payment, so the ten purchases do not depend on the points held.
    EXPECT_EQ(pm->perkList[i].Purchase(false), ST::Purchased);
    EXPECT_FLOAT_EQ(c.read(), c.after);
  }
}

// Perks 1 to 3 name tower 3 and perk 4 applies to all, so tower 12 should be answered by perk 4
// alone when stats are queried.
TEST_F(PerkTest, TowerPerksAnswerForTheirTowersAndTopUpEveryStandingTower) {
  Perk& add = PerkTemplate(1, PT::ModifyTower, ET::Modifier);
  add.towerPIDList = {3};
  add.effect.stats.hp = 10;
  Perk& add2 = PerkTemplate(2, PT::ModifyTower, ET::Modifier);
  add2.towerPIDList = {3};
  add2.effect.stats.hp = 5;
  Perk& mul = PerkTemplate(3, PT::ModifyTower);
  mul.towerPIDList = {3};
  mul.effect.stats.hp = 1.1f;
  Perk& mul2 = PerkTemplate(4, PT::ModifyTower);
  mul2.applyToAll = true;
  mul2.effect.stats.hp = 1.2f;
  PerkLevel();
  // Both towers stand before any perk is bought, because the top-up of current hit points goes to
  // towers already standing at the purchase.
  UnitTower* named = Standing(TowerTemplate("Named", 3, {50}), 0);
  UnitTower* other = Standing(TowerTemplate("Other", 12, {40}), 2);
  ASSERT_TRUE(named && other);

  EXPECT_FLOAT_EQ(PerkManager::GetModUnit(UnitPerkStat::HP, 3, 0), 0) << "nothing applied yet";
  for (int id : {1, 2, 3, 4}) pm->_PurchasePerk(Idx(id), false);
  // Modifiers add up, 10 + 5 = 15, and the multipliers on the next line combine as a product, 1.1
  // x 1.2 = 1.32.
  EXPECT_FLOAT_EQ(PerkManager::GetModUnit(UnitPerkStat::HP, 3, 0), 15);
  EXPECT_FLOAT_EQ(PerkManager::GetMulUnit(UnitPerkStat::HP, 3, 1), 1.32f);
  EXPECT_FLOAT_EQ(Copy(1).GetMod(UnitPerkStat::HP, 12), 0) << "a list that does not name 12";
  EXPECT_FLOAT_EQ(Copy(3).GetMul(UnitPerkStat::HP, 12), 1);
  EXPECT_FLOAT_EQ(PerkManager::GetMulUnit(UnitPerkStat::HP, 12, 1), 1.2f) << "applyToAll names every tower";
  EXPECT_FLOAT_EQ(named->GetFullHP(), (50 + 15) * 1.32f) << "the tower's own getter reads the perks";
  // Top-ups: +10, +5, +1.1 x 50 and +1.2 x 50 for the named; the other takes them all too.
  EXPECT_FLOAT_EQ(named->hp, 50 + 10 + 5 + 55 + 60);
  EXPECT_FLOAT_EQ(other->hp, 40 + 10 + 5 + 44 + 48);
}

// Perks 1 and 2 both override the main list, while 3 and 4 leave the override flag unset and so
// extend the AOE list. Tower 9 has no template here and is reached through applyToAll.
TEST_F(PerkTest, OnHitOverridesTakeTheLastAnswerAndAppendsAddUp) {
  Perk& a = PerkTemplate(1, PT::ModifyTower);
  a.applyToAll = true;
  a.effect.stats.overrideExistingEffect = true;
  a.effect.stats.effectOnHitIDList = {7};
  Perk& b = PerkTemplate(2, PT::ModifyTower);
  b.applyToAll = true;
  b.effect.stats.overrideExistingEffect = true;
  b.effect.stats.effectOnHitIDList = {8};
  Perk& c = PerkTemplate(3, PT::ModifyTower);
  c.applyToAll = true;
  c.effect.stats.effectOnHitIDList_AOE = {4};
  Perk& d = PerkTemplate(4, PT::ModifyTower);
  d.applyToAll = true;
  d.effect.stats.effectOnHitIDList_AOE = {5, 6};
  PerkLevel();
  // The order of purchase matters: perk 2 comes after perk 1, so its {8} replaces {7}, and the
  // appended lists join as 4, then 5 and 6.
  for (int id : {1, 2, 3, 4}) pm->_PurchasePerk(Idx(id), false);
  EXPECT_EQ(PerkManager::GetUnitOverrideOnHitEff(OnHitList::Main, 9), std::vector<int>{8});
  EXPECT_EQ(PerkManager::GetUnitAppendOnHitEff(OnHitList::AOE, 9), (std::vector<int>{4, 5, 6}));
  // With no matching perk the query gives no answer at all, which converts to false. That differs
  // from an empty list, which would be an override that removes the effects.
  EXPECT_FALSE(PerkManager::GetUnitOverrideOnHitEff(OnHitList::AOE, 9));
  EXPECT_FALSE(PerkManager::GetUnitAppendOnHitEff(OnHitList::Main, 9)) << "override lists do not append";
}

TEST_F(PerkTest, ResourceGainsAddEverythingBeforeMultiplying) {
  PerkLevel();
  PerkManager::AddRscGainMod(RscManager::_GainType::Generic, 2);
  PerkManager::AddRscGainMul(RscManager::_GainType::Generic, 1.5f);
  PerkManager::AddRscGainMod(RscManager::_GainType::CreepKilled, 1);
  std::vector<float> kill{10, 0};
  PerkManager::ApplyRscGain(kill, RscManager::_GainType::CreepKilled);
  // A kill takes the generic and the creep modifiers together before the multiplier: (10 + 2 + 1)
  // x 1.5 = 19.5 and (0 + 3) x 1.5 = 4.5. A resource with no gain of its own still receives the
  // bonus, and fractions are kept.
  EXPECT_EQ(kill, (std::vector<float>{19.5f, 4.5f}));
  std::vector<float> generic{10, 0};
  PerkManager::ApplyRscGain(generic, RscManager::_GainType::Generic);
  // The creep modifier stays out of a generic gain: (10 + 2) x 1.5 = 18 and (0 + 2) x 1.5 = 3.
  EXPECT_EQ(generic, (std::vector<float>{18, 3}));
  EXPECT_FLOAT_EQ(PerkManager::GetGlobalRscGainMod(0), 2);
  EXPECT_FLOAT_EQ(PerkManager::GetGlobalRscGainMul(1), 1.5f);

  // Life works the other way round from resources: the gain is multiplied and rounded first, then
  // the modifier is added, so 3 x 1.5 gives 4 and 4 + 1 = 5. Adding first would give 4 x 1.5 = 6.
  PerkManager::lifeGainOnWaveClearedMod = 1;
  PerkManager::lifeGainOnWaveClearedMul = 1.5f;
  EXPECT_EQ(PerkManager::GetLifeGainOnWaveCleared(3), 5) << "4.5 rounds to even";
}

TEST_F(PerkTest, EffectsPassingThroughGainASecondAndTheOwnedEffectPerks) {
  Perk& longer = PerkTemplate(1, PT::ModifyEffect, ET::Modifier);
  longer.effectPIDList = {6};
  longer.effect.duration = 0.5f;
  PerkLevel();
  Effect e;
  e.prefabID = 6;
  e.duration = 2;
  // A separate copy for the first query keeps e at 2 seconds for the second one.
  Effect plain = e;
  EXPECT_FLOAT_EQ(EffectPerkQuery::ModifyEffect(plain).duration, 3) << "no perks owned: one extra second";
  pm->_PurchasePerk(Idx(1), false);
  // The owned perk adds to the extra second instead of replacing it: 2 + 1 + 0.5 = 3.5.
  EXPECT_FLOAT_EQ(EffectPerkQuery::ModifyEffect(e).duration, 3.5f);
}

TEST_F(PerkTest, UpgradeUnlocksListEachOptionOnceOrAll) {
  Perk& some = PerkTemplate(1, PT::UnlockTowerUpgrade);
  some.towerPIDList = {5};
  // The option is listed twice on purpose, and the answer must hold it once.
  some.towerUpgradeList = {1, 1};
  Perk& all = PerkTemplate(2, PT::UnlockTowerUpgrade);
  all.towerPIDList = {6};
  all.unlockAllUpgrade = true;
  PerkLevel();
  pm->_PurchasePerk(Idx(1), false);
  pm->_PurchasePerk(Idx(2), false);
  // The second argument is the number of upgrade options the tower has, so unlocking all of them
  // for tower 6 gives the indices 0 and 1. Tower 7 is named by neither perk and gets an empty
  // list.
  EXPECT_EQ(UnitPerkQuery::GetTowerUpgradeUnlockedList(5, 2), std::vector<int>{1});
  EXPECT_EQ(UnitPerkQuery::GetTowerUpgradeUnlockedList(6, 2), (std::vector<int>{0, 1}));
  EXPECT_TRUE(UnitPerkQuery::GetTowerUpgradeUnlockedList(7, 2).empty());
}

// Each of the two ways to pay is tried with too little. A refused purchase must leave the status
// at Ready, the balance as it was and the life at 20, so payment has to be settled before the gain
// is granted.
TEST_F(PerkTest, APurchaseWhosePaymentFailsGrantsNothing) {
  Perk& p = PerkTemplate(1, PT::GainLife, ET::Modifier);
  p.cost = 5;
  p.gain = 4;
  Perk& stock = PerkTemplate(2, PT::GainLife, ET::Modifier);
  stock.costRsc = {500, 0};
  stock.gain = 4;
  PerkLevel(2);
  EXPECT_EQ(Copy(1).Purchase(true), ST::Ready) << "2 points do not pay 5";
  EXPECT_EQ(PerkManager::GetRsc(), 2);
  EXPECT_EQ(gc->life, 20);
  // From here the price is costRsc, taken from the resource bank, instead of cost, taken from the
  // perk points.
  pm->useRscManagerForCost = true;
  EXPECT_EQ(Copy(2).Purchase(true), ST::Ready) << "100 gold do not pay 500";
  EXPECT_EQ(RscManager::GetResourceList()[0], 100);
  EXPECT_EQ(gc->life, 20);
}

TEST_F(PerkTest, PricePerksScaleThePointsPriceRoundedToEven) {
  Perk& target = PerkTemplate(1, PT::GainLife);
  target.cost = 5;
  Perk& cheaper = PerkTemplate(2, PT::ModifyPerkCost);
  cheaper.perkPIDList = {1};
  cheaper.costMul = 0.5f;
  PerkLevel();
  EXPECT_EQ(Copy(1).GetPurchaseCost(), 5);
  // Buying perk 2 changes the price asked for perk 1, which is still unbought: 5 x 0.5 = 2.5, and
  // the half goes to the even 2.
  pm->_PurchasePerk(Idx(2), false);
  EXPECT_EQ(Copy(1).GetPurchaseCost(), 2) << "2.5 rounds to even";
}

TEST_F(PerkTest, QueriesGoNeutralWhenTheManagerIsGone) {
  Perk& p = PerkTemplate(1, PT::ModifyTower, ET::Modifier);
  p.applyToAll = true;
  p.effect.stats.damageMin = 4;
  Perk& gain = PerkTemplate(2, PT::RscGain, ET::Modifier);
  gain.gain = 3;
  PerkLevel();
  pm->_PurchasePerk(Idx(1), false);
  pm->_PurchasePerk(Idx(2), false);
  EXPECT_FLOAT_EQ(UnitPerkQuery::GetMod(UnitPerkStat::DmgMin, 1, 0), 4);
  std::vector<float> g{1, 1};
  // The modifier applies to each resource of the list, 1 + 3 = 4.
  EXPECT_EQ(PerkManager::ApplyRscGain(g, RscManager::_GainType::Generic), (std::vector<float>{4, 4}));

  // Destroying the object at once lets the queries below run without a frame in between. From here
  // pm and Copy must not be used, so the rest goes through static functions, which have to return
  // their input or a neutral value.
  w.scene().DestroyImmediate(pm->gameObject());
  EXPECT_FALSE(PerkManager::IsEnabled());
  EXPECT_FLOAT_EQ(UnitPerkQuery::GetMod(UnitPerkStat::DmgMin, 1, 0), 0);
  EXPECT_FLOAT_EQ(PerkManager::GetModUnit(UnitPerkStat::DmgMin, 1, 0), 0) << "the id list is stale, not read";
  std::vector<float> after{1, 1};
  EXPECT_EQ(PerkManager::ApplyRscGain(after, RscManager::_GainType::Generic), (std::vector<float>{1, 1}));
  EXPECT_EQ(PerkManager::GetLifeGainOnWaveCleared(3), 3);
}

}  // namespace
}  // namespace vorn::test
