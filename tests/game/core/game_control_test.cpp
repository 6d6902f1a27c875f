/*
 * Checks how a level's controller keeps life, ends the game and leaves for another scene. Most
 * tests build a controller with MakeLevel, act through the static calls or fixed steps, and
 * compare both the life field and the events gathered in LifeLog. The tests that loop over a table
 * play several levels in one body, so each round first resets the game's statics. The last test
 * builds its own named scene and swaps in a scene loader that records what it is asked for.
 */
#include "game/core/game_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "game/content/rsc_db.h"
#include "game/core/object_pool_manager.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "tests/game/core/game_test.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

// Keeps each announcement in order, so a test can tell a missing event from a doubled one as well
// as check the values.
struct LifeLog {
  std::vector<int> lives;
  std::vector<bool> gameOvers;
  void OnLife(int l) { lives.push_back(l); }
  void OnGameOver(bool won) { gameOvers.push_back(won); }
};

class GameControlTest : public test::GameTest {
 protected:
  // The fields are set between creating the component and Wake, so the controller starts up with
  // them already in place. Subscribing comes after Wake, which keeps anything announced during
  // start-up out of the log.
  GameControl* MakeLevel(int life, bool capLife = false, int lifeCap = 10) {
    eng::GameObject* go = Building().CreateObject("GameControl");
    GameControl* gc = go->AddComponent<GameControl>();
    gc->life = life;
    gc->capLife = capLife;
    gc->lifeCap = lifeCap;
    Wake();
    VORN::onLifeChangedE.Subscribe(&events, &LifeLog::OnLife);
    VORN::onGameOverE.Subscribe(&events, &LifeLog::OnGameOver);
    return gc;
  }
  // Subscribed by address, so a test empties it by assigning a new LifeLog to it and the
  // subscription still reaches the same object.
  LifeLog events;
};

// Nothing here creates the pool object, so it has to come from waking the controller. Waking alone
// does not start the game; that takes StartGame.
TEST_F(GameControlTest, CreationRegistersAndBringsUpThePool) {
  GameControl* gc = MakeLevel(10);
  EXPECT_EQ(GameControl::instance.get(), gc);
  ASSERT_TRUE(ObjectPoolManager::instance);
  EXPECT_EQ(ObjectPoolManager::instance->gameObject()->name(), "ObjectPoolManager");
  EXPECT_FALSE(GameControl::HasGameStarted());
  GameControl::StartGame();
  EXPECT_TRUE(GameControl::HasGameStarted());
  EXPECT_TRUE(GameControl::IsGamePlaying());
  EXPECT_FALSE(GameControl::IsGamePaused());
}

// Life changes: start life, cap settings, the call, then life and events.
struct LifeCase {
  const char* what;
  int life;
  bool capLife;
  int lifeCap;
  enum Op { Gain, Lose, Cap } op;
  int value;
  int lifeAfter;
  // The announced values are the new life, not the change: gaining 20 on 5 expects {25}. An empty
  // list means that no event may be raised.
  std::vector<int> events;
  bool over;
};

// The cap rows move cap and life together. Cap 10 - 3 = 7 pulls life 10 down to 7; cap 10 + 3 = 13
// leaves room for life 6 + 3 = 9; cap 5 - 7 falls below 0, so life stops at 0 and the level is
// lost. For a plain gain, 8 + 5 = 13 is cut to 10, and the event carries 10.
TEST_F(GameControlTest, LifeChangesClampAndAnnounce) {
  const std::vector<LifeCase> cases = {
      {"gain 0 raises nothing", 5, false, 10, LifeCase::Gain, 0, 5, {}, false},
      {"lose 0 raises nothing", 5, false, 10, LifeCase::Lose, 0, 5, {}, false},
      {"gain without cap", 5, false, 10, LifeCase::Gain, 20, 25, {25}, false},
      {"gain at the cap does nothing", 10, true, 10, LifeCase::Gain, 5, 10, {}, false},
      {"gain 2 below the cap adds 2", 8, true, 10, LifeCase::Gain, 5, 10, {10}, false},
      {"lose more than left: 0, then lost", 3, false, 10, LifeCase::Lose, 7, 0, {0}, true},
      {"lose some", 9, false, 10, LifeCase::Lose, 2, 7, {7}, false},
      {"negative gain clamps at 0 and ends the level", 2, false, 10, LifeCase::Gain, -5, 0, {0}, true},
      {"cap -3 lowers life to the cap", 10, true, 10, LifeCase::Cap, -3, 7, {7}, false},
      {"cap +3 also adds 3 life", 6, true, 10, LifeCase::Cap, 3, 9, {9}, false},
      {"cap change without capLife does nothing", 6, false, 10, LifeCase::Cap, 3, 6, {}, false},
      {"cap 0 does nothing", 6, true, 10, LifeCase::Cap, 0, 6, {}, false},
      {"cap below 0 ends the level at life 0", 4, true, 5, LifeCase::Cap, -7, 0, {0}, true},
  };
  for (const LifeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // MakeLevel subscribes the same log again in each round, so the earlier subscription must be
    // gone by then, or one change would be logged twice.
    ResetGameStatics();
    events = LifeLog{};
    GameControl* gc = MakeLevel(c.life, c.capLife, c.lifeCap);
    switch (c.op) {
      case LifeCase::Gain:
        GameControl::GainLife(c.value);
        break;
      case LifeCase::Lose:
        GameControl::LostLife(c.value);
        break;
      case LifeCase::Cap:
        GameControl::ModifyLifeCap(c.value);
        break;
    }
    EXPECT_EQ(gc->life, c.lifeAfter);
    EXPECT_EQ(events.lives, c.events);
    EXPECT_EQ(GameControl::IsGameOver(), c.over);
    if (c.over) {
      // One entry, and it is false: the level ended once, as a loss.
      EXPECT_EQ(events.gameOvers, std::vector<bool>{false});
      EXPECT_FALSE(GameControl::HasPlayerWon());
    }
  }
}

// Ending with life left counts as a win. Neither the second EndGame nor the later drop to 0 may
// announce another end or turn the win into a loss.
TEST_F(GameControlTest, EndGameRunsOnceAndLogsTheOutcome) {
  MakeLevel(4);
  GameControl::EndGame();
  GameControl::EndGame();
  GameControl::LostLife(10);  // life reaches 0 after the end: no second end
  EXPECT_EQ(events.gameOvers, std::vector<bool>{true});
  EXPECT_TRUE(GameControl::HasPlayerWon());
  EXPECT_EQ(w.log().Count("Game Over True    Over"), 1);
  // The shorter text also matches a line with another outcome, so this rules out a loss logged
  // after the win.
  EXPECT_EQ(w.log().Count("Game Over"), 1);
}

// Regeneration at 0.5 life/s with 0.5 s steps puts 0.25 in the accumulator per step (exact in
// binary): 1.0 after four steps adds nothing yet, the fifth step (1.25) adds one.
struct RegenCase {
  const char* what;
  float lifeRegen;
  float mul;
  int steps;
  int gained;
  int events;
};

TEST_F(GameControlTest, RegenerationCreditsOnlyAboveOne) {
  const std::vector<RegenCase> cases = {
      {"exactly 1 adds nothing", 0.5f, 1, 4, 0, 0},
      {"above 1 adds one", 0.5f, 1, 5, 1, 1},
      {"one event per credited step", 0.5f, 1, 10, 2, 2},
      {"multiplier 2 doubles", 0.5f, 2, 3, 1, 1},
      {"two at once: one event", 5.0f, 1, 1, 2, 1},
      {"negative rate never removes life", -2.0f, 1, 10, 0, 0},
  };
  for (const RegenCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGameStatics();
    events = LifeLog{};
    w.clock().fixedDeltaTime = 0.5;
    GameControl* gc = MakeLevel(3);
    gc->regenLife = true;
    gc->lifeRegen = c.lifeRegen;
    gc->lifeRegenMul = c.mul;
    // Called by hand rather than through the clock, so the number of steps is exact.
    for (int i = 0; i < c.steps; ++i) gc->FixedUpdate();
    EXPECT_EQ(gc->life - 3, c.gained);
    EXPECT_EQ(static_cast<int>(events.lives.size()), c.events);
  }
}

TEST_F(GameControlTest, RegenerationStopsAtTheCapAndNoLifeComesAfterTheEnd) {
  w.clock().fixedDeltaTime = 0.5;
  GameControl* gc = MakeLevel(9, true, 10);
  gc->regenLife = true;
  gc->lifeRegen = 4;  // 2 per step
  // 9 + 2 = 11 is cut to the cap of 10. The second step changes nothing, so the log still holds
  // one event.
  gc->FixedUpdate();
  EXPECT_EQ(gc->life, 10) << "capped";
  gc->FixedUpdate();
  EXPECT_EQ(events.lives, std::vector<int>{10});

  gc->capLife = false;
  GameControl::LostLife(10);
  ASSERT_TRUE(GameControl::IsGameOver());
  // At 2 per step, five steps would bring back 10 life if regeneration still ran.
  for (int i = 0; i < 5; ++i) gc->FixedUpdate();
  EXPECT_EQ(gc->life, 0) << "no life comes back behind the game-over screen";
  GameControl::GainLife(3);  // a creep killed, a wave cleared after the loss
  EXPECT_EQ(gc->life, 0) << "nor from a kill";
  EXPECT_FALSE(GameControl::HasPlayerWon());
}

TEST_F(GameControlTest, RegenerationRunsInTheFixedStep) {
  GameControl* gc = MakeLevel(3);
  gc->regenLife = true;
  gc->lifeRegen = 1.5f;  // 0.03 per 0.02 s step: above 1 after 34 steps, again after 67
  // Here the world's clock drives FixedUpdate instead of the test. One second is 50 steps, between
  // the first credit at 34 and the second at 67, so exactly one life is added.
  w.StepSeconds(1.0);
  EXPECT_EQ(gc->life, 4);
}

TEST_F(GameControlTest, ModifiersOfRegenerationAdd) {
  GameControl* gc = MakeLevel(3);
  GameControl::ModifyLifeRegen(1.5f);
  // The multiplier starts at 1: adding 0.5 gives 1.5, where multiplying would give 0.5.
  GameControl::ModifyLifeRegenMultiplier(0.5f);
  EXPECT_FLOAT_EQ(gc->lifeRegen, 1.5f);
  EXPECT_FLOAT_EQ(gc->lifeRegenMul, 1.5f) << "additive, not multiplied";
}

TEST_F(GameControlTest, HighestLevelIdKeepsTheMaximumAcrossLevels) {
  // Wake hands the pending scene over, so each round builds a new scene with its own controller.
  // The maximum goes 3, 3, 5, 5: a lower ID later on does not pull it down.
  for (int id : {3, 1, 5, 2}) {
    eng::GameObject* go = Building().CreateObject("GameControl");
    go->AddComponent<GameControl>()->levelID = id;
    Wake();
  }
  EXPECT_EQ(GameControl::GetHighestLevelID(), 5);
  ResetGameStatics();
  EXPECT_EQ(GameControl::GetHighestLevelID(), 0);
}

TEST_F(GameControlTest, InvalidActionShowsTheMessage) {
  MakeLevel(3);
  std::vector<std::string> shown;
  struct Ui {
    std::vector<std::string>* shown;
    void Display(const std::string& m) { shown->push_back(m); }
  } ui{&shown};
  VORN::onPopupMessageE.Subscribe(&ui, &Ui::Display);
  GameControl::InvalidAction("Insufficient Gold");
  EXPECT_EQ(shown, std::vector<std::string>{"Insufficient Gold"});
}

// With no controller, a loss of 3 must not be taken for life running out, and GetLife falls back
// to 0.
TEST_F(GameControlTest, StaticOperationsWithoutAControllerAreHarmless) {
  w.scene();
  GameControl::LostLife(3);
  GameControl::GainLife(3);
  GameControl::EndGame();
  EXPECT_FALSE(GameControl::IsGameOver());
  EXPECT_EQ(GameControl::GetLife(), 0);
}

// Leaving: which scene is asked for, the log text, the stored key, the time scale, and where
// the buttons go while the main menu or the next level is not there yet (the level restarts
// and the next scene is told why).
TEST_F(GameControlTest, LeavingLoadsTheRightSceneAndResetsTheTimeScale) {
  struct Case {
    void (*op)();
    const char* log;
    // Names of the scene files that exist in this round; they decide where the button leads.
    std::vector<const char*> scenesThere;
    const char* scene;
    bool openMap;
    bool notice;
  };
  // NextLevel prefers the map even when level5 exists, and then stores OpenMap. Without the map it
  // goes straight to level5, and without either it restarts level4 with a notice. MainMenu does
  // not fall back to level5: the last row restarts level4 although level5 is there.
  const std::vector<Case> cases = {
      {&GameControl::RestartLevel, "Restart level", {"level4"}, "level4", false, false},
      {&GameControl::NextLevel, "load next level", {"level4", "Map", "level5"}, "Map", true, false},
      {&GameControl::MainMenu, "load main menu", {"level4", "Map"}, "Map", false, false},
      {&GameControl::NextLevel, "load next level", {"level4", "level5"}, "level5", false, false},
      {&GameControl::NextLevel, "load next level", {"level4"}, "level4", false, true},
      {&GameControl::MainMenu, "load main menu", {"level4", "level5"}, "level4", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.log) + " -> " + c.scene);
    ResetGameStatics();
    w.store().DeleteAll();
    eng::test::TempDir assets;
    // The content is an empty object because the loader below builds scenes from the name alone;
    // what counts is that the file exists.
    for (const char* name : c.scenesThere) assets.Write(std::string("scenes/") + name + ".json", "{}");
    eng::Resources::SetRoot(assets.Path());
    std::vector<std::string> asked;
    // The loader holds a reference to this round's list, so it has to be removed at the end of the
    // round, before the list is destroyed.
    eng::SceneManager::SetLoader([&asked](const std::string& name, std::string*) {
      asked.push_back(name);
      return std::make_unique<eng::Scene>(name);
    });
    // MakeLevel is not used because the scene needs the name level4, which a restart has to ask
    // for again.
    auto s = std::make_unique<eng::Scene>("level4");
    GameControl* gc = s->CreateObject("GameControl")->AddComponent<GameControl>();
    gc->mainMenuName = "Map";
    gc->nextLevelName = "level5";
    w.Use(std::move(s));
    // Starts from a stopped clock, so a scale of 1 afterwards can come only from the operation.
    eng::Time::SetTimeScale(0);
    // Commits are compared as a difference, which leaves out those made before the operation.
    const int commits = w.store().CommitCount();
    c.op();
    EXPECT_TRUE(w.log().Contains(c.log));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(w.store().HasKey("OpenMap"), c.openMap);
    EXPECT_EQ(w.store().CommitCount() - commits, c.openMap ? 1 : 0);
    EXPECT_EQ(VORN::nextSceneMessages.size(), c.notice ? 1u : 0u);
    // The request is checked after a frame has been stepped, and the list must hold that one scene
    // and no second request.
    w.StepFrames(1);
    EXPECT_EQ(asked, std::vector<std::string>{c.scene});
    EXPECT_EQ(eng::SceneManager::ActiveName(), c.scene);
    eng::SceneManager::SetLoader(nullptr);
  }
}

}  // namespace
}  // namespace vorn
