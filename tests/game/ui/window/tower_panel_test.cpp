// The tower panel on level2 under the real renderer: a click on a standing tower opens the
// panel on it, drawn at the right edge over the world, with the tower's name, stat lines, its
// upgrade options and the refund; hovering an upgrade or sell shows its tooltip beside the panel,
// clear of it and of the HUD; a click on sell sells it and closes the panel. Skips without
// a display; set VORN_SCREENSHOT to a PNG path to keep the picture of the open panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_types.h"
#include "engine/backend/gl/gl_render_device.h"
#include "engine/backend/glfw/glfw_window.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text.h"
#include "game/building/select_control.h"
#include "game/building/tower_manager.h"
#include "game/core/rsc_manager.h"
#include "game/paths/build_platform.h"
#include "game/register_types.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_hud.h"
#include "game/ui/ui_tower_info_tooltip.h"
#include "game/ui/ui_tower_select.h"
#include "game/units/unit_tower.h"
#include "tests/support/game_window_fixture.h"
#include "tests/support/test_world.h"

namespace vorn {
namespace {

class TowerPanelWindowTest : public test::GameWindowTest {
 protected:
  TowerPanelWindowTest() : GameWindowTest("tower panel") {}
};

TEST_F(TowerPanelWindowTest, AClickOnATowerOpensThePanelAndSellClosesIt) {
  eng::Scene& s = UseLevel("level2");
  ASSERT_TRUE(UITowerSelect::instance) << "level2 has no tower panel";
  UITowerSelect* panel = UITowerSelect::instance.get();
  EXPECT_FALSE(UITowerSelect::IsOpen());

  BuildPlatform* terrace = nullptr;
  for (BuildPlatform* p : s.FindObjectsOfType<BuildPlatform>())
    if (p->gameObject()->name() == "P_C") terrace = p;
  ASSERT_NE(terrace, nullptr);
  // A turret with a limited field of view when the level offers one (the panel then shows the
  // direction too), else the first tower; given for free so that prices do not matter.
  const std::vector<eng::Ref<UnitTower>>& buildable = TowerManager::GetBuildableList();
  ASSERT_FALSE(buildable.empty());
  UnitTower* tmpl = buildable[0].get();
  for (const eng::Ref<UnitTower>& t : buildable)
    if (t && t->IsTurret() && t->UseDirectionalTargeting()) tmpl = t.get();
  UnitTower* tower = TowerManager::BuildTower(tmpl, terrace, 0, false, false, -1);
  ASSERT_NE(tower, nullptr);
  world_->StepSeconds(tower->GetBuildDuration(0) + 0.5);
  ASSERT_FALSE(tower->InConstruction());

  // The build ring's buttons describe their towers in the same tooltip.
  const char* out = std::getenv("VORN_SCREENSHOT");
  Click(Screen(terrace->GetNode(1)->pos));
  ASSERT_TRUE(UIBuildButton::IsActive());
  world_->StepSeconds(0.4);
  UIBuildButton* menu = UIBuildButton::instance.get();
  eng::Input::InjectMousePosition(Centre(menu->buildButtons.at(0).rectT.get()));
  world_->StepFrames(2);
  UITowerInfoTooltip* tip = UITowerInfoTooltip::instance.get();
  ASSERT_NE(tip, nullptr) << "level2 has no tower tooltip";
  EXPECT_GT(tip->gameObject()->GetComponent<eng::CanvasGroup>()->alpha, 0);
  EXPECT_EQ(tip->labelName->text.rfind(menu->sInfo->GetBuildableList().at(0)->unitName + "  -  ", 0), 0u)
      << "name and price: " << tip->labelName->text;
  RenderFrame();
  if (out) {
    EXPECT_TRUE(device_->SaveScreenshot(std::string(out) + ".ring.png"));
  }
  Click(eng::Vec2(700, 740));  // on open ground: closes the ring
  EXPECT_FALSE(UIBuildButton::IsActive());
  EXPECT_EQ(tip->gameObject()->GetComponent<eng::CanvasGroup>()->alpha, 0);

  RenderFrame();
  eng::RectTransform* panelRect = eng::RectTransform::Of(panel->gameObject());
  const eng::Vec2 inPanel = Centre(panelRect);
  const eng::Vec3 before = PixelAt(inPanel);

  Click(Screen(tower->GetPos()));
  ASSERT_TRUE(UITowerSelect::IsOpen()) << "a click on the tower opens the panel";
  EXPECT_EQ(panel->sTower.get(), tower);
  EXPECT_EQ(SelectControl::GetSelectedUnit(), tower);
  world_->StepSeconds(0.4);  // the fade in
  EXPECT_EQ(panel->lbTowerName->text.rfind(tower->unitName, 0), 0u) << panel->lbTowerName->text;
  EXPECT_NE(panel->labelAttack->text.find("Attack"), std::string::npos) << panel->labelAttack->text;
  EXPECT_EQ(panel->targetModeObj->activeSelf(), tower->IsTurret());
  EXPECT_EQ(panel->targetDirObj->activeSelf(), tower->IsTurret() && tower->UseDirectionalTargeting());
  ASSERT_TRUE(panel->buttonSell.rootObj->activeSelf());
  const int refund = static_cast<int>(std::lround(tower->GetSellValue().at(0)));
  EXPECT_EQ(panel->buttonSell.lbMain->text, std::to_string(refund));

  eng::Canvas::ForceUpdateCanvases();
  const auto corners = panelRect->GetWorldCorners();
  eng::Canvas* canvas = eng::Canvas::RootCanvasOf(panel->gameObject());
  const eng::Vec2 lowLeft = canvas->WorldToScreenPoint(corners[0]),
                  upRight = canvas->WorldToScreenPoint(corners[2]);
  EXPECT_TRUE(lowLeft.x >= 0 && lowLeft.y >= 0 && upRight.x <= kWidth && upRight.y <= kHeight)
      << "the panel lies on the screen: " << lowLeft.x << "," << lowLeft.y << " - " << upRight.x << ","
      << upRight.y;
  EXPECT_LT(upRight.x, kWidth - 1) << "clear of the right edge";
  RenderFrame();
  EXPECT_GT(eng::math::Distance(before, PixelAt(inPanel)), 0.05f) << "the panel is drawn over the world";
  if (out) {
    EXPECT_TRUE(device_->SaveScreenshot(out));
  }

  // Hovering the first upgrade button, then sell, shows the compact tooltip beside the panel:
  // on the screen, clear of the panel's text and of the HUD.
  std::vector<std::pair<eng::Vec2, eng::Vec2>> hud;
  for (eng::Image* img : UIHUD::instance->gameObject()->GetComponentsInChildren<eng::Image>()) {
    const auto c = eng::RectTransform::Of(img->gameObject())->GetWorldCorners();
    hud.emplace_back(canvas->WorldToScreenPoint(c[0]), canvas->WorldToScreenPoint(c[2]));
  }
  const UIButton& upgrade = panel->upgradeButtons.at(0);
  ASSERT_TRUE(upgrade.rootObj->activeSelf());
  for (const UIButton* hovered : {&upgrade, static_cast<const UIButton*>(&panel->buttonSell)}) {
    const std::string what = hovered == &upgrade ? "upgrade" : "sell";
    SCOPED_TRACE(what);
    eng::Input::InjectMousePosition(Centre(hovered->rectT.get()));
    world_->StepFrames(2);
    EXPECT_GT(tip->gameObject()->GetComponent<eng::CanvasGroup>()->alpha, 0);
    const auto tc = eng::RectTransform::Of(tip->gameObject())->GetWorldCorners();
    const eng::Vec2 tipLow = canvas->WorldToScreenPoint(tc[0]), tipHigh = canvas->WorldToScreenPoint(tc[2]);
    auto overlaps = [&](eng::Vec2 lo, eng::Vec2 hi) {
      return tipLow.x < hi.x && lo.x < tipHigh.x && tipLow.y < hi.y && lo.y < tipHigh.y;
    };
    EXPECT_TRUE(tipLow.x >= 0 && tipLow.y >= 0 && tipHigh.x <= kWidth && tipHigh.y <= kHeight)
        << "the tooltip stays on the screen: " << tipLow.x << "," << tipLow.y << " - " << tipHigh.x << ","
        << tipHigh.y;
    EXPECT_FALSE(overlaps(lowLeft, upRight)) << "the tooltip covers the panel: " << tipLow.x << ","
                                             << tipLow.y << " - " << tipHigh.x << "," << tipHigh.y;
    for (const auto& [lo, hi] : hud) EXPECT_FALSE(overlaps(lo, hi)) << "the tooltip covers the HUD";
    RenderFrame();
    if (out) {
      EXPECT_TRUE(device_->SaveScreenshot(std::string(out) + "." + what + ".png"));
    }
    eng::Input::InjectMousePosition(eng::Vec2(10, 10));
    world_->StepFrames(2);
  }

  const int gold = RscManager::GetResourceList().at(0);
  const eng::Ref<UnitTower> ref(tower);
  Click(Centre(panel->buttonSell.rectT.get()));
  EXPECT_FALSE(UITowerSelect::IsOpen());
  world_->StepSeconds(2);
  EXPECT_FALSE(ref) << "sold";
  EXPECT_EQ(RscManager::GetResourceList().at(0), gold + refund);
}

}  // namespace
}  // namespace vorn
