// Building on level6's open ground the way a player does, under the real renderer: a click on a
// tower of the bottom row starts a drag, the tower follows the pointer, and letting go on the
// grass builds it there and pays; let go on the road, the drag ends with the player's notice and
// nothing is paid. Skips without a display; set VORN_SHOT_DIR to keep the picture.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "game/building/tower_manager.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/ui/ui_build_button.h"
#include "game/units/unit_tower.h"
#include "tests/support/game_window_fixture.h"

namespace vorn {
namespace {

struct Notices {
  std::vector<std::string> texts;
  void On(const std::string& t) { texts.push_back(t); }
};

class FreeFormDragTest : public test::GameWindowTest {
 protected:
  FreeFormDragTest() : GameWindowTest("free-form drag") {}

  // Clicks the row's button of the tower, then lets the drag follow the pointer to `to` and
  // lets go there.
  void DragTo(int prefabID, const eng::Vec3& to) {
    UIBuildButton* menu = UIBuildButton::instance.get();
    ASSERT_NE(menu, nullptr);
    std::size_t i = 0;
    while (i < menu->buildableList.size() && menu->buildableList[i]->prefabID != prefabID) ++i;
    ASSERT_LT(i, menu->buildableList.size()) << "tower " << prefabID << " is offered";
    ASSERT_LT(i, menu->buildButtons.size());
    ClickButton(menu->buildButtons[i]);
    ASSERT_NE(TowerManager::GetDragNDropTower(), nullptr) << "the click starts a drag";
    world_->StepSeconds(0.3);  // past the guard against a drop at once
    eng::Input::InjectMousePosition(Screen(to));
    world_->StepFrames(2);
    const eng::Vec3 at = TowerManager::GetDragNDropTower()->GetPos();
    EXPECT_LT(std::hypot(at.x - to.x, at.z - to.z), 0.05f) << "the tower follows the pointer";
    eng::Input::InjectMouseButton(0, true);
    world_->StepFrames(1);
    eng::Input::InjectMouseButton(0, false);
    world_->StepFrames(1);
  }
};

TEST_F(FreeFormDragTest, LetGoOnGrassItIsBuiltThereLetGoOnTheRoadItIsNot) {
  UseLevel("level6");
  Notices notices;
  VORN::onPopupMessageE.Subscribe(&notices, &Notices::On);
  const std::vector<eng::Ref<UnitTower>>* standing = TowerManager::GetActiveTowerList();
  ASSERT_NE(standing, nullptr);
  ASSERT_TRUE(standing->empty());
  const int gold = RscManager::GetResourceList().at(0);
  UnitTower* crossbow = nullptr;
  for (const eng::Ref<UnitTower>& t : TowerManager::GetBuildableList())
    if (t->prefabID == 12) crossbow = t.get();
  ASSERT_NE(crossbow, nullptr);
  const int cost = static_cast<int>(std::lround(crossbow->GetCost(-1).at(0)));

  const eng::Vec3 grass(-6, 0, -1.8f);
  DragTo(12, grass);
  ASSERT_EQ(standing->size(), 1u) << "built on the grass";
  const eng::Vec3 at = (*standing)[0]->GetPos();
  EXPECT_LT(std::hypot(at.x - grass.x, at.z - grass.z), 0.05f);
  EXPECT_EQ(RscManager::GetResourceList().at(0), gold - cost);
  EXPECT_EQ(TowerManager::GetDragNDropTower(), nullptr);
  EXPECT_TRUE(notices.texts.empty());

  DragTo(12, eng::Vec3(-12, 0, 0));
  EXPECT_EQ(standing->size(), 1u) << "nothing on the road";
  EXPECT_EQ(RscManager::GetResourceList().at(0), gold - cost);
  EXPECT_EQ(TowerManager::GetDragNDropTower(), nullptr);
  EXPECT_EQ(notices.texts, std::vector<std::string>{"Invalid Build Point"});
  VORN::onPopupMessageE.Unsubscribe(&notices, &Notices::On);

  world_->StepSeconds(crossbow->GetBuildDuration(0) + 0.5);
  Shot("level6_free_form.png");
}

}  // namespace
}  // namespace vorn
