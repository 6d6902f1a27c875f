// Rectangle geometry: anchors, pivot, size, world corners through the canvas, the canvas scale
// and the layout groups.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// Checks where rectangles end up by building small scenes, setting anchors, sizes or group
// options, and comparing positions with numbers worked out by hand. The plain tests use a bare
// TestWorld and read results straight after the setters, while the fixture-based ones work under a
// 1366 x 768 canvas, where a layout pass (Canvas::ForceUpdateCanvases or a stepped frame) has to
// run before raw Transform values are read. Canvas tests go on to world corners, screen points and
// hit tests. Layout group tests convert each child's placement to top-left, y-down coordinates
// through PlacementIn. Both ExpectNear overloads carry a label, so a failure inside a table loop
// names its case.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}
// Used for world positions, where one canvas unit is 0.01, so the tolerance is tighter than for
// Vec2: 1e-4 here is still a hundredth of a canvas unit.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(RectTransformTable, AnchorsPivotAndSizeAgainstParent) {
  TestWorld w;
  GameObject* parent = w.scene().CreateObject("Parent");
  RectTransform* pr = RectTransform::Of(parent);
  pr->SetSizeDelta(Vec2(400, 200));  // centred pivot: parent rect is (-200, -100) .. (200, 100)

  // Expected values follow from three sums. The anchor point is the parent's min plus its size
  // times the anchor, taken between anchorMin and anchorMax at the pivot; anchoredPosition is
  // added to give localPosition. Size is the anchor span times the parent size plus sizeDelta, and
  // rectMin is minus pivot times size. For the top edge stretch: x is -200 + 0.5 * 400 = 0, y is
  // 100 - 8 = 92, size is (400, 0 + 40) and rectMin is (-200, -40).
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 localPosition, size, rectMin;
  };
  const std::vector<Case> cases = {
      {"centre point", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {0, 0}, {100, 50}, {-50, -25}},
      {"bottom-left point, pivot at corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       {-190, -80},
       {100, 50},
       {0, 0}},
      {"top-right point, pivot at corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-5, -5},
       {30, 30},
       {195, 95},
       {30, 30},
       {-30, -30}},
      {"full stretch with margins",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -10},
       {0, 0},
       {380, 190},
       {-190, -95}},
      {"top edge stretch, pivot on top",
       {0, 1},
       {1, 1},
       {.5f, 1},
       {0, -8},
       {0, 40},
       {0, 92},
       {400, 40},
       {-200, -40}},
      {"stretch across with pivot left: anchor point follows the pivot",
       {0, 0},
       {1, 0},
       {0, 0},
       {0, 0},
       {-100, 30},
       {-200, -100},
       {300, 30},
       {0, 0}},
  };
  for (const Case& c : cases) {
    // The elements pile up under one parent, which is harmless because the parent has no layout
    // group and siblings do not move each other.
    GameObject* go = w.scene().CreateObject(c.name, parent->transform());
    RectTransform* r = RectTransform::Of(go);
    r->SetAnchors(c.anchorMin, c.anchorMax);
    r->SetPivot(c.pivot);
    r->SetSizeDelta(c.sizeDelta);
    r->SetAnchoredPosition(c.anchoredPosition);
    // Read from the Transform without an explicit sync, so the setters themselves must have placed
    // the element.
    ExpectNear(Vec2(go->transform()->localPosition()), c.localPosition,
               std::string(c.name) + ": local position");
    ExpectNear(r->size(), c.size, std::string(c.name) + ": size");
    ExpectNear(r->rect().min(), c.rectMin, std::string(c.name) + ": rect min");
  }
}

TEST(RectTransform, LocalPositionSetByCodeIsKeptAsAnchoredPositionAndFollowsParentResize) {
  TestWorld w;
  GameObject* parent = w.scene().CreateObject("Parent");
  RectTransform::Of(parent)->SetSizeDelta(Vec2(400, 200));
  GameObject* go = w.scene().CreateObject("Corner", parent->transform());
  RectTransform* r = RectTransform::Of(go);
  r->SetAnchors(Vec2(1, 1), Vec2(1, 1));

  r->SetLocalPosition(Vec3(150, 60, 2));  // relative to the anchor at (200, 100)
  ExpectNear(r->anchoredPosition(), Vec2(-50, -40), "after RectTransform::SetLocalPosition");
  // This bypasses RectTransform, so the anchoredPosition query has to notice the new Transform
  // value and work back from it: 10 - 200 = -190 and 10 - 100 = -90.
  go->transform()->SetLocalPosition(Vec3(10, 10, 0));  // straight on the Transform, as overlays do
  ExpectNear(r->anchoredPosition(), Vec2(-190, -90), "after Transform::SetLocalPosition");

  // The parent grows: an element anchored to its top-right corner moves with the corner.
  RectTransform::Of(parent)->SetSizeDelta(Vec2(600, 300));
  // The child is brought up to date explicitly before its raw Transform is read. The anchor has
  // moved to (300, 150), so the kept offset (-190, -90) gives (110, 60).
  r->SyncUp();
  ExpectNear(Vec2(go->transform()->localPosition()), Vec2(110, 60), "after the parent grew");
  ExpectNear(r->anchoredPosition(), Vec2(-190, -90), "anchored position kept");
}

TEST(RectTransform, SetSizeKeepsAnchorsAndChangesSizeDelta) {
  TestWorld w;
  GameObject* parent = w.scene().CreateObject("Parent");
  RectTransform::Of(parent)->SetSizeDelta(Vec2(400, 200));
  RectTransform* r = RectTransform::Of(w.scene().CreateObject("Bar", parent->transform()));
  r->SetAnchors(Vec2(0, 0), Vec2(1, 0));
  // Setting a size solves for sizeDelta and leaves the anchors alone. Across, the anchors span the
  // parent's 400 units, so 350 needs 350 - 400 = -50; upwards they span nothing, so sizeDelta is
  // the height itself.
  r->SetHeight(43);
  r->SetWidth(350);
  ExpectNear(r->size(), Vec2(350, 43), "size");
  ExpectNear(r->sizeDelta(), Vec2(-50, 43), "sizeDelta");  // relative across the stretched axis only
  ExpectNear(r->anchorMax(), Vec2(1, 0), "anchors unchanged");
}

TEST(ImageGeometry, PreserveAspectAndFill) {
  TestWorld w;
  GameObject* go = w.scene().CreateObject("Icon");
  RectTransform* r = RectTransform::Of(go);
  r->SetSizeDelta(Vec2(200, 100));  // rect (-100, -50) .. (100, 50)
  Image* img = go->AddComponent<Image>();
  Sprite square;
  square.texture = "textures/icons/cannon";
  // A 64 x 64 sprite has an aspect ratio of 1, so the picture's side is the shorter side of the
  // rectangle, 100.
  square.rect = Vec4(0, 0, 64, 64);
  img->SetSprite(&square);
  EXPECT_EQ(img->DrawRect(), r->rect()) << "stretched unless asked";
  img->preserveAspect = true;
  // The 100 units of width left over are shared out by the pivot: 0.5 puts 50 on the left, so x
  // starts at -100 + 50 = -50.
  EXPECT_EQ(img->DrawRect(), (Rect{-50, -50, 100, 100})) << "square in the middle (centred pivot)";
  r->SetPivot(Vec2(0, 0));  // rect (0, 0) .. (200, 100): the picture keeps to the pivot's side
  EXPECT_EQ(img->DrawRect(), (Rect{0, 0, 100, 100}));

  img->imageType = ImageType::Filled;
  // The setter clamps, so an amount above 1 reads back as exactly 1.
  img->SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  img->SetFillAmount(0.25f);
  // The fill is a share of the drawn picture, not of the whole rectangle: preserveAspect is still
  // on, so a quarter of 100 gives 25, where a quarter of the full 200 would give 50.
  EXPECT_EQ(img->FilledRect(), (Rect{0, 0, 25, 100}));
  // The same region as fractions of the picture, in x, y, width, height order.
  EXPECT_EQ(img->FilledFraction(), Vec4(0, 0, 0.25f, 1));
  // The width stays 25 but the region now ends at the right edge, so it starts at 100 - 25 = 75.
  img->fillOrigin = 1;  // from the right
  EXPECT_EQ(img->FilledRect(), (Rect{75, 0, 25, 100}));
}

class CanvasGeometry : public UiTest {};

TEST_F(CanvasGeometry, WorldCornersInOrderThroughTheCanvasTransform) {
  // The canvas is moved off the origin so that corners which ignored its translation would come
  // out wrong.
  canvasObj->transform()->SetPosition(Vec3(1, 2, 0));
  GameObject* box = Box("Box", Vec2(100, 50), Vec2(200, 100));
  Canvas::ForceUpdateCanvases();
  // Canvas 1366 x 768 units, centred on (1, 2, 0), 0.01 world units per canvas unit.
  const Vec3 bl(1 + (-683 + 100) * 0.01f, 2 + (-384 + 50) * 0.01f, 0);
  // The bottom-left corner comes to (1 - 5.83, 2 - 3.34) = (-4.83, -1.34), and the 200 x 100 box
  // spans 2 by 1 world units. The corners run clockwise from there, an order that the index-based
  // checks below depend on.
  const auto c = RectTransform::Of(box)->GetWorldCorners();
  ExpectNear(c[0], bl, "0 bottom-left");
  ExpectNear(c[1], bl + Vec3(0, 1, 0), "1 top-left");
  ExpectNear(c[2], bl + Vec3(2, 1, 0), "2 top-right");
  ExpectNear(c[3], bl + Vec3(2, 0, 0), "3 bottom-right");
  // Screen points count pixels from the bottom-left. At a width of 1366 one pixel is one canvas
  // unit, so the box's own placement comes back unchanged.
  ExpectNear(canvas->WorldToScreenPoint(c[0]), Vec2(100, 50), "bottom-left on screen");
  ExpectNear(canvas->WorldToScreenPoint(c[2]), Vec2(300, 150), "top-right on screen");

  // Half the screen width: one canvas unit is two pixels, the world corners stay.
  Input::SetScreenSize(683, 384);
  // The new screen size reaches the canvas through this pass. World corners must not move, while
  // pixel positions halve: (300, 150) becomes (150, 75).
  Canvas::ForceUpdateCanvases();
  const auto half = RectTransform::Of(box)->GetWorldCorners();
  ExpectNear(half[0], c[0], "same world corner at half width");
  ExpectNear(canvas->WorldToScreenPoint(half[2]), Vec2(150, 75), "top-right at half width");
}

// A stretched panel, a bar pinned to its top-right corner and a fill stretched over the bar's
// left half: the canvas pass hands each parent's size down, so a change after one pass must
// still reach the grandchildren on the next, and a moved element must hit-test where it is.
TEST_F(CanvasGeometry, NestedElementsFollowChangesMadeAfterALayoutPass) {
  GameObject* panel = w.scene().CreateObject("Panel", canvasObj->transform());
  RectTransform* pr = RectTransform::Of(panel);
  pr->SetAnchors(Vec2(0, 0), Vec2(1, 1));
  pr->SetSizeDelta(Vec2(-100, -100));  // 1266 x 668, centred
  GameObject* bar = w.scene().CreateObject("Bar", panel->transform());
  RectTransform* br = RectTransform::Of(bar);
  br->SetAnchors(Vec2(1, 1), Vec2(1, 1));
  br->SetPivot(Vec2(1, 1));
  br->SetSizeDelta(Vec2(200, 20));
  br->SetAnchoredPosition(Vec2(-10, -10));
  bar->AddComponent<Image>();
  GameObject* fill = w.scene().CreateObject("Fill", bar->transform());
  RectTransform* fr = RectTransform::Of(fill);
  fr->SetAnchors(Vec2(0, 0), Vec2(0.5f, 1));
  fr->SetPivot(Vec2(0, 0));
  fr->SetSizeDelta(Vec2(0, 0));
  fill->AddComponent<Image>();
  // Half the panel is (633, 334); the bar hangs 10 units inside its top-right corner, which gives
  // the (623, 324) expected below.
  w.StepFrames(1);  // the canvas's own pass
  // Raw Transform values: what the renderer reads, with no query syncing them first.
  ExpectNear(Vec2(bar->transform()->localPosition()), Vec2(623, 324),
             "bar below the panel's top-right corner");
  // The bar's pivot is its top-right corner, so its rectangle runs from (-200, -20) to (0, 0), and
  // the fill's anchor at the bar's bottom-left lands on that minimum.
  ExpectNear(Vec2(fill->transform()->localPosition()), Vec2(-200, -20), "fill at the bar's bottom-left");
  // Half of the 200-unit bar puts the fill's right edge at 623 - 100 = 523 from the canvas centre,
  // so the screen point is (683 + 523, 384 + 324) = (1206, 708).
  ExpectNear(canvas->WorldToScreenPoint(fr->GetWorldCorners()[2]), Vec2(1206, 708),
             "fill's top-right on screen");

  // After the pass: the panel shrinks and the bar narrows; the renderer's pass picks both up.
  pr->SetSizeDelta(Vec2(-300, -300));  // 1066 x 468
  br->SetSizeDelta(Vec2(100, 20));
  // One pass has to carry both changes down two levels. Half the panel is now (533, 234), which
  // puts the bar at (523, 224), and half of the 100-unit bar leaves the fill 50 wide.
  Canvas::ForceUpdateCanvases();
  ExpectNear(Vec2(bar->transform()->localPosition()), Vec2(523, 224), "bar follows the shrunk panel");
  ExpectNear(Vec2(fill->transform()->localPosition()), Vec2(-100, -20), "fill follows the narrowed bar");
  ExpectNear(fr->size(), Vec2(50, 20), "fill is half the bar");

  // Moved straight on its Transform after the frame's layout: hit tests see the new place at once.
  bar->transform()->SetLocalPosition(Vec3(0, 0, 0));  // bar's top-right at the screen centre (683, 384)
  // No pass runs between the move and these hit tests. The bar now covers x 583 to 683 and y 364
  // to 384 on screen, with the fill over its left part up to x 633; where both overlap, the child
  // wins over its parent. Before the move the bar reached (1206, 608), so (1200, 600) was inside
  // it; now it hits nothing, since the panel has no Image.
  struct Case {
    Vec2 screen;
    GameObject* top;
    const char* what;
  };
  for (const Case& c :
       {Case{Vec2(670, 378), bar, "the bar's right half"}, Case{Vec2(600, 378), fill, "the fill"},
        Case{Vec2(1200, 600), nullptr, "the bar's old place"}})
    EXPECT_EQ(EventSystem::RaycastTop(c.screen), c.top) << c.what;
  // The pass must take the direct move as the bar's new anchored position instead of snapping it
  // back to (523, 224).
  Canvas::ForceUpdateCanvases();
  ExpectNear(Vec2(bar->transform()->localPosition()), Vec2(0, 0), "the next pass keeps the moved bar");
  ExpectNear(Vec2(fill->transform()->localPosition()), Vec2(-100, -20), "and its fill with it");
}

TEST_F(CanvasGeometry, ScaleFactorIsReferenceWidthOverScreenWidth) {
  struct Case {
    int width, height;
    float scale;
    Vec2 size;
  };
  // The canvas keeps a width of 1366 units and its height follows the screen's shape: height times
  // scale, for example 1080 * 1366 / 1920 = 768.375.
  const std::vector<Case> cases = {
      {1366, 768, 1.0f, {1366, 768}},
      {683, 384, 2.0f, {1366, 768}},
      {2732, 1536, 0.5f, {1366, 768}},
      {1920, 1080, 1366.0f / 1920, {1366, 768.375f}},
      {800, 1280, 1366.0f / 800, {1366, 2185.6f}},  // portrait: taller canvas
  };
  for (const Case& c : cases) {
    Input::SetScreenSize(c.width, c.height);
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), c.scale) << what;
    // The static version needs the width alone and must agree with the canvas's own answer; the
    // height plays no part in the scale.
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(c.width), c.scale) << what;
    // The canvas rectangle is read after a pass, so that it reflects the screen size just set.
    Canvas::ForceUpdateCanvases();
    ExpectNear(RectTransform::Of(canvasObj)->size(), c.size, what + ": canvas rectangle");
    // A screen point maps onto the canvas plane and back.
    const Vec2 screen(c.width * 0.25f, c.height * 0.75f);
    ExpectNear(canvas->WorldToScreenPoint(canvas->ScreenToWorldPoint(screen)), screen, what + ": round trip");
  }
}

// Where a child sits inside its group: left edge and top edge measured from the group's
// top-left corner (y downwards), and its size.
struct Placement {
  Vec2 topLeft, size;
};
// A child's local position is its pivot measured from the group's pivot, so adding each rect's
// offset makes the result independent of both pivots. With a 500 x 100 group at pivot (0, 0) and a
// 100 x 50 child centred at (60, 70), left is 60 - 50 - 0 = 10 and top is 100 - (70 - 25 + 50) =
// 5.
Placement PlacementIn(RectTransform* group, RectTransform* child) {
  const Rect g = group->rect();
  const Vec2 lp(child->transform()->localPosition());
  const Rect c = child->rect();
  return {Vec2(lp.x + c.x - g.x, (g.y + g.height) - (lp.y + c.y + c.height)), c.size()};
}

class LayoutGroups : public UiTest {};

TEST_F(LayoutGroups, PlacesActiveChildrenInSiblingOrder) {
  enum Kind { H, V, G };
  struct Case {
    const char* name;
    Kind kind;
    // Takes the base pointer so that one table serves the three group types. The static_cast
    // inside each lambda holds only while the case's kind names the same type.
    std::function<void(LayoutGroup*)> setup;
    std::vector<Vec2> childSizes;  // a zero size makes an inactive child
    // One entry for each active child, in sibling order; inactive children have none.
    std::vector<Placement> expected;
  };
  const std::vector<Case> cases = {
      {"row, upper left, padding and spacing, inactive child skipped",
       H,
       [](LayoutGroup* g) {
         // Left 10 and top 5. The second active child starts at 10 + 100 + 20 = 130, so the
         // inactive one between takes neither width nor spacing.
         g->padding = RectOffset{10, 0, 5, 0};
         static_cast<HorizontalLayoutGroup*>(g)->spacing = 20;
       },
       {{100, 50}, {0, 0}, {60, 40}},
       {{{10, 5}, {100, 50}}, {{130, 5}, {60, 40}}}},
      {"row, middle centre",
       H,
       [](LayoutGroup* g) {
         // The content is 100 + 10 + 60 = 170 wide and starts at (500 - 170) / 2 = 165. Each child
         // is centred vertically on its own: (100 - 50) / 2 = 25 and (100 - 40) / 2 = 30.
         g->childAlignment = TextAnchor::MiddleCenter;
         static_cast<HorizontalLayoutGroup*>(g)->spacing = 10;
       },
       {{100, 50}, {60, 40}},
       {{{165, 25}, {100, 50}}, {{275, 30}, {60, 40}}}},
      {"column, lower right",
       V,
       [](LayoutGroup* g) {
         // The column is 50 + 5 + 40 = 95 tall and so starts at 5, while each child is pushed
         // right by its own width: 500 - 100 = 400 and 500 - 60 = 440.
         g->childAlignment = TextAnchor::LowerRight;
         static_cast<VerticalLayoutGroup*>(g)->spacing = 5;
       },
       {{100, 50}, {60, 40}},
       {{{400, 5}, {100, 50}}, {{440, 60}, {60, 40}}}},
      {"row controlling child sizes",
       H,
       [](LayoutGroup* g) {
         auto* h = static_cast<HorizontalLayoutGroup*>(g);
         // With the group in control the children's own sizes stop mattering: two gaps of 10 leave
         // 480, which is 160 each, at the full height of 100.
         h->childControlWidth = h->childControlHeight = true;
         h->spacing = 10;
       },
       {{10, 10}, {20, 20}, {30, 30}},
       {{{0, 0}, {160, 100}}, {{170, 0}, {160, 100}}, {{340, 0}, {160, 100}}}},
      {"grid, two fixed columns",
       G,
       [](LayoutGroup* g) {
         auto* gr = static_cast<GridLayoutGroup*>(g);
         gr->cellSize = Vec2(100, 50);
         gr->spacing = Vec2(10, 10);
         gr->constraint = GridConstraint::FixedColumnCount;
         // The third active child wraps to the second row, at y 50 + 10 = 60. The inactive child
         // uses no cell.
         gr->constraintCount = 2;
       },
       {{1, 1}, {1, 1}, {0, 0}, {1, 1}},
       {{{0, 0}, {100, 50}}, {{110, 0}, {100, 50}}, {{0, 60}, {100, 50}}}},
      {"grid, flexible columns from the upper right",
       G,
       [](LayoutGroup* g) {
         auto* gr = static_cast<GridLayoutGroup*>(g);
         gr->cellSize = Vec2(150, 40);
         gr->spacing = Vec2(10, 10);
         // Three columns fit, as 3 * 150 + 2 * 10 = 470 is within 500 and a fourth would need 630.
         // The start corner reverses the filling order inside that 470-wide block, so the first
         // cell is at 320, not against the group's right edge at 350.
         gr->startCorner = GridCorner::UpperRight;
       },
       {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
       {{{320, 0}, {150, 40}}, {{160, 0}, {150, 40}}, {{0, 0}, {150, 40}}, {{320, 50}, {150, 40}}}},
  };
  for (const Case& c : cases) {
    GameObject* groupObj = Box(c.name, Vec2(50, 50), Vec2(500, 100), nullptr, false);
    LayoutGroup* g = nullptr;
    if (c.kind == H) g = groupObj->AddComponent<HorizontalLayoutGroup>();
    if (c.kind == V) g = groupObj->AddComponent<VerticalLayoutGroup>();
    if (c.kind == G) g = groupObj->AddComponent<GridLayoutGroup>();
    c.setup(g);
    std::vector<RectTransform*> active;
    for (std::size_t i = 0; i < c.childSizes.size(); ++i) {
      // An inactive child still gets a real size, 33 x 33, so counting it by mistake would shift
      // its neighbours and show up.
      const bool on = c.childSizes[i] != Vec2(0, 0);
      GameObject* k =
          Box("Child" + std::to_string(i), Vec2(0, 0), on ? c.childSizes[i] : Vec2(33, 33), groupObj);
      // Box leaves the pivot at the corner; a centred one makes the group allow for the pivot when
      // it positions the child.
      RectTransform::Of(k)->SetPivot(Vec2(0.5f, 0.5f));
      if (on)
        active.push_back(RectTransform::Of(k));
      else
        k->SetActive(false);
    }
    Canvas::ForceUpdateCanvases();
    // Stops the test here on a mismatch, because the loop below indexes expected by the active
    // children.
    ASSERT_EQ(active.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < active.size(); ++i) {
      const Placement p = PlacementIn(RectTransform::Of(groupObj), active[i]);
      ExpectNear(p.topLeft, c.expected[i].topLeft,
                 std::string(c.name) + ": child " + std::to_string(i) + " corner");
      ExpectNear(p.size, c.expected[i].size, std::string(c.name) + ": child " + std::to_string(i) + " size");
    }
    // Takes this case's group out of the passes that later cases run.
    groupObj->SetActive(false);
  }
}

TEST_F(LayoutGroups, FollowsSiblingOrderAndActivationAndStopsWhenDisabled) {
  GameObject* row = Box("Row", Vec2(0, 0), Vec2(500, 100), nullptr, false);
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  GameObject* a = Box("A", Vec2(0, 0), Vec2(100, 50), row);
  GameObject* b = Box("B", Vec2(0, 0), Vec2(50, 50), row);
  GameObject* c = Box("C", Vec2(0, 0), Vec2(70, 50), row);
  auto left = [&](GameObject* go) {
    return PlacementIn(RectTransform::Of(row), RectTransform::Of(go)).topLeft.x;
  };
  b->SetActive(false);
  // B is inactive and no spacing is set, so C follows straight after A's 100 units.
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(left(a), 0);
  EXPECT_FLOAT_EQ(left(c), 100);

  c->transform()->SetAsFirstSibling();  // C, A, (B)
  b->SetActive(true);                   // C, A, B
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(left(c), 0);
  EXPECT_FLOAT_EQ(left(a), 70);
  EXPECT_FLOAT_EQ(left(b), 170);

  h->SetEnabled(false);
  // The order becomes A, C, B, which would put A at 0 if the group still ran; the unchanged
  // positions show that it did not.
  a->transform()->SetAsFirstSibling();
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(left(c), 0) << "a disabled group leaves its children where they were";
  EXPECT_FLOAT_EQ(left(a), 70);

  // Layout also runs on its own at the end of a frame.
  h->SetEnabled(true);
  // The reordering made while the group was disabled takes effect now, without a forced pass: A at
  // 0, then C at 100.
  w.StepFrames(1);
  EXPECT_FLOAT_EQ(left(a), 0);
  EXPECT_FLOAT_EQ(left(c), 100);
}

}  // namespace
}  // namespace eng
