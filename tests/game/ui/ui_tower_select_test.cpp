// The tower panel and the tower tooltip on the code-built level: the buttons a tower gets
// (next level, other towers, locked, sell), upgrading and selling through them with the price
// checked before the tower is touched, the targeting priority and direction, the touch-mode
// first tap, the stat lines, and the panel closing once its tower is gone.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/slider.h"
#include "game/core/vorn.h"
#include "game/ui/ui.h"
#include "game/ui/ui_placement.h"
#include "game/ui/ui_tooltip.h"
#include "game/ui/ui_tower_info_tooltip.h"
#include "game/ui/ui_tower_select.h"
#include "tests/game/ui/ui_level_test.h"

namespace vorn::test {
namespace {

// Records which towers the panel announces, for tests that drive the tower panel and its tooltip
// with simulated clicks, taps and hovering. A test calls BuildPanel, adjusts templates if it needs
// to, calls Start, and then opens a standing tower with OpenOn. Presses are aimed at the screen
// centre of the real buttons, so they pass through layout and input before reaching the panel. The
// results are read from the labels, the gold, the node, the selected unit and the towers recorded
// here.
struct PanelEvents {
  std::vector<UnitTower*> opened;
  std::vector<UnitTower*> upgradeClicked;
  void OnOpened(UnitTower* t) { opened.push_back(t); }
  void OnUpgradeClicked(UnitTower* t) { upgradeClicked.push_back(t); }
};

class UITowerSelectTest : public UILevel {
 protected:
  // Prefab ids for the towers added here. Lookups go by prefab id, so towers that a test adds must
  // use other numbers, as StatLines does with 40 to 44 and 60.
  static constexpr int kBolt = 20, kLocked = 21, kFrost = 22;

  UITowerSelectTest() {
    // The events keep working with hub's address after this constructor, so hub is a member of the
    // fixture and not a local.
    VORN::upgradeMenuOpenedE.Subscribe(&hub, &PanelEvents::OnOpened);
    VORN::upgradeButtonClickedE.Subscribe(&hub, &PanelEvents::OnUpgradeClicked);
  }

  // The level of UILevel plus a tower with a second level (40 more), the cannon becoming the
  // archer (50) or the solo tower (10), a tower whose upgrades need a perk, and the panel and
  // tooltip on the canvas.
  void BuildPanel(const Options& o) {
    // Has to run first: the cannon, archer and solo templates and the canvas used below belong to
    // the base level.
    Build(o);
    // Two values in the list make two levels, which is why statsList[1] can be filled in next.
    bolt = TowerTemplate("Bolt", kBolt, {10, 20}, 0.5f, {30, 0});
    bolt->statsList[1].cost = {40, 0};
    // Half of all that was paid by then: (30 + 40) / 2 = 35.
    bolt->statsList[1].sellValue = {35, 0};
    locked = TowerTemplate("Locked", kLocked, {10}, 0.5f, {30, 0});
    locked->unlockUpgradeViaPerk = true;
    // The tower does have an upgrade target; it is the perk flag that keeps it from being offered.
    locked->upgradeTowerList = {archer};
    for (UnitTower* t : {bolt, locked}) Tower_DB::instance->unitList.emplace_back(t);
    // The order matters: upgrade button 0 leads to the archer and button 1 to the solo tower.
    cannon->upgradeTowerList = {archer, solo};

    eng::GameObject* root = Box("TowerPanel", {700, 200}, {340, 420}, canvasObj);
    auto text = [&](const std::string& name, eng::Vec2 at, eng::GameObject* parent) {
      eng::GameObject* go = Box(name, at, {200, 24}, parent, false);
      return go->AddComponent<eng::Text>();
    };
    // UIButton finds its parts by the names of direct children, so these names must stay as they
    // are and the children must be in place before the wrapper is made.
    auto button = [&](const std::string& name, eng::Vec2 at, eng::GameObject* parent) {
      eng::GameObject* b = Box(name, at, {70, 70}, parent);
      b->AddComponent<eng::Button>();
      Box("Image", {0, 0}, {70, 50}, b);
      Box("ImageAlt", {0, 0}, {70, 50}, b);
      text("Text", {0, 50}, b);
      // Starts switched off, and the wrapper must find it all the same, since Lit reads its active
      // state later.
      Box("Highlight", {0, 0}, {70, 70}, b)->SetActive(false);
      return b;
    };
    eng::GameObject* upgrades = Box("Upgrades", {10, 200}, {320, 70}, root, false);
    // The layout group places the upgrade buttons, so the position given to the button below does
    // not decide where it ends up.
    auto* layout = upgrades->AddComponent<eng::HorizontalLayoutGroup>();
    layout->spacing = 10;
    eng::GameObject* modeObj = Box("TargetMode", {10, 80}, {320, 50}, root, false);
    eng::GameObject* dirObj = Box("TargetDir", {10, 20}, {320, 50}, root, false);
    eng::GameObject* sliderObj = Box("Slider", {0, 0}, {200, 30}, dirObj);
    auto* slider = sliderObj->AddComponent<eng::Slider>();
    // The slider works in degrees, and its range has to cover the 123.4 set by the direction test.
    slider->SetMaxValue(360);

    panel = root->AddComponent<UITowerSelect>();
    panel->lbTowerName = text("Name", {10, 380}, root);
    panel->lbTowerDesp = text("Desp", {10, 350}, root);
    panel->labelAttack = text("Attack", {10, 320}, root);
    panel->labelRange = text("Range", {10, 295}, root);
    panel->labelSpeed = text("Speed", {10, 270}, root);
    // One button is enough here; the panel adds the others during set-up until it has three.
    panel->upgradeButtons = {UIButton(button("UpgradeButton", {0, 0}, upgrades))};
    panel->buttonSell = UIButton(button("SellButton", {10, 130}, root));
    panel->buttonLocked = UIButton(button("LockedButton", {100, 130}, root));
    panel->targetModeObj = modeObj;
    panel->buttonTargetMode = UIButton(button("ModeButton", {0, 0}, modeObj));
    panel->targetDirObj = dirObj;
    panel->sliderTargetDir = slider;
    panel->lbTargetDir = text("DirLabel", {210, 0}, dirObj);

    eng::GameObject* tipObj = Box("TowerTooltip", {0, 0}, {300, 150}, canvasObj);
    tip = tipObj->AddComponent<UITowerInfoTooltip>();
    tip->labelName = text("Name", {10, 120}, tipObj);
    tip->labelDesp = text("Desp", {10, 10}, tipObj);
    tip->labelAttack = text("Attack", {10, 90}, tipObj);
    tip->labelRange = text("Range", {150, 90}, tipObj);
    tip->labelSpeed = text("Speed", {10, 70}, tipObj);
    tip->labelType = text("Type", {150, 70}, tipObj);
  }
  void BuildPanel() { BuildPanel(Options{}); }

  // A standing tower on a node, opened in the panel by a press on it.
  UnitTower* OpenOn(UnitTower* tmpl, int node) {
    UnitTower* t = TowerWorld::Standing(tmpl, node);
    // ASSERT_NE cannot be used in a function that returns a value, so a failure is recorded and
    // null is returned. Callers that go on to use the tower check it or rely on it standing.
    EXPECT_NE(t, nullptr);
    if (!t) return nullptr;
    // The same helper serves both input modes, as the level options decide whether a press is a
    // tap or a click.
    if (UIControl::InTouchMode()) {
      Tap(NodeScreen(node));
    } else {
      Click(NodeScreen(node));
    }
    Seconds(0.3);  // the fade in
    EXPECT_TRUE(UITowerSelect::IsOpen());
    EXPECT_EQ(panel->sTower.get(), t);
    return t;
  }

  eng::Vec2 Centre(eng::RectTransform* r) {
    // Layout is applied first, otherwise buttons that were just shown or moved would still report
    // their old corners.
    eng::Canvas::ForceUpdateCanvases();
    const auto c = r->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
    return canvas->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
  }
  eng::Vec2 UpgradeScreen(int i) {
    return Centre(panel->upgradeButtons.at(static_cast<std::size_t>(i)).rectT.get());
  }
  eng::Vec2 SellScreen() { return Centre(panel->buttonSell.rectT.get()); }
  void Press(eng::Vec2 p) {
    if (UIControl::InTouchMode()) {
      Tap(p);
    } else {
      Click(p);
    }
  }

  // A wrapper without a root object counts as hidden.
  static bool Shown(const UIButton& b) { return b.rootObj && b.rootObj->activeSelf(); }
  static bool Lit(const UIButton& b) { return b.imgHighlight->gameObject()->activeSelf(); }
  // Hidden buttons are skipped, so an empty list means that no upgrade is on offer, not that the
  // buttons do not exist.
  std::vector<std::string> UpgradeLabels() const {
    std::vector<std::string> out;
    for (const UIButton& b : panel->upgradeButtons)
      if (Shown(b)) out.push_back(b.lbMain->text);
    return out;
  }
  // Visibility is judged by alpha and not by the active state.
  bool TipShown() const { return tip->gameObject()->GetComponent<eng::CanvasGroup>()->alpha > 0; }

  UnitTower* bolt = nullptr;
  UnitTower* locked = nullptr;
  UITowerSelect* panel = nullptr;
  UITowerInfoTooltip* tip = nullptr;
  PanelEvents hub;
};

TEST_F(UITowerSelectTest, SetUpMakesThreeUpgradeButtonsAndInstallsTheHooks) {
  BuildPanel();
  // Set-up runs here; before it the list holds the single button from BuildPanel.
  Start();
  ASSERT_EQ(panel->upgradeButtons.size(), 3u);
  EXPECT_EQ(panel->upgradeButtons[1].rootObj->name(), "BuildButton2");
  EXPECT_EQ(panel->upgradeButtons[2].rootObj->name(), "BuildButton3");
  // The layout group follows sibling order, so this keeps index i in the list at place i on the
  // screen.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(panel->upgradeButtons[static_cast<std::size_t>(i)].rootT->GetSiblingIndex(), i);
  EXPECT_FALSE(panel->gameObject()->activeSelf()) << "hidden until a tower is selected";
  // UIControl reaches the panel and the tooltip through these hooks, so a press on a tower opens
  // nothing unless they are installed.
  EXPECT_TRUE(UIControl::hooks.showTowerPanel && UIControl::hooks.hideTowerPanel);
  EXPECT_TRUE(UIControl::hooks.showTowerTooltip && UIControl::hooks.hideTowerTooltip);
}

// Which buttons each kind of tower gets, and what they read.
TEST_F(UITowerSelectTest, TheButtonsATowerGets) {
  BuildPanel();
  Start();
  struct Case {
    UnitTower** tmpl;
    int node;
    std::vector<std::string> upgrades;
    bool nextLevelImage;  // the alternate image (next level) rather than the main one
    bool lockedShown;
    bool sellShown;
    std::string refund;
  };
  // Each refund is half the price paid: 30 gives 15 for the bolt, cannon and locked towers, and 50
  // gives 25 for the archer.
  const Case cases[] = {
      {&bolt, 0, {"40"}, true, false, true, "15"},           // the next level costs 40
      {&cannon, 2, {"50", "10"}, false, false, true, "15"},  // the archer or the solo tower
      {&archer, 4, {}, false, true, true, "25"},             // nothing further: locked
      {&locked, 10, {}, false, true, true, "15"},            // needs a perk first: locked, no empty slots
  };
  // The panel is not closed between cases, so each opening must also replace the buttons left by
  // the tower before.
  for (const Case& c : cases) {
    SCOPED_TRACE((*c.tmpl)->unitName);
    UnitTower* t = OpenOn(*c.tmpl, c.node);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(UpgradeLabels(), c.upgrades);
    for (const UIButton& b : panel->upgradeButtons) {
      if (!Shown(b)) continue;
      EXPECT_EQ(b.imgAlt->gameObject()->activeSelf(), c.nextLevelImage);
      EXPECT_EQ(b.imgMain->gameObject()->activeSelf(), !c.nextLevelImage);
    }
    EXPECT_EQ(Shown(panel->buttonLocked), c.lockedShown);
    EXPECT_EQ(Shown(panel->buttonSell), c.sellShown);
    EXPECT_EQ(panel->buttonSell.lbMain->text, c.refund);
    EXPECT_EQ(panel->lbTowerName->text, (*c.tmpl)->unitName);
  }
  EXPECT_EQ(hub.opened.size(), 4u) << "each opening is announced";

  UnitTower* fixed = TowerWorld::Standing(archer, 20);
  // Set after the tower stands but before the press, because the panel decides on its buttons when
  // it opens.
  fixed->disableSelling = true;
  Click(NodeScreen(20));
  EXPECT_FALSE(Shown(panel->buttonSell)) << "a tower that may not be sold has no sell button";
}

TEST_F(UITowerSelectTest, UnderConstructionNoButtonsUntilItIsBuilt) {
  BuildPanel();
  Start();
  // OpenOn would supply a finished tower; this one must still be under construction when it is
  // pressed.
  UnitTower* t = BuildOn(cannon, 6, false);
  ASSERT_TRUE(t->InConstruction());
  Click(NodeScreen(6));
  ASSERT_TRUE(UITowerSelect::IsOpen());
  EXPECT_TRUE(UpgradeLabels().empty());
  EXPECT_FALSE(Shown(panel->buttonSell));
  EXPECT_FALSE(Shown(panel->buttonLocked));
  ASSERT_TRUE(StepUntil([&] { return !t->InConstruction(); }));
  // One more frame lets the open panel notice that construction has ended and lay out its buttons
  // without a new press.
  Step(1);
  EXPECT_EQ(UpgradeLabels(), (std::vector<std::string>{"50", "10"})) << "laid out once it stands";
  EXPECT_TRUE(Shown(panel->buttonSell));
}

TEST_F(UITowerSelectTest, UpgradingToTheNextLevelIsPaidOrRefusedBeforeAnythingChanges) {
  BuildPanel();
  Start();
  UnitTower* t = OpenOn(bolt, 6);
  // Spending all but 39 leaves the player one short of the price.
  RscManager::SpendRsc(std::vector<float>{static_cast<float>(Gold() - 39), 0});  // one short of 40
  events.popups.clear();
  Click(UpgradeScreen(0));
  EXPECT_EQ(events.popups, (std::vector<std::string>{"Insufficient Gold"}));
  EXPECT_EQ(Gold(), 39);
  EXPECT_FALSE(t->InConstruction());
  EXPECT_TRUE(UITowerSelect::IsOpen());

  // 39 + 1 = 40: having exactly the price is enough, and the gold then drops to 0.
  RscManager::GainRsc(std::vector<int>{1, 0});
  Click(UpgradeScreen(0));
  EXPECT_EQ(Gold(), 0);
  EXPECT_TRUE(t->InConstruction()) << "the level upgrade is under way";
  EXPECT_FALSE(UITowerSelect::IsOpen());
  EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
  ASSERT_TRUE(StepUntil([&] { return !t->InConstruction(); }));
  // Levels count from 0, so 1 is the second and last level of the bolt.
  EXPECT_EQ(t->level, 1);

  // Reopened at its last level: nothing further, and the name carries no level unless asked.
  Click(NodeScreen(6));
  EXPECT_EQ(UpgradeLabels(), std::vector<std::string>{});
  EXPECT_TRUE(Shown(panel->buttonLocked));
  // The refund now comes from the second level's own sell value.
  EXPECT_EQ(panel->buttonSell.lbMain->text, "35");
  panel->showTowerLevel = true;
  // The panel has to be shown again for the flag to take effect. The number is the level plus one,
  // so level 1 reads "lvl-2".
  UITowerSelect::Show(t);
  EXPECT_EQ(panel->lbTowerName->text, "Bolt lvl-2");
}

TEST_F(UITowerSelectTest, AnUpgradeIntoATowerThePlayerCannotPayIsRefusedAndTheTowerStays) {
  BuildPanel();
  Start();
  UnitTower* t = OpenOn(cannon, 6);
  RscManager::SpendRsc(
      std::vector<float>{static_cast<float>(Gold() - 20), 0});  // 20 left; the archer costs 50
  ASSERT_EQ(Gold(), 20);
  events.popups.clear();

  Click(UpgradeScreen(0));
  EXPECT_EQ(events.popups, (std::vector<std::string>{"Insufficient Gold"}));
  EXPECT_EQ(Gold(), 20);
  EXPECT_TRUE(Stands(t)) << "the old tower is untouched";
  // The node must still hold the same tower: a refusal that came after its removal would leave the
  // node empty.
  EXPECT_EQ(Node(6)->GetTower(), t);
  EXPECT_TRUE(UITowerSelect::IsOpen()) << "the panel stays open on a refusal";

  // The reference turns empty once the tower's object is destroyed, which the raw pointer could
  // not show.
  const eng::Ref<UnitTower> old(t);
  Click(UpgradeScreen(1));  // the solo tower, 10: affordable
  // 20 - 10 = 10: the new tower's price is taken and no refund for the cannon is added.
  EXPECT_EQ(Gold(), 10);
  EXPECT_FALSE(UITowerSelect::IsOpen());
  // The old object goes away a little after the press, so frames are stepped before looking at the
  // node.
  Step(2);
  EXPECT_FALSE(old) << "the cannon was replaced";
  auto* now = dynamic_cast<UnitTower*>(Node(6)->GetTower());
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->prefabID, kSolo);
}

TEST_F(UITowerSelectTest, SellingRefundsAndClosesAtOnce) {
  BuildPanel();
  Start();
  UnitTower* t = OpenOn(cannon, 6);
  const eng::Ref<UnitTower> ref(t);
  // Read before the press, so that the difference at the end is the refund alone.
  const int gold = Gold();
  Click(SellScreen());
  EXPECT_FALSE(UITowerSelect::IsOpen());
  EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
  // The panel closes at once but the sale itself takes time, so the gold and the node are checked
  // after the tower's object is gone.
  ASSERT_TRUE(StepUntil([&] { return !ref; }));
  EXPECT_EQ(Gold(), gold + 15) << "half the cannon's 30";
  EXPECT_EQ(Node(6)->GetTower(), nullptr);
}

TEST_F(UITowerSelectTest, ThePanelClosesWhenItsTowerIsGoneAndIgnoresPressesMeanwhile) {
  BuildPanel();
  Start();
  // The tower is lost in two ways that the panel did not start. Separate nodes keep the rounds
  // apart.
  for (const bool byCreeps : {true, false}) {
    SCOPED_TRACE(byCreeps ? "brought down" : "sold elsewhere");
    UnitTower* t = OpenOn(cannon, byCreeps ? 6 : 8);
    const int gold = Gold();
    if (byCreeps) {
      t->Destroyed(true, true);
    } else {
      ASSERT_TRUE(t->Sell());
      // The object may vanish while frames are stepped, so the condition tests the reference
      // before calling IsRemoved through it.
      const eng::Ref<UnitTower> sold = t;  // the sale may end with the tower's object gone
      ASSERT_TRUE(StepUntil([&] { return !sold || sold->IsRemoved(); }));
    }
    // A press landing before the panel's next frame must not act on the tower.
    panel->OnSellButton();
    // The handlers are called directly, as a click would need a frame in which the panel could
    // close first. Button 1 is the solo tower, so acting on this press would cost 10.
    panel->OnUpgradeButton(panel->upgradeButtons[1].rootObj.get());
    EXPECT_FALSE(UITowerSelect::IsOpen());
    Step(2);
    EXPECT_FALSE(UITowerSelect::IsOpen());
    EXPECT_EQ(panel->sTower.get(), nullptr);
    // A destroyed tower pays nothing and a sold one pays its 15 once; a second sale would show up
    // as 30.
    EXPECT_EQ(Gold(), byCreeps ? gold : gold + 15) << "no refund or payment from the presses";
    EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
    // And once its object is gone too.
    panel->OnSellButton();
    // The panel's tower is null by now, so these handlers must cope with having none.
    panel->OnTargetModeButton();
    panel->OnTargetDirChanged(30);
    EXPECT_EQ(Gold(), byCreeps ? gold : gold + 15);
  }
}

TEST_F(UITowerSelectTest, TargetPriorityCyclesAndDirectionFollowsTheSlider) {
  BuildPanel();
  // Changed on the templates before Start, so the towers placed later carry these values.
  cannon->isTurret = true;
  // Less than a full circle, which is what makes the direction slider appear.
  cannon->targetingFov = 90;
  archer->isTurret = true;  // a full circle
  Start();
  UnitTower* t = OpenOn(cannon, 6);
  ASSERT_TRUE(panel->targetModeObj->activeSelf());
  ASSERT_TRUE(panel->targetDirObj->activeSelf());
  const eng::Vec2 modeButton = Centre(panel->buttonTargetMode.rectT.get());
  // The labels in the order the clicks bring them up, starting after "Nearest To Goal", which is
  // mode 0.
  const std::vector<std::string> expect = {"Nearest", "Strongest", "Weakest", "Random", "Nearest To Goal"};
  EXPECT_EQ(panel->buttonTargetMode.lbMain->text, "Nearest To Goal");
  for (std::size_t i = 0; i < expect.size(); ++i) {
    Click(modeButton);
    EXPECT_EQ(panel->buttonTargetMode.lbMain->text, expect[i]);
    // Click i leads to mode i + 1, and the remainder wraps the fifth click round: (4 + 1) % 5 = 0.
    EXPECT_EQ(static_cast<int>(t->targetMode), static_cast<int>((i + 1) % 5));
  }

  panel->sliderTargetDir->SetValue(123.4f);
  // The tower keeps the exact angle while the label shows whole degrees.
  EXPECT_FLOAT_EQ(t->targetingDir, 123.4f);
  EXPECT_EQ(panel->lbTargetDir->text, "123");

  OpenOn(archer, 8);
  EXPECT_TRUE(panel->targetModeObj->activeSelf());
  EXPECT_FALSE(panel->targetDirObj->activeSelf()) << "no direction for a full circle";
  EXPECT_FLOAT_EQ(t->targetingDir, 123.4f) << "showing another tower moves the slider, not the first tower";
  OpenOn(bolt, 10);  // not a turret
  EXPECT_FALSE(panel->targetModeObj->activeSelf());
  EXPECT_FALSE(panel->targetDirObj->activeSelf());
}

TEST_F(UITowerSelectTest, TouchFirstTapHighlightsAndShowsSecondTapActs) {
  Options o;
  o.touchMode = true;
  BuildPanel(o);
  Start();
  UnitTower* t = OpenOn(cannon, 6);
  const int gold = Gold();

  // In touch mode there is no hovering, so the first tap takes its place: it highlights the button
  // and shows the tooltip.
  Press(UpgradeScreen(0));
  EXPECT_TRUE(Lit(panel->upgradeButtons[0]));
  EXPECT_EQ(panel->currentIdx, 0);
  EXPECT_EQ(tip->labelName->text, "Upgrade to Archer");
  EXPECT_TRUE(TipShown());
  // The event is raised on this first tap, before anything is bought.
  EXPECT_EQ(hub.upgradeClicked, (std::vector<UnitTower*>{t}));
  EXPECT_EQ(Gold(), gold) << "a first tap buys nothing";

  // Tapping another button counts as a first tap on that one, so nothing is bought here either.
  Press(UpgradeScreen(1));
  EXPECT_FALSE(Lit(panel->upgradeButtons[0]));
  EXPECT_TRUE(Lit(panel->upgradeButtons[1]));
  EXPECT_EQ(tip->labelName->text, "Upgrade to Solo");

  Press(SellScreen());
  EXPECT_TRUE(panel->selling);
  EXPECT_TRUE(Lit(panel->buttonSell));
  EXPECT_FALSE(Lit(panel->upgradeButtons[1])) << "the highlight moved to sell";
  // An upgrade and the sale are never pending together: choosing sell resets the upgrade index to
  // -1.
  EXPECT_EQ(panel->currentIdx, -1);
  EXPECT_EQ(tip->labelName->text, "Sell Cannon for 15 Gold");
  EXPECT_TRUE(Stands(t));
  EXPECT_TRUE(UITowerSelect::IsOpen());

  const eng::Ref<UnitTower> ref(t);
  // The second tap on the same button carries out the sale.
  Press(SellScreen());
  EXPECT_FALSE(UITowerSelect::IsOpen());
  EXPECT_FALSE(TipShown());
  ASSERT_TRUE(StepUntil([&] { return !ref; }));
  EXPECT_EQ(Gold(), gold + 15);

  // Reopening starts with nothing highlighted.
  OpenOn(bolt, 8);
  // Leaves a first tap pending on the bolt, so that opening the archer has something to clear.
  Press(UpgradeScreen(0));
  ASSERT_EQ(panel->currentIdx, 0);
  OpenOn(archer, 10);
  EXPECT_EQ(panel->currentIdx, -1);
  EXPECT_FALSE(panel->selling);
  for (const UIButton& b : panel->upgradeButtons) EXPECT_FALSE(Lit(b));
}

TEST_F(UITowerSelectTest, HoveringTheButtonsShowsTheCompactTooltips) {
  BuildPanel();
  Start();
  UnitTower* t = OpenOn(bolt, 6);
  MoveTo(UpgradeScreen(0));
  EXPECT_TRUE(TipShown());
  // The bolt stands at level 0, shown as 1, and the upgrade leads to the one shown as 2.
  EXPECT_EQ(tip->labelName->text, "Upgrade to lvl-2") << "a level upgrade names the level it leads to";
  EXPECT_FALSE(tip->labelDesp->gameObject()->activeSelf());
  EXPECT_LT(tip->minHeight, 0);
  // With a mouse, hovering alone raises the event; nothing has been clicked yet.
  EXPECT_EQ(hub.upgradeClicked, (std::vector<UnitTower*>{t}));
  eng::RectTransform* tr = eng::RectTransform::Of(tip->gameObject());
  // Beside the panel, where it hides none of the panel's text.
  const eng::Rect panelRect = UIPlacement::WorldRect(eng::RectTransform::Of(panel->gameObject()));
  EXPECT_FALSE(UIPlacement::Overlap(UIPlacement::WorldRect(tr), panelRect));

  // A marker text: if the sell tooltip rewrote the stat lines, it would be gone.
  tip->labelAttack->text = "left from before";
  MoveTo(SellScreen());
  EXPECT_EQ(tip->labelName->text, "Sell Bolt for 15 Gold") << "the refund";
  EXPECT_EQ(tip->labelAttack->text, "left from before") << "the sell tooltip keeps the last stat lines";
  EXPECT_FALSE(UIPlacement::Overlap(UIPlacement::WorldRect(tr), panelRect));
  MoveTo(Nowhere());
  EXPECT_FALSE(TipShown());

  // Beside a button at the screen's edge the box is moved back onto the screen, and only as
  // far as needed.
  const auto screen = eng::RectTransform::Of(canvasObj)->GetWorldCorners();
  // The screen's diagonal from corner 0 to corner 2, so fractions of it give points relative to
  // the screen.
  const eng::Vec3 span = screen[2] - screen[0];
  const auto inside = tr->GetWorldCorners();
  const float width = inside[2].x - inside[0].x;
  // The first point lies 1% inside the far corner, so the box runs over that edge. The second lies
  // 5% outside the near corner.
  for (const eng::Vec3 at : {screen[2] - 0.01f * span, screen[0] - 0.05f * span}) {
    UITowerInfoTooltip::Show(t, at, 0, eng::Vec3(0));
    Step(1);
    const auto c = tr->GetWorldCorners();
    // World units depend on the canvas, so the tolerance is a ten-thousandth of the screen's
    // width.
    const float tol = 1e-4f * span.x;
    EXPECT_GE(c[0].x, screen[0].x - tol);
    EXPECT_GE(c[0].y, screen[0].y - tol);
    EXPECT_LE(c[2].x, screen[2].x + tol);
    EXPECT_LE(c[2].y, screen[2].y + tol);
    // Touching a side edge proves that the box was not pushed further in than necessary.
    EXPECT_TRUE(std::abs(c[0].x - screen[0].x) < tol || std::abs(c[2].x - screen[2].x) < tol)
        << "against the edge it crossed";
    EXPECT_NEAR(c[2].x - c[0].x, width, tol) << "moved, not resized";
  }
  // At 30% along the diagonal the box fits, so its left edge must lie exactly on the requested
  // point.
  UITowerInfoTooltip::Show(t, screen[0] + 0.3f * span, 0, eng::Vec3(0));
  Step(1);
  EXPECT_NEAR(tr->GetWorldCorners()[0].x, screen[0].x + 0.3f * span.x, 1e-4f * span.x)
      << "placed as asked when it fits";

  // The ability tooltip's hide takes the tower tooltip with it.
  UITowerInfoTooltip::Show(t);
  ASSERT_TRUE(TipShown());
  UITooltip::Hide();
  EXPECT_FALSE(TipShown());
}

// The stat lines of the panel and the tooltip: damage, range and speed words at the
// thresholds, the slowing names, and a tower with no preview copy.
TEST_F(UITowerSelectTest, StatLines) {
  BuildPanel();
  struct Case {
    // The slowing effect is read from the name, whatever its case: "SLOW2" gives 45 and "slow3"
    // gives 55.
    std::string name;
    float cooldown;
    std::string attack, speed;  // the panel's
    // An empty string here means that the line is not checked for this case.
    std::string tipAttack, tipSpeed, tipType;
  };
  const std::string gold = "<color=#E0AB45>";
  // A cooldown of 2.6 reads Slow while 2.5 is already Avg, and 1.4 reads Fast. The panel puts two
  // spaces after the attack heading and the tooltip one, except for slowing towers, whose attack
  // line is the same in both and whose speed is blank.
  const Case cases[] = {
      {"Gun", 2.6f, gold + "Attack</color>  3-7.5", gold + "Speed</color>  Slow",
       gold + "Attack</color> 3-7.5", gold + "Speed</color>  Slow", gold + "Type</color> "},
      {"Gun", 2.5f, gold + "Attack</color>  3-7.5", gold + "Speed</color>  Avg", "",
       gold + "Speed</color>  Avg", ""},
      {"Gun", 1.4f, gold + "Attack</color>  3-7.5", gold + "Speed</color>  Fast", "",
       gold + "Speed</color>  Fast", ""},
      {"FrostSLOW2", 1, gold + "Slow Rate</color>  %45", "         ", gold + "Slow Rate</color>  %45",
       "         ", "         "},
      {"iceslow3", 1, gold + "Slow Rate</color>  %55", "         ", "", "", ""},
  };
  std::vector<UnitTower*> made;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Three cases share the name Gun, so the id, 40 plus the index, is what keeps them apart.
    UnitTower* t = TowerTemplate(cases[i].name, 40 + static_cast<int>(i), {10}, 0.5f, {5, 0});
    t->statsList[0].damageMin = 3;
    t->statsList[0].damageMax = 7.5f;
    t->statsList[0].attackRange = 4.25f;
    t->statsList[0].cooldown = cases[i].cooldown;
    // Being listed before Start is what gives the type a preview copy, which the loop below
    // asserts.
    Tower_DB::instance->unitList.emplace_back(t);
    made.push_back(t);
  }
  // Pre-placed and not offered by the level: no preview copy of its type.
  UnitTower* stray = TowerTemplate("Stray", 60, {10}, 0.5f, {5, 0});
  // Unlike the others, this template is not added to the list, so its numbers can come from
  // nowhere but the tower.
  stray->statsList[0].damageMin = 9;
  stray->statsList[0].damageMax = 11;
  Start();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name + " " + std::to_string(c.cooldown));
    ASSERT_NE(TowerManager::FindFromInstantinatedTowers(made[i]->prefabID), nullptr);
    OpenOn(made[i], static_cast<int>(i));
    EXPECT_EQ(panel->labelAttack->text, c.attack);
    EXPECT_EQ(panel->labelRange->text, gold + "Range</color>  4.25");
    EXPECT_EQ(panel->labelSpeed->text, c.speed);
    // Cleared so that a line left by the previous tower cannot pass for this one's.
    tip->labelAttack->text = "";
    UITowerInfoTooltip::Show(made[i], eng::Vec3(0), 0, eng::Vec3(0));
    if (!c.tipAttack.empty()) {
      EXPECT_EQ(tip->labelAttack->text, c.tipAttack);
    }
    if (!c.tipSpeed.empty()) {
      EXPECT_EQ(tip->labelSpeed->text, c.tipSpeed);
    }
    if (!c.tipType.empty()) {
      // rfind with position 0 tests for a prefix; what follows the heading is not compared.
      EXPECT_EQ(tip->labelType->text.rfind(c.tipType, 0), 0u) << tip->labelType->text;
    }
  }
  // The tooltip still shows the last case, a slowing tower. The ordinary one at the end of the
  // test has a single space.
  EXPECT_EQ(tip->labelRange->text, gold + "Range</color>  4.25") << "two spaces in the slowing case";

  ASSERT_EQ(TowerManager::FindFromInstantinatedTowers(60), nullptr);
  UnitTower* t = OpenOn(stray, 20);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(panel->labelAttack->text, gold + "Attack</color>  9-11") << "read from the tower itself";
  UITowerInfoTooltip::Show(t, eng::Vec3(0), 0, eng::Vec3(0));
  EXPECT_EQ(tip->labelAttack->text, gold + "Attack</color> 9-11");
  EXPECT_EQ(tip->labelRange->text, gold + "Range</color> 2");
}

}  // namespace
}  // namespace vorn::test
