// The analytics events of a level's plays, on the shipped level2: a start on the first frame,
// an end at the game over with the level name first and the result second (the stars of a win,
// "0" for a loss), and a new start when the level is played again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "game/core/game_control.h"
#include "game/core/vorn.h"
#include "game/core/vorn_adapter.h"
#include "game/frontend/analytics_event_manager.h"
#include "game/register_types.h"
#include "tests/support/test_world.h"

namespace vorn {
namespace {

using eng::Analytics;
using eng::AnalyticsEvent;

// Builds the expected event lists and compares them whole with what the test world's analytics
// recorded, so a missing, extra or misordered event or parameter fails. The fixture prepares
// types, asset root and scene loader once, then each test steps frames by hand, since events are
// checked only after a frame has run. One test does without the shipped level and assembles the
// reporting objects itself.
AnalyticsEvent Start(const std::string& level) {
  return {Analytics::kLevelStart, {{Analytics::kLevelName, level}}};
}
AnalyticsEvent End(const std::string& level, const std::string& success) {
  return {Analytics::kLevelEnd, {{Analytics::kLevelName, level}, {Analytics::kSuccess, success}}};
}

class AnalyticsEvents : public ::testing::Test {
 protected:
  AnalyticsEvents() {
    RegisterGameTypes();
    eng::Resources::SetRoot(eng::TestWorld::SourceDir() + "/assets");
    eng::InstallSceneLoader();
  }
  // Replaces the world's scene with a freshly loaded level2 and runs one frame, in which the start
  // event is expected.
  void PlayLevel2() {
    std::vector<std::string> errors;
    auto scene = eng::LoadSceneFile(eng::TestWorld::SourceDir() + "/assets/scenes/level2.json", &errors);
    ASSERT_TRUE(scene);
    w.Use(std::move(scene));
    w.StepFrames(1);
  }
  eng::TestWorld w;
};

TEST_F(AnalyticsEvents, APlayReportsItsStartAndItsResult) {
  struct Case {
    int lifeLost;  // of 20
    const char* success;
  };
  // The losses sit on both sides of each change in rating: 15 lives left give three stars and 14
  // give two, 7 give two and 6 give one, and 0 is a loss.
  for (const Case c :
       {Case{0, "3"}, Case{5, "3"}, Case{6, "2"}, Case{13, "2"}, Case{14, "1"}, Case{20, "0"}}) {
    // All cases share one world, so events of the previous case would otherwise break the exact
    // comparison.
    w.analytics().Clear();
    PlayLevel2();
    ASSERT_NE(eng::FindObjectOfType<AnalyticsEventManager>(), nullptr) << "the level reports its plays";
    EXPECT_EQ(w.analytics().Events(), std::vector<AnalyticsEvent>{Start("level2")}) << c.lifeLost;
    if (c.lifeLost) GameControl::LostLife(c.lifeLost);
    GameControl::EndGame();
    w.StepFrames(1);
    EXPECT_EQ(w.analytics().Events(),
              (std::vector<AnalyticsEvent>{Start("level2"), End("level2", c.success)}))
        << "life lost " << c.lifeLost;
  }
}

TEST_F(AnalyticsEvents, PlayingAgainReportsANewStart) {
  PlayLevel2();
  GameControl::RestartLevel();
  // Stops as soon as a second event arrives, and gives up after five frames. No end event may
  // stand between the two starts.
  for (int i = 0; i < 5 && w.analytics().Events().size() < 2; ++i) w.StepFrames(1);
  EXPECT_EQ(w.analytics().Events(), (std::vector<AnalyticsEvent>{Start("level2"), Start("level2")}));
}

TEST_F(AnalyticsEvents, AWinWithoutTheLevelAdapterIsRatedByTheLifeLeft) {
  eng::GameObject* go = w.scene().CreateObject("Analytics");
  go->AddComponent<AnalyticsEventManager>();
  GameControl* gc = w.scene().CreateObject("GameControl")->AddComponent<GameControl>();
  // Set before the first frame; the win below must then be rated "2".
  gc->life = 8;
  w.StepFrames(1);
  VORN::OnGameOver(true);
  ASSERT_EQ(w.analytics().Events().size(), 2u);
  // Event 0 is the start and event 1 the end, whose second parameter is the result.
  EXPECT_EQ(w.analytics().Events()[1].params.at(1).second, "2");
  EXPECT_TRUE(w.log().Contains("no level adapter"));
}

}  // namespace
}  // namespace vorn
