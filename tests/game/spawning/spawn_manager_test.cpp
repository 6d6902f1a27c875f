// Waves called by countdown or by the player, sub-wave overrides, rewards, start-from-wave and
// the win, on a level built in code.

#include "game/spawning/spawn_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/spawning/spawning_test.h"

namespace vorn {
namespace {

using Mode = SpawnManager::_SpawnCDType;

// Drives a spawn manager through whole waves on a small level. A test builds the controller, bank,
// paths and creep templates, hands waves to Spawner, sets further options on the manager and then
// calls Wake. After that it spawns by call or countdown, advances time with Run or RunUntil, and
// checks the events recorded by hub, the bank and the live waves. W reads the waves of the
// registered manager, so it can be used once Wake has run.
class SpawnManagerTest : public test::SpawnWorld {
 protected:
  // One long straight road, so that no creep arrives during a test unless it is meant to.
  Path* Road() { return MakePath("Road", {{0, 0, 0}, {200, 0, 0}}); }

  // Kills the creeps as the player would, so bounties are paid and their waves may clear, which
  // can in turn pay rewards or end the level.
  void KillAll() {
    for (UnitCreep* c : Live()) c->Destroyed(true, true);
  }
  Wave& W(int i) { return SpawnManager::instance->waveList[static_cast<std::size_t>(i)]; }
  bool Logged(const std::string& text) { return w.log().Contains(text); }
};

// What each countdown mode allows after the first wave has finished spawning and after it has
// been cleared: a running countdown, and whether the player's call goes through.
struct ModeCase {
  const char* name;
  Mode mode;
  // Copied to the manager. In the table it decides whether the player may call the next wave while
  // a countdown is running.
  bool skippable;
  bool countdownWhenSpawned;
  bool callWhenSpawned;
  // This column and the next are read only if the call after spawning was refused, since the test
  // returns early when it goes through.
  bool countdownWhenCleared;
  bool callWhenCleared;
};

// GoogleTest finds this function by its name and shows the case name in failures instead of the
// raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name;
}

class CountdownModes : public SpawnManagerTest, public ::testing::WithParamInterface<ModeCase> {};

// One body serves all five modes: spawn the first wave, try a call while its creeps live, kill
// them, try again, and finally let a running countdown make the call.
TEST_P(CountdownModes, CountdownAndCallsFollowTheMode) {
  const ModeCase& c = GetParam();
  Control();
  Bank();
  Path* road = Road();
  UnitCreep* grunt = Template("Grunt", 10, 1);
  SpawnManager* sm =
      Spawner(c.mode, {WaveOf({Sub(grunt, 2, 0.2f, road)}, 3), WaveOf({Sub(grunt, 2, 0.2f, road)}, 3)});
  sm->skippable = c.skippable;
  Wake();

  SpawnManager::Spawn();  // before the game starts a call always goes through
  EXPECT_TRUE(GameControl::IsGamePlaying());
  ASSERT_EQ(hub.newWaves, std::vector<int>({1}));
  EXPECT_EQ(SpawnManager::GetTimeToNextWaveRatio(), 0) << "no countdown while spawning";
  // The creeps must still be alive at this point. Two creeps 0.2 s apart are out well within the 5
  // s, and the long road keeps them from arriving.
  ASSERT_TRUE(RunUntil([&] { return W(0).spawned; }, 5));
  EXPECT_EQ(SpawnManager::GetTimeToNextWave() > 0, c.countdownWhenSpawned);
  if (c.countdownWhenSpawned) {
    // Half of the 3 s countdown leaves a ratio of 0.5; the tolerance covers the length of a frame.
    Run(1.5);
    EXPECT_NEAR(SpawnManager::GetTimeToNextWaveRatio(), 0.5f, 0.03f);
  }

  SpawnManager::Spawn();
  if (c.callWhenSpawned) {
    EXPECT_EQ(hub.newWaves, std::vector<int>({1, 2}));
    EXPECT_EQ(SpawnManager::GetTimeToNextWave(), -1) << "calling cancels the countdown";
    // The second wave is already out, so the checks on a cleared first wave no longer apply.
    return;
  }
  EXPECT_EQ(hub.newWaves, std::vector<int>({1})) << "refused while creeps of the wave are alive";

  KillAll();
  EXPECT_TRUE(W(0).IsCleared());
  EXPECT_EQ(SpawnManager::GetTimeToNextWave() > 0, c.countdownWhenCleared);
  // Excludes the countdown that began when spawning ended and has already lost 1.5 s. One that
  // starts at the clear still holds its full 3 s, because no frame has passed since the kill.
  if (c.countdownWhenCleared && !c.countdownWhenSpawned) {
    EXPECT_FLOAT_EQ(SpawnManager::GetTimeToNextWave(), 3) << "the cleared wave's timeToNextWave";
  }
  SpawnManager::Spawn();
  EXPECT_EQ(hub.newWaves.size(), c.callWhenCleared ? 2u : 1u);

  // A run of 3.1 s outlasts a fresh countdown of 3 s as well as one partly used up. None mode
  // never gets here, as its call after the clear goes through.
  if (!c.callWhenCleared && (c.countdownWhenSpawned || c.countdownWhenCleared)) {
    // Nobody calls: the countdown does when it runs out.
    Run(3.1);
    EXPECT_EQ(hub.newWaves, std::vector<int>({1, 2}));
  }
}

// The last two values of SpawnedSkippable are placeholders, because its test ends at the
// successful early call. The generator at the end turns the case name into part of the test name,
// so names must be free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    SpawnManager, CountdownModes,
    ::testing::Values(ModeCase{"SpawnedSkippable", Mode::Spawned, true, true, true, false, false},
                      ModeCase{"SpawnedNotSkippable", Mode::Spawned, false, true, false, true, false},
                      ModeCase{"ClearedSkippable", Mode::Cleared, true, false, false, true, true},
                      ModeCase{"ClearedNotSkippable", Mode::Cleared, false, false, false, true, false},
                      ModeCase{"NoneMode", Mode::None, true, false, false, false, true}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST_F(SpawnManagerTest, NoneModeRefusesWhileAnyCreepLivesAndEnablesAfterTheClear) {
  Control();
  Bank();
  Path* road = Road();
  UnitCreep* grunt = Template("Grunt", 10, 1);
  Spawner(Mode::None, {WaveOf({Sub(grunt, 2, 0.2f, road)}), WaveOf({Sub(grunt, 1, 0.2f, road)})});
  Wake();
  SpawnManager::Spawn();
  ASSERT_TRUE(RunUntil([&] { return W(0).spawned; }, 5));
  EXPECT_FALSE(SpawnManager::IsBetweenWaves());
  // Taken before the kills, so the later check counts just the event raised by the last death.
  const int before = hub.enableSpawn;
  Live().front()->Destroyed(true, true);
  SpawnManager::Spawn();
  EXPECT_EQ(hub.newWaves.size(), 1u) << "one creep still alive";
  Live().front()->Destroyed(true, true);
  EXPECT_EQ(hub.enableSpawn, before + 1);
  EXPECT_TRUE(SpawnManager::IsBetweenWaves());
  EXPECT_EQ(SpawnManager::GetTimeToNextWave(), -1) << "no countdown in this mode";
  SpawnManager::Spawn();
  EXPECT_EQ(hub.newWaves, std::vector<int>({1, 2}));
}

// The first sub-wave spawns at 0, 0.5 and 1 s, the second at 2 and 3 s. The checks fall at about
// 0.1, 1.1, 2.1 and 3.2 s, clear of those moments, and see 1, 3, 4 and 5 creeps.
TEST_F(SpawnManagerTest, SubWavesSpawnWithDelayAndSpacingOnTheirPath) {
  Control();
  Bank();
  Path* a = MakePath("A", {{0, 0, 0}, {100, 0, 0}});
  Path* b = MakePath("B", {{0, 0, 10}, {100, 0, 10}});
  UnitCreep* grunt = Template("Grunt", 10, 0.01f);
  Spawner(Mode::Spawned, {WaveOf({Sub(grunt, 3, 0.5f, a), Sub(grunt, 2, 1.0f, b, 2.0f)})});
  Wake();
  SpawnManager::Spawn();
  Run(0.1);
  EXPECT_EQ(Live().size(), 1u) << "first creep at once";
  Run(1.0);
  EXPECT_EQ(Live().size(), 3u) << "then one every 0.5 s";
  Run(1.0);
  EXPECT_EQ(Live().size(), 4u) << "the delayed sub-wave started at 2 s";
  // One creep of the second sub-wave is still due, and the wave counts as spawned only when its
  // last sub-wave is done.
  EXPECT_FALSE(W(0).spawned);
  Run(1.1);
  EXPECT_EQ(Live().size(), 5u);
  EXPECT_TRUE(W(0).spawned);
  EXPECT_EQ(W(0).activeUnitCount, 5);
  int onB = 0;
  for (UnitCreep* c : Live()) onB += c->path.get() == b;
  EXPECT_EQ(onB, 2);
  EXPECT_EQ(SpawnManager::GetTotalCreepCount(), 5);
  std::vector<int> ids;
  for (UnitCreep* c : Live()) ids.push_back(c->instanceID);
  // Sorted so that the check covers the numbers given out and not the order in which Live lists
  // the creeps.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, std::vector<int>({1, 2, 3, 4, 5})) << "each spawn numbered by the running count";
}

TEST_F(SpawnManagerTest, ASubWaveWithoutPathTakesARandomStartRouteAndKeepsIt) {
  Control();
  Bank();
  Path* end1 = MakePath("End1", {{10, 0, 5}, {20, 0, 5}});
  Path* end2 = MakePath("End2", {{10, 0, -5}, {20, 0, -5}});
  // Start leads into End1 and End2, which makes it two routes. The two ends are continuations and
  // so must not be picked as starting paths.
  Path* start = MakePath("Start", {{0, 0, 0}, {5, 0, 0}}, {end1, end2});
  Path* other = MakePath("Other", {{0, 0, 30}, {20, 0, 30}});
  UnitCreep* grunt = Template("Grunt", 10, 0.01f);
  Spawner(Mode::Spawned, {WaveOf({Sub(grunt, 3, 0.1f)})});
  Wake();
  ASSERT_EQ(SpawnManager::instance->pathList.size(), 3u) << "one entry per route: Start twice, Other once";
  SpawnManager::Spawn();
  Run(0.5);
  // The random pick is stored in the manager's own sub-wave, which is how the later creeps of that
  // sub-wave come to follow the first.
  Path* chosen = W(0).subWaveList[0].path.get();
  ASSERT_TRUE(chosen == start || chosen == other);
  for (UnitCreep* c : Live()) EXPECT_EQ(c->path.get(), chosen);
}

// In both modes a hit point or speed value that is not positive keeps the template's. Multiplying
// gives 100 x 2 = 200 and 4 x 0.5 = 2, and bounties {5, 1} by {2, 3} give {10, 3}. A one-entry
// list yields one entry, 5 x 3 = 15. In the last row the {9} is ignored because overrideRscGain is
// off.
TEST_F(SpawnManagerTest, SubWaveOverridesApplyToEachSpawnFromTheTemplateValues) {
  struct Case {
    const char* name;
    SubWave::_OverrideType type;
    float hp, speed;
    bool overrideRsc;
    std::vector<int> rsc;
    float wantHP, wantSpeed;
    std::vector<int> wantBounty;
  };
  const std::vector<Case> cases = {
      {"multiplier", SubWave::_OverrideType::Multiplier, 2, 0.5f, false, {}, 200, 2, {5, 1}},
      {"multiplier kept", SubWave::_OverrideType::Multiplier, -1, -1, false, {}, 100, 4, {5, 1}},
      {"multiplier bounty", SubWave::_OverrideType::Multiplier, -1, -1, true, {2, 3}, 100, 4, {10, 3}},
      {"bounty over the shorter list", SubWave::_OverrideType::Multiplier, -1, -1, true, {3}, 100, 4, {15}},
      {"override", SubWave::_OverrideType::Override, 35, 2.5f, true, {3, 0}, 35, 2.5f, {3, 0}},
      {"override kept", SubWave::_OverrideType::Override, 0, -1, false, {9}, 100, 4, {5, 1}},
  };
  Control();
  Bank();
  Path* road = Road();
  UnitCreep* grunt = Template("Grunt", 100, 4, {5, 1});
  // No waves are needed, since the test calls SpawnUnit itself and passes the sub-wave in.
  SpawnManager* sm = Spawner(Mode::None, {});
  Wake();
  // One pooled copy serves every case, so each case also shows the earlier override undone.
  for (const Case& c : cases) {
    SubWave s = Sub(grunt, 1, 1, road);
    s.overrideType = c.type;
    s.HP = c.hp;
    s.speed = c.speed;
    s.overrideRscGain = c.overrideRsc;
    s.rscGain = c.rsc;
    UnitCreep* u = sm->SpawnUnit(grunt, 0, road, &s);
    ASSERT_NE(u, nullptr);
    EXPECT_FLOAT_EQ(u->GetFullHP(), c.wantHP) << c.name;
    EXPECT_FLOAT_EQ(u->hp, c.wantHP) << c.name;
    EXPECT_FLOAT_EQ(u->GetSpeed(), c.wantSpeed) << c.name;
    EXPECT_EQ(u->rscGainOnDestroyed, c.wantBounty) << c.name;
    // Returning the creep to the pool makes the next case reuse it, with the changed values still
    // on it unless the spawn starts again from the template.
    ObjectPoolManager::Unspawn(u->gameObject());
  }
  UnitCreep* plain = sm->SpawnUnit(grunt, 0, road, nullptr);
  EXPECT_FLOAT_EQ(plain->GetFullHP(), 100) << "no sub-wave: template values";
  EXPECT_EQ(plain->rscGainOnDestroyed, std::vector<int>({5, 1}));
}

TEST_F(SpawnManagerTest, AClearedWavePaysItsRewardOnce) {
  GameControl* gc = Control(10);
  Bank({0, 0});
  Path* road = Road();
  UnitCreep* grunt = Template("Grunt", 10, 1, {5, 0});
  Wave w1 = WaveOf({Sub(grunt, 2, 0.1f, road)}, 5, {40, 2});
  // The wave pays 40 and 2 in resources and 3 life, on top of a bounty of 5 for each creep. Life
  // starts at 10, so one payment gives 13 and a second would show as 16.
  w1.lifeGainOnCleared = 3;
  Spawner(Mode::Cleared, {w1, WaveOf({Sub(grunt, 1, 0.1f, road)})});
  Wake();
  SpawnManager::Spawn();
  ASSERT_TRUE(RunUntil([&] { return W(0).spawned; }, 5));
  std::vector<UnitCreep*> creeps = Live();
  creeps[0]->Destroyed(true, true);
  EXPECT_FALSE(W(0).IsCleared());
  EXPECT_EQ(Gold(), 5) << "bounty";
  creeps[1]->Destroyed(true, true);
  EXPECT_TRUE(W(0).IsCleared());
  EXPECT_EQ(Gold(), 50) << "two bounties and the wave's 40";
  EXPECT_EQ(RscManager::GetResourceList()[1], 2);
  EXPECT_EQ(gc->life, 13);

  // A creep joining the cleared wave is reported, and its end pays nothing more.
  UnitCreep* late = Walk(grunt, road, 0);
  // Registers the extra creep with wave 0, whose count had already come down to nothing. Its death
  // brings the count back to zero, and the reward must not follow a second time: 50 + 5 = 55.
  SpawnManager::SubUnitSpawned(late);
  EXPECT_TRUE(Logged("Spawning subwave for cleared wave?"));
  late->Destroyed(true, true);
  EXPECT_TRUE(Logged("Error? Wave already cleared?"));
  EXPECT_EQ(Gold(), 55) << "only the late creep's bounty";
  EXPECT_EQ(gc->life, 13);
}

TEST_F(SpawnManagerTest, StartFromWavePaysTheSkippedWavesAndTheLevelCanStillBeWon) {
  Control();
  Bank({0, 0});
  Path* road = Road();
  UnitCreep* grunt = Template("Grunt", 10, 1, {5, 7});
  std::vector<Wave> waves;
  // The two waves to be skipped hold ten creeps each and the others one, so the payment shows
  // which waves were counted.
  for (int i = 0; i < 4; ++i) waves.push_back(WaveOf({Sub(grunt, i < 2 ? 10 : 1, 0.1f, road)}, 1));
  SpawnManager* sm = Spawner(Mode::Cleared, waves);
  // Counted from 1: a value of 3 skips the waves at index 0 and 1, and the current index then
  // stands at 1 so that the next call brings index 2.
  sm->startFromWave = 3;
  Wake();
  // The skipped waves are paid for as the manager runs its first frame, so one frame is stepped
  // before the bank is read.
  w.StepFrames(1);
  EXPECT_EQ(Gold(), 100) << "2 waves x 10 creeps x 5, first resource only";
  EXPECT_EQ(RscManager::GetResourceList()[1], 0);
  EXPECT_EQ(SpawnManager::GetCurrentWaveIndex(), 1);

  SpawnManager::Spawn();
  EXPECT_EQ(hub.newWaves, std::vector<int>({3}));
  ASSERT_TRUE(RunUntil([&] { return W(2).spawned; }, 5));
  KillAll();
  ASSERT_TRUE(RunUntil([&] { return hub.newWaves.size() == 2; }, 3)) << "countdown calls the fourth";
  EXPECT_EQ(hub.newWaves.back(), 4);
  ASSERT_TRUE(RunUntil([&] { return W(3).spawned; }, 5));
  // The skipped waves never spawned and so never cleared. The win must still come when the last
  // wave is cleared.
  KillAll();
  EXPECT_TRUE(GameControl::IsGameOver());
  EXPECT_EQ(hub.gameOvers, std::vector<bool>({true}));
}

TEST_F(SpawnManagerTest, StartFromWaveBeyondTheWavesStartsAtTheLast) {
  Control();
  Bank({0, 0});
  Path* road = Road();
  UnitCreep* grunt = Template("Grunt", 10, 1, {5, 0});
  SpawnManager* sm =
      Spawner(Mode::Spawned, {WaveOf({Sub(grunt, 1, 0.1f, road)}), WaveOf({Sub(grunt, 1, 0.1f, road)})});
  sm->startFromWave = 9;
  Wake();
  w.StepFrames(1);
  EXPECT_TRUE(Logged("startFromWave 9 is beyond the 2 waves"));
  // The start is held at the second and last wave, so just the first wave is skipped and paid: 1
  // creep x 5.
  EXPECT_EQ(Gold(), 5);
  SpawnManager::Spawn();
  EXPECT_EQ(hub.newWaves, std::vector<int>({2}));
  SpawnManager::Spawn();
  EXPECT_EQ(hub.newWaves.size(), 1u);
}

// The countdown of 1 s brings the final wave while both creeps of the first are still walking. A
// win therefore needs more than the final wave being cleared: the earlier wave has to be finished
// too.
TEST_F(SpawnManagerTest, TheFinalWaveClearedWhileAnEarlierOneLivesEndsTheLevelWithTheLastCreep) {
  Control(5);
  Bank();
  Path* road = Road();
  UnitCreep* grunt = Template("Grunt", 10, 1);
  Spawner(Mode::Spawned, {WaveOf({Sub(grunt, 2, 0.1f, road)}, 1), WaveOf({Sub(grunt, 1, 0.1f, road)})});
  Wake();
  SpawnManager::Spawn();
  ASSERT_TRUE(RunUntil([&] { return hub.newWaves.size() == 2 && W(1).spawned; }, 5));
  for (UnitCreep* c : Live())
    if (c->waveIdx == 1) c->Destroyed(true, true);
  EXPECT_TRUE(W(1).IsCleared());
  EXPECT_FALSE(GameControl::IsGameOver()) << "the first wave still has two creeps";
  Live().front()->Destroyed(true, true);
  EXPECT_FALSE(GameControl::IsGameOver());
  Live().front()->Destroyed(true, true);
  EXPECT_TRUE(GameControl::IsGameOver());
  EXPECT_TRUE(GameControl::HasPlayerWon());
}

TEST_F(SpawnManagerTest, AWaveThatSpawnsNoCreepIsClearedAndTheLevelGoesOn) {
  Control();
  Bank({0, 0});
  Path* road = Road();
  UnitCreep* grunt = Template("Grunt", 10, 1);
  // A sub-wave without a template spawns nothing, so no death will ever close this wave. It has to
  // be cleared inside the call itself, or the level would hang.
  Wave empty = WaveOf({Sub(nullptr, 4)}, 5, {25, 0});
  Spawner(Mode::None, {WaveOf({Sub(grunt, 1, 0.1f, road)}), empty, WaveOf({Sub(nullptr, 1)})});
  Wake();
  SpawnManager::Spawn();
  ASSERT_TRUE(RunUntil([&] { return W(0).spawned; }, 5));
  KillAll();
  const int enabled = hub.enableSpawn;
  SpawnManager::Spawn();
  ASSERT_EQ(hub.newWaves, std::vector<int>({1, 2}));
  EXPECT_TRUE(Logged("Prefab for sub-wave is unassigned"));
  EXPECT_TRUE(W(1).IsCleared()) << "nothing to wait for";
  // The one creep's bounty of 5 and the reward of 25 make 30.
  EXPECT_EQ(Gold(), 30) << "the bounty and the empty wave's reward";
  EXPECT_EQ(hub.enableSpawn, enabled + 1) << "the player may call again";
  SpawnManager::Spawn();
  EXPECT_TRUE(GameControl::IsGameOver()) << "an empty final wave ends the level";
  EXPECT_TRUE(GameControl::HasPlayerWon());
}

// The mother is the only creep of the only wave. Her three children must join the wave's count
// before it can reach zero, or the wave would clear and the level be won with them still on the
// road.
TEST_F(SpawnManagerTest, CreepsSpawnedOnDestructionKeepTheirWaveOpen) {
  Control();
  Bank({0, 0});
  Path* road = Road();
  // The spider's own 4 hit points and bounty of 2 differ from half the mother's 50 and 20, so the
  // checks below can tell which of the two was used.
  UnitCreep* spider = Template("Spider", 4, 1, {2, 0});
  UnitCreep* mother = Template("Mother", 50, 1, {20, 0});
  mother->spawnOnDestroyed = spider;
  mother->sodCount = 3;
  Spawner(Mode::None, {WaveOf({Sub(mother, 1, 1, road)}, 5, {10, 0})});
  Wake();
  SpawnManager::Spawn();
  ASSERT_TRUE(RunUntil([&] { return W(0).spawned; }, 5));
  Live().front()->Destroyed(true, true);
  ASSERT_EQ(Live().size(), 3u);
  EXPECT_EQ(W(0).activeUnitCount, 3);
  EXPECT_FALSE(W(0).IsCleared());
  EXPECT_FALSE(GameControl::IsGameOver());
  for (UnitCreep* c : Live()) {
    EXPECT_EQ(c->waveIdx, 0);
    EXPECT_FLOAT_EQ(c->GetFullHP(), 25) << "half the mother's hit points";
    EXPECT_EQ(c->rscGainOnDestroyed, std::vector<int>({10, 0})) << "half her bounty";
  }
  KillAll();
  EXPECT_TRUE(W(0).IsCleared());
  // The mother's 20, three children at 10 each and the wave's 10 make 60.
  EXPECT_EQ(Gold(), 20 + 3 * 10 + 10);
  EXPECT_TRUE(GameControl::IsGameOver());
}

TEST_F(SpawnManagerTest, AutoStartCallsTheFirstWaveAfterTheTimer) {
  Control();
  Bank();
  Path* road = Road();
  UnitCreep* grunt = Template("Grunt", 10, 1);
  SpawnManager* sm = Spawner(Mode::Spawned, {WaveOf({Sub(grunt, 1, 1, road)})});
  sm->autoStart = true;
  sm->startTimer = 2;
  Wake();
  // The two runs stop at 1.9 and 2.1 s, just before and just after the 2 s timer.
  Run(1.9);
  EXPECT_FALSE(GameControl::HasGameStarted());
  Run(0.2);
  EXPECT_EQ(hub.newWaves, std::vector<int>({1}));
}

TEST_F(SpawnManagerTest, RangeQueriesFilterByTargetGroup) {
  Control();
  Bank();
  Path* road = Road();
  UnitCreep* grunt = Template("Grunt", 10, 0.01f);
  UnitCreep* bat = Template("Bat", 10, 0.01f);
  // Size and flight are set on the template, so the spawned bat carries them. The low speed leaves
  // both creeps practically at the start of the road when the ranges are measured.
  bat->flying = true;
  bat->unitRadius = 1;
  Spawner(Mode::Spawned, {WaveOf({Sub(grunt, 1, 1, road), Sub(bat, 1, 1, road)})});
  Wake();
  SpawnManager::Spawn();
  Run(0.2);
  ASSERT_EQ(Live().size(), 2u);
  using G = Unit::_TargetGroup;
  const eng::Vec3 at(1.5f, 0, 0);  // 1.5 from both: the grunt's radius 0.25 misses range 1
  // A creep counts when its distance is within range plus its radius. At 1.5 the bat is reached
  // with 1 + 1 = 2, but the grunt is not with 1 + 0.25 = 1.25; a range of 1.3 gives the grunt 1.55
  // and takes in both.
  EXPECT_EQ(SpawnManager::GetUnitsWithinRange(at, 1, G::All).size(), 1u);
  EXPECT_EQ(SpawnManager::GetUnitsWithinRange(at, 1.3f, G::All).size(), 2u);
  EXPECT_EQ(SpawnManager::GetUnitsWithinRange(at, 1.3f, G::Air).size(), 1u);
  EXPECT_TRUE(SpawnManager::GetUnitsWithinRange(at, 1.3f, G::Air).front()->IsFlying());
  EXPECT_FALSE(SpawnManager::GetUnitsWithinRange(at, 1.3f, G::Ground).front()->IsFlying());
}

TEST_F(SpawnManagerTest, ASecondManagerStaysInertAndTheFirstRuns) {
  Control();
  Bank();
  Path* road = Road();
  UnitCreep* grunt = Template("Grunt", 10, 1);
  SpawnManager* first = Spawner(Mode::Spawned, {WaveOf({Sub(grunt, 1, 1, road)})});
  // The second manager has two waves, so a total of 1 below shows that the first one's list is in
  // use.
  Spawner(Mode::Spawned, {WaveOf({Sub(grunt, 5, 1, road)}), WaveOf({})});
  Wake();
  EXPECT_EQ(SpawnManager::instance.get(), first);
  EXPECT_TRUE(Logged("Error, there are multiple instance of SpawnManager in the scene"));
  EXPECT_EQ(SpawnManager::GetTotalWaveCount(), 1);
}

TEST_F(SpawnManagerTest, WithNoWaveLeftACallIsRefusedWithAWarning) {
  Control();
  Bank();
  Spawner(Mode::None, {});
  Wake();
  SpawnManager::Spawn();
  EXPECT_TRUE(Logged("there is no wave left to call"));
  // The refusal has to come before the game is started, or an empty level would be running with
  // nothing to finish it.
  EXPECT_FALSE(GameControl::HasGameStarted());
  EXPECT_TRUE(hub.newWaves.empty());
}

TEST_F(SpawnManagerTest, TheNextLevelsManagerRegistersAfterTheFirstIsGone) {
  Control();
  Bank();
  Spawner(Mode::None, {WaveOf({})});
  Wake();
  SpawnManager* first = SpawnManager::instance.get();
  ASSERT_NE(first, nullptr);
  // A second level, loaded in its place.
  Control();
  Bank();
  SpawnManager* second = Spawner(Mode::Cleared, {WaveOf({}), WaveOf({})});
  Wake();
  EXPECT_EQ(SpawnManager::instance.get(), second);
  // The warning would appear if the first manager still held the shared instance when the second
  // one woke.
  EXPECT_FALSE(Logged("multiple instance of SpawnManager"));
  EXPECT_EQ(SpawnManager::GetTotalWaveCount(), 2);
}

// The level is built without a path and the sub-wave names none, so its three creeps cannot be
// placed. The sub-wave must still report itself as done, or the wave would wait for them forever.
TEST_F(SpawnManagerTest, NoStartPathSkipsTheSubWaveAndTheWaveStillCompletes) {
  Control();
  Bank();
  UnitCreep* grunt = Template("Grunt", 10, 1);
  Spawner(Mode::Spawned, {WaveOf({Sub(grunt, 3, 0.1f)})});
  Wake();
  SpawnManager::Spawn();
  Run(0.5);
  EXPECT_TRUE(Logged("no start path for a sub-wave of wave-0"));
  EXPECT_TRUE(W(0).spawned);
  EXPECT_TRUE(GameControl::IsGameOver()) << "the only wave had nothing to spawn";
}

}  // namespace
}  // namespace vorn
