// Aiming a spot strike on level2 the way a player does, under the real renderer: with a wave on
// the road, a press on the bar's Frost Nova button arms it, its marker follows the pointer over
// the road at the strike's radius, and a release there fires it (energy paid, creeps under it
// hurt and frozen). Set VORN_SHOT_DIR to a folder to keep level2_aim.png (aiming) and
// level2_aim_strike.png (just after the strike). Skips without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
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
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "game/abilities/ability_manager.h"
#include "game/core/vorn.h"
#include "game/register_types.h"
#include "game/spawning/spawn_manager.h"
#include "game/ui/ui_ability_button.h"
#include "game/ui/ui_control.h"
#include "game/units/unit.h"
#include "tests/support/game_window_fixture.h"
#include "tests/support/test_world.h"

namespace vorn {
namespace {

class AbilityAimTest : public test::GameWindowTest {
 protected:
  AbilityAimTest() : GameWindowTest("ability aim") {}

  void Shot(const char* dir, const std::string& name) {
    if (!dir) return;
    device_->Render(*eng::SceneManager::Active(), window_->framebufferWidth(), window_->framebufferHeight());
    EXPECT_TRUE(device_->SaveScreenshot(std::string(dir) + "/" + name));
  }
  static float FlatDistance(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(AbilityAimTest, TheFrostNovaMarkerFollowsThePointerOverTheRoadAndTheReleaseStrikesThere) {
  // Mid-screen: at a corner the camera would scroll away from the framing.
  eng::Input::InjectMousePosition(eng::Vec2(kWidth / 2.0f, kHeight / 2.0f));
  UseLevel("level2");
  ASSERT_TRUE(UIControl::instance && AbilityManager::instance && UIAbilityButton::instance);
  ASSERT_FALSE(AbilityManager::UseRscManagerForCost()) << "level2 pays abilities with energy";
  // level2 authors SelectNDeploy targeting, which arms the ability in the controller and shows
  // no marker; the marker belongs to drag-and-drop targeting, so that is what is aimed here.
  UIControl::instance->targetMode = UIControl::_TargetMode::DragNDrop;
  const char* shotDir = std::getenv("VORN_SHOT_DIR");

  SpawnManager::Spawn();
  world_->StepSeconds(4.0);
  // A creep on the road well inside the screen, so the pointer over it neither scrolls the
  // camera nor lands on the HUD.
  Unit* aimed = nullptr;
  for (Unit* u : SpawnManager::GetActiveUnitList()) {
    const eng::Vec2 p = Screen(u->GetPos());
    if (p.x > kWidth * 0.2f && p.x < kWidth * 0.8f && p.y > kHeight * 0.25f && p.y < kHeight * 0.75f) {
      aimed = u;
      break;
    }
  }
  ASSERT_NE(aimed, nullptr) << "no creep on the road in mid-screen after 4 s of the first wave ("
                            << SpawnManager::GetActiveUnitList().size() << " out)";

  const int novaIdx = 1;
  Ability* nova = AbilityManager::GetAbility(novaIdx);
  ASSERT_TRUE(nova && nova->requireTargetSelection && !nova->requireUnitAsTarget)
      << "button 1 is a spot strike";
  ASSERT_EQ(AbilityManager::IsReady(novaIdx), Ability::_Status::Ready);
  ASSERT_GT(UIAbilityButton::instance->abilityButtons.size(), static_cast<std::size_t>(novaIdx));
  const int energy = AbilityManager::GetRsc();

  // Press the bar's button, then drag onto the road a little ahead of the creep.
  const eng::Vec2 button = Centre(UIAbilityButton::instance->abilityButtons[novaIdx].rectT.get());
  eng::Input::InjectMousePosition(button);
  world_->StepFrames(1);
  eng::Input::InjectMouseButton(0, true);
  world_->StepFrames(1);
  ASSERT_TRUE(AbilityManager::InTargetSelectionMode()) << "the press on the button arms Frost Nova";
  EXPECT_EQ(AbilityManager::GetPendingTargetAbilityIndex(), novaIdx);
  const eng::Vec3 spot = aimed->GetPos();
  const eng::Vec2 pointer = Screen(spot);
  eng::Input::InjectMousePosition(pointer);
  // Longer than the guard that keeps the selecting press from firing.
  world_->StepSeconds(AbilityManager::kSelectGuard + 0.1);

  ASSERT_TRUE(AbilityManager::InTargetSelectionMode());
  eng::GameObject* marker = AbilityManager::instance->activeTgtSelectIndicator.get();
  ASSERT_NE(marker, nullptr) << "target selection shows a marker";
  EXPECT_TRUE(marker->activeInHierarchy());
  const eng::Vec3 at = marker->transform()->position();
  eng::RaycastHit ground;
  ASSERT_TRUE(eng::Physics::Raycast(eng::Camera::main()->ScreenPointToRay(eng::Vec3(pointer.x, pointer.y, 0)),
                                    ground, eng::Physics::kInfinity, 1 << VORN::GetLayerTerrain()))
      << "the pointer is over the ground";
  EXPECT_LT(eng::math::Distance(at, ground.point), 0.05f)
      << "the marker lies on the ground under the pointer";
  EXPECT_LT(FlatDistance(at, spot), 0.75f) << "and there is where the creep was aimed at";
  const float r = nova->GetAOERange();
  EXPECT_FLOAT_EQ(marker->transform()->localScale().x, r) << "the marker is as wide as the strike";
  EXPECT_FLOAT_EQ(marker->transform()->localScale().z, r);
  Shot(shotDir, "level2_aim.png");

  std::vector<eng::Ref<Unit>> near;
  std::vector<float> hpBefore;
  for (Unit* u : SpawnManager::GetActiveUnitList())
    if (FlatDistance(u->GetPos(), at) < r * 0.5f) {
      near.emplace_back(u);
      hpBefore.push_back(u->GetHP());
    }
  ASSERT_FALSE(near.empty()) << "creeps under the marker";

  eng::Input::InjectMouseButton(0, false);
  world_->StepFrames(1);
  EXPECT_FALSE(AbilityManager::InTargetSelectionMode()) << "the release ends the selection";
  EXPECT_FALSE(marker->activeInHierarchy()) << "and hides the marker";
  EXPECT_NEAR(AbilityManager::GetRsc(), energy - nova->GetCost(), 1) << "the strike is paid in energy";
  EXPECT_NE(AbilityManager::IsReady(novaIdx), Ability::_Status::Ready) << "it cools down";

  world_->StepSeconds(nova->effectDelay + 0.2);
  for (std::size_t i = 0; i < near.size(); ++i) {
    Unit* u = near[i].get();
    if (!u || u->IsDestroyed()) continue;  // the strike or a tower finished it
    EXPECT_LE(u->GetHP(), hpBefore[i] - nova->GetDamageMin()) << "creep " << i << " under the strike is hurt";
    EXPECT_TRUE(u->IsStunned()) << "creep " << i << " under the strike is frozen";
  }
  Shot(shotDir, "level2_aim_strike.png");
}

}  // namespace
}  // namespace vorn
