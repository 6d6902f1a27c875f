// The input controller: presses on the world in point-and-build mode (the build menu on a
// free spot, the tower panel on a tower, nothing on a spot that offers nothing), the hover
// marker, the right click, the drag phase swallowing input, ability arming in both targeting
// modes, the safe queries and the relayed hub events.

#include <gtest/gtest.h>

#include "game/core/vorn.h"
#include "game/ui/ui.h"
#include "tests/game/ui/ui_level_test.h"

namespace vorn::test {
namespace {

using Mode = UIControl::_BuildMode;

// Drives the input controller with injected pointer input in a level built entirely in code, and
// checks what comes out at the build menu, the tower manager, the selection and the recorded panel
// hooks. Apart from the queries made without a controller, a test calls Build(), adjusts the
// components it made, then calls Start(), which wakes the scene, starts the game and steps past
// the tower manager's drop guard. A Click() spans three frames: move, press and release. Ability
// tests also install a fake ability manager in the controller's static hooks, and the pending
// ability index is static too, so it can outlive a scene.
class UIControlTest : public UILevel {};

TEST_F(UIControlTest, ClickingASpotOpensTheMenuAndAButtonBuildsAndPays) {
  Build();
  Start();
  Click(NodeScreen(12));
  ASSERT_TRUE(MenuOpen());
  EXPECT_EQ(ShownTowers(), (std::vector<int>{kCannon, kArcher, kMine, kSolo}));
  EXPECT_EQ(menuLog.opened, 1);
  EXPECT_TRUE(MarkerShown()) << "the spot is marked while the menu is open";

  // Button indices follow the catalogue order listed above, so index 1 is the archer.
  Click(ButtonScreen(1));  // the archer, 50
  const std::vector<UnitTower*> standing = Standing();
  ASSERT_EQ(standing.size(), 1u);
  EXPECT_EQ(standing[0]->prefabID, kArcher);
  EXPECT_EQ(standing[0]->nodeID, 12);
  EXPECT_EQ(SelectInfo(platform, 12).GetTower(), standing[0]) << "built on the pressed node";
  // The bank opens with 100 of the first currency and the archer costs 50, so 100 - 50 = 50
  // remains; a double charge would show here.
  EXPECT_EQ(Gold(), 50);
  EXPECT_FALSE(MenuOpen());
  EXPECT_EQ(menuLog.closed, 1);
  EXPECT_TRUE(banner->activeSelf()) << "the banner hidden by the preview comes back";
}

TEST_F(UIControlTest, PressesOnTowersAndOnSpotsThatOfferNothing) {
  Build();
  platform->unavailablePrefabIDList = {kCannon, kArcher, kMine, kSolo};  // nothing offered anywhere here
  Start();
  // Built directly through the manager, because the platform's list above keeps all four towers
  // out of its menu. Node 6 then holds a tower while node 12 stays free.
  UnitTower* t = TowerManager::BuildTower(cannon, platform, 6, false, false, -1);
  ASSERT_NE(t, nullptr);
  Step(2);

  Click(NodeScreen(12));
  EXPECT_FALSE(MenuOpen()) << "an empty buildable list opens no menu";
  EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
  EXPECT_TRUE(panels.towerPanelShown.empty());
  // The panel hooks record from Build() onwards, so calls made during Start() may count as well;
  // hence a lower bound and not an exact number.
  EXPECT_GE(panels.towerPanelHidden, 1);

  Click(NodeScreen(6));
  EXPECT_EQ(SelectControl::GetSelectedUnit(), t);
  // Exactly one entry: the earlier press on the free spot added none, and the three frames of this
  // click show the panel once, not once per frame.
  ASSERT_EQ(panels.towerPanelShown.size(), 1u);
  EXPECT_EQ(panels.towerPanelShown[0], t);

  Click(Nowhere());
  EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr) << "a press on nothing clears the selection";
}

TEST_F(UIControlTest, APressOnATowerClosesAnOpenMenu) {
  Build();
  Start();
  UnitTower* t = TowerManager::BuildTower(cannon, platform, 6, false, false, -1);
  Step(2);
  Click(NodeScreen(12));
  ASSERT_TRUE(MenuOpen());
  Click(NodeScreen(6));
  EXPECT_FALSE(MenuOpen());
  EXPECT_EQ(SelectControl::GetSelectedUnit(), t);
  ASSERT_EQ(panels.towerPanelShown.size(), 1u);
  // The one tower is the cannon placed by the test itself; a build triggered by the second press
  // would make it two.
  EXPECT_TRUE(Standing().size() == 1) << "the press built nothing";
}

TEST_F(UIControlTest, TheSpotMarkerFollowsTheMouseUntilTheMenuOpens) {
  Build();
  Start();
  MoveTo(NodeScreen(0));
  ASSERT_TRUE(MarkerShown());
  // Only x and z are compared, so the marker may float at a different height from the node.
  EXPECT_NEAR(marker->transform()->position().x, NodePos(0).x, 1e-3);
  EXPECT_NEAR(marker->transform()->position().z, NodePos(0).z, 1e-3);
  MoveTo(Nowhere());
  EXPECT_FALSE(MarkerShown());

  Click(NodeScreen(12));
  MoveTo(NodeScreen(0));
  EXPECT_NEAR(marker->transform()->position().x, NodePos(12).x, 1e-3) << "the open menu's spot stays marked";
}

TEST_F(UIControlTest, ARightClickClearsEverySelectionAndClosesTheMenu) {
  Build();
  Start();
  UnitTower* t = TowerManager::BuildTower(cannon, platform, 6, false, false, -1);
  Step(2);
  Click(NodeScreen(12));
  ASSERT_TRUE(MenuOpen());
  // Selected by call and not by a press, since a press on the tower would close the menu. This way
  // the right click finds an open menu and a selected tower at once.
  SelectControl::SelectUnit(t);
  // Earlier clicks may already have hidden the panel, so the check compares against the count just
  // before the right click.
  const int hidden = panels.towerPanelHidden;
  Click(NodeScreen(12), 1);
  EXPECT_FALSE(MenuOpen());
  EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
  EXPECT_GT(panels.towerPanelHidden, hidden);
  EXPECT_GE(panels.abilityButtonsCleared, 1);
  EXPECT_EQ(Standing().size(), 1u) << "and builds nothing";
}

TEST_F(UIControlTest, ARightClickLeavesTheDragAndDropBar) {
  Build({.buildMode = Mode::DragNDrop});
  Start();
  UnitTower* t = TowerManager::BuildTower(cannon, platform, 6, false, false, -1);
  Step(2);
  // In this mode the menu is open without any press on a spot; it stands as a bar from the start.
  ASSERT_TRUE(MenuOpen());
  SelectControl::SelectUnit(t);
  Click(NodeScreen(12), 1);
  EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
  EXPECT_TRUE(MenuOpen());
  // A count of zero also rules out a bar that was closed and opened again within the click, which
  // the check on the open state would miss.
  EXPECT_EQ(menuLog.closed, 0);
}

TEST_F(UIControlTest, WhileATowerIsDraggedOnlyTheOffsetIsHandedOver) {
  Build({.buildMode = Mode::DragNDrop});
  control->dragNDropOffset = eng::Vec2(0, 7);
  Start();
  UnitTower* t = TowerManager::BuildTower(cannon, platform, 6, false, false, -1);
  Step(2);
  ASSERT_NE(TowerManager::CreateDragNDropTower(archer), nullptr);
  Step(1);
  // The two-dimensional offset (0, 7) arrives as (0, 7, 0), with z filled by zero. The frame
  // stepped before this gives the controller its chance to hand it over.
  EXPECT_EQ(manager->dndOffset, eng::Vec3(0, 7, 0));
  // A right click and a press on a standing tower: neither reaches the controller.
  eng::Input::InjectMousePosition(NodeScreen(6));
  // The pointer rests on node 6, where the cannon stands, and button 1 goes down and up on
  // separate frames, as Click() would do it.
  eng::Input::InjectMouseButton(1, true);
  Step(1);
  eng::Input::InjectMouseButton(1, false);
  Step(1);
  EXPECT_TRUE(panels.towerPanelShown.empty());
  // A right click that is handled clears the ability buttons at least once, so a count of zero
  // shows that this one was swallowed.
  EXPECT_EQ(panels.abilityButtonsCleared, 0);
  // Asserts only that the standing tower is not selected; what the selection holds during a drag
  // is left open.
  EXPECT_NE(SelectControl::GetSelectedUnit(), t);
}

TEST_F(UIControlTest, AFreeFormLevelSwitchesPointAndBuildToDragAndDrop) {
  Build({.freeForm = true, .controllerLast = true});  // the menu's first frame comes first
  Start();
  int warnings = 0;
  // Lines must match the whole text exactly, and each match adds one, so both a reworded and a
  // repeated warning fail the check below.
  for (const auto& line : w.log().Lines())
    warnings += line.text ==
                "PointNBuild mode is not supported when using FreeFormMode in TowerManager, changed to "
                "DragNDrop instead";
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(UIControl::UseDragNDropMode());
  EXPECT_TRUE(MenuOpen()) << "the menu set up as the drag-and-drop bar";
}

TEST_F(UIControlTest, SafeQueriesWithoutAController) {
  // Neither Build() nor Start() has run, so the static queries have no controller to ask and must
  // fall back to fixed answers.
  EXPECT_FALSE(UIControl::IsGameScene());
  EXPECT_FALSE(UIControl::InTouchMode());
  EXPECT_FLOAT_EQ(UIControl::GetScaleReferenceWidth(), 1366);
  EXPECT_FALSE(UIControl::InTargetSelectionMode());
  // The seams of the toolkit and the camera answer their defaults too.
  EXPECT_FLOAT_EQ(UI::GetScaleReferenceWidth(), 1366);
}

TEST_F(UIControlTest, TheControllerSetsTheInterfaceScaleAndTheCameraSwitch) {
  Build();
  // Half of the 1366 pixel screen width set by the fixture, so the scale factor below is 683 /
  // 1366 = 0.5. It is set before Start() so that the controller already has it when it wakes.
  control->scaleReferenceWidth = 683;
  control->disableCameraDragOnDragNDrop = false;
  Start();
  EXPECT_FLOAT_EQ(UI::GetScaleReferenceWidth(), 683);
  EXPECT_FLOAT_EQ(UI::GetScaleFactor(), 0.5f);
  EXPECT_FALSE(UIControl::DisableCameraDragOnDragNDrop());
}

TEST_F(UIControlTest, OffInANonLevelSceneNoPressIsHandled) {
  Build();
  control->isGameScene = false;
  Start();
  Click(NodeScreen(12));
  EXPECT_FALSE(MenuOpen());
  // Click() moves the pointer onto the node first, so this covers the hover marker as well as the
  // press.
  EXPECT_FALSE(MarkerShown());
}

TEST_F(UIControlTest, SelectNDeployArmsOnlyAfterTheChoosingReleaseAndFiresOnTheNext) {
  Build();
  control->targetMode = UIControl::_TargetMode::SelectNDeploy;
  Start();
  panels.InstallAbilityManager();

  // The press that chooses the ability (on its button, off the platform) is still held.
  eng::Input::InjectMousePosition(Nowhere());
  eng::Input::InjectMouseButton(0, true);
  Step(1);
  // Chosen while the button is still down. The index stays at -1 through the held frame, nothing
  // fires on the release frame, and the frame after that arms ability 2.
  UIControl::SelectAbility(2);
  Step(1);
  EXPECT_EQ(UIControl::GetPendingAbilityIdx(), -1);
  eng::Input::InjectMouseButton(0, false);
  Step(1);
  EXPECT_TRUE(panels.activated.empty()) << "the release that ends the choosing press never fires";
  Step(1);
  EXPECT_EQ(UIControl::GetPendingAbilityIdx(), 2);
  EXPECT_TRUE(UIControl::InTargetSelectionMode());

  // An invalid point keeps it armed; a valid one fires it and disarms.
  panels.targetValid = false;
  // The fake manager's cursor hook answers with targetValid, so this click runs the full aiming
  // path and is turned down only at the end.
  Click(NodeScreen(0));
  EXPECT_TRUE(panels.activated.empty());
  EXPECT_TRUE(w.log().Contains("target not valid"));
  EXPECT_EQ(UIControl::GetPendingAbilityIdx(), 2);
  EXPECT_FALSE(MenuOpen()) << "world presses are not build presses while armed";
  panels.targetValid = true;
  Click(NodeScreen(0));
  ASSERT_EQ(panels.activated.size(), 1u);
  EXPECT_EQ(panels.activated[0].first, 2);
  EXPECT_EQ(UIControl::GetPendingAbilityIdx(), -1);
  EXPECT_TRUE(panels.selected.empty()) << "SelectNDeploy does not arm the ability manager";
}

TEST_F(UIControlTest, AReleaseThatFollowsAFrameOverTheInterfaceFiresNothing) {
  Build({.buildMode = Mode::DragNDrop});  // the bar stands on screen
  Start();
  panels.InstallAbilityManager();
  // Armed directly, which skips the wait for a choosing press to be released. Index 0 also shows
  // that zero counts as armed; -1 is the value for none.
  UIControl::pendingAbilityIdx = 0;
  // Pressed on the world, dragged onto the bar, released there.
  MoveTo(NodeScreen(12));
  eng::Input::InjectMouseButton(0, true);
  Step(1);
  // MoveTo() steps a frame with the button still held, which gives the controller a frame over the
  // interface before the release arrives.
  MoveTo(ButtonScreen(2));
  eng::Input::InjectMouseButton(0, false);
  Step(1);
  EXPECT_TRUE(panels.activated.empty());
  EXPECT_EQ(UIControl::GetPendingAbilityIdx(), 0);
  // A release back over the world fires.
  Click(NodeScreen(12));
  ASSERT_EQ(panels.activated.size(), 1u);
  // The fake cursor hook returns the pointer position unchanged as the target, so screen
  // coordinates are expected here, not a world point.
  EXPECT_NEAR(panels.activated[0].second.x, NodeScreen(12).x, 1e-3) << "at the pointer";
}

TEST_F(UIControlTest, DragNDropTargetingArmsTheAbilityManagerAndFiresItsAbility) {
  Build();
  Start();
  panels.InstallAbilityManager();
  // A static can be used by lambdas without captures. It keeps its value if the test is repeated
  // in one process, so it is reset by hand on the next line.
  static bool armed = false;
  armed = false;
  UIControl::hooks.abilityInTargetSelection = [] { return armed; };
  // Replaces the select hook that InstallAbilityManager() has just set, so it must come after that
  // call; it still logs the index and also marks the manager as armed.
  UIControl::hooks.abilitySelect = [](int idx) {
    PanelLog::current->selected.push_back(idx);
    armed = true;
  };
  UIControl::hooks.abilityClearSelect = [] { armed = false; };
  UIControl::SelectAbility(3);
  EXPECT_EQ(panels.selected, (std::vector<int>{3})) << "armed at once";
  EXPECT_TRUE(UIControl::InTargetSelectionMode());
  // In this mode the armed state lives in the ability manager, so the controller's own index stays
  // at -1, and -1 is also what the fire hook receives below.
  EXPECT_EQ(UIControl::GetPendingAbilityIdx(), -1);
  Click(NodeScreen(12));
  ASSERT_EQ(panels.activated.size(), 1u);
  EXPECT_EQ(panels.activated[0].first, -1) << "the ability armed in the manager";
  EXPECT_FALSE(MenuOpen()) << "the press aimed, it did not build";
  UIControl::ClearSelectedAbility();
  EXPECT_FALSE(armed);
}

TEST_F(UIControlTest, AnArmedAbilityThatIsNoLongerReadyIsRefusedAndDisarmed) {
  Build();
  control->targetMode = UIControl::_TargetMode::SelectNDeploy;
  Start();
  panels.InstallAbilityManager();
  UIControl::hooks.abilityNotReady = [](int) -> const char* { return "Insufficient resource"; };
  MoveTo(Nowhere());
  UIControl::SelectAbility(1);
  Click(Nowhere());  // the release that ends the choosing press
  // The extra frame after the release is the one that arms the ability, as in the SelectNDeploy
  // test above.
  Step(1);
  ASSERT_EQ(UIControl::GetPendingAbilityIdx(), 1);
  const int cleared = panels.abilityButtonsCleared;
  Click(NodeScreen(0));
  EXPECT_TRUE(panels.activated.empty());
  EXPECT_EQ(events.popups, (std::vector<std::string>{"Insufficient resource"}));
  EXPECT_EQ(UIControl::GetPendingAbilityIdx(), -1);
  EXPECT_GT(panels.abilityButtonsCleared, cleared);
}

TEST_F(UIControlTest, AbilitiesDoNothingWithoutAnAbilityManager) {
  Build();
  control->targetMode = UIControl::_TargetMode::SelectNDeploy;
  Start();
  // No ability hooks are installed here, so the choice must be dropped. The click and the two
  // frames that follow would otherwise be enough to arm it.
  UIControl::SelectAbility(0);
  Click(NodeScreen(12));
  Step(2);
  EXPECT_EQ(UIControl::GetPendingAbilityIdx(), -1);
  EXPECT_TRUE(MenuOpen()) << "the press built as usual";
}

TEST_F(UIControlTest, AnAbilityArmedInTheLastLevelIsNotArmedInTheNext) {
  UIControl::pendingAbilityIdx = 4;  // left over from the scene before
  Build();
  Start();
  // Were the old index kept, the click below would be taken as aiming and the menu would stay
  // shut.
  EXPECT_EQ(UIControl::GetPendingAbilityIdx(), -1);
  Click(NodeScreen(12));
  EXPECT_TRUE(MenuOpen()) << "the world takes presses";
}

TEST_F(UIControlTest, HubEventsReachTheMenuAndTheGameOverScreen) {
  Build();
  Start();
  // The fixture supplies a single template button; the menu has made one for each of the four
  // catalogue towers.
  ASSERT_EQ(menu->buildButtons.size(), 4u);
  UnitTower* extra = TowerTemplate("Extra", 20, {10}, 0.5f, {75, 0});
  // The manager's list is extended before the event is raised, so that the list and the event
  // agree when the menu reacts.
  manager->buildableList.emplace_back(extra);
  VORN::OnNewBuildable(extra);
  ASSERT_EQ(menu->buildButtons.size(), 5u);
  EXPECT_EQ(menu->buildButtons[4].rootObj->name(), "Button4");
  EXPECT_EQ(CostLabel(4), "75");
  EXPECT_EQ(menu->buildableList.size(), 5u);

  UnitTower* swap = TowerTemplate("Swap", 21, {10}, 0.5f, {99, 0});
  // Only the event is raised; the manager's list is not edited. Entry 1, the archer, must change
  // in the menu's own list and cost label.
  VORN::OnReplaceBuildable(1, swap);
  EXPECT_EQ(menu->buildableList[1].get(), swap);
  EXPECT_EQ(CostLabel(1), "99");

  VORN::OnGameOver(true);
  EXPECT_EQ(panels.gameOver, (std::vector<bool>{true}));
  control->gameObject()->SetActive(false);
  VORN::OnGameOver(false);
  EXPECT_EQ(panels.gameOver.size(), 1u) << "no relays while the controller is disabled";
}

}  // namespace
}  // namespace vorn::test
