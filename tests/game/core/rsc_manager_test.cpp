/*
 * Checks the resource bank: rounding of gains and costs, spending, list fitting, regeneration and
 * what is kept for the next level. The installed catalogue decides how many resource types exist,
 * so UseTypes has to run before the bank wakes and fits its lists to that count. MakeBank keeps
 * this order and subscribes the RscLog after waking. The static operations act on the registered
 * bank, and the tests read the outcome from its rscList and from the number of events.
 */
#include "game/core/rsc_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/content/rsc_db.h"
#include "game/core/game_control.h"
#include "game/core/vorn.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

// Stores a copy of the list per event, so later changes to the stock do not alter what was
// recorded.
struct RscLog {
  std::vector<std::vector<int>> seen;
  void On(const std::vector<int>& l) { seen.push_back(l); }
};

class RscManagerTest : public test::GameTest {
 protected:
  // Resource types: the first is not carried, the others are.
  void UseTypes(int count) {
    auto db = std::make_shared<Rsc_DB>();
    // The last value is the carry flag: false for type 0, true for the rest. Names run R0, R1 and
    // so on.
    for (int i = 0; i < count; ++i) db->rscList.push_back(RscItem{"R" + std::to_string(i), "", i != 0});
    Rsc_DB::instance = db;
  }
  // By default the catalogue gets as many types as the stock has entries, so waking leaves the
  // stock as given. The size has to be read before the list is moved into the bank.
  RscManager* MakeBank(std::vector<int> stock, int types = -1) {
    UseTypes(types < 0 ? static_cast<int>(stock.size()) : types);
    RscManager* m = Building().CreateObject("RscManager")->AddComponent<RscManager>();
    m->rscList = std::move(stock);
    Wake();
    VORN::onRscChangedE.Subscribe(&events, &RscLog::On);
    return m;
  }
  RscLog events;
};

TEST_F(RscManagerTest, GainsRoundHalvesToEven) {
  struct Case {
    float gain;
    int added;
  };
  // Exact halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -2.5 gives -2. The
  // values just beside 2.5 show that anything off the half rounds to the nearest number. All the
  // halves here are exact in a float.
  const std::vector<Case> cases = {{2.5f, 2},    {3.5f, 4},    {-2.5f, -2}, {0.5f, 0}, {1.5f, 2},
                                   {2.4999f, 2}, {2.5001f, 3}, {-0.5f, 0},  {7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    ResetGameStatics();
    events = RscLog{};
    RscManager* m = MakeBank({100});
    RscManager::GainRsc(std::vector<float>{c.gain});
    EXPECT_EQ(m->rscList[0], 100 + c.added);
    EXPECT_EQ(events.seen.size(), 1u) << "raised even when nothing was added";
  }
}

TEST_F(RscManagerTest, GainOfAnIntListAndNegativeGains) {
  RscManager* m = MakeBank({5, 5});
  RscManager::GainRsc(std::vector<int>{3, -8}, RscManager::_GainType::CreepKilled);
  EXPECT_EQ(m->rscList, (std::vector<int>{8, -3})) << "a gain may take stock below 0";
  // Compares addresses: callers get the bank's own list, not a copy, so they see later changes
  // too.
  EXPECT_EQ(&RscManager::GetResourceList(), &m->rscList);
}

// Affordability compares the unrounded cost; paying takes the rounded cost.
TEST_F(RscManagerTest, AffordabilityIsUnroundedAndSpendingAllOrNothing) {
  struct Case {
    const char* what;
    std::vector<int> stock;
    std::vector<float> cost;
    // One expectation for both calls: the query and the payment must agree.
    bool paid;
    std::vector<int> after;
  };
  // 10.4 is compared as it is, so a stock of 10 refuses it while 11 accepts it and pays 10,
  // leaving 1. With stock {10, 2} and cost {5, 3} the first entry alone could be paid, yet nothing
  // is taken.
  const std::vector<Case> cases = {
      {"10.4 is more than 10", {10}, {10.4f}, false, {10}},
      {"11 affords 10.4 and pays 10", {11}, {10.4f}, true, {1}},
      {"exact stock", {10}, {10}, true, {0}},
      {"10.5 rounds to 10", {20}, {10.5f}, true, {10}},
      {"one short entry refuses all", {10, 2}, {5, 3}, false, {10, 2}},
      {"longer than the type count", {50, 50}, {1, 1, 1}, false, {50, 50}},
      {"a shorter list pays its own entries", {10, 7}, {4}, true, {6, 7}},
      {"an empty list is free", {10, 7}, {}, true, {10, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGameStatics();
    events = RscLog{};
    RscManager* m = MakeBank(c.stock);
    EXPECT_EQ(RscManager::HasSufficientRsc(c.cost), c.paid);
    EXPECT_EQ(RscManager::SpendRsc(c.cost), c.paid);
    EXPECT_EQ(m->rscList, c.after);
    // A payment raises one event even when the cost list is empty; a refusal raises none.
    EXPECT_EQ(events.seen.size(), c.paid ? 1u : 0u);
  }
}

TEST_F(RscManagerTest, OverLongGainIsDroppedSilently) {
  RscManager* m = MakeBank({1, 2});
  // The whole gain is dropped; the two entries that would fit are not applied either.
  RscManager::GainRsc(std::vector<int>{1, 1, 1});
  EXPECT_EQ(m->rscList, (std::vector<int>{1, 2}));
  EXPECT_TRUE(events.seen.empty());
  EXPECT_TRUE(RscManager::VerifyRscList(2));
  EXPECT_FALSE(RscManager::VerifyRscList(3));
  // The length is what refuses this cost, as three zeros would otherwise be affordable.
  EXPECT_FALSE(RscManager::HasSufficientRsc(std::vector<int>{0, 0, 0}));
}

TEST_F(RscManagerTest, CreationFitsTheListsToTheCatalogue) {
  UseTypes(3);
  RscManager* m = Building().CreateObject("RscManager")->AddComponent<RscManager>();
  // One list too long and one too short: the surplus is cut off the end, and missing multipliers
  // become 1 so that those types keep their plain rate.
  m->regenModList = {1, 2, 3, 4};
  m->regenMulList = {2};
  Wake();
  EXPECT_EQ(m->rscList, (std::vector<int>{100, 0, 0})) << "default stock [100], fitted";
  EXPECT_EQ(m->regenModList, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(m->regenMulList, (std::vector<float>{2, 1, 1}));
  EXPECT_EQ(RscManager::rscItemList.size(), 3u);
  EXPECT_EQ(RscManager::GetResourceCount(), 3);
}

TEST_F(RscManagerTest, MatchRscListFitsInPlace) {
  // A catalogue is enough here; fitting needs no bank in the scene.
  UseTypes(2);
  std::vector<int> shortInts{7};
  std::vector<int> longInts{1, 2, 3};
  std::vector<float> shortFloats{};
  // The same object comes back, changed in place. The second argument is the value for added
  // entries and plays no part when the list is cut.
  EXPECT_EQ(&RscManager::MatchRscList(shortInts, 0), &shortInts);
  EXPECT_EQ(shortInts, (std::vector<int>{7, 0}));
  RscManager::MatchRscList(longInts, 0);
  EXPECT_EQ(longInts, (std::vector<int>{1, 2}));
  EXPECT_EQ(&RscManager::MatchRscList(shortFloats, 1.0f), &shortFloats);
  EXPECT_EQ(shortFloats, (std::vector<float>{1, 1}));
}

// These helpers change their argument and return it. A modifier list on int stock is truncated,
// 1.9 adding 1 and -1.9 taking 1, whereas a multiplier rounds with halves to even; float lists are
// not rounded. A list of another length, the empty one included, leaves the values alone.
TEST_F(RscManagerTest, ListArithmeticWorksInPlace) {
  std::vector<int> ints{10, 5};
  EXPECT_EQ(&RscManager::ApplyModifier(ints, {1.9f, -1.9f}), &ints);
  EXPECT_EQ(ints, (std::vector<int>{11, 4})) << "modifiers truncated toward zero";
  RscManager::ApplyModifier(ints, {1, 1, 1});
  EXPECT_EQ(ints, (std::vector<int>{11, 4})) << "different length: unchanged";

  std::vector<float> floats{1.5f, 2};
  EXPECT_EQ(&RscManager::ApplyModifier(floats, {0.25f, -1}), &floats);
  EXPECT_EQ(floats, (std::vector<float>{1.75f, 1}));
  RscManager::ApplyModifier(floats, {});
  EXPECT_EQ(floats, (std::vector<float>{1.75f, 1}));

  std::vector<int> prices{5, 3, 7};
  EXPECT_EQ(&RscManager::ApplyMultiplier(prices, 0.5f), &prices);
  EXPECT_EQ(prices, (std::vector<int>{2, 2, 4})) << "2.5 -> 2, 1.5 -> 2, 3.5 -> 4";

  std::vector<float> costs{2, 4};
  EXPECT_EQ(&RscManager::ApplyMultiplier(costs, std::vector<float>{0.5f, 3}), &costs);
  EXPECT_EQ(costs, (std::vector<float>{1, 12}));
  RscManager::ApplyMultiplier(costs, std::vector<float>{2});
  EXPECT_EQ(costs, (std::vector<float>{1, 12})) << "different length: unchanged";
  EXPECT_EQ(&RscManager::ApplyMultiplier(costs, 0.25f), &costs);
  EXPECT_EQ(costs, (std::vector<float>{0.25f, 3}));

  EXPECT_EQ(RscManager::IntToFloatList({1, -2}), (std::vector<float>{1, -2}));
}

// 0.25 per 0.5 s step at rate 0.5 (exact in binary).
TEST_F(RscManagerTest, RegenerationAddsAboveOneWithOneEventPerStep) {
  w.clock().fixedDeltaTime = 0.5;
  RscManager* m = MakeBank({0, 0});
  m->regenerateRsc = true;
  m->regenModList = {0.5f, 0.5f};
  m->regenMulList = {1, 1};
  // RegenerateRsc is called directly and no frame is stepped, so the world's own steps add nothing
  // to the count.
  for (int i = 0; i < 4; ++i) m->RegenerateRsc();
  EXPECT_EQ(m->rscList, (std::vector<int>{0, 0})) << "exactly 1 adds nothing yet";
  EXPECT_TRUE(events.seen.empty());
  m->RegenerateRsc();
  EXPECT_EQ(m->rscList, (std::vector<int>{1, 1}));
  EXPECT_EQ(events.seen.size(), 1u) << "two resources crossed 1 in one step: one event";

  // Ten more steps at this rate would accrue another 2.5 per type, so unchanged stock shows that
  // the flag stops it.
  m->regenerateRsc = false;
  for (int i = 0; i < 10; ++i) m->RegenerateRsc();
  EXPECT_EQ(m->rscList, (std::vector<int>{1, 1}));
}

TEST_F(RscManagerTest, RegenerationPerksAddOverTheEntriesBothListsHave) {
  w.clock().fixedDeltaTime = 0.5;
  RscManager* m = MakeBank({0, 0});
  m->regenerateRsc = true;
  // The fitted lists start at 0 for the rate and 1 for the multiplier. Adding {2} gives {2, 0};
  // adding {1, 1, 9} gives {2, 2}, and the 9 has no type to go to.
  RscManager::ModifyRegenModRate({2});  // shorter than the type count
  RscManager::ModifyRegenMulRate({1, 1, 9});
  EXPECT_EQ(m->regenModList, (std::vector<float>{2, 0}));
  EXPECT_EQ(m->regenMulList, (std::vector<float>{2, 2})) << "the multiplier is raised additively";
  // The rate is modifier times multiplier, 2 * 2; for the second type it is 0 * 2, so its stock
  // stays at 0.
  EXPECT_FLOAT_EQ(m->GetRegenRate(0), 4);
  m->RegenerateRsc();  // 4/s over 0.5 s = 2
  EXPECT_EQ(m->rscList, (std::vector<int>{2, 0}));
}

TEST_F(RscManagerTest, NamesAndIconsOfValidIndicesOnly) {
  MakeBank({0, 0});
  EXPECT_EQ(RscManager::GetRscName(1), "R1");
  // With two types, 2 is the first index past the end; an invalid index gives an empty string.
  EXPECT_EQ(RscManager::GetRscName(2), "");
  EXPECT_EQ(RscManager::GetRscName(-1), "");
  EXPECT_EQ(RscManager::GetRscIcon(-1), "");
}

TEST_F(RscManagerTest, ASecondManagerStaysInert) {
  UseTypes(1);
  RscManager* first = Building().CreateObject("A")->AddComponent<RscManager>();
  RscManager* second = Building().CreateObject("B")->AddComponent<RscManager>();
  // Three entries against one type, and a high regeneration rate, so that either fitting or
  // regenerating this bank would show in its list.
  second->rscList = {7, 7, 7};
  second->regenerateRsc = true;
  second->regenModList = {100};
  Wake();
  EXPECT_EQ(RscManager::instance.get(), first);
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning, "Multiple RscManager in scene! "));
  w.StepFrames(10);
  EXPECT_EQ(second->rscList, (std::vector<int>{7, 7, 7})) << "not fitted, not regenerating";
}

TEST_F(RscManagerTest, WithoutAManagerOperationsWarnAndRefuse) {
  w.scene();
  UseTypes(2);
  EXPECT_FALSE(RscManager::Init());
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning, "No RscManager in scene!"));
  // Without a bank even a cost of 0 is refused.
  EXPECT_FALSE(RscManager::SpendRsc(std::vector<int>{0}));
  RscManager::GainRsc(std::vector<int>{5});
  EXPECT_TRUE(RscManager::GetResourceList().empty());
  EXPECT_EQ(RscManager::GetResourceCount(), 2) << "the catalogue's count";
}

TEST_F(RscManagerTest, CachingKeepsOnlyCarriedTypesAndOnlyWhenCarryingOver) {
  RscManager* m = MakeBank({40, 6, 3});
  RscManager::CachedRsc();
  EXPECT_TRUE(RscManager::cachedList.empty()) << "carryOver is off";
  m->carryOver = true;
  RscManager::CachedRsc();
  // -1 marks a type that is not carried, which keeps it distinct from a carried stock of 0.
  EXPECT_EQ(RscManager::cachedList, (std::vector<int>{-1, 6, 3}));
}

TEST_F(RscManagerTest, WinningPaysTheRewardBeforeCaching) {
  UseTypes(2);
  eng::Scene& s = Building();
  GameControl* gc = s.CreateObject("GameControl")->AddComponent<GameControl>();
  gc->rscGainOnWin = {10, 4.5f, 99};  // fitted to 2 on the first frame
  RscManager* m = s.CreateObject("RscManager")->AddComponent<RscManager>();
  m->rscList = {5, 1};
  m->carryOver = true;
  Wake();
  // The reward is fitted during this frame and has to be before the level ends, because a gain
  // longer than the type count is dropped as a whole.
  w.StepFrames(1);
  EXPECT_EQ(gc->rscGainOnWin, (std::vector<float>{10, 4.5f}));
  GameControl::EndGame();
  // 5 + 10 and 1 + 4, as 4.5 rounds to the even 4. The kept list then holds 5 for the second type;
  // caching before the reward would have kept 1.
  EXPECT_EQ(m->rscList, (std::vector<int>{15, 5}));
  EXPECT_EQ(RscManager::cachedList, (std::vector<int>{-1, 5}));
}

}  // namespace
}  // namespace vorn
