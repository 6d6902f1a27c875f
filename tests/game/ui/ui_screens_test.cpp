// The level's modals and notices without a renderer: the shared pause hold whatever order
// pausing modals close in, the Back key on the topmost modal, the notice items, the new-enemy
// badges and their stored list, scripted messages that do or do not pause, the game-over
// result and the star rating kept per level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/key_value_store.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/abilities/ability.h"
#include "game/content/damage_table_db.h"
#include "game/core/game_control.h"
#include "game/core/vorn.h"
#include "game/core/vorn_adapter.h"
#include "game/ui/ui_enemy_info.h"
#include "game/ui/ui_game_over_screen.h"
#include "game/ui/ui_message.h"
#include "game/ui/ui_modal.h"
#include "game/ui/ui_tooltip.h"
#include "game/units/unit_creep.h"
#include "tests/engine/ui/ui_fixture.h"

namespace vorn {
namespace {

using eng::GameObject;
using eng::Time;

// Builds modals and notices from plain boxes and drives them through their static calls and
// buttons. Components are wired right after they are added, and the test then steps one frame so
// that they start before anything is shown. What the tests mostly observe is the global time
// scale, which the open modals share, so a test that changes it must do so after that first frame.
class UIScreens : public eng::UiTest {
 protected:
  eng::Text* TextObj(const std::string& name, GameObject* parent) {
    return Box(name, {0, 0}, {200, 30}, parent, false)->AddComponent<eng::Text>();
  }
  // The child named Text is created before the button component is added, so a button that looks
  // for its label finds one.
  eng::Button* ButtonObj(const std::string& name, GameObject* parent) {
    GameObject* b = Box(name, {0, 0}, {100, 40}, parent);
    TextObj("Text", b);
    return b->AddComponent<eng::Button>();
  }
  // A pausing modal (the exit confirmation is the plainest one).
  UIExitModal* Pausing(const std::string& name) {
    GameObject* go = Box(name, {0, 0}, {1366, 768});
    auto* m = go->AddComponent<UIExitModal>();
    // The button is wired before the first frame, when the modal starts.
    m->noButton = ButtonObj("No", go);
    return m;
  }
  // The notice column and its item template (`messageObj`).
  UIMessage* Notices() {
    GameObject* column = Box("Notices", {400, 500}, {500, 260}, nullptr, false);
    // The template is a child of the column, so clones made beside it are laid out in the same
    // place.
    GameObject* item = Box("TextMessage", {0, 0}, {400, 40}, column);
    TextObj("Text", item);
    auto* notices = column->AddComponent<UIMessage>();
    notices->messageObj = item;
    return notices;
  }
  UIModal* Modal() {
    GameObject* go = Box("Modal", {0, 0}, {1366, 768});
    auto* m = go->AddComponent<UIModal>();
    m->title = TextObj("Title", go);
    m->textMessage = TextObj("Message", go);
    m->button = ButtonObj("OK", go);
    return m;
  }
};

// The speed has to be remembered once for all open modals. If each modal kept its own copy, B
// would have saved 0 when it opened over A, and closing A before B would leave the game at 0. A
// speed of 3 is tried as well as 1, so restoring a fixed 1 would also fail.
TEST_F(UIScreens, PausingModalsClosedInAnyOrderGiveBackTheSpeedBeforeTheFirst) {
  struct Case {
    float speed;
    bool closeFirstOpenedFirst;
  };
  for (const Case c : {Case{1, true}, Case{1, false}, Case{3, true}, Case{3, false}}) {
    UIExitModal* a = Pausing("A");
    UIExitModal* b = Pausing("B");
    w.StepFrames(1);
    Time::SetTimeScale(c.speed);
    a->Show();
    b->Show();
    EXPECT_EQ(Time::timeScale(), 0);
    (c.closeFirstOpenedFirst ? a : b)->Hide();
    EXPECT_EQ(Time::timeScale(), 0) << "one modal still open";
    (c.closeFirstOpenedFirst ? b : a)->Hide();
    EXPECT_EQ(Time::timeScale(), c.speed) << "speed " << c.speed << (c.closeFirstOpenedFirst ? " AB" : " BA");
    EXPECT_FALSE(UIScreen::IsPauseHeld());
    // Both modals are removed, and one frame is stepped to carry that out, before the next case
    // builds its own pair.
    w.scene().Destroy(a->gameObject());
    w.scene().Destroy(b->gameObject());
    w.StepFrames(1);
  }
}

// The topmost modal is the one shown last. Each Back closes exactly one, and the pause lasts until
// the second has gone.
TEST_F(UIScreens, BackClosesTheTopmostModalThenTheOneUnderIt) {
  UIExitModal* a = Pausing("A");
  UIExitModal* b = Pausing("B");
  w.StepFrames(1);
  EXPECT_FALSE(UIScreen::HandleBack()) << "nothing open";
  a->Show();
  b->Show();
  EXPECT_EQ(UIScreen::TopModal(), b);
  EXPECT_TRUE(UIScreen::HandleBack());
  EXPECT_FALSE(b->IsModalOpen());
  EXPECT_TRUE(a->IsModalOpen());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(UIScreen::HandleBack());
  EXPECT_FALSE(UIScreen::AnyModalOpen());
  EXPECT_EQ(Time::timeScale(), 1);
}

// The speed saved by the pause hold is 3, but it is set to 1 while the modal is still open.
// Destroying the modal must drop the hold without writing the saved 3 back.
TEST_F(UIScreens, AModalRemovedWhileOpenLetsTheNextLevelKeepItsOwnSpeed) {
  UIExitModal* a = Pausing("A");
  w.StepFrames(1);
  Time::SetTimeScale(3);
  a->Show();
  Time::SetTimeScale(1);  // as leaving the level does
  w.scene().Destroy(a->gameObject());
  w.StepFrames(1);
  EXPECT_FALSE(UIScreen::IsPauseHeld());
  EXPECT_FALSE(UIScreen::AnyModalOpen());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(UIScreens, AScriptedMessagePausesOnlyWhenAskedAndEveryCloseIsAnnounced) {
  UIModal* m = Modal();
  w.StepFrames(1);
  // Static, because the handler is passed as a plain function pointer and cannot capture a local.
  // It is set to 0 separately so that the count starts afresh if the test runs again in the same
  // process.
  static int closed = 0;
  closed = 0;
  VORN::popupModalClosedE.Subscribe(+[] { ++closed; });
  for (const bool stopTime : {false, true}) {
    // A speed other than 1 shows both outcomes: without a pause it stays 3, and with one it goes
    // to 0 and comes back to 3.
    Time::SetTimeScale(3);
    UIModal::ShowModal("Tip", "Build here", "", stopTime);
    EXPECT_EQ(Time::timeScale(), stopTime ? 0 : 3) << stopTime;
    EXPECT_EQ(m->textMessage->text, "Build here");
    m->button->Press();
    EXPECT_FALSE(UIModal::IsShown());
    EXPECT_EQ(Time::timeScale(), 3) << stopTime;
  }
  EXPECT_EQ(closed, 2);
  // Pressing the button of a closed modal must not raise the event again, so the count stays at 2.
  m->button->Press();  // already closed: nothing more
  EXPECT_EQ(closed, 2);
}

// The message comes from the adapter and not from a call: modalMessage is set before the first
// frame, and the modal opens itself during that frame.
TEST_F(UIScreens, TheOpeningMessagePausesAndClosingItIsAnnouncedOnce) {
  GameObject* vorn = w.scene().CreateObject(VORNAdapter::kObjectName);
  vorn->AddComponent<VORNAdapter>()->modalMessage = "Three roads";
  UIModal* m = Modal();
  static int closed = 0;
  closed = 0;
  VORN::popupModalClosedE.Subscribe(+[] { ++closed; });
  w.StepFrames(1);
  EXPECT_TRUE(UIModal::IsShown());
  EXPECT_EQ(m->textMessage->text, "Three roads");
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(UIScreen::HandleBack()) << "Back closes it as OK does";
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(closed, 1);
  // Closing takes effect at once for the speed and the event, but the object stays active until
  // its fade is over, hence the wait before activeSelf is checked.
  w.StepSeconds(0.5);
  EXPECT_FALSE(m->gameObject()->activeSelf()) << "faded out";
}

// The time scale is 0 throughout, so the notices can disappear only if they count unscaled time.
// They are all still there after 2 s and all gone after 4 s.
TEST_F(UIScreens, SixNoticesUseFiveItemsAndCloneASixthAndAllGoWhilePaused) {
  UIMessage* notices = Notices();
  GameObject* item = notices->messageObj.get();
  w.StepFrames(1);
  ASSERT_EQ(notices->msgList.size(), 5u);
  EXPECT_FALSE(item->activeSelf()) << "the template is hidden until used";
  Time::SetTimeScale(0);  // notices run on real time
  for (int i = 1; i <= 6; ++i) VORN::PopupMessage("Notice " + std::to_string(i));
  ASSERT_EQ(notices->msgList.size(), 6u);
  // The clone's number is its position in the list counted from 1, so the sixth item ends in 6.
  EXPECT_EQ(notices->msgList.back().rootObj->name(), "TextMessage6");
  const std::vector<std::string> shown = notices->ShownMessages();
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown.front(), "Notice 1");
  EXPECT_EQ(shown.back(), "Notice 6");
  w.StepSeconds(2.0);
  EXPECT_EQ(notices->ShownMessages().size(), 6u) << "still readable after two seconds";
  w.StepSeconds(2.0);
  EXPECT_TRUE(notices->ShownMessages().empty());
  VORN::PopupMessage("Insufficient Gold");  // a free item is reused, no new clone
  // Still six: the clone stays in the list after its notice has gone, and the new notice takes a
  // free item.
  EXPECT_EQ(notices->msgList.size(), 6u);
  EXPECT_EQ(notices->ShownMessages(), std::vector<std::string>{"Insufficient Gold"});
}

// The message is queued before any notice column exists. The column takes it over on its first
// frame and must empty the queue, or the following scene would show it again.
TEST_F(UIScreens, ANoticeForTheNextSceneIsShownOnItsFirstFrame) {
  VORN::PopupMessageNextScene("No main menu yet: the level starts again");
  UIMessage* notices = Notices();
  w.StepFrames(1);
  EXPECT_EQ(notices->ShownMessages(), std::vector<std::string>{"No main menu yet: the level starts again"});
  EXPECT_TRUE(VORN::nextSceneMessages.empty());
}

// FactsLine works on a plain Ability, so no scene is needed. Whole numbers print without decimals,
// 8 as 8s, while 12.5 keeps its fraction. In the second half aoeRange is still 2.5, so the radius
// must be left out because of requireTargetSelection and not because of its value.
TEST(UIAbilityTooltip, TellsTheCostTheCooldownAndTheRadiusOfAnAimedStrike) {
  Ability nova;
  nova.cost = 20;
  nova.stats.cooldown = 8;
  nova.stats.aoeRange = 2.5f;
  EXPECT_EQ(UITooltip::FactsLine(nova), "Cost 20 energy   Cooldown 8s   Radius 2.5");
  nova.requireTargetSelection = false;  // a map strike has no radius to tell
  nova.stats.cooldown = 12.5f;
  EXPECT_EQ(UITooltip::FactsLine(nova), "Cost 20 energy   Cooldown 12.5s");
}

// Adds the new-enemy badges and the creep window to the modal fixture. Creeps are announced
// through OnNewSubWave, and the names already met are kept in the store, which outlives a
// destroyed UIEnemyInfo and so lets one test play two levels.
class UIEnemyBadges : public UIScreens {
 protected:
  void SetUp() override {
    UIScreens::SetUp();
    // The table is reached through a static instance, so each test gets a fresh one. Slot 1 is
    // named because the creeps made here have armorType 1.
    DamageTable_DB::instance = std::make_shared<DamageTable_DB>();
    DamageTable_DB::instance->armorTypeList.resize(2);
    DamageTable_DB::instance->armorTypeList[1].name = "Plate";
  }
  UIEnemyInfo* Badges() {
    GameObject* root = Box("EnemyInfo", {0, 0}, {1366, 768}, nullptr, false);
    GameObject* layout = Box("Badges", {0, 300}, {80, 400}, root, false);
    GameObject* badge = Box("NewEnemy", {0, 0}, {76, 76}, layout);
    // The badge needs a button of its own, since pressing it is what opens the creep window.
    badge->AddComponent<eng::Button>();
    Box("Image", {0, 0}, {60, 60}, badge);
    GameObject* modalObj = Box("EnemyModal", {0, 0}, {1366, 768}, root);
    modal = modalObj->AddComponent<UIEnemyModal>();
    modal->title = TextObj("Title", modalObj);
    modal->health = TextObj("Health", modalObj);
    modal->armor = TextObj("Armor", modalObj);
    modal->button = ButtonObj("OK", modalObj);
    // Added last, when the layout, the badge and the window it refers to already exist.
    auto* info = root->AddComponent<UIEnemyInfo>();
    info->layout = layout;
    info->newEnemyItem = badge;
    info->enemyModal = modal;
    return info;
  }
  UnitCreep* Creep(const std::string& name) {
    auto* c = w.scene().CreateObject(name)->AddComponent<UnitCreep>();
    // unitName is the key under which a badge is listed and a kind is remembered, so two creeps
    // with the same name count as one kind.
    c->unitName = name;
    c->statsList.resize(1);
    c->statsList[0].hp = 37.5f;
    c->statsList[0].armorType = 1;
    return c;
  }
  // Set by Badges; a second call in the same test replaces it with the new window.
  UIEnemyModal* modal = nullptr;
};

// A badge lasts 20 seconds of scaled time. The 25 paused seconds must not count, after 19 running
// seconds it is still there, and at 20.5 it is gone.
TEST_F(UIEnemyBadges, AKindMetFirstShowsABadgeForTwentyGameSecondsAndIsRemembered) {
  UIEnemyInfo* info = Badges();
  w.StepFrames(1);
  VORN::OnNewSubWave(Creep("Grunt"));
  ASSERT_EQ(info->warningItems.count("Grunt"), 1u);
  eng::GameObject* badge = info->warningItems["Grunt"].get();
  EXPECT_TRUE(badge->activeSelf());
  VORN::OnNewSubWave(Creep("Grunt"));  // the next sub-wave of the same kind
  EXPECT_EQ(info->warningItems.size(), 1u);
  EXPECT_EQ(w.store().GetString(UIEnemyInfo::SEEN_ENEMIES_KEY), "Grunt");

  Time::SetTimeScale(0);
  w.StepSeconds(25);
  EXPECT_TRUE(badge->activeSelf()) << "badges count game time";
  Time::SetTimeScale(1);
  w.StepSeconds(19);
  EXPECT_TRUE(badge->activeSelf());
  w.StepSeconds(1.5);
  EXPECT_FALSE(badge->activeSelf());
  EXPECT_TRUE(info->warnings.empty());

  // The next level reads the stored list: no badge for a grunt there.
  w.scene().Destroy(info->gameObject());
  // Lets the destruction take effect, so that only the second set of badges answers the next
  // announcements.
  w.StepFrames(1);
  UIEnemyInfo* next = Badges();
  w.StepFrames(1);
  VORN::OnNewSubWave(Creep("Grunt"));
  EXPECT_TRUE(next->warningItems.empty());
  VORN::OnNewSubWave(Creep("Bat"));
  EXPECT_EQ(next->warningItems.size(), 1u);
  EXPECT_EQ(w.store().GetString(UIEnemyInfo::SEEN_ENEMIES_KEY), "Grunt,Bat");
}

// Covers two ways of having no badge: the kind arrives while the object is inactive, which must
// leave it unseen, or its badge is pushed out of a full column, which must still count as seen.
TEST_F(UIEnemyBadges, KindsMetWhileTheBadgesAreOffComeLaterAndAFullColumnLetsTheOldestGo) {
  UIEnemyInfo* info = Badges();
  w.StepFrames(1);
  // Off, as a tutorial has them: nothing piles up and nothing is remembered.
  info->gameObject()->SetActive(false);
  for (const char* name : {"Grunt", "Bat", "Wisp"}) VORN::OnNewSubWave(Creep(name));
  info->gameObject()->SetActive(true);
  w.StepFrames(1);
  EXPECT_TRUE(info->warningItems.empty());
  EXPECT_FALSE(info->IsSeen("Grunt"));
  VORN::OnNewSubWave(Creep("Grunt"));
  EXPECT_EQ(info->warningItems.count("Grunt"), 1u) << "met again with the badges on";

  // The column (400 high) holds five 76-high badges: seven kinds in a row keep the newest five.
  const std::vector<std::string> kinds = {"Bat", "Wisp", "Ogre", "Golem", "Shaman", "Titan"};
  for (const std::string& name : kinds) {
    // Six waits of half a second make 3 s, far below a badge's 20 s, so the oldest badges go for
    // lack of room and not because their time is up.
    w.StepSeconds(0.5);
    VORN::OnNewSubWave(Creep(name));
  }
  // Five badges take 380 of the 400 units and a sixth would need 456, so of the seven kinds Grunt
  // and Bat make room for the last five.
  ASSERT_EQ(info->warningItems.size(), 5u);
  EXPECT_EQ(info->warnings.size(), 5u);
  for (const char* gone : {"Grunt", "Bat"}) EXPECT_EQ(info->warningItems.count(gone), 0u) << gone;
  int shown = 0;
  // Counts the active children of the layout itself, since a badge could be dropped from the lists
  // and still be visible.
  for (eng::Transform* c : info->layout->transform()->children())
    shown += c->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 5) << "the older badges are hidden";
  EXPECT_TRUE(info->IsSeen("Bat")) << "a badge let go early was still shown";
}

// The stored list is joined with commas and one of the names contains a comma, so splitting the
// string would break that name in two. The whole name must be found instead, with a separator or
// an end of the string on both sides.
TEST_F(UIEnemyBadges, ANameWithTheSeparatorIsKnownAfterAReloadAndNotAddedAgain) {
  w.store().SetString(UIEnemyInfo::SEEN_ENEMIES_KEY, "Grunt,Ogre, the Elder,Bat");
  UIEnemyInfo* info = Badges();
  w.StepFrames(1);
  for (const char* name : {"Ogre, the Elder", "Grunt", "Bat"}) {
    VORN::OnNewSubWave(Creep(name));
    EXPECT_TRUE(info->warningItems.empty()) << name;
  }
  // The string must be unchanged; a name that was not recognised would have been appended a second
  // time.
  EXPECT_EQ(w.store().GetString(UIEnemyInfo::SEEN_ENEMIES_KEY), "Grunt,Ogre, the Elder,Bat");
  EXPECT_FALSE(info->IsSeen("Ogre, the")) << "only whole names between separators";
  // This piece ends at the end of the string, but a space comes before it and not a separator, so
  // it is no match.
  EXPECT_FALSE(info->IsSeen("Elder,Bat"));
  // Shares only its first word with a stored name, so it counts as a new kind.
  VORN::OnNewSubWave(Creep("Ogre Chief"));
  EXPECT_EQ(info->warningItems.size(), 1u);
}

TEST_F(UIEnemyBadges, ABadgeOpensThePausingCreepWindowAndGoes) {
  UIEnemyInfo* info = Badges();
  w.StepFrames(1);
  VORN::OnNewSubWave(Creep("Iron Golem"));
  eng::GameObject* badge = info->warningItems["Iron Golem"].get();
  badge->GetComponent<eng::Button>()->Press();
  EXPECT_TRUE(modal->IsModalOpen());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(modal->title->text, "Iron Golem");
  EXPECT_EQ(modal->health->text, "<color=#E0AB45>Health:</color>   37.5");
  EXPECT_EQ(modal->armor->text, "<color=#E0AB45>Armor:</color>   Plate");
  // One frame at time scale 0 is enough to remove the badge, so its removal cannot depend on game
  // time.
  w.StepFrames(1);
  EXPECT_FALSE(badge->activeSelf()) << "pressed badges go at once, even while paused";
  modal->button->Press();
  EXPECT_EQ(Time::timeScale(), 1);
}

// Adds a game-over screen with one object per possible result. The rating comes from GameControl's
// life and is kept in the adapter's stars, so each test creates both of those objects as well.
class UIGameOver : public UIScreens {
 protected:
  UIGameOverScreen* Screen() {
    GameObject* go = Box("GameOver", {0, 0}, {1366, 768});
    auto* s = go->AddComponent<UIGameOverScreen>();
    s->lbGameOverMsg = TextObj("Message", go);
    s->buttonContinue = UIButton(ButtonObj("Continue", go)->gameObject());
    s->buttonRestart = UIButton(ButtonObj("Restart", go)->gameObject());
    // The names given to these four boxes are what the test compares with the expected result, so
    // they must match the strings in its cases.
    s->skull = Box("Skull", {0, 0}, {10, 10}, go);
    s->oneStar = Box("OneStar", {0, 0}, {10, 10}, go);
    s->twoStars = Box("TwoStars", {0, 0}, {10, 10}, go);
    s->threeStars = Box("ThreeStars", {0, 0}, {10, 10}, go);
    return s;
  }
};

// The lives sit on both sides of each limit: 15 still gives three stars and 14 gives two, 7 still
// gives two and 6 gives one. A loss shows the skull instead of a rating.
TEST_F(UIGameOver, TheResultShowsTheRatingOrTheSkullAndContinueOnlyOnAWin) {
  struct Case {
    int life;
    bool won;
    const char* lit;
  };
  GameObject* vorn = w.scene().CreateObject(VORNAdapter::kObjectName);
  auto* adapter = vorn->AddComponent<VORNAdapter>();
  GameControl* gc = w.scene().CreateObject("GameControl")->AddComponent<GameControl>();
  UIGameOverScreen* s = Screen();
  w.StepFrames(1);
  EXPECT_FALSE(s->gameObject()->activeSelf()) << "hidden until the level ends";
  for (const Case c : {Case{20, true, "ThreeStars"}, Case{15, true, "ThreeStars"}, Case{14, true, "TwoStars"},
                       Case{7, true, "TwoStars"}, Case{6, true, "OneStar"}, Case{0, false, "Skull"}}) {
    gc->life = c.life;
    // Clears the rating left by the previous case, so each result is worked out from the life just
    // set.
    adapter->stars = -1;
    UIGameOverScreen::Show(c.won);
    EXPECT_EQ(s->lbGameOverMsg->text, c.won ? "Level Completed " : "Game Over") << c.life;
    // Goes through all four objects, so a result that lights a second one fails too.
    for (const auto* o : {&s->skull, &s->oneStar, &s->twoStars, &s->threeStars})
      EXPECT_EQ((*o)->activeSelf(), (*o)->name() == c.lit) << c.life << " " << (*o)->name();
    EXPECT_EQ(s->buttonContinue.rootObj->activeSelf(), c.won) << c.life;
    EXPECT_EQ(Time::timeScale(), 1) << "the result does not pause";
    // Back reports that it was handled although the screen stays open, so the key does not go on
    // to anything else.
    EXPECT_TRUE(UIScreen::HandleBack()) << "Back is taken";
    EXPECT_TRUE(UIGameOverScreen::IsActive()) << "and changes nothing";
    UIGameOverScreen::Hide();
  }
}

// The stored value may only rise. A win with 8 lives stores 2, the loss leaves it, 15 lives raise
// it to 3, and the last win with 5 lives is worth one star and must not lower it.
TEST_F(UIGameOver, AWinKeepsTheBestRatingOfTheLevel) {
  GameObject* vorn = w.scene().CreateObject(VORNAdapter::kObjectName);
  auto* adapter = vorn->AddComponent<VORNAdapter>();
  GameControl* gc = w.scene().CreateObject("GameControl")->AddComponent<GameControl>();
  w.StepFrames(1);
  const std::string key = VORNAdapter::StarKey();
  struct Case {
    int life;
    bool won;
    int stored;
  };
  for (const Case c : {Case{8, true, 2}, Case{3, false, 2}, Case{15, true, 3}, Case{5, true, 3}}) {
    gc->life = c.life;
    adapter->stars = -1;
    // Raises the game-over event with no result screen in the scene, so storing the rating cannot
    // depend on that screen.
    VORN::OnGameOver(c.won);
    EXPECT_EQ(w.store().GetInt(key), c.stored) << c.life;
  }
}

}  // namespace
}  // namespace vorn
