// Hit testing and pointer events: what counts as over the interface, which element is on top,
// button clicks, enter/exit sequences, pointer ids, listeners and sliders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// One log serves all recorders, so the order of events across different objects can be checked as
// well.
std::vector<std::string> g_log;

// Logs every pointer event as "<object>.<event>#<pointer id>".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
  ENG_COMPONENT(Recorder)

 public:
  void OnPointerEnter(const PointerEventData& e) override { Log("enter", e); }
  void OnPointerExit(const PointerEventData& e) override { Log("exit", e); }
  void OnPointerDown(const PointerEventData& e) override { Log("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Log("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Log("click", e); }

 private:
  void Log(const char* what, const PointerEventData& e) {
    g_log.push_back(name() + "." + what + "#" + std::to_string(e.pointerId));
  }
};

// Returns the events since the last call and empties the log, so a check sees only what its own
// step caused. A call that ignores the result throws away the events of a preparatory move.
std::vector<std::string> Take() {
  auto v = g_log;
  g_log.clear();
  return v;
}
using V = std::vector<std::string>;

class PointerEvents : public UiTest {
 protected:
  // The log is global and outlives the fixture, so it is emptied for each test.
  void SetUp() override {
    UiTest::SetUp();
    g_log.clear();
  }
};

TEST_F(PointerEvents, OverInterfaceHonoursBlockingActivityAndRaycastTarget) {
  struct Case {
    const char* name;
    // Applied to a newly built Panel > Inner > Box tree before the mouse moves in.
    std::function<void(GameObject* panel, GameObject* inner, GameObject* box)> change;
    bool over;
  };
  // Panel and Inner cover the tested point too, yet the cases that take out Box alone expect no
  // hit: those two bring no graphic of their own, and matter only through their activity and their
  // groups.
  const std::vector<Case> cases = {
      {"plain image", [](GameObject*, GameObject*, GameObject*) {}, true},
      {"raycastTarget off",
       [](GameObject*, GameObject*, GameObject* b) { b->GetComponent<Image>()->raycastTarget = false; },
       false},
      {"image disabled",
       [](GameObject*, GameObject*, GameObject* b) { b->GetComponent<Image>()->SetEnabled(false); }, false},
      {"object inactive", [](GameObject*, GameObject*, GameObject* b) { b->SetActive(false); }, false},
      {"ancestor inactive", [](GameObject* p, GameObject*, GameObject*) { p->SetActive(false); }, false},
      {"group not blocking",
       [](GameObject* p, GameObject*, GameObject*) {
         // Inner has a group of its own that still blocks, but it does not shield Box: one
         // non-blocking group further up is enough to let hits through.
         p->GetComponent<CanvasGroup>()->blocksRaycasts = false;
       },
       false},
      {"inner group ignores the outer one",
       [](GameObject* p, GameObject* i, GameObject*) {
         p->GetComponent<CanvasGroup>()->blocksRaycasts = false;
         // Cuts the chain at Inner, so the outer group's setting no longer reaches Box.
         i->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       true},
      {"group disabled counts as absent",
       [](GameObject* p, GameObject*, GameObject*) {
         p->GetComponent<CanvasGroup>()->blocksRaycasts = false;
         // The non-blocking setting stays in place; only disabling the group takes away its
         // effect.
         p->GetComponent<CanvasGroup>()->SetEnabled(false);
       },
       true},
      {"group at alpha 0 lets hits through (nothing of it shows)",
       [](GameObject* p, GameObject*, GameObject*) { p->GetComponent<CanvasGroup>()->alpha = 0; }, false},
      {"faded but not transparent group still blocks",
       [](GameObject* p, GameObject*, GameObject*) { p->GetComponent<CanvasGroup>()->alpha = 0.05f; }, true},
      {"non-interactable group still blocks",
       [](GameObject* p, GameObject*, GameObject*) { p->GetComponent<CanvasGroup>()->interactable = false; },
       true},
      {"canvas disabled", [this](GameObject*, GameObject*, GameObject*) { canvas->SetEnabled(false); },
       false},
      {"no event system", [this](GameObject*, GameObject*, GameObject*) { eventObj->SetActive(false); },
       false},
  };
  // The first point is the middle of Box, which spans 100 to 200 on both axes; the second lies
  // beyond the 400 wide Panel.
  const Vec2 inside(150, 150), outside(700, 500);
  for (const Case& c : cases) {
    GameObject* panel = Box("Panel", Vec2(0, 0), Vec2(400, 400), nullptr, false);
    panel->AddComponent<CanvasGroup>();
    GameObject* inner = Box("Inner", Vec2(0, 0), Vec2(400, 400), panel, false);
    inner->AddComponent<CanvasGroup>();
    GameObject* box = Box("Box", Vec2(100, 100), Vec2(100, 100), inner);
    c.change(panel, inner, box);
    MoveMouse(inside);
    EXPECT_EQ(EventSystem::IsPointerOverGameObject(-1), c.over) << c.name;
    // Hit testing itself needs no event system.
    EXPECT_EQ(EventSystem::RaycastTop(inside) == box, c.over || !eventObj->activeSelf()) << c.name;
    MoveMouse(outside);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(-1)) << c.name << ": outside";
    // Removed at once, not at the end of a frame, so that this tree cannot be hit in the next
    // case.
    w.scene().DestroyImmediate(panel);
    // Canvas and event system are shared by all cases, and two of the changes switch them off, so
    // both are put back on here.
    canvas->SetEnabled(true);
    eventObj->SetActive(true);
  }
}

TEST_F(PointerEvents, TopmostElementWins) {
  GameObject* a = Box("A", Vec2(0, 0), Vec2(200, 200));
  GameObject* b = Box("B", Vec2(100, 100), Vec2(200, 200));  // later sibling overlaps A
  GameObject* child = Box("AChild", Vec2(10, 10), Vec2(50, 50), a);
  // The point lies in A (0 to 200) and in B (100 to 300); the later sibling wins.
  EXPECT_EQ(EventSystem::RaycastTop(Vec2(150, 150)), b);
  EXPECT_EQ(EventSystem::RaycastTop(Vec2(30, 30)), child) << "a child draws over its parent";
  // Sibling order decides what is on top: as first sibling B falls behind A, and the same point
  // now gives A.
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(EventSystem::RaycastTop(Vec2(150, 150)), a);
  // A and B only: AChild ends at 60 and does not reach the point.
  EXPECT_EQ(EventSystem::RaycastAll(Vec2(150, 150)).size(), 2u);

  // A canvas with a higher sort order is above, whatever the creation order.
  GameObject* topCanvas = w.scene().CreateObject("Top");
  // The canvas with the higher order is created first, so creation order and sort order disagree
  // and the result can come only from the latter.
  topCanvas->AddComponent<Canvas>()->sortingOrder = 5;
  GameObject* low = w.scene().CreateObject("Low");
  low->AddComponent<Canvas>()->sortingOrder = 1;
  GameObject* over = Box("Over", Vec2(140, 140), Vec2(20, 20), topCanvas);
  Box("Under", Vec2(140, 140), Vec2(20, 20), low);
  EXPECT_EQ(EventSystem::RaycastTop(Vec2(150, 150)), over);
  over->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(EventSystem::RaycastTop(Vec2(150, 150))->name(), "Under") << "hits pass through non-targets";
}

TEST_F(PointerEvents, ButtonClicksByObjectAndByPointer) {
  GameObject* go = Box("Button", Vec2(100, 100), Vec2(200, 80));
  auto* button = go->AddComponent<Button>();
  // The label covers the whole button, so a pointer click anywhere on the button meets the label
  // first.
  GameObject* label = Box("Text", Vec2(0, 0), Vec2(200, 80), go, false);
  label->AddComponent<Text>()->text = "OK";
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  // Names the object directly, so neither a pointer position nor the label on top plays a part.
  EXPECT_TRUE(EventSystem::SimulateClick(go));
  EXPECT_EQ(clicks, 1);
  ClickAt(Vec2(150, 120));  // lands on the label: the click goes up to the button
  EXPECT_EQ(clicks, 2);

  // Pressed on the button, released elsewhere: no click.
  MoveMouse(Vec2(150, 120));
  Press();
  MoveMouse(Vec2(600, 600));
  Release();
  EXPECT_EQ(clicks, 2);
  // Pressed elsewhere, released on the button: no click either.
  Press();
  MoveMouse(Vec2(150, 120));
  Release();
  EXPECT_EQ(clicks, 2);
  // Press and release between two frames still clicks.
  Input::InjectMouseButton(0, true);
  // Both edges arrive before the frame is processed, when the button is already up again. Looking
  // only at whether it is held would miss this click.
  Input::InjectMouseButton(0, false);
  w.StepFrames(1);
  EXPECT_EQ(clicks, 3);

  // Not interactable (itself, or through a group): no click, but the pointer is over the interface.
  for (int way = 0; way < 2; ++way) {
    if (way == 0) button->interactable = false;
    // The button's own flag was set back to true at the end of the first round, so here only the
    // group can refuse the click.
    if (way == 1) go->AddComponent<CanvasGroup>()->interactable = false;
    EventSystem::SimulateClick(go);
    ClickAt(Vec2(150, 120));
    // Covers both calls above: neither the direct click nor the one by pointer may reach the
    // listener.
    EXPECT_EQ(clicks, 3) << "way " << way;
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(-1)) << "way " << way;
    button->interactable = true;
  }
}

TEST_F(PointerEvents, EnterExitSequenceAcrossTwoWidgets) {
  // Has no graphic, so it is entered only by way of its children A and B.
  GameObject* panel = Box("Panel", Vec2(0, 0), Vec2(600, 200), nullptr, false);
  panel->AddComponent<Recorder>();
  Box("A", Vec2(0, 0), Vec2(200, 200), panel)->AddComponent<Recorder>();
  Box("B", Vec2(300, 0), Vec2(200, 200), panel)->AddComponent<Recorder>();

  MoveMouse(Vec2(100, 100));
  // The event goes to the element that was hit first and then up to its ancestors; exits below run
  // in the same order.
  EXPECT_EQ(Take(), (V{"A.enter#-1", "Panel.enter#-1"}));
  MoveMouse(Vec2(120, 100));
  EXPECT_EQ(Take(), V{}) << "moving inside A sends nothing";
  MoveMouse(Vec2(250, 100));  // the gap between them is not a graphic
  EXPECT_EQ(Take(), (V{"A.exit#-1", "Panel.exit#-1"}));
  MoveMouse(Vec2(100, 100));
  Take();
  MoveMouse(Vec2(400, 100));  // straight from A to B: the shared parent stays entered
  EXPECT_EQ(Take(), (V{"A.exit#-1", "B.enter#-1"}));
  Press();
  Release();
  // Panel records no press although it has the handlers: unlike enter and exit, down, up and click
  // stop at B, which handles them.
  EXPECT_EQ(Take(), (V{"B.down#-1", "B.up#-1", "B.click#-1"}));
  MoveMouse(Vec2(900, 500));
  EXPECT_EQ(Take(), (V{"B.exit#-1", "Panel.exit#-1"}));
}

TEST_F(PointerEvents, TouchesUseTheirFingerIdAndTheMouseUsesMinusOne) {
  GameObject* a = Box("A", Vec2(0, 0), Vec2(200, 200));
  a->AddComponent<Recorder>();
  Box("B", Vec2(300, 0), Vec2(200, 200))->AddComponent<Recorder>();

  Input::InjectTouchBegin(3, Vec2(100, 100));
  w.StepFrames(1);
  EXPECT_EQ(Take(), (V{"A.enter#3", "A.down#3"}));
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
  // The argument is a finger's id, not a position in the list of touches, so the single finger 3
  // must not answer for 0.
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0)) << "no finger 0";
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(-1)) << "the touch also moves the mouse pointer";
  EXPECT_EQ(events->hovered(3), a);

  Input::InjectTouchMove(3, Vec2(400, 100));  // slides onto B while held
  w.StepFrames(1);
  // Sliding onto B enters it but does not press it, and the mouse pointer that moves along logs no
  // events under its own id.
  EXPECT_EQ(Take(), (V{"A.exit#3", "B.enter#3"}));
  // Back over A, where the finger went down, so that lifting it counts as a click.
  Input::InjectTouchMove(3, Vec2(100, 100));
  w.StepFrames(1);
  Take();
  Input::InjectTouchEnd(3);
  w.StepFrames(1);
  // The exit comes last: a lifted finger no longer exists, so it also leaves the element it was
  // over.
  EXPECT_EQ(Take(), (V{"A.up#3", "A.click#3", "A.exit#3"}));
  w.StepFrames(2);
  EXPECT_EQ(Take(), V{}) << "the lifted finger leaves no mouse hover behind";
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));

  MoveMouse(Vec2(110, 100));
  Press();
  Release();
  // The fresh enter under -1 confirms that the mouse was not still counted as being over A from
  // the touch.
  EXPECT_EQ(Take(), (V{"A.enter#-1", "A.down#-1", "A.up#-1", "A.click#-1"}));

  // A cancelled touch gets its up but no click.
  Input::InjectTouchBegin(7, Vec2(400, 100));
  w.StepFrames(1);
  Input::InjectTouchCancel(7);
  w.StepFrames(1);
  // The first entry belongs to the mouse, left on A by the click above: the new touch ends that
  // hover before entering B. Between up and exit there is no click, as there was for the lifted
  // finger.
  EXPECT_EQ(Take(), (V{"A.exit#-1", "B.enter#7", "B.down#7", "B.up#7", "B.exit#7"}));
}

TEST_F(PointerEvents, ListenersCanBeAddedRemovedAndReplaced) {
  GameObject* go = Box("Button", Vec2(0, 0), Vec2(100, 100));
  auto* button = go->AddComponent<Button>();
  std::string calls;
  // The returned id is the handle for removing this one listener; removing it a second time below
  // reports false.
  const int a = button->onClick.AddListener([&] { calls += "a"; });
  // Adds a listener while the list is being called. A press runs only the listeners present when
  // it began, so the first gives "ab". In the second, b adds another "late", which has to wait in
  // turn: the result is "blate", not "blatelate".
  button->onClick.AddListener([&] {
    calls += "b";
    button->onClick.AddListener([&] { calls += "late"; });  // runs from the next click on
  });
  button->Press();
  EXPECT_EQ(calls, "ab");
  EXPECT_TRUE(button->onClick.RemoveListener(a));
  EXPECT_FALSE(button->onClick.RemoveListener(a));
  calls.clear();
  button->Press();
  EXPECT_EQ(calls, "blate");

  calls.clear();
  // Replaces whatever is there, b and both "late" listeners, and leaves a count of one.
  button->onClick.SetListener([&] { calls += "only"; });
  button->Press();
  EXPECT_EQ(calls, "only");
  EXPECT_EQ(button->onClick.listenerCount(), 1);

  // A copy of the widget (a cloned template) starts without the code's listeners.
  GameObject* copy = Instantiate(*go, canvasObj->transform());
  EXPECT_EQ(copy->GetComponent<Button>()->onClick.listenerCount(), 0);

  button->onClick.RemoveAllListeners();
  calls.clear();
  button->Press();
  EXPECT_EQ(calls, "");
}

TEST_F(PointerEvents, SliderClampsNotifiesOnChangeAndFollowsThePointer) {
  GameObject* go = Box("Slider", Vec2(100, 100), Vec2(400, 20));
  GameObject* fillArea = Box("Fill Area", Vec2(0, 0), Vec2(400, 20), go, false);
  RectTransform* fill = RectTransform::Of(Box("Fill", Vec2(0, 0), Vec2(0, 0), fillArea));
  // With a zero size delta the fill's size comes from its anchors alone, so the slider can set the
  // covered share by moving an anchor.
  fill->SetSizeDelta(Vec2(0, 0));
  auto* s = go->AddComponent<Slider>();
  s->fillRect = fill;
  s->SetMaxValue(10);
  // Keeps every notification in order, so a second call for the same change would fail the
  // comparison too.
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  // Here value is the expected result after clamping, and called tells whether the listener must
  // have run.
  struct Step {
    float set;
    bool notify;
    float value;
    bool called;
  };
  // The steps share one slider with the range 0 to 10, each starting from the value before it.
  // Setting 15 is clamped to 10 and notifies, since 4 was there; setting 10 afterwards changes
  // nothing. The 6 is first set silently, so SetValue(6) then has no change to report.
  const std::vector<Step> steps = {
      {4, true, 4, true},  {15, true, 10, true}, {10, true, 10, false},
      {-3, true, 0, true}, {6, false, 6, false}, {6, true, 6, false},
  };
  for (const Step& st : steps) {
    seen.clear();
    if (st.notify)
      s->SetValue(st.set);
    else
      s->SetValueWithoutNotify(st.set);
    EXPECT_FLOAT_EQ(s->value(), st.value) << "set " << st.set;
    EXPECT_EQ(seen, st.called ? std::vector<float>{st.value} : std::vector<float>{}) << "set " << st.set;
  }
  // The last value, 6 of 10, puts the anchor at 0.6, and 0.6 of the 400 wide area is 240.
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.6f);
  EXPECT_FLOAT_EQ(fill->size().x, 240) << "the fill covers 60% of its area";

  seen.clear();
  s->SetMaxValue(5);  // the value is clamped again, and that is a change
  EXPECT_EQ(seen, std::vector<float>{5});
  s->wholeNumbers = true;
  // With whole numbers on, 2.4 is rounded to 2 as it is set.
  s->SetValue(2.4f);
  EXPECT_FLOAT_EQ(s->value(), 2);

  // Pressing at three quarters of the track and dragging to the left end.
  s->wholeNumbers = false;
  s->SetMaxValue(1);
  // The track runs from x = 100 to 500 and the range is now 0 to 1, so the value is the share of
  // the track: (400 - 100) / 400 = 0.75.
  MoveMouse(Vec2(400, 110));
  Press();
  EXPECT_FLOAT_EQ(s->value(), 0.75f);
  // Left of the track, where the same formula gives -0.125. The held slider keeps following the
  // pointer outside its box, and the value is clamped to 0.
  MoveMouse(Vec2(50, 110));
  EXPECT_FLOAT_EQ(s->value(), 0);
  Release();
  s->interactable = false;
  // The same point that gave 0.75 before, so a slider that still reacted would show it.
  ClickAt(Vec2(400, 110));
  EXPECT_FLOAT_EQ(s->value(), 0) << "a non-interactable slider ignores the pointer";
}

}  // namespace
}  // namespace eng
