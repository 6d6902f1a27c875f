// The build menu: cost labels and icons, a spot that offers fewer towers than there are
// buttons, a press without enough gold, the press in the instant of opening, the hover
// preview, touch mode's two taps, the drag-and-drop bar with its per-type limits by mouse and
// by touch, and the ring layout with its tooltip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/image.h"
#include "game/building/select_info.h"
#include "game/paths/build_platform.h"
#include "game/ui/ui_placement.h"
#include "tests/game/ui/ui_level_test.h"

namespace vorn::test {
namespace {

using Mode = UIControl::_BuildMode;

// Runs the build menu in a small level and checks what each press leaves behind: standing towers,
// gold, the preview sample, tooltips and the state of the buttons. Build makes the level with its
// options, a test may then adjust the platform, and Start sets it running. Pointer input goes to
// screen positions worked out from platform nodes and menu buttons. The expected values rest on
// four towers in the order cannon, archer, mine, solo and, unless a test sets the stock, 100 gold.
class UIBuildButtonTest : public UILevel {
 protected:
  // Returns the first active sample and skips empty references; nullptr means that no preview is
  // on show. A second active sample would go unnoticed.
  UnitTower* SampleShown() const {
    for (const eng::Ref<UnitTower>& s : manager->sampleList)
      if (s && s->gameObject()->activeSelf()) return s.get();
    return nullptr;
  }
};

TEST_F(UIBuildButtonTest, ButtonsCarryTheCostOfTheFirstCurrencyAndTheIcon) {
  Build();
  Start();
  ASSERT_EQ(menu->buildButtons.size(), 4u);
  const char* costs[] = {"30", "50", "20", "10"};  // the mine's 20.4 shows no decimals
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(CostLabel(i), costs[i]);
    EXPECT_EQ(menu->buildButtons[static_cast<std::size_t>(i)].rootObj->name(), "Button" + std::to_string(i));
  }
  EXPECT_EQ(menu->buildButtons[0].imgMain->sprite.texture, "textures/icons/cannon");
  EXPECT_TRUE(menu->buildButtons[0].imgMain->enabled());
  EXPECT_FALSE(menu->buildButtons[1].imgMain->enabled()) << "no icon: the image is off";
  EXPECT_FALSE(menu->buttonPrefab->activeSelf()) << "the template stays hidden";
  EXPECT_FALSE(MenuOpen()) << "point-and-build: closed until a spot is pressed";
}

TEST_F(UIBuildButtonTest, ASpotWithAShorterListShowsOnlyItsTowers) {
  Build();
  // Set before Start. Without the archer the later towers move up: the mine goes from button 2 to
  // 1, solo from 3 to 2, and button 3 has nothing to show.
  platform->unavailablePrefabIDList = {kArcher};
  Start();
  Click(NodeScreen(7));
  ASSERT_TRUE(MenuOpen());
  EXPECT_EQ(ShownTowers(), (std::vector<int>{kCannon, kMine, kSolo}));
  EXPECT_FALSE(menu->buildButtons[3].rootObj->activeSelf());
  EXPECT_EQ(CostLabel(1), "20") << "labels follow the spot's list";
  Click(ButtonScreen(1));
  ASSERT_EQ(Standing().size(), 1u);
  EXPECT_EQ(Standing()[0]->prefabID, kMine) << "the button's index is read in the spot's list";
  // 100 - 20, the mine's price as its label shows it.
  EXPECT_EQ(Gold(), 80);
}

TEST_F(UIBuildButtonTest, WithoutEnoughGoldNothingIsBuilt) {
  // 40 gold covers the cannon at 30 but not the archer at 50, so both outcomes can be tried in one
  // open menu.
  Build({.stock = {40, 0}});
  Start();
  Click(NodeScreen(12));
  Click(ButtonScreen(1));  // 50
  EXPECT_TRUE(Standing().empty());
  EXPECT_EQ(Gold(), 40);
  ASSERT_EQ(events.popups.size(), 1u);
  EXPECT_EQ(events.popups[0], "Insufficient Gold");
  EXPECT_TRUE(MenuOpen()) << "the player may pick a cheaper tower";
  Click(ButtonScreen(0));  // 30
  EXPECT_EQ(Standing().size(), 1u);
  EXPECT_EQ(Gold(), 10);
}

TEST_F(UIBuildButtonTest, APressInTheInstantTheMenuOpensDoesNothing) {
  Build();
  Start();
  // The menu is opened and pressed by direct calls with no frame between them; the same press is
  // accepted once a frame has passed.
  UIBuildButton::Show(std::make_shared<SelectInfo>(platform, 3), false);
  menu->OnBuildButton(menu->buildButtons[0].rootObj.get(), -1);
  EXPECT_TRUE(Standing().empty());
  Step(1);
  menu->OnBuildButton(menu->buildButtons[0].rootObj.get(), -1);
  EXPECT_EQ(Standing().size(), 1u);
}

TEST_F(UIBuildButtonTest, HoveringAButtonPreviewsItsTowerOnTheSpot) {
  Build();
  Start();
  Click(NodeScreen(12));
  // The pointer only moves here, so everything checked next comes from hovering and not from a
  // press.
  MoveTo(ButtonScreen(2));
  ASSERT_EQ(menuLog.towerSelected.size(), 1u);
  EXPECT_EQ(menuLog.towerSelected[0], mine);
  ASSERT_EQ(panels.tooltipShown.size(), 1u);
  EXPECT_EQ(panels.tooltipShown[0], mine);
  EXPECT_EQ(panels.tooltipPivot[0], 0);
  const eng::Vec3 topLeft = UI::GetCorner(menu->buildButtons[2].rectT.get(), 1);
  // The tooltip's anchor lies a quarter unit above the button's top-left corner.
  EXPECT_NEAR(panels.tooltipPos[0].y, topLeft.y + 0.25f, 1e-4);
  UnitTower* sample = SampleShown();
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->prefabID, kMine);
  EXPECT_NEAR(sample->transform()->position().x, NodePos(12).x, 1e-4);
  EXPECT_FALSE(banner->activeSelf());

  // Leaving the button must undo the preview: the sample goes, the banner returns and no tower
  // stays behind.
  MoveTo(Nowhere());
  EXPECT_EQ(SampleShown(), nullptr);
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_TRUE(Standing().empty());
}

TEST_F(UIBuildButtonTest, TouchModeBuildsOnTheSecondTapOfTheSameButton) {
  Build({.touchMode = true});
  Start();
  Tap(NodeScreen(12));
  ASSERT_TRUE(MenuOpen());

  // The first tap does the work of hovering: it highlights the button, shows the sample and
  // tooltip, and stores the index that the next tap is compared with.
  Tap(ButtonScreen(0));
  EXPECT_TRUE(Standing().empty());
  EXPECT_EQ(menu->touchModeButtonIdx, 0);
  EXPECT_TRUE(Highlighted(0));
  ASSERT_NE(SampleShown(), nullptr);
  EXPECT_EQ(SampleShown()->prefabID, kCannon);
  ASSERT_EQ(panels.tooltipShown.size(), 1u);

  Tap(ButtonScreen(1));
  EXPECT_TRUE(Standing().empty()) << "a tap on another button moves the highlight";
  EXPECT_FALSE(Highlighted(0));
  EXPECT_TRUE(Highlighted(1));
  ASSERT_NE(SampleShown(), nullptr);
  EXPECT_EQ(SampleShown()->prefabID, kArcher);

  // This tap hits the button already highlighted, so it builds: 100 - 50 leaves 50.
  Tap(ButtonScreen(1));
  ASSERT_EQ(Standing().size(), 1u);
  EXPECT_EQ(Standing()[0]->prefabID, kArcher);
  EXPECT_EQ(Gold(), 50);
  EXPECT_FALSE(MenuOpen());
  EXPECT_FALSE(Highlighted(1));
  // -1 stands for no highlighted button. An index left over here would let a single tap build the
  // next time the menu opens.
  EXPECT_EQ(menu->touchModeButtonIdx, -1);
  EXPECT_EQ(SampleShown(), nullptr);
}

TEST_F(UIBuildButtonTest, ATapOnAButtonIsNoWorldPressWhateverTheFinger) {
  Build({.touchMode = true});
  Start();
  const int finger = 3;  // touch ids need not start at 0
  Tap(NodeScreen(12), finger);
  ASSERT_TRUE(MenuOpen());
  // If this tap also counted as a press on the world it could close the menu, as a tap on empty
  // ground does.
  Tap(ButtonScreen(0), finger);
  EXPECT_TRUE(MenuOpen()) << "the tap stayed on the interface";
  EXPECT_TRUE(Highlighted(0));
  Tap(ButtonScreen(0), finger);
  EXPECT_EQ(Standing().size(), 1u);
}

TEST_F(UIBuildButtonTest, ClosingTheMenuDropsTheTouchHighlight) {
  Build({.touchMode = true});
  Start();
  Tap(NodeScreen(12));
  Tap(ButtonScreen(2));
  ASSERT_TRUE(Highlighted(2));
  Tap(Nowhere());
  EXPECT_FALSE(MenuOpen());
  EXPECT_FALSE(Highlighted(2));
  EXPECT_EQ(SampleShown(), nullptr);
  EXPECT_TRUE(banner->activeSelf());
  // Reopened, the first tap only highlights again.
  Tap(NodeScreen(12));
  // Had index 2 survived the closing, this would count as the second tap and build the mine.
  Tap(ButtonScreen(2));
  EXPECT_TRUE(Standing().empty());
}

TEST_F(UIBuildButtonTest, TheDragAndDropBarBuildsWhereTheTowerIsDropped) {
  Build({.buildMode = Mode::DragNDrop});
  Start();
  ASSERT_TRUE(MenuOpen()) << "the bar is always shown";
  EXPECT_EQ(ShownTowers(), (std::vector<int>{kCannon, kArcher, kMine, kSolo}));
  Click(ButtonScreen(0));
  // The tower exists from the moment it is picked; the same object later stands on the node, so
  // dropping it makes no second one.
  UnitTower* dragged = TowerManager::GetDragNDropTower();
  ASSERT_NE(dragged, nullptr);
  // The wait outlasts the manager's guard time by two steps, so the click that drops the tower
  // comes after it.
  Seconds(TowerManager::kDnDGuard + 2 * kStep);
  MoveTo(NodeScreen(7));
  EXPECT_NEAR(dragged->transform()->position().x, NodePos(7).x, 1e-4) << "the tower follows the pointer";
  Click(NodeScreen(7));
  ASSERT_EQ(Standing().size(), 1u);
  EXPECT_EQ(Standing()[0], dragged);
  EXPECT_EQ(Standing()[0]->nodeID, 7);
  // 100 - 30: the drop is paid once.
  EXPECT_EQ(Gold(), 70);
  EXPECT_TRUE(MenuOpen());
}

TEST_F(UIBuildButtonTest, TouchDragAndDropStartsOnTheFingerGoingDown) {
  Build({.buildMode = Mode::DragNDrop, .touchMode = true});
  Start();
  // The finger goes down and stays down; lifting it further below is what drops the tower.
  eng::Input::InjectTouchBegin(0, ButtonScreen(1));
  Step(1);
  UnitTower* dragged = TowerManager::GetDragNDropTower();
  ASSERT_NE(dragged, nullptr) << "no release needed";
  Seconds(TowerManager::kDnDGuard + 2 * kStep);
  eng::Input::InjectTouchMove(0, NodeScreen(18));
  Step(2);
  eng::Input::InjectTouchEnd(0);
  Step(2);
  ASSERT_EQ(Standing().size(), 1u);
  EXPECT_EQ(Standing()[0]->prefabID, kArcher);
  EXPECT_EQ(Standing()[0]->nodeID, 18);
  EXPECT_EQ(Gold(), 50);
}

TEST_F(UIBuildButtonTest, ATowerAtItsLimitLocksItsBarButtonUntilOneIsRemoved) {
  Build({.buildMode = Mode::DragNDrop});
  Start();
  eng::Button* soloButton = menu->buildButtons[3].button.get();
  ASSERT_TRUE(soloButton->interactable);
  // Built through the manager and not the menu, so the button must follow the number of towers
  // standing, however they came about.
  UnitTower* t = TowerManager::BuildTower(solo, platform, 0, false, false, -1);
  ASSERT_NE(t, nullptr);
  Step(1);
  EXPECT_FALSE(soloButton->interactable);
  EXPECT_TRUE(menu->buildButtons[0].button->interactable) << "other kinds stay open";
  Click(ButtonScreen(3));
  EXPECT_EQ(TowerManager::GetDragNDropTower(), nullptr) << "a locked button starts no drag";
  TowerManager::RemoveTower(t);
  // No frame is stepped after the removal, so the button has to be unlocked by the time
  // RemoveTower returns.
  EXPECT_TRUE(soloButton->interactable);
}

TEST_F(UIBuildButtonTest, ASpotOffersNoTowerAtItsLimit) {
  Build();
  Start();
  // Here the limit takes the tower out of the spot's list, where the drag-and-drop bar keeps its
  // button and locks it.
  TowerManager::BuildTower(solo, platform, 0, false, false, -1);
  Step(1);
  Click(NodeScreen(12));
  EXPECT_EQ(ShownTowers(), (std::vector<int>{kCannon, kArcher, kMine}));
}

TEST_F(UIBuildButtonTest, RingPositionsAroundTheSpot) {
  Build({.pie = true});
  Start();
  const eng::Vec3 c(500, 300, 0);
  // One or two buttons do not use the radius, which is 0 here: their distance comes from the 70.
  // One stands straight above, two stand to the right and left, slightly raised.
  const std::vector<eng::Vec3> one = menu->GetPieMenuPos(1, c, 90, 70, 0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_NEAR(eng::math::Distance(one[0], c + eng::Vec3(0, 70, 0)), 0, 1e-3);
  const std::vector<eng::Vec3> two = menu->GetPieMenuPos(2, c, 90, 70, 0);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(eng::math::Distance(two[0], c + eng::Vec3(70, 10, 0)), 0, 1e-3);
  EXPECT_NEAR(eng::math::Distance(two[1], c + eng::Vec3(-70, 10, 0)), 0, 1e-3);

  // n > 2: on the circle of the radius given, from 45 degrees off straight down, 90 degrees
  // apart for four (the 90 degree gap closes the ring).
  struct Case {
    int n;
    float firstAngle, step;
  };
  // The gap leaves 360 - 90 = 270 degrees for n - 1 steps: 270 / 2 = 135 for three, 270 / 3 = 90
  // for four, 270 / 5 = 54 for six.
  for (const Case k : {Case{3, 45, 135}, Case{4, 45, 90}, Case{6, 45, 54}}) {
    SCOPED_TRACE(k.n);
    // The radius changes with n, to 70, 80 and 100, so the larger rings cannot pass by using the
    // fixed 70.
    const float r = 40.f + 10.f * static_cast<float>(k.n);
    const std::vector<eng::Vec3> p = menu->GetPieMenuPos(k.n, c, 90, 70, r);
    ASSERT_EQ(p.size(), static_cast<std::size_t>(k.n));
    for (int i = 0; i < k.n; ++i) {
      const eng::Vec3 d = p[static_cast<std::size_t>(i)] - c;
      // For four buttons the first angle is 45 degrees, which with radius 80 gives about (56.6,
      // -56.6), to the lower right; the next, at 135 degrees, lies to the upper right.
      const float a = (k.firstAngle + static_cast<float>(i) * k.step) * 3.14159265f / 180;
      // (0, -r) turned by a counter-clockwise.
      EXPECT_NEAR(d.x, r * std::sin(a), 1e-2);
      EXPECT_NEAR(d.y, -r * std::cos(a), 1e-2);
    }
  }
  ASSERT_TRUE(menu->piePosDummyT);
  EXPECT_EQ(menu->piePosDummyT->gameObject()->name(), "PiePosDummy");
}

TEST_F(UIBuildButtonTest, TheRingRadiusIsTheSmallestAtWhichNoTwoButtonsOverlap) {
  Build({.pie = true});
  Start();
  const eng::Vec2 box(72, 60);
  // Two boxes overlap only if their centres are closer than a box in both x and y. The small slack
  // lets boxes that just touch count as apart despite rounding.
  auto overlapAt = [&](int n, float r) {
    const std::vector<eng::Vec3> p = menu->GetPieMenuPos(n, eng::Vec3(0, 0, 0), 90, 70, r);
    for (std::size_t i = 0; i < p.size(); ++i)
      for (std::size_t j = i + 1; j < p.size(); ++j)
        if (std::abs(p[i].x - p[j].x) < box.x - 1e-3f && std::abs(p[i].y - p[j].y) < box.y - 1e-3f)
          return true;
    return false;
  };
  // Starts at 3, since smaller menus ignore the radius. Four buttons stand at the corners of a
  // square with side 1.414 r, and neighbours in a row need 72 between centres, so r must be at
  // least about 50.9.
  for (int n = 3; n <= 10; ++n) {
    SCOPED_TRACE(n);
    const float r = UIBuildButton::PieRadius(n, 90, box, 10);
    EXPECT_FALSE(overlapAt(n, r));
    // A ring 3 percent smaller must already overlap, which ties the result to the minimum from
    // below.
    EXPECT_TRUE(overlapAt(n, 0.97f * r)) << "no smaller ring would do";
    EXPECT_LT(r, static_cast<float>(n) * 35) << "closer than the old n x 35 ring";
    // The last argument is a lower bound: if it exceeds what the boxes need, it comes back
    // unchanged.
    EXPECT_EQ(UIBuildButton::PieRadius(n, 90, box, r + 50), r + 50) << "never closer than the floor";
  }
}

TEST_F(UIBuildButtonTest, TheRingFollowsTheSpotAndItsTooltipGoesBesideItClearOfTheTerrace) {
  Build({.pie = true});
  // Two towers give the layout with one button on each side, whose positions can be stated without
  // knowing the radius.
  platform->unavailablePrefabIDList = {kArcher, kSolo};  // two towers per spot
  Start();
  Click(NodeScreen(12));
  ASSERT_TRUE(MenuOpen());
  EXPECT_FALSE(menu->buttonLayoutGroup->enabled()) << "the row layout is off for the ring";
  // The ring is centred on the point one unit above the cell, not on the cell itself.
  const eng::Vec3 centre = CameraControl::GetMainCam()->WorldToScreenPoint(NodePos(12) + eng::Vec3(0, 1, 0));
  EXPECT_NEAR(menu->buildButtons[0].rootT->localPosition().x, centre.x + 70, 1e-2);
  EXPECT_NEAR(menu->buildButtons[1].rootT->localPosition().x, centre.x - 70, 1e-2);

  MoveTo(ButtonScreen(0));
  ASSERT_EQ(panels.tooltipShown.size(), 1u);
  ASSERT_EQ(panels.tooltipAround.size(), 1u);
  EXPECT_EQ(panels.tooltipAround[0],
            UIPlacement::Union(UIPlacement::WorldRect(menu->buildButtons[0].rectT.get()),
                               UIPlacement::WorldRect(menu->buildButtons[1].rectT.get())))
      << "beside the two buttons shown";
  // The terrace is to be kept clear: its rectangle holds every cell's centre on the screen.
  ASSERT_FALSE(panels.tooltipAvoid[0].empty());
  // The terrace is the last rectangle in the list of areas to avoid.
  const eng::Rect terrace = panels.tooltipAvoid[0].back();
  // The first, a middle and the last cell are tried. Their screen points are converted by the
  // canvas first, since the rectangle is in the canvas's world coordinates.
  for (int node : {0, 12, static_cast<int>(platform->nodeGraph.size()) - 1}) {
    const eng::Vec3 p = canvas->ScreenToWorldPoint(NodeScreen(node));
    EXPECT_TRUE(terrace.Contains(eng::Vec2(p.x, p.y))) << "node " << node;
  }
}

TEST_F(UIBuildButtonTest, ARingOpenedByTheScreensCornerMovesOntoTheScreen) {
  Build({.pie = true});
  Start();
  // The platform's first cell near the bottom-left corner of the screen.
  CameraControl::GetMainCam()->transform()->SetPosition(eng::Vec3(17, 20, 9));
  const eng::Vec2 spot = NodeScreen(0);
  // Guards the setup: the cell must be on the screen to be clicked, yet within 80 pixels of both
  // edges for the ring to reach past them.
  ASSERT_TRUE(spot.x > 0 && spot.x < 80 && spot.y > 0 && spot.y < 80) << spot.x << ", " << spot.y;
  Click(spot);
  ASSERT_TRUE(MenuOpen());
  Step(1);
  const eng::Rect screen = UIPlacement::ScreenRect(menu->gameObject());
  const eng::Rect ring = menu->RingRect();
  // An empty rectangle could meet the four bounds below without proving anything.
  ASSERT_GT(ring.width, 0);
  EXPECT_GE(ring.x, screen.x - 1e-3f);
  EXPECT_GE(ring.y, screen.y - 1e-3f);
  EXPECT_LE(ring.x + ring.width, screen.x + screen.width + 1e-3f);
  EXPECT_LE(ring.y + ring.height, screen.y + screen.height + 1e-3f);
  // Where the ring would stand round the spot: partly off the screen.
  const eng::Vec3 centre =
      CameraControl::GetMainCam()->WorldToScreenPoint(NodePos(0) + eng::Vec3(0, 1, 0)) * UI::GetScaleFactor();
  const int shown = static_cast<int>(menu->sInfo->GetBuildableList().size());
  // Starts above any coordinate expected here, so the first button replaces it.
  float lowest = 1e9f;
  for (const eng::Vec3& p : menu->GetPieMenuPos(shown, centre, 90, 70, menu->pieRadius))
    lowest = std::min({lowest, p.x, p.y});
  // The smallest x or y of the unmoved button centres is negative, so the ring would cross the
  // left or bottom edge. Without this the bounds above could hold with no move at all.
  EXPECT_LT(lowest, 0) << "the case needs the move";
}

}  // namespace
}  // namespace vorn::test
