// The main menu: which banner each map slot gets from the stored ratings (including the
// in-development slot and levels whose scene is not there yet), the shipped "Map" scene filled
// from a seeded store, the open-map key, the sound switch, the exit confirmation on Escape, a
// level banner and the perk button loading their scenes, and the loading screen that gives the
// menu back when a scene does not load. Then the analytics events of a level's plays.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_listener.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_control.h"
#include "game/core/loading_screen.h"
#include "game/core/vorn_adapter.h"
#include "game/frontend/main_menu.h"
#include "game/register_types.h"
#include "game/ui/ui_modal.h"
#include "tests/support/test_world.h"

namespace vorn {
namespace {

using Banner = MainMenuController::Banner;
using Won = std::vector<MainMenuController::LevelSuccessInfo>;

// "2:3*" is level 2 with the three-star banner, clickable; U next playable, D not yet
// available, L locked.
std::string Describe(const std::vector<MainMenuController::SlotPlan>& plan) {
  // Turns a plan into one line of text, so a whole map can be compared as a single string and a
  // mismatch prints readably.
  std::ostringstream os;
  for (const auto& s : plan) {
    // Indexed by the numeric value of the banner, so the order here must match the declaration
    // order of Banner: one, two and three stars first, then U, D and L.
    static const char* kCodes[] = {"1", "2", "3", "U", "D", "L"};
    // tellp() is 0 while nothing is written, so the first slot gets no leading space.
    os << (os.tellp() > 0 ? " " : "") << s.level << ":" << kCodes[static_cast<int>(s.banner)]
       << (s.clickable ? "*" : "");
  }
  return os.str();
}

// Feeds PlanMap plain data, with no scene or store. For example, ratings for levels 1 to 3 on six
// slots make 4 the open one and leave 5 and 6 locked, so the highest is 4.
TEST(MainMenuPlan, BannersFollowTheStoredRatings) {
  struct Case {
    const char* what;
    Won won;
    // 0 in the cases that have no level in development.
    int inDevelopment;
    std::set<int> missing;  // levels without a scene
    int slots;
    const char* plan;
    // The expected output of PlanMap's last argument. It can name a level that is not clickable,
    // as in the in-development case, or one past the slots: 10 after a win on level 9.
    int highest;
  };
  // The rows are filled by position, in the order of the fields above.
  const std::vector<Case> cases = {
      {"fresh install", {}, 0, {}, 5, "1:U* 2:L 3:L 4:L 5:L", 1},
      {"ratings per level, the next one open",
       {{1, 3}, {2, 1}, {3, 2}},
       0,
       {},
       6,
       "1:3* 2:1* 3:2* 4:U* 5:L 6:L",
       4},
      {"a value other than 1 or 2 shows three stars", {{1, 0}, {2, 7}}, 0, {}, 3, "1:3* 2:3* 3:U*", 3},
      {"an unrated level below the highest gets nothing",
       {{1, 2}, {3, 1}},
       0,
       {},
       5,
       "1:2* 3:1* 4:U* 5:L",
       4},
      {"the in-development level is not clickable",
       {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}},
       6,
       {},
       8,
       "1:3* 2:3* 3:3* 4:3* 5:3* 6:D 7:L 8:L",
       6},
      {"in development only when it is the next one", {{1, 3}}, 6, {}, 4, "1:3* 2:U* 3:L 4:L", 2},
      {"missing scenes are not yet available and passed over",
       {},
       0,
       {1, 3, 4},
       5,
       "1:D 2:U* 3:D 4:D 5:L",
       2},
      {"a won level without its scene keeps its stars, unclickable", {{1, 2}}, 0, {1}, 3, "1:2 2:U* 3:L", 2},
      {"nothing left to play", {{1, 3}, {2, 3}}, 0, {3}, 3, "1:3* 2:3* 3:D", 3},
      {"a won level past the slots is still given its banner", {{9, 1}}, 0, {}, 3, "9:1*", 10},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a plan that leaves the output unwritten fails.
    int highest = -1;
    const auto plan = MainMenuController::PlanMap(
        c.won, c.slots, c.inDevelopment, [&](int n) { return !c.missing.count(n); }, &highest);
    EXPECT_EQ(Describe(plan), c.plan) << c.what;
    EXPECT_EQ(highest, c.highest) << c.what;
  }
}

// The keys are stored as 99, 4, 12 and must come back as 4, 12, 99. That is numeric order: sorting
// the key text would put "level12" before "level4".
TEST(MainMenuPlan, TheWonLevelsAreTheLevelKeysFrom1To99) {
  eng::TestWorld w;
  // Just outside the range on both sides, and a suffix that is no number. They hold a valid
  // rating, so only the key can rule them out.
  for (const char* key : {"level0", "level100", "levelx"}) w.store().SetInt(key, 3);
  w.store().SetInt("level99", 2);
  w.store().SetInt("level4", 1);
  w.store().SetInt("level12", 3);
  const Won won = MainMenuController::CollectWon(w.store());
  ASSERT_EQ(won.size(), 3u);
  EXPECT_EQ(won[0].level, 4);
  EXPECT_EQ(won[0].star, 1);
  EXPECT_EQ(won[1].level, 12);
  EXPECT_EQ(won[2].level, 99);
  EXPECT_EQ(won[2].star, 2);
}

// The shipped "Map" scene on a store seeded before it starts.
class MainMenuScene : public ::testing::Test {
 protected:
  // Runs after the members are built, so the world w already exists here. The types, asset root
  // and loader have to be in place before Open() reads the scene.
  MainMenuScene() {
    RegisterGameTypes();
    eng::Resources::SetRoot(eng::TestWorld::SourceDir() + "/assets");
    eng::InstallSceneLoader();
  }

  // Loads the scene into the world and runs its first frame. Seed the store and set beforeStart
  // before calling it. Calling it again on the same store stands for a restart of the game and
  // replaces `menu`.
  MainMenuController* Open() {
    std::vector<std::string> errors;
    auto scene = eng::LoadSceneFile(eng::TestWorld::SourceDir() + "/assets/scenes/Map.json", &errors);
    // ADD_FAILURE does not stop the test, so every load error is listed, even when a scene was
    // still produced.
    for (const std::string& e : errors) ADD_FAILURE() << e;
    if (!scene) return nullptr;
    w.Use(std::move(scene));
    menu = eng::FindObjectOfType<MainMenuController>();
    // Runs before the first frame is stepped, so a changed field is in place when the menu builds
    // its map.
    if (menu && beforeStart) beforeStart(*menu);
    w.StepFrames(1);
    return menu;
  }
  // The banner made in slot "Level" + n, or nullptr.
  eng::GameObject* BannerIn(int level) {
    // Uses `menu` unchecked, so Open() must have succeeded first.
    eng::Transform* slot = menu->levelMapButtons->transform()->Find("Level" + std::to_string(level));
    return slot && slot->childCount() > 0 ? slot->GetChild(0)->gameObject() : nullptr;
  }
  // A missing banner, or one without a Button, counts as not clickable. Where the banner itself
  // matters, assert it separately.
  bool Clickable(eng::GameObject* banner) {
    auto* b = banner ? banner->GetComponent<eng::Button>() : nullptr;
    return b && b->interactable;
  }
  // Holds the key for one frame and releases it for another, so a second call is a fresh press and
  // not the same key still held.
  void PressKey(eng::KeyCode k) {
    eng::Input::InjectKey(k, true);
    w.StepFrames(1);
    eng::Input::InjectKey(k, false);
    w.StepFrames(1);
  }
  // Steps until the active scene is no longer "Map" (at most `frames`).
  void StepWhileOnMap(int frames = 10) {
    // The limit keeps a failed load from looping forever. The caller must check the active scene
    // afterwards.
    for (int i = 0; i < frames && eng::SceneManager::ActiveName() == "Map"; ++i) w.StepFrames(1);
  }

  eng::TestWorld w;
  // Not owned. It belongs to the scene Open() loaded, so after a scene change it has to be looked
  // up again.
  MainMenuController* menu = nullptr;
  std::function<void(MainMenuController&)> beforeStart;
};

TEST_F(MainMenuScene, TheMapShowsTheStoredStarsAndOpensTheNextLevel) {
  w.store().SetInt("level1", 2);
  ASSERT_TRUE(Open());
  // The banners are made when the scene starts, not when the map is opened, so they can be read
  // while the title screen still shows.
  eng::GameObject* first = BannerIn(1);
  ASSERT_TRUE(first) << "level1's slot has a banner";
  EXPECT_EQ(first->name(), "BannerStars2");
  EXPECT_EQ(first->transform()->Find("Text")->gameObject()->GetComponent<eng::Text>()->text, "1");
  eng::GameObject* second = BannerIn(2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->name(), "BannerOpen") << "level2 is next and its scene is there";
  EXPECT_TRUE(Clickable(second));
  for (int n = 3; n <= 7; ++n) {
    eng::GameObject* b = BannerIn(n);
    ASSERT_TRUE(b) << n;
    EXPECT_FALSE(Clickable(b)) << "level " << n << " is locked or not yet available";
  }
  EXPECT_FALSE(menu->mapMenu->activeSelf()) << "the title screen shows first";

  menu->startButton->Press();
  EXPECT_TRUE(menu->mapMenu->activeSelf());
  second->GetComponent<eng::Button>()->Press();
  StepWhileOnMap();
  EXPECT_EQ(eng::SceneManager::ActiveName(), "level2");
  EXPECT_TRUE(GameControl::instance) << "the level runs";
}

TEST_F(MainMenuScene, TheInDevelopmentSlotIsShownAndNotClickable) {
  // Rating levels 1 and 2 makes 3 the next one, the only place where a level shows as in
  // development.
  for (int n = 1; n <= 2; ++n) w.store().SetInt("level" + std::to_string(n), 3);
  beforeStart = [](MainMenuController& m) { m.inDevelopmentLevel = 3; };
  ASSERT_TRUE(Open());
  ASSERT_TRUE(BannerIn(3));
  EXPECT_EQ(BannerIn(3)->name(), "BannerSoon");
  EXPECT_FALSE(Clickable(BannerIn(3)));
  EXPECT_EQ(menu->HighestPlayableLevel(), 3);
  for (int n = 4; n <= 7; ++n) EXPECT_FALSE(Clickable(BannerIn(n))) << n;
}

TEST_F(MainMenuScene, TheOpenMapKeyOpensTheMapOnceAndTheMiddleLevelsMoveTheMap) {
  struct Case {
    int won;  // levels 1..won rated
    bool openMap;
    bool shifted;
  };
  for (const Case c : {Case{0, false, false}, Case{4, true, true}, Case{1, true, false}}) {
    // The three cases share one world, so the ratings of the case before must go first.
    w.store().DeleteAll();
    for (int n = 1; n <= c.won; ++n) w.store().SetInt("level" + std::to_string(n), 2);
    if (c.openMap) w.store().SetString(MainMenuController::kOpenMapKey, "");
    // Taken after seeding, so only commits made by Open() count. Without the key the check below
    // also demands that there are none.
    const int commits = w.store().CommitCount();
    ASSERT_TRUE(Open());
    EXPECT_EQ(menu->mapMenu->activeSelf(), c.openMap) << c.won;
    EXPECT_FALSE(w.store().HasKey(MainMenuController::kOpenMapKey)) << c.won;
    EXPECT_EQ(w.store().CommitCount() > commits, c.openMap) << "the deletion is committed";
    const eng::Vec2 at = eng::RectTransform::Of(menu->levelMapButtons.get())->anchoredPosition();
    // "Shifted" means the buttons sit at exactly (0, 0). With four levels won they do; with none
    // or one they must be somewhere else.
    EXPECT_EQ(at == eng::Vec2(0, 0), c.shifted) << c.won << ": " << at.x;
  }
}

TEST_F(MainMenuScene, TheSoundSwitchStoresMutedOrHalfVolumeAndIsKeptOnTheNextStart) {
  ASSERT_TRUE(Open());
  EXPECT_TRUE(menu->musicOn->gameObject()->activeSelf()) << "sound is on at first";
  EXPECT_FALSE(menu->musicOff->gameObject()->activeSelf());
  menu->musicOn->Press();
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(w.store().GetFloat("VORN_Volume_SFX", -1), 0);
  EXPECT_FALSE(w.store().HasPendingChanges()) << "committed";
  EXPECT_EQ(eng::AudioListener::volume(), 0);

  // The store is kept between the two calls, so the muted state has to come from it.
  ASSERT_TRUE(Open());  // the game started again
  EXPECT_FALSE(menu->musicOn->gameObject()->activeSelf());
  EXPECT_TRUE(menu->musicOff->gameObject()->activeSelf()) << "still muted";
  EXPECT_EQ(eng::AudioListener::volume(), 0);
  menu->musicOff->Press();
  // 0.5 is exact in binary, so comparing with EXPECT_EQ is sound.
  EXPECT_EQ(w.store().GetFloat("VORN_Volume_SFX", -1), 0.5f) << "half, not full";
  EXPECT_TRUE(menu->musicOn->gameObject()->activeSelf());
}

TEST_F(MainMenuScene, EscapeAsksToQuitAndAgainTakesTheQuestionAway) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(menu->exitModal);
  EXPECT_FALSE(menu->exitModal->IsModalOpen());
  PressKey(eng::KeyCode::Escape);
  EXPECT_TRUE(menu->exitModal->IsModalOpen());
  EXPECT_TRUE(menu->exitModal->gameObject()->activeSelf());
  PressKey(eng::KeyCode::Escape);
  EXPECT_FALSE(menu->exitModal->IsModalOpen());
  EXPECT_FALSE(eng::Application::QuitRequested()) << "only the Quit button quits";
}

// Takes one of two paths, depending on whether the PerkMenu scene exists: there and back again, or
// a failed load that leaves the map usable.
TEST_F(MainMenuScene, ThePerkButtonLoadsThePerkMenuOrTheMenuGoesOn) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(menu->perkButton);
  menu->perkButton->Press();
  StepWhileOnMap();
  if (VORNAdapter::SceneExists("PerkMenu")) {
    ASSERT_EQ(eng::SceneManager::ActiveName(), "PerkMenu");
    // Its Map button leads back to the level map, past the title screen.
    auto* back = eng::FindObjectOfType<Example_PerkMenu_LoadScene>();
    ASSERT_TRUE(back && back->backButton);
    // Gives the new scene a frame to start before its button is pressed.
    w.StepFrames(1);
    back->backButton->Press();
    for (int i = 0; i < 10 && eng::SceneManager::ActiveName() != "Map"; ++i) w.StepFrames(1);
    ASSERT_EQ(eng::SceneManager::ActiveName(), "Map");
    // The old pointer belonged to the scene that was left, so the new copy must be found before it
    // is used.
    menu = eng::FindObjectOfType<MainMenuController>();
    ASSERT_TRUE(menu);
    // The key is taken and the map opened when the menu starts, which needs this frame.
    w.StepFrames(1);
    EXPECT_TRUE(menu->mapMenu->activeSelf());
    EXPECT_FALSE(w.store().HasKey(MainMenuController::kOpenMapKey)) << "the menu took the key";
    return;
  }
  // Reached only without the scene: all ten frames have passed and the map is still active.
  EXPECT_EQ(eng::SceneManager::ActiveName(), "Map");
  EXPECT_FALSE(menu->loadingScreenController->IsLoading()) << "the loading screen gives the menu back";
  EXPECT_FALSE(menu->loadingScreenController->loadingImage->activeSelf());
  EXPECT_TRUE(w.log().Contains("PerkMenu")) << "the failed load is reported";
}

TEST_F(MainMenuScene, TheReloadKeyLoadsTheSceneAgain) {
  ASSERT_TRUE(Open());
  // Kept only to compare addresses; it must not be dereferenced after the reload.
  MainMenuController* first = menu;
  PressKey(eng::KeyCode::R);
  w.StepFrames(1);
  EXPECT_EQ(eng::SceneManager::ActiveName(), "Map");
  EXPECT_NE(eng::FindObjectOfType<MainMenuController>(), first) << "a new copy of the scene";
}

}  // namespace
}  // namespace vorn
