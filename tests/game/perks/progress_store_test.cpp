// Stored progress: a new run starts from what the last one kept (carried resources and perks,
// the highest level), a player's purchase and a won level are written as they happen, and a
// process killed at any moment leaves one whole state on disk, never a mix of two.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/store/sqlite_store.h"
#include "game/perks/progress_store.h"
#include "game/perks/td_save.h"
#include "tests/game/perks/perks_test.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

using PT = Perk::_PerkType;

class ProgressStoreTest : public PerkWorld {};

TEST_F(ProgressStoreTest, ANewRunStartsFromTheStoredCarriedState) {
  eng::KeyValueStore& store = w.store();
  RscManager::cachedList = {40, -1};
  PerkManager::cached = true;
  PerkManager::cachedRsc = 6;
  PerkManager::cachedPurchasedIDList = {3, 5};
  GameControl::highestLevelID = 4;
  StoreProgress();
  EXPECT_FALSE(store.HasPendingChanges()) << "written and committed";

  RscManager::cachedList.clear();
  PerkManager::ResetStatics();
  GameControl::highestLevelID = 0;
  RestoreProgress();
  EXPECT_EQ(RscManager::cachedList, (std::vector<int>{40, -1}));
  EXPECT_TRUE(PerkManager::cached);
  EXPECT_EQ(PerkManager::GetCachedRsc(), 6);
  EXPECT_EQ(PerkManager::GetCachedPurchasedIDList(), (std::vector<int>{3, 5}));
  EXPECT_EQ(GameControl::GetHighestLevelID(), 4);
}

TEST_F(ProgressStoreTest, NothingStoredRestoresNothing) {
  RestoreProgress();
  EXPECT_FALSE(PerkManager::cached) << "a level then starts from its authored points";
  EXPECT_TRUE(RscManager::cachedList.empty());
}

// A won level without a perk manager (the first level) has no perks in its cache: what is
// stored stays, and an empty store stays without perk keys (the perk menu's own start points).
TEST_F(ProgressStoreTest, AWinThatNeverHeldThePerksKeepsTheStoredOnes) {
  eng::KeyValueStore& store = w.store();
  GameControl::highestLevelID = 1;
  StoreProgress();
  EXPECT_FALSE(store.HasKey("VORN_PerkRsc"));
  EXPECT_FALSE(store.HasKey("VORN_PerkCount"));
  EXPECT_EQ(store.GetInt("VORN_HighestLvlID"), 1) << "the rest is written";

  PerkManager::cached = true;
  PerkManager::cachedRsc = 4;
  PerkManager::cachedPurchasedIDList = {2};
  StoreProgress();
  PerkManager::ResetStatics();
  GameControl::highestLevelID = 2;
  StoreProgress();
  EXPECT_EQ(TDSave::LoadPerkRsc(), 4);
  EXPECT_EQ(TDSave::LoadPerk(), std::vector<int>{2});
  EXPECT_EQ(store.GetInt("VORN_HighestLvlID"), 2);
}

TEST_F(ProgressStoreTest, APurchaseAndAWonLevelAreKeptAsTheyHappen) {
  Perk& p = PerkTemplate(1, PT::GainLife, Perk::_EffType::Modifier);
  p.cost = 2;
  // A level after one that carried progress: its bought list is the cache.
  PerkManager::cached = true;
  PerkManager::cachedRsc = 5;
  PerkLevel(0, true);
  const int commits = w.store().CommitCount();
  ASSERT_TRUE(PerkManager::PurchasePerk(Idx(1)));
  EXPECT_EQ(w.store().CommitCount(), commits + 1);
  EXPECT_EQ(TDSave::LoadPerk(), std::vector<int>{1});

  gc->perkRscGainOnWin = 3;
  GameControl::EndGame();
  EXPECT_EQ(TDSave::LoadPerkRsc(), 6) << "5 - 2 + 3, cached at the win and stored";
  EXPECT_EQ(w.store().CommitCount(), commits + 2);
}

// The child writes generation after generation of one consistent state (every key derived
// from the generation number) until it is killed; the parent then reads the file back.
void WriteGenerationsForever(const std::string& dir) {
  eng::SqliteStore store(dir);
  eng::Store::Set(&store);
  for (int gen = 1;; ++gen) {
    RscManager::cachedList = {gen, gen};
    PerkManager::cached = true;
    PerkManager::cachedRsc = gen;
    PerkManager::cachedPurchasedIDList.assign(static_cast<std::size_t>(gen % 9 + 1), gen);
    GameControl::highestLevelID = gen;
    StoreProgress();
  }
}

TEST_F(ProgressStoreTest, AKilledProcessLeavesOneWholeStateNeverAMix) {
  int roundsWithProgress = 0;
  for (int round = 0; round < 12; ++round) {
    eng::test::TempDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      WriteGenerationsForever(dir.Path());
      _exit(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 13 * round));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    eng::SqliteStore store(dir.Path());
    eng::Store::Set(&store);
    const int gen = TDSave::LoadPerkRsc();
    SCOPED_TRACE("round " + std::to_string(round) + ", generation " + std::to_string(gen));
    if (gen == 0) {
      EXPECT_FALSE(store.HasKey("VORN_PerkCount")) << "killed before the first commit: nothing at all";
      eng::Store::Set(nullptr);
      continue;
    }
    ++roundsWithProgress;
    EXPECT_EQ(TDSave::LoadRsc(), (std::vector<int>{gen, gen}));
    EXPECT_EQ(TDSave::LoadPerk(), std::vector<int>(static_cast<std::size_t>(gen % 9 + 1), gen));
    EXPECT_EQ(store.GetInt("VORN_HighestLvlID"), gen);
    eng::Store::Set(nullptr);
  }
  EXPECT_GE(roundsWithProgress, 6) << "most kills must land after some commits, or nothing was tested";
}

}  // namespace
}  // namespace vorn::test
