// The perk manager: the purchase flow and its refusal, grants by cleared wave, re-applying the
// bought perks when a level starts, the carry-over cache between scenes, the perk menu that
// only marks, and the stored key layout of perk and general progress.

#include <gtest/gtest.h>

#include "game/perks/perk_keys.h"
#include "game/perks/td_save.h"
#include "game/spawning/wave.h"
#include "tests/game/perks/perks_test.h"

namespace vorn::test {
namespace {

using PT = Perk::_PerkType;
using ET = Perk::_EffType;

// Each test registers its perk templates first and then starts a level with PerkLevel, because the
// level works on its own copies. Copy and Idx find those copies by perk ID, while PurchasePerk
// takes the index that Idx returns.
class PerkManagerTest : public PerkWorld {
 protected:
  // A perk adding `life` lives at `cost` points.
  static Perk& LifePerk(int id, int cost, float life = 3) {
    // Returns the template by reference, so a test can still set fields such as autoUnlockOnWave
    // before the level starts.
    Perk& p = PerkTemplate(id, PT::GainLife, ET::Modifier);
    p.cost = cost;
    p.gain = life;
    return p;
  }
  // The scene is left: every object goes, as on a scene switch.
  void LeaveScene() { w.Use(std::make_unique<eng::Scene>("between")); }
};

TEST_F(PerkManagerTest, BuyingPaysOnceListsOnceAndRefusesWhatThePointsDoNotCover) {
  LifePerk(1, 4);
  LifePerk(2, 7);
  PerkLevel(10);
  // Drops whatever the level start reported, so the last entry checked below comes from this
  // test's own purchases.
  pointEvents.clear();
  // The && runs the second purchase only if the first succeeded: 10 - 7 leaves 3, which does not
  // cover another 7. False alone would not tell which call refused; the 3 points left and the life
  // of 20 + 3 do.
  EXPECT_FALSE(PerkManager::PurchasePerk(Idx(2)) && PerkManager::PurchasePerk(Idx(2)))
      << "7 then 7 more is past 10";
  EXPECT_EQ(PerkManager::GetRsc(), 3);
  EXPECT_EQ(gc->life, 23);
  EXPECT_TRUE(events.popups.size() >= 1 && events.popups.back() == "Insufficient Resource");
  EXPECT_EQ(PerkManager::GetPurchasedPrefabIDList(), std::vector<int>{2}) << "listed once";

  // The 3 points left are one short of the price of 4; the point gained next makes it exact, so
  // equality has to be accepted.
  EXPECT_FALSE(PerkManager::PurchasePerk(Idx(1)));
  EXPECT_FALSE(Copy(1).IsPurchased());
  PerkManager::GainRsc(1);
  ASSERT_TRUE(PerkManager::PurchasePerk(Idx(1))) << "exactly the price";
  EXPECT_EQ(PerkManager::GetRsc(), 0);
  EXPECT_EQ(pointEvents.back(), 0);
}

// Both perks cost 50 and the level has 0 points, so a grant that went through payment would fail.
// A perk set to wave k arrives once k - 1 waves are cleared: wave 3 is still closed after one and
// opens after two.
TEST_F(PerkManagerTest, WaveGrantsComeAfterOneFewerClearedWavesAndCostNothing) {
  LifePerk(1, 50).autoUnlockOnWave = 1;
  LifePerk(2, 50).autoUnlockOnWave = 3;
  PerkLevel(0);
  EXPECT_TRUE(Copy(1).IsPurchased()) << "k = 1: at the start of the level";
  EXPECT_FALSE(Copy(2).IsPurchased());
  PerkManager::WaveCleared(1);
  EXPECT_FALSE(Copy(2).IsPurchased());
  PerkManager::WaveCleared(2);  // the second wave cleared
  EXPECT_TRUE(Copy(2).IsPurchased());
  EXPECT_EQ(PerkManager::GetRsc(), 0);
  EXPECT_EQ(gc->life, 26);
}

TEST_F(PerkManagerTest, AClearedWavePaysPerkPointsAndItsPerkBonuses) {
  Perk& more = PerkTemplate(1, PT::LifeGainWaveCleared, ET::Modifier);
  more.gain = 2;
  Perk& grant = LifePerk(2, 99, 5);
  grant.autoUnlockOnWave = 2;
  // Perk 1 is owned from the start, so its bonus is already active when the wave is cleared.
  PerkLevel(0, false, {1});
  Wave wave;
  // The index counts from zero, so clearing wave 0 makes one cleared wave, enough for the grant
  // set to wave 2.
  wave.waveIdx = 0;
  wave.lifeGainOnCleared = 1;
  wave.perkRscGainOnCleared = 4;
  wave.Cleared();
  EXPECT_EQ(PerkManager::GetRsc(), 4);
  EXPECT_EQ(gc->life, 20 + 1 + 2 + 5) << "the wave's life, the perk's bonus and the wave-2 grant";
}

TEST_F(PerkManagerTest, BoughtPerksApplyAgainAtEveryLevelStartWithoutPayingAndCarryOver) {
  LifePerk(1, 4);
  LifePerk(2, 4);
  PerkLevel(10, true);
  ASSERT_TRUE(PerkManager::PurchasePerk(Idx(1)));
  GameControl::EndGame();  // caches the progress at the level's end
  ASSERT_TRUE(PerkManager::cached);
  EXPECT_EQ(PerkManager::GetCachedPurchasedIDList(), std::vector<int>{1});

  LeaveScene();
  PerkLevel(99, true);
  // 10 - 4 = 6 was cached at the end of the first level. Applying the perk again must leave that
  // untouched, while life starts over at 20 and gains 3.
  EXPECT_EQ(PerkManager::GetRsc(), 6) << "the carried points, not the authored";
  EXPECT_TRUE(Copy(1).IsPurchased());
  EXPECT_EQ(gc->life, 23) << "applied again, for free";

  LeaveScene();
  // The cache from the earlier level still exists here, so this shows that it is ignored. Perk 2
  // costs 4 yet all 5 points remain: perks a level starts with are not charged.
  PerkLevel(5, false, {2});
  EXPECT_EQ(PerkManager::GetRsc(), 5) << "without carry-over: the level's own points and perks";
  EXPECT_FALSE(Copy(1).IsPurchased());
  EXPECT_TRUE(Copy(2).IsPurchased());
}

TEST_F(PerkManagerTest, ThePerkMenuOnlyMarksAndItsPurchasesReachTheNextLevel) {
  Perk& tower = PerkTemplate(1, PT::ModifyTower, ET::Modifier);
  tower.applyToAll = true;
  tower.cost = 2;
  tower.effect.stats.damageMin = 3;
  // Built by hand, since this manager must run with inGameScene off.
  pm = Building().CreateObject("PerkManager")->AddComponent<PerkManager>();
  pm->inGameScene = false;
  pm->carryOver = true;
  pm->rsc = 5;
  Wake();
  Step(1);
  ASSERT_TRUE(PerkManager::PurchasePerk(0));
  EXPECT_TRUE(Copy(1).IsPurchased());
  EXPECT_FLOAT_EQ(PerkManager::GetModUnit(UnitPerkStat::DmgMin, 8, 0), 0) << "changes nothing in the menu";

  LeaveScene();  // the menu caches on its way out
  PerkLevel(0, true);
  // 5 - 2 = 3 comes from the menu's cache, in place of the 0 given to this level.
  EXPECT_EQ(PerkManager::GetRsc(), 3);
  EXPECT_FLOAT_EQ(PerkManager::GetModUnit(UnitPerkStat::DmgMin, 8, 0), 3);
}

TEST_F(PerkManagerTest, StoredProgressKeepsItsKeyLayout) {
  eng::KeyValueStore& store = w.store();
  EXPECT_TRUE(TDSave::LoadRsc().empty());
  EXPECT_TRUE(TDSave::LoadPerk().empty());
  EXPECT_EQ(TDSave::LoadPerkRsc(), 0);

  // Filling the static caches directly tests storage without running a level. The -1 must come
  // back as an ordinary value, and the eleven perk IDs push the index to 10, its first two-digit
  // key.
  RscManager::cachedList = {5, -1, 20};
  PerkManager::cached = true;
  PerkManager::cachedRsc = 7;
  PerkManager::cachedPurchasedIDList = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 42};
  GameControl::highestLevelID = 3;
  TDSave::SaveGeneralProgress();
  EXPECT_EQ(store.GetInt("VORN_HighestLvlID"), 3);
  EXPECT_EQ(store.GetInt("VORN_Rsc_1"), -1);
  EXPECT_EQ(store.GetInt("VORN_PerkID_10"), 42) << "plain decimal index";
  EXPECT_EQ(TDSave::LoadRsc(), (std::vector<int>{5, -1, 20}));
  EXPECT_EQ(TDSave::LoadPerkRsc(), 7);
  EXPECT_EQ(TDSave::LoadPerk(), PerkManager::cachedPurchasedIDList);

  RscManager::cachedList = {9};
  TDSave::SaveGeneralProgress();
  // One element is loaded although later keys still exist, so the reader cannot find the list's
  // end by probing for keys.
  EXPECT_TRUE(store.HasKey("VORN_Rsc_2")) << "the longer list's tail stays";
  EXPECT_EQ(TDSave::LoadRsc(), std::vector<int>{9}) << "and is not read";

  // A reader skips a missing index instead of reading perk 0.
  store.DeleteKey("VORN_PerkID_3");
  // Eleven IDs were stored and index 3 is gone, so ten remain, including those after the gap.
  EXPECT_EQ(LoadStoredPerks(store).ids.size(), 10u);
}

TEST_F(PerkManagerTest, LoadFillsTheCacheOnceAndSaveWritesWhatIsBought) {
  LifePerk(1, 1);
  LifePerk(2, 1);
  PerkLevel(5);
  ASSERT_TRUE(PerkManager::PurchasePerk(Idx(2)));
  pm->Save();
  EXPECT_EQ(LoadStoredPerks(w.store()).points, 4);
  EXPECT_EQ(LoadStoredPerks(w.store()).ids, std::vector<int>{2});

  pointEvents.clear();
  pm->Load();
  // Save wrote only to the store; Load is what fills the cache and reports the points, here
  // exactly once.
  EXPECT_TRUE(PerkManager::cached);
  EXPECT_EQ(PerkManager::GetCachedRsc(), 4);
  EXPECT_EQ(pointEvents, std::vector<int>{4});
  // The store now differs from the cache, so a second read would show up as 9 points.
  SaveStoredPerks(w.store(), {9, {1}});
  pm->Load();
  EXPECT_EQ(PerkManager::GetCachedRsc(), 4) << "read once per run";
}

}  // namespace
}  // namespace vorn::test
