// The interface's caches against the work they save: a canvas laid out only when something
// changed, with its draw list kept between changes, places every element and answers every
// hit as the full pass at every call does (Canvas::uncached); subtrees hidden by a group are
// caught up when they show; no pointer, no hit; the RectTransform kept on its object follows
// adding and destroying.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// Run plays one list of changes over a newly built interface and turns the state after each into a
// line of text, so that a cached and an uncached run can be compared string by string.
class CanvasCache : public UiTest {
 protected:
  // The switch is static and outlives the fixture: left on after Run(true), it would turn the
  // caches off for the tests that follow.
  void TearDown() override { Canvas::uncached = false; }

  // Anchors on opposite corners make the size delta relative to the parent's size. An inset of (5,
  // 5) gives a delta of (-10, -10), so the element is 10 smaller than its parent on both axes and
  // has to follow when the parent is resized or replaced.
  GameObject* Stretched(const std::string& name, GameObject* parent, Vec2 inset) {
    GameObject* go = w.scene().CreateObject(name, parent->transform());
    RectTransform* r = RectTransform::Of(go);
    r->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    r->SetSizeDelta(-2.0f * inset);
    go->AddComponent<Image>();
    return go;
  }

  // Where every element is and what is hit at a grid of points, after the given change and a
  // refresh (no frame: the changes must be caught by the refresh itself).
  std::vector<std::string> Run(bool uncached) {
    Canvas::uncached = uncached;
    GameObject* panel = Box("Panel", Vec2(100, 100), Vec2(400, 300));
    auto* column = panel->AddComponent<VerticalLayoutGroup>();
    column->childControlWidth = true;
    column->spacing = 4;
    std::vector<GameObject*> rows;
    for (int i = 0; i < 4; ++i)
      rows.push_back(Box("Row" + std::to_string(i), Vec2(0, 0), Vec2(50, 40), panel));
    GameObject* inner = Stretched("Inner", rows[1], Vec2(5, 5));
    GameObject* faded = Box("Faded", Vec2(600, 100), Vec2(300, 300));
    // Transparent from the start, so the grid below it is still waiting for its layout when the
    // "group shown" step comes.
    faded->AddComponent<CanvasGroup>()->alpha = 0;
    faded->AddComponent<GridLayoutGroup>()->cellSize = Vec2(60, 60);
    for (int i = 0; i < 3; ++i) Box("Cell" + std::to_string(i), Vec2(0, 0), Vec2(10, 10), faded);
    w.StepFrames(1);

    // The steps build on each other, each starting from the state the earlier ones left, so their
    // order matters: "cell destroyed" takes a cell out of a group that is already showing.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"nothing", [] {}},
        {"row hidden", [&] { rows[0]->SetActive(false); }},
        {"row shown", [&] { rows[0]->SetActive(true); }},
        {"row to the front", [&] { rows[3]->transform()->SetAsFirstSibling(); }},
        {"panel resized", [&] { RectTransform::Of(panel)->SetSizeDelta(Vec2(500, 360)); }},
        {"inner moved to another row", [&] { inner->transform()->SetParent(rows[2]->transform(), false); }},
        {"group shown", [&] { faded->GetComponent<CanvasGroup>()->alpha = 1; }},
        {"cell destroyed",
         [&] { w.scene().DestroyImmediate(faded->transform()->GetChild(0)->gameObject()); }},
        {"row added", [&] { rows.push_back(Box("Row4", Vec2(0, 0), Vec2(50, 40), panel)); }},
        {"screen resized", [&] { Input::SetScreenSize(1000, 600); }},
        {"image off", [&] { rows[2]->GetComponent<Image>()->SetEnabled(false); }},
    };
    std::vector<std::string> out;
    for (const auto& [what, change] : steps) {
      change();
      if (std::string(what) == "group shown") w.StepFrames(1);  // a field: caught up by the frame's layout
      Canvas::RefreshCanvases();
      std::string line = what;
      // The group's first child is looked up again for each line. After "cell destroyed" it is
      // Cell1, where a pointer kept from the start would dangle.
      for (GameObject* go : {panel, rows[0], rows[1], rows[2], rows[3], inner,
                             faded->transform()->GetChild(0)->gameObject()}) {
        const Vec3 p = go->transform()->position();
        const Vec2 s = RectTransform::Of(go)->size();
        line += " " + go->name() + "@" + std::to_string(p.x) + "," + std::to_string(p.y) + "/" +
                std::to_string(s.x) + "x" + std::to_string(s.y);
      }
      // The grid has 13 columns (x 110 to 950) and 10 rows (y 110 to 470), so each line records
      // 130 hits. Row4 is not in the list of positions above and can show up only here.
      for (float x = 110; x < 1000; x += 70)
        for (float y = 110; y < 500; y += 40) {
          GameObject* hit = EventSystem::RaycastTop(Vec2(x, y));
          // Names go into the line, not pointers, because the two runs build different objects.
          line += " " + (hit ? hit->name() : std::string("-"));
        }
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(CanvasCache, RefreshedLayoutAndHitsEqualTheFullPassAtEveryCall) {
  const std::vector<std::string> cached = Run(false);
  // The first run's canvas goes before SetUp is called again, so that its elements cannot be hit
  // during the second run.
  w.scene().DestroyImmediate(canvasObj);
  SetUp();
  const std::vector<std::string> full = Run(true);
  // Stops the test on a mismatch, since the loop indexes both vectors by the length of the first.
  ASSERT_EQ(cached.size(), full.size());
  for (std::size_t i = 0; i < cached.size(); ++i) EXPECT_EQ(cached[i], full[i]);
}

TEST_F(CanvasCache, AHiddenSubtreeIsLaidOutWhenItShows) {
  GameObject* faded = Box("Faded", Vec2(0, 0), Vec2(300, 300));
  auto* group = faded->AddComponent<CanvasGroup>();
  group->alpha = 0;
  faded->AddComponent<HorizontalLayoutGroup>();
  GameObject* a = Box("A", Vec2(0, 0), Vec2(100, 100), faded);
  GameObject* b = Box("B", Vec2(0, 0), Vec2(100, 100), faded);
  w.StepFrames(1);
  // Both boxes were created at the same place, so only the horizontal layout can part them; equal
  // positions mean it has not placed them yet.
  EXPECT_EQ(a->transform()->localPosition(), b->transform()->localPosition()) << "not laid out while hidden";
  EXPECT_EQ(EventSystem::RaycastTop(Vec2(50, 250)), nullptr) << "nothing of it is hit";
  group->alpha = 0.5f;
  w.StepFrames(1);
  EXPECT_NE(a->transform()->localPosition(), b->transform()->localPosition());
  // Side by side and 100 wide, A takes x from 0 to 100 and B from 100 to 200, so x = 150 falls on
  // B.
  EXPECT_EQ(EventSystem::RaycastTop(Vec2(150, 250)), b);
}

TEST_F(CanvasCache, WithoutAPointerNothingIsUnderIt) {
  Box("Corner", Vec2(-10, -10), Vec2(100, 100));  // under the default pointer position
  w.StepFrames(2);
  EXPECT_FALSE(Input::pointerPresent());
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(-1));
  EXPECT_EQ(events->hovered(-1), nullptr);
  // This point lies in the same box, which spans -10 to 90, so what changes the answer is that a
  // pointer now exists.
  MoveMouse(Vec2(5, 5));
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(-1));
  EXPECT_EQ(events->hovered(-1)->name(), "Corner");
}

TEST_F(CanvasCache, TheRectTransformKeptOnTheObjectFollowsAddingAndDestroying) {
  GameObject* go = w.scene().CreateObject("Go", canvasObj->transform());
  EXPECT_EQ(go->GetComponent<RectTransform>(), nullptr);
  RectTransform* first = go->AddComponent<RectTransform>();
  RectTransform* second = go->AddComponent<RectTransform>();
  EXPECT_EQ(go->GetComponent<RectTransform>(), first);
  w.scene().Destroy(first);
  // The lookup must skip a component as soon as Destroy is called on it, before the frame that
  // follows.
  EXPECT_EQ(go->GetComponent<RectTransform>(), second);
  w.StepFrames(1);
  EXPECT_EQ(go->GetComponent<RectTransform>(), second);
  w.scene().Destroy(second);
  w.StepFrames(1);
  EXPECT_EQ(go->GetComponent<RectTransform>(), nullptr);
  // Of creates the component when the object has none, so the kept pointer has to go from empty to
  // the new one.
  RectTransform* again = RectTransform::Of(go);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(go->GetComponent<RectTransform>(), again) << "Of adds one again";
}

}  // namespace
}  // namespace eng
