// The interface toolkit: number text, scale, fades in real time (also paused and overlapping),
// wrappers finding their parts by child name, pointer forwarding and the tooltip's height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/ui/ui.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_item_callback.h"
#include "game/ui/ui_object.h"
#include "game/ui/ui_screen.h"
#include "game/ui/ui_tooltip.h"
#include "tests/engine/ui/ui_fixture.h"

namespace vorn {
namespace {

using eng::CanvasGroup;
using eng::GameObject;
using eng::Vec2;

// Checks the interface toolkit by placing objects with Box, calling the static helpers or a
// component, then stepping frames or simulated seconds and reading back alpha, active state, text
// and size. The fades start in a call and finish over later frames, so the number of steps between
// the call and the check decides which stage is seen. The wrapper tests build the child objects
// first, because a wrapper looks its parts up when it is constructed.
class UIToolkit : public eng::UiTest {};

TEST(UIText, IntToStringUsesOneThousandsSeparator) {
  // The separator goes in once, before the last three digits: 1234567 gives "1234,567" and not two
  // groups. The remainder is padded with zeros, so 1005 reads "1,005".
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "0"},          {999, "999"},          {1000, "1,000"}, {1005, "1,005"},
      {12345, "12,345"}, {1234567, "1234,567"}, {-20, "-20"}};
  for (const auto& [v, want] : cases) EXPECT_EQ(UI::IntToString(v), want) << v;
  EXPECT_EQ(UI::HighlightTextColor4("x"), "<B><I><color=#ff3232ff>x</color></I></B>");
}

TEST_F(UIToolkit, ScaleFactorIsReferenceWidthOverScreenWidth) {
  // With no control set, the factor 2 at a width of 683 means a reference width of 1366.
  eng::Input::SetScreenSize(683, 400);
  EXPECT_FLOAT_EQ(UI::GetScaleFactor(), 2);
  // The level's input controller sets the reference width.
  auto* control = w.scene().CreateObject("UIControl")->AddComponent<UIControl>();
  // 2732 / 683 = 4, so the width now comes from the control.
  control->scaleReferenceWidth = 2732;
  UIControl::instance = control;
  EXPECT_FLOAT_EQ(UI::GetScaleFactor(), 4);
}

TEST_F(UIToolkit, ZeroFadeShowsStartForOneFrameThenEnd) {
  GameObject* panel = Box("Panel", {0, 0}, {100, 100});
  auto* cg = panel->AddComponent<CanvasGroup>();
  UI::Fade(cg, 0, 0.2f, 0.8f);
  // The start value must be written inside the call itself, since no frame has been stepped yet.
  EXPECT_FLOAT_EQ(cg->alpha, 0.2f);
  w.StepFrames(1);
  EXPECT_FLOAT_EQ(cg->alpha, 0.8f);
  // The test creates no UI object itself; after a fade the shared instance exists.
  ASSERT_TRUE(UI::instance);
  EXPECT_EQ(UI::instance->gameObject()->name(), "UI_Utility");
}

TEST_F(UIToolkit, FadeOutCompletesWhilePausedAndDeactivates) {
  GameObject* panel = Box("Panel", {0, 0}, {100, 100});
  auto* cg = panel->AddComponent<CanvasGroup>();
  // Scaled time stands still from here on, so the fade can progress only on real time.
  eng::Time::SetTimeScale(0);
  UI::FadeOut(cg, 0.25f, panel);
  // Five frames fall short of the 0.25 s fade, which leaves alpha strictly between its ends and
  // the panel still active.
  w.StepFrames(5);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_GT(cg->alpha, 0);
  EXPECT_LT(cg->alpha, 1);
  // Together with the five frames this passes 0.25 s. The panel is switched off at the end of the
  // fade, not at its start.
  w.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(cg->alpha, 0);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UIToolkit, AShowRightAfterAHideStaysShown) {
  GameObject* panelObj = Box("Panel", {0, 0}, {100, 100});
  auto* screen = panelObj->AddComponent<UIScreen>();
  screen->_Show(true);
  screen->_Hide(0.25f);
  // The hide is still running when the show begins. If it were left to finish, its last step would
  // deactivate the panel, so 0.6 s is stepped to get past the end of both fades.
  w.StepFrames(3);
  screen->_Show(0.25f);
  w.StepSeconds(0.6);
  EXPECT_TRUE(panelObj->activeSelf());
  EXPECT_FLOAT_EQ(panelObj->GetComponent<CanvasGroup>()->alpha, 1);

  screen->_Hide(0.25f);
  w.StepFrames(2);
  screen->_Show(true);  // an instant show also ends the fade-out
  w.StepSeconds(0.5);
  EXPECT_TRUE(panelObj->activeSelf());
  EXPECT_FLOAT_EQ(panelObj->GetComponent<CanvasGroup>()->alpha, 1);
}

TEST_F(UIToolkit, ButtonFindsItsPartsByChildName) {
  GameObject* b = Box("Button", {10, 10}, {80, 40});
  b->AddComponent<eng::Button>();
  b->AddComponent<CanvasGroup>();
  for (const char* n : {"Image", "ImageAlt", "Hovered", "Disabled", "Highlight"}) Box(n, {0, 0}, {10, 10}, b);
  for (const char* n : {"Text", "TextAlt", "TextAlt2"})
    Box(n, {0, 0}, {10, 10}, b, false)->AddComponent<eng::Text>();
  GameObject* deep = Box("Deep", {0, 0}, {10, 10}, b, false);
  Box("Highlight", {0, 0}, {10, 10}, deep);  // not a direct child: ignored

  // All children must exist before this line, as the wrapper searches for them while it is
  // constructed.
  UIButton ub(b);
  EXPECT_TRUE(ub.button && ub.canvasG && ub.rectT && ub.rootT);
  EXPECT_EQ(ub.imgMain->gameObject()->name(), "Image");
  EXPECT_EQ(ub.lbMain->gameObject()->name(), "Text");
  EXPECT_EQ(ub.lbAlt2->gameObject()->name(), "TextAlt2");
  // Two objects are called Highlight; comparing the parent tells the direct child from the one
  // under Deep.
  EXPECT_EQ(ub.imgHighlight->gameObject()->transform()->parent(), b->transform());

  UIButton copy = UIButton::Clone(b, "", {5, 0, 0});
  EXPECT_EQ(copy.rootObj->name(), "Button");
  EXPECT_NE(copy.rootObj.get(), b);
  // The copy's parts are looked up in the copy, so changing its image leaves the original alone.
  EXPECT_NE(copy.imgMain.get(), ub.imgMain.get());
  EXPECT_EQ(copy.rootT->parent(), b->transform()->parent());
  EXPECT_FLOAT_EQ(copy.rootT->localPosition().x, b->transform()->localPosition().x + 5);

  std::vector<UIButton> list = {ub, copy};
  EXPECT_EQ(UI::GetItemIndex(copy.rootObj.get(), list), 1);
  // deep is the root of neither entry, and a miss gives 0, the same index as the first entry.
  EXPECT_EQ(UI::GetItemIndex(deep, list), 0);

  // A null root is logged and leaves the wrapper empty. The search text has to keep the message's
  // own spelling.
  UIObject empty(nullptr);
  EXPECT_TRUE(w.log().Contains("Unassgined rootObj"));
  EXPECT_FALSE(empty.rootT);
}

TEST_F(UIToolkit, CallbacksGetTheObjectAndPointerId) {
  GameObject* b = Box("Button", {100, 100}, {80, 40});
  UIObject item(b);
  std::vector<std::string> seen;
  item.SetCallback([&](GameObject* o) { seen.push_back("enter " + o->name()); },
                   [&](GameObject* o) { seen.push_back("exit " + o->name()); },
                   [&](GameObject* o, int id) { seen.push_back("down " + o->name() + std::to_string(id)); },
                   [&](GameObject* o, int id) { seen.push_back("up " + o->name() + std::to_string(id)); });
  // The pointer enters on its way to the click, and the mouse button arrives as id -1. The exit
  // comes once the pointer moves off the box.
  ClickAt({120, 120});
  MoveMouse({600, 600});
  EXPECT_EQ(seen, (std::vector<std::string>{"enter Button", "down Button-1", "up Button-1", "exit Button"}));

  item.SetCallback(nullptr, nullptr, nullptr, nullptr);  // cleared: nothing is called
  seen.clear();
  ClickAt({120, 120});
  EXPECT_TRUE(seen.empty());
  // Setting callbacks twice reuses one forwarding component, otherwise a press would be forwarded
  // twice.
  EXPECT_EQ(b->GetComponents<UIItemCallback>().size(), 1u);
}

TEST_F(UIToolkit, TooltipHeightFollowsItsTexts) {
  GameObject* tip = Box("Tooltip", {0, 0}, {300, 50}, nullptr, false);
  auto* tt = tip->AddComponent<UITooltip>();
  auto* name = Box("Name", {0, 0}, {300, 30}, tip, false)->AddComponent<eng::Text>();
  auto* desp = Box("Desp", {0, 0}, {300, 30}, tip, false)->AddComponent<eng::Text>();
  tt->labelName = name;
  tt->labelDesp = desp;
  w.StepFrames(1);
  // The tooltip starts invisible and lets the pointer through to whatever lies beneath it.
  EXPECT_FLOAT_EQ(tip->GetComponent<CanvasGroup>()->alpha, 0);
  EXPECT_FALSE(tip->GetComponent<CanvasGroup>()->blocksRaycasts);

  Ability ability;
  ability.name = "Meteor";
  ability.desp = std::string(600, 'x');  // wraps over many lines
  UITooltip::Show(ability);
  w.StepFrames(1);
  EXPECT_EQ(name->text, "Meteor");
  EXPECT_FLOAT_EQ(tip->GetComponent<CanvasGroup>()->alpha, 1);
  const float h = eng::RectTransform::Of(tip)->height();
  // The height is both preferred text heights plus a fixed 43.
  EXPECT_FLOAT_EQ(h, name->preferredHeight() + 43 + desp->preferredHeight());
  EXPECT_GT(h, 120);

  ability.desp = "short";
  UITooltip::Show(ability);
  w.StepFrames(1);
  // Short texts fall back to the minimum of 120, although the box was created 50 high.
  EXPECT_FLOAT_EQ(eng::RectTransform::Of(tip)->height(), 120);
  UITooltip::Hide();
  // Hiding takes effect without another frame, and through alpha alone, so the object stays
  // active.
  EXPECT_FLOAT_EQ(tip->GetComponent<CanvasGroup>()->alpha, 0);
  EXPECT_TRUE(tip->activeSelf());
}

}  // namespace
}  // namespace vorn
