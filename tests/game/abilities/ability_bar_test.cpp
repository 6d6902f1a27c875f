// The ability bar on a level with its interface: one button per ability with its use-limit
// label, cooldown fill and "used" overlay; presses that fire, arm or are refused with their
// reason; arming through the input controller in both targeting modes with the pointer on
// the world; cancelling; touch taps; and granted or replacing abilities.

#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "game/abilities/ability_db.h"
#include "game/abilities/ability_manager.h"
#include "game/ui/ui_ability_button.h"
#include "tests/game/ui/ui_level_test.h"

namespace vorn::test {
namespace {

// Builds a level with a hand-made bar, clicks or taps it through the simulated pointer, and reads
// the outcome from the bar, the use counts, the manager's energy and the popups. BuildBar fills
// the catalogue and lays out the scene but starts nothing, so a test can still set the target mode
// before it calls Start. Start is what turns the single template button into one button per
// ability in play. After that, Press lays the buttons out and clicks one, while the touch test
// calls Lay itself and taps.
class AbilityBarTest : public UILevel {
 protected:
  static constexpr int kNova = 1, kStorm = 2;

  // The catalogue is a static instance; a new one per test keeps abilities of an earlier test out
  // of this one.
  AbilityBarTest() { Ability_DB::instance = std::make_shared<Ability_DB>(); }

  // Ability 0 needs a spot (radius 1.5), ability 1 strikes the whole map, three uses.
  void Abilities() {
    Ability nova;
    nova.prefabID = kNova;
    nova.name = "Nova";
    nova.icon = "textures/icons/nova";
    nova.cost = 20;
    nova.stats.aoeRange = 1.5f;
    nova.stats.cooldown = 2;
    nova.stats.damageMin = nova.stats.damageMax = 10;
    // Copied once the shared fields are set, so Storm also costs 20, cools down for 2 s and deals
    // 10. The checks on energy and fill below count on these numbers.
    Ability storm = nova;
    storm.prefabID = kStorm;
    storm.name = "Storm";
    storm.requireTargetSelection = false;
    storm.useLimit = 3;
    Ability blizzard = nova;
    blizzard.prefabID = 3;
    blizzard.name = "Blizzard";
    // Hidden abilities sit in the catalogue but do not come into play, so three entries give two
    // buttons. A later test grants this one by its id, 3.
    blizzard.hideInInspector = true;
    Ability_DB::instance->list = {nova, storm, blizzard};
  }

  void BuildBar(const Options& o, bool withManager = true) {
    Abilities();
    Build(o);
    eng::GameObject* ground = Building().CreateObject("Ground");
    // The pointer's ray needs terrain to land on. Centred at -0.5 and 0.5 high, the box has its
    // top at -0.25, a little under the nodes.
    ground->SetLayer(VORN::GetLayerTerrain());
    ground->transform()->SetPosition(eng::Vec3(0, -0.5f, 0));
    ground->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(12, 0.5f, 12));
    Spawner(SpawnManager::_SpawnCDType::None, {});
    if (withManager) {
      abm = Building().CreateObject("AbilityManager")->AddComponent<AbilityManager>();
      abm->tgtSelectIndicator = Building().CreateObject("Marker");
    }
    eng::GameObject* barObj = Box("AbilityBar", {900, 20}, {400, 100}, canvasObj, false);
    eng::GameObject* tmpl = Box("AbilityTemplate", {0, 0}, {80, 80}, barObj);
    // Created before the other children because the bar takes its cooldown slider from the
    // template's first child.
    eng::GameObject* slider = Box("Cooldown", {0, 80}, {80, 5}, tmpl, false);  // first child
    slider->AddComponent<eng::Slider>()->interactable = false;
    Box("Image", {0, 0}, {80, 60}, tmpl);
    Box("Text", {0, 60}, {80, 20}, tmpl, false)->AddComponent<eng::Text>();
    // The overlay and the highlight start inactive, so a later Shown that returns true means the
    // bar switched them on.
    Box("ImageAlt", {0, 0}, {20, 20}, tmpl)->SetActive(false);
    Box("Highlight", {0, 0}, {80, 80}, tmpl)->SetActive(false);
    clearObj = Box("ClearSelect", {0, -200}, {60, 40}, barObj);
    clearObj->AddComponent<eng::Button>();
    bar = barObj->AddComponent<UIAbilityButton>();
    // The list holds just the template here; the bar grows it to one entry per ability at the
    // start.
    bar->abilityButtons = {UIButton(tmpl)};
    bar->buttonClearSelect = UIButton(clearObj);
  }

  // Screen point at the middle of button i. The canvas is updated first so that a position just
  // set by Lay is already in the corners; corners 0 and 2 are opposite, so their mean is the
  // centre.
  eng::Vec2 AbilityScreen(int i) {
    eng::Canvas::ForceUpdateCanvases();
    eng::RectTransform* r = bar->abilityButtons.at(static_cast<std::size_t>(i)).rectT.get();
    const auto c = r->GetWorldCorners();
    return canvas->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
  }
  // Buttons are laid by hand: button i at x = 100 i inside the bar.
  void Lay() {
    // A step of 100 for buttons 80 wide leaves a gap of 20, so a click at one centre cannot land
    // on its neighbour.
    for (std::size_t i = 0; i < bar->abilityButtons.size(); ++i)
      eng::RectTransform::Of(bar->abilityButtons[i].rootObj.get())
          ->SetAnchoredPosition({100.0f * static_cast<float>(i), 0});
  }
  UIButton& B(int i) { return bar->abilityButtons.at(static_cast<std::size_t>(i)); }
  // A missing image counts as not shown.
  bool Shown(const eng::Ref<eng::Image>& img) { return img && img->gameObject()->activeSelf(); }
  std::string Label(int i) { return B(i).lbMain->text; }
  float Fill(int i) { return bar->cooldownSlider.at(static_cast<std::size_t>(i))->value(); }
  Ability& Ab(int i) { return *AbilityManager::GetAbility(i); }
  // The same centre as AbilityScreen, for objects outside the button list such as the clear
  // button.
  eng::Vec2 ButtonCentre(eng::GameObject* obj) {
    eng::Canvas::ForceUpdateCanvases();
    const auto c = eng::RectTransform::Of(obj)->GetWorldCorners();
    return canvas->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
  }
  // Lays the buttons out on every call, since a granted ability may have added one since the last
  // press.
  void Press(int i) {
    Lay();
    Click(AbilityScreen(i));
  }

  // Stays null when BuildBar is told to leave the manager out.
  AbilityManager* abm = nullptr;
  UIAbilityButton* bar = nullptr;
  eng::GameObject* clearObj = nullptr;
};

TEST_F(AbilityBarTest, OneButtonPerAbilityWithItsLabelAndNoBarWithoutAManager) {
  BuildBar(Options{});
  Start();
  ASSERT_EQ(bar->abilityButtons.size(), 2u) << "the hidden one is not in play";
  EXPECT_EQ(B(0).rootObj->name(), "Button0");
  EXPECT_EQ(B(1).rootObj->name(), "Button1");
  EXPECT_FALSE(bar->buttonPrefab->activeSelf());
  // Nova sets no use limit and so has no label; Storm shows the uses left over the uses allowed.
  EXPECT_EQ(Label(0), "");
  EXPECT_EQ(Label(1), "3/3");
  EXPECT_FALSE(clearObj->activeSelf());
  ASSERT_NE(bar->cooldownSlider[0], nullptr) << "the slider on the first child";
}

TEST_F(AbilityBarTest, WithoutAnAbilityManagerTheBarHidesItself) {
  BuildBar(Options{}, false);
  Start();
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  UIAbilityButton::ClearSelect();  // does nothing, and does not fail
}

TEST_F(AbilityBarTest, AnInstantAbilityFiresFromItsButtonAndShowsCooldownAndUses) {
  BuildBar(Options{});
  Start();
  UnitCreep* c = CreepAt(NodePos(3));
  // A whole-map strike walks the spawn manager's live list, so the creep has to be entered there
  // to be hit.
  SpawnManager::AddActiveUnit(c);
  Press(1);
  EXPECT_EQ(Ab(1).useCount, 1);
  Step(2);
  EXPECT_LT(c->hp, 100) << "struck where it stands";
  EXPECT_EQ(Label(1), "2/3");
  EXPECT_TRUE(Shown(B(1).imgAlt)) << "the used overlay while it cools down";
  // The start of 100 less Storm's cost of 20.
  EXPECT_EQ(AbilityManager::GetRsc(), 80);
  Seconds(1);
  // One of the two seconds of cooldown has passed, so the fill is about 1/2; the tolerance covers
  // the few frames spent on the press and the steps.
  EXPECT_NEAR(Fill(1), 0.5f, 0.05f);
  Press(1);
  EXPECT_EQ(events.popups.back(), "Ability is on cooldown");
  EXPECT_EQ(Ab(1).useCount, 1);
  // Together with the second above this is past the 2 s cooldown.
  Seconds(1.1);
  EXPECT_FLOAT_EQ(Fill(1), 1);
  EXPECT_FALSE(Shown(B(1).imgAlt)) << "off again once ready";

  // The second and third uses, with a full cooldown between them: the button has to be ready again
  // or the press would be refused.
  Press(1);
  Seconds(2.1);
  Press(1);
  EXPECT_EQ(Label(1), "0/3");
  Seconds(2.1);
  // The cooldown is over by now, so the overlay can only come from the use limit.
  EXPECT_TRUE(Shown(B(1).imgAlt)) << "stays on once used up";
  Press(1);
  EXPECT_EQ(events.popups.back(), "Use limit exceeded");
  // Nova has not been used yet, so the price is the one thing in its way: 5 of the 20 it costs.
  abm->rsc = 5;
  Press(0);
  EXPECT_EQ(events.popups.back(), "Insufficient resource");
  EXPECT_FALSE(AbilityManager::InTargetSelectionMode());
}

class AbilityArmingTest : public AbilityBarTest,
                          public ::testing::WithParamInterface<UIControl::_TargetMode> {};

// Arming a spot ability from its button, then a click on the world: in drag-and-drop targeting
// the manager is armed at once (its marker follows the pointer), in select-and-deploy the
// controller arms it once the choosing press is released. Either way the press on the world
// fires it there and builds nothing.
TEST_P(AbilityArmingTest, ASpotAbilityArmedFromItsButtonFiresAtTheWorldPoint) {
  const bool dnd = GetParam() == UIControl::_TargetMode::DragNDrop;
  BuildBar(Options{});
  control->targetMode = GetParam();
  Start();
  UnitCreep* hit = CreepAt(NodePos(12));
  UnitCreep* missed = CreepAt(NodePos(0));  // 2.8 away
  // Both creeps are live, so distance alone separates them: 2.8 is beyond the radius of 1.5 even
  // with a creep's own 0.25 added.
  for (UnitCreep* c : {hit, missed}) SpawnManager::AddActiveUnit(c);

  Press(0);
  Step(1);  // select-and-deploy arms one frame after the release
  EXPECT_TRUE(Shown(B(0).imgHighlight));
  EXPECT_TRUE(clearObj->activeSelf());
  EXPECT_EQ(bar->pendingTgtSelectIdx, 0);
  EXPECT_TRUE(UIControl::InTargetSelectionMode());
  // The pending ability is held in one place per mode: by the manager in drag-and-drop, which
  // leaves the controller's index at -1, and by the controller in select-and-deploy, where the
  // manager is not armed yet.
  EXPECT_EQ(AbilityManager::InTargetSelectionMode(), dnd);
  EXPECT_EQ(UIControl::GetPendingAbilityIdx(), dnd ? -1 : 0);
  EXPECT_EQ(Ab(0).useCount, 0) << "the release on the button fired nothing";
  if (dnd) {
    MoveTo(NodeScreen(6));
    // The ground lies a little below the node, seen in perspective.
    EXPECT_NEAR(abm->activeTgtSelectIndicator->transform()->position().x, NodePos(6).x, 0.05);
    EXPECT_NEAR(abm->activeTgtSelectIndicator->transform()->position().z, NodePos(6).z, 0.05);
  }

  // The manager ignores a pick that comes too soon after the selection; 0.25 s of waiting gets
  // past that guard.
  Seconds(0.25);
  Click(NodeScreen(12));
  EXPECT_EQ(Ab(0).useCount, 1);
  EXPECT_FALSE(MenuOpen()) << "the press aimed, it did not open the build menu";
  EXPECT_FALSE(UIControl::InTargetSelectionMode());
  EXPECT_FALSE(Shown(B(0).imgHighlight));
  EXPECT_FALSE(clearObj->activeSelf());
  EXPECT_EQ(bar->pendingTgtSelectIdx, -1);
  Step(2);
  EXPECT_LT(hit->hp, 100);
  EXPECT_FLOAT_EQ(missed->hp, 100);
  if (dnd) {
    EXPECT_FALSE(abm->activeTgtSelectIndicator->activeSelf());
  }

  // The same click as before, now with nothing armed: it opens the menu, which shows that the node
  // was buildable all along.
  Click(NodeScreen(12));
  EXPECT_TRUE(MenuOpen()) << "the world takes presses again";
}

TEST_P(AbilityArmingTest, ASecondPressOrTheClearButtonDisarms) {
  BuildBar(Options{});
  control->targetMode = GetParam();
  Start();
  Press(0);
  Step(2);
  ASSERT_TRUE(UIControl::InTargetSelectionMode());
  Press(0);
  Step(2);
  EXPECT_FALSE(UIControl::InTargetSelectionMode());
  EXPECT_FALSE(Shown(B(0).imgHighlight));
  EXPECT_FALSE(clearObj->activeSelf());

  Press(0);
  Step(2);
  ASSERT_TRUE(UIControl::InTargetSelectionMode());
  // The second way out: the clear button has to leave the same state as pressing the armed button
  // again.
  Click(ButtonCentre(clearObj));
  Step(2);
  EXPECT_FALSE(UIControl::InTargetSelectionMode());
  EXPECT_FALSE(Shown(B(0).imgHighlight));
  EXPECT_FALSE(clearObj->activeSelf());
  // Waits out the guard against early picks, so that a count of 0 below means the ability was
  // disarmed and not that the click was ignored.
  Seconds(0.3);
  Click(NodeScreen(12));
  EXPECT_EQ(Ab(0).useCount, 0);
}

INSTANTIATE_TEST_SUITE_P(BothTargetModes, AbilityArmingTest,
                         ::testing::Values(UIControl::_TargetMode::DragNDrop,
                                           UIControl::_TargetMode::SelectNDeploy));

TEST_F(AbilityBarTest, InTouchModeTheFirstTapOnAnInstantAbilityOnlyHighlightsIt) {
  Options o;
  o.touchMode = true;
  BuildBar(o);
  Start();
  // Tap does not go through Press, so the layout is done here.
  Lay();
  Tap(AbilityScreen(1));
  EXPECT_EQ(Ab(1).useCount, 0);
  EXPECT_TRUE(Shown(B(1).imgHighlight));
  // The bar remembers which button was tapped first; a second tap on that button fires the ability
  // and sets the index back to -1.
  EXPECT_EQ(bar->touchModeButtonIdx, 1);
  EXPECT_TRUE(clearObj->activeSelf());
  Tap(AbilityScreen(1));
  EXPECT_EQ(Ab(1).useCount, 1);
  EXPECT_FALSE(Shown(B(1).imgHighlight));
  EXPECT_EQ(bar->touchModeButtonIdx, -1);
}

TEST_F(AbilityBarTest, AGrantedAbilityAddsAButtonAndAReplacementRefreshesItsOwn) {
  BuildBar(Options{});
  Start();
  // The second argument is the prefab id to replace. Blizzard takes over slot 0, so the number of
  // buttons stays at two.
  AbilityManager::AddAbility(3, kNova);  // Blizzard replaces Nova
  ASSERT_EQ(bar->abilityButtons.size(), 2u) << "no button without an ability behind it";
  Press(0);
  EXPECT_EQ(AbilityManager::GetPendingTargetAbilityIndex(), 0);
  EXPECT_EQ(Ab(0).name, "Blizzard");
  // Drops the selection just made, so the grant below starts with nothing armed.
  UIAbilityButton::ClearSelect();

  // With -1 nothing is replaced: Nova is appended at index 2 and gets a button of its own.
  AbilityManager::AddAbility(kNova, -1);
  ASSERT_EQ(bar->abilityButtons.size(), 3u);
  EXPECT_EQ(B(2).rootObj->name(), "Button2");
  EXPECT_TRUE(B(2).rootObj->activeSelf());
}

TEST_F(AbilityBarTest, APressWhileSelectionIsHeldOffDoesNothing) {
  BuildBar(Options{});
  Start();
  UIAbilityButton::SetDisableAbilitySelection(true);
  Press(1);
  EXPECT_EQ(Ab(1).useCount, 0);
  // The same press works once the hold is lifted, which shows that the hold, and not the click,
  // stopped the first one.
  UIAbilityButton::SetDisableAbilitySelection(false);
  Press(1);
  EXPECT_EQ(Ab(1).useCount, 1);
}

}  // namespace
}  // namespace vorn::test
