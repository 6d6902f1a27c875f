// The screens of level2 under the real renderer, driven by clicks: the pause button stops the
// game (creeps stand) and Resume lets it go on; a loss and a win open the game-over screen and
// Restart starts the level again; Continue opens the main menu's level map; a
// click on a tower the player cannot afford shows the notice; a new creep kind gets a badge
// whose click opens the creep window; an ability armed by select and deploy shows its area
// under the pointer; with the mouse as a finger the first tap on a tower only shows it. Set
// VORN_SHOT_DIR to a folder to keep the pictures (pause.png, won.png, lost.png, notice.png,
// enemy.png, nova_select_deploy.png, touch_first_tap.png). Skips without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/scene_loader.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/abilities/ability_manager.h"
#include "game/building/select_info.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/frontend/main_menu.h"
#include "game/paths/build_platform.h"
#include "game/spawning/spawn_manager.h"
#include "game/ui/ui_ability_button.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_enemy_info.h"
#include "game/ui/ui_game_over_screen.h"
#include "game/ui/ui_hud.h"
#include "game/ui/ui_hud_button.h"
#include "game/ui/ui_message.h"
#include "game/ui/ui_modal.h"
#include "game/ui/ui_pause_screen.h"
#include "game/ui/ui_tooltip.h"
#include "game/ui/ui_tower_info_tooltip.h"
#include "game/ui/ui_tower_select.h"
#include "game/units/unit.h"
#include "game/units/unit_tower.h"
#include "tests/support/game_window_fixture.h"

namespace vorn {
namespace {

// Loads real levels and plays them through clicks, key presses and stepped frames, then reads the
// result from the screens' shared instances. A click only starts things: panels fade and scenes
// load over later frames, so the tests step the world between acting and checking. Those instances
// belong to the loaded level, so a pointer taken from one must not be used after a restart or a
// change of scene. The tests that turn the mouse into a finger set a flag on the static input and
// put it back at their end.
class ScreensWindowTest : public test::GameWindowTest {
 protected:
  ScreensWindowTest() : GameWindowTest("screens") {}

  // The base comes first because it sets up the window and world the tests use. The scene loader
  // is needed because the tests load levels by name, and Restart and Continue ask for scenes
  // themselves.
  void SetUp() override {
    GameWindowTest::SetUp();
    eng::InstallSceneLoader();
  }
  // Copies the positions in the order of the active list, so two results can be compared exactly.
  // They are equal only if the same number of creeps stand at the same places in the same order; a
  // spawn or a removal between two calls also makes them differ.
  static std::vector<eng::Vec3> CreepPositions() {
    std::vector<eng::Vec3> out;
    for (Unit* u : SpawnManager::GetActiveUnitList()) out.push_back(u->GetPos());
    return out;
  }
  // Looked up afresh on each call, so the result belongs to the scene that is active now and not
  // to one already replaced.
  static UIHUDButton* Hud() { return eng::SceneManager::Active()->FindObjectOfType<UIHUDButton>(); }
  // Steps until the level that was asked for has replaced this one (the loading screen shows
  // for a frame first).
  void StepUntilReloaded(const GameControl* old) {
    // The old pointer is compared and never followed, since its level may be gone by then. The
    // wait ends after at most 10 frames. An empty instance also differs from the old one and ends
    // it, which is why a second assert asks for a living one.
    for (int i = 0; i < 10 && GameControl::instance.get() == old; ++i) world_->StepFrames(1);
    ASSERT_NE(GameControl::instance.get(), old) << "a new level";
    ASSERT_TRUE(GameControl::instance);
  }
};

TEST_F(ScreensWindowTest, ThePauseButtonStopsTheGameAndResumeLetsItGoOn) {
  UseLevel("level2");
  ASSERT_TRUE(UIPauseScreen::instance) << "level2 has a pause screen";
  SpawnManager::Spawn();
  world_->StepSeconds(3);
  // Without creeps the two position lists below would both be empty, and their being equal would
  // prove nothing.
  ASSERT_FALSE(SpawnManager::GetActiveUnitList().empty());

  ClickButton(Hud()->buttonPause);
  EXPECT_TRUE(UIPauseScreen::IsActive());
  EXPECT_EQ(eng::Time::timeScale(), 0);
  const std::vector<eng::Vec3> before = CreepPositions();
  // At a time scale of 0 each step adds nothing to the game time, so the values can be compared
  // exactly even though a second of frames is stepped.
  const double gameTime = eng::Time::time();
  world_->StepSeconds(1);
  EXPECT_EQ(CreepPositions(), before) << "the creeps stand";
  EXPECT_EQ(eng::Time::time(), gameTime);
  Shot("pause.png");

  ClickButton(UIPauseScreen::instance->buttonResume);
  EXPECT_FALSE(UIPauseScreen::IsActive());
  EXPECT_EQ(eng::Time::timeScale(), 1);
  world_->StepSeconds(0.5);
  EXPECT_NE(CreepPositions(), before) << "and walk on";

  // Escape opens it and closes it again, and fast forward survives the pause.
  ClickButton(Hud()->buttonFF);
  EXPECT_EQ(eng::Time::timeScale(), 3);
  // The first pass presses Escape to pause (scale 0), the second to resume. The scale must then
  // come back as 3 and not as the normal 1, so the pause has to remember what it interrupted.
  for (const bool open : {true, false}) {
    eng::Input::InjectKey(eng::KeyCode::Escape, true);
    world_->StepFrames(1);
    // The release gets a frame of its own, so that the next pass counts as a new press and not as
    // a key still held.
    eng::Input::InjectKey(eng::KeyCode::Escape, false);
    world_->StepFrames(1);
    EXPECT_EQ(UIPauseScreen::IsActive(), open);
    EXPECT_EQ(eng::Time::timeScale(), open ? 0 : 3);
  }
}

TEST_F(ScreensWindowTest, ALossShowsTheSkullAndRestartStartsTheLevelAgain) {
  UseLevel("level2");
  GameControl* first = GameControl::instance.get();
  // A lost life flashes the life item red, then it settles back.
  UIHUD* hud = eng::SceneManager::Active()->FindObjectOfType<UIHUD>();
  ASSERT_TRUE(hud && hud->lifeItem.lbMain);
  // A copy, taken before the flash changes the label, so the settled colour can be compared with
  // it exactly.
  const eng::Color normal = hud->lifeItem.lbMain->color;
  GameControl::LostLife(1);
  world_->StepFrames(1);
  // Red is measured as red minus green: a white or grey label gives 0 and fails, pure red gives 1.
  EXPECT_GT(hud->lifeItem.lbMain->color.r - hud->lifeItem.lbMain->color.g, 0.5f) << "red";
  world_->StepSeconds(1);
  EXPECT_EQ(hud->lifeItem.lbMain->color, normal);
  // Takes whatever lives are left, so the loss doesn't depend on how many the level starts with or
  // on the one lost above.
  GameControl::LostLife(GameControl::GetLife());
  world_->StepSeconds(0.4);
  ASSERT_TRUE(UIGameOverScreen::IsActive()) << "a loss opens the game-over screen";
  UIGameOverScreen* over = UIGameOverScreen::instance.get();
  EXPECT_EQ(over->lbGameOverMsg->text, "Game Over");
  EXPECT_TRUE(over->skull->activeSelf());
  EXPECT_FALSE(over->buttonContinue.rootObj->activeSelf()) << "no continue after a loss";
  Shot("lost.png");

  // This click replaces the scene, so the pointers to the old HUD and game-over screen are not
  // used below it.
  ClickButton(over->buttonRestart);
  StepUntilReloaded(first);
  EXPECT_EQ(eng::SceneManager::ActiveName(), "level2");
  EXPECT_FALSE(GameControl::IsGameOver());
  // The first run ended with no lives, so a full count shows that the restart did not carry the
  // old state over.
  EXPECT_EQ(GameControl::GetLife(), 20);
  world_->StepFrames(2);
  EXPECT_TRUE(UIModal::IsShown()) << "the restarted level opens with its message again";
}

TEST_F(ScreensWindowTest, AWinShowsTheStarsAndContinueOpensTheLevelMap) {
  UseLevel("level2");
  // Ends the game directly instead of playing the waves. No life has been lost, so this counts as
  // a win with the best rating, 3, stored under the level's name.
  GameControl::EndGame();  // every life left
  world_->StepSeconds(0.4);
  ASSERT_TRUE(UIGameOverScreen::IsActive()) << "a win opens the game-over screen";
  UIGameOverScreen* over = UIGameOverScreen::instance.get();
  EXPECT_EQ(over->lbGameOverMsg->text, "Level Completed ");
  EXPECT_TRUE(over->threeStars->activeSelf()) << "20 lives left: three stars";
  EXPECT_FALSE(over->skull->activeSelf());
  EXPECT_EQ(world_->store().GetInt("level2"), 3) << "the rating is kept";
  Shot("won.png");

  ClickButton(over->buttonContinue);
  for (int i = 0; i < 10 && eng::SceneManager::ActiveName() == "level2"; ++i) world_->StepFrames(1);
  EXPECT_EQ(eng::SceneManager::ActiveName(), "Map") << "Continue goes to the main menu";
  // The scene is active before its menu has run, so the menu needs a frame to read the key that
  // Continue left and open the map.
  world_->StepFrames(1);  // its first frame
  EXPECT_TRUE(eng::FindObjectOfType<MainMenuController>()->mapMenu->activeSelf()) << "on its level map";
  EXPECT_FALSE(world_->store().HasKey(MainMenuController::kOpenMapKey)) << "the menu took the key";
}

TEST_F(ScreensWindowTest, ATowerThePlayerCannotAffordSaysSo) {
  eng::Scene& s = UseLevel("level2");
  BuildPlatform* terrace = nullptr;
  for (BuildPlatform* p : s.FindObjectsOfType<BuildPlatform>())
    if (p->gameObject()->name() == "P_C") terrace = p;
  ASSERT_NE(terrace, nullptr);
  // Spends exactly what the player holds, which leaves nothing for a tower. It happens before the
  // build menu opens, so the buttons come up already greyed.
  RscManager::SpendRsc(RscManager::GetResourceList());
  Click(Screen(terrace->GetNode(1)->pos));
  ASSERT_TRUE(UIBuildButton::IsActive());
  world_->StepSeconds(0.4);
  const UIButton& first = UIBuildButton::instance->buildButtons.at(0);
  ASSERT_TRUE(first.imgDisabled);
  EXPECT_TRUE(first.imgDisabled->gameObject()->activeSelf()) << "the button is greyed";
  // Moves the pointer without pressing, because the tooltip answers to hovering; the click comes
  // later.
  eng::Input::InjectMousePosition(Centre(first.rectT.get()));
  world_->StepFrames(2);
  ASSERT_TRUE(UITowerInfoTooltip::instance);
  const std::string name = UITowerInfoTooltip::instance->labelName->text;
  EXPECT_NE(name.find(" Gold"), std::string::npos) << "the tooltip tells the price: " << name;
  // A greyed button must still take the click: the notice is the answer to it.
  Click(Centre(first.rectT.get()));
  world_->StepSeconds(0.2);
  ASSERT_TRUE(UIMessage::instance);
  // Compares the whole list, so a second notice or a repeated one fails as well as a missing one.
  EXPECT_EQ(UIMessage::instance->ShownMessages(), std::vector<std::string>{"Insufficient Gold"});
  Shot("notice.png");
}

TEST_F(ScreensWindowTest, ANewCreepKindGetsABadgeThatOpensItsWindow) {
  UseLevel("level2");
  ASSERT_TRUE(UIEnemyInfo::instance);
  SpawnManager::Spawn();
  world_->StepSeconds(1);
  UIEnemyInfo* info = UIEnemyInfo::instance.get();
  ASSERT_FALSE(info->warningItems.empty()) << "the first wave's creeps are new to this player";
  const auto& [name, badge] = *info->warningItems.begin();
  // Copied before the click, because the name above is a reference into the map of badges and the
  // click may change that map.
  const std::string kind = name;
  Click(Centre(eng::RectTransform::Of(badge.get())));
  UIEnemyModal* modal = info->enemyModal.get();
  ASSERT_TRUE(modal && modal->IsModalOpen()) << "the badge opens the creep window";
  EXPECT_EQ(modal->title->text, kind);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  // The game stands while the window is open, but frames still pass, which lets the window finish
  // appearing before the picture.
  world_->StepSeconds(0.4);
  Shot("enemy.png");
  Click(Centre(eng::RectTransform::Of(modal->button->gameObject())));
  EXPECT_FALSE(modal->IsModalOpen());
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(ScreensWindowTest, AClickOnATowersRoofSelectsItAndAfterAnUpgradeThePanelShowsTheNewLevel) {
  eng::Scene& s = UseLevel("level2");
  BuildPlatform* terrace = nullptr;
  for (BuildPlatform* p : s.FindObjectsOfType<BuildPlatform>())
    if (p->gameObject()->name() == "P_C") terrace = p;
  ASSERT_NE(terrace, nullptr);
  UnitTower* tmpl = nullptr;
  // More than one level is needed because the test reads the numbers of level index 1 and upgrades
  // to it. If several towers fit, the last one is used.
  for (const eng::Ref<UnitTower>& t : TowerManager::GetBuildableList())
    if (t && t->IsTurret() && t->statsList.size() > 1 && t->GetUpgradeType() == 0) tmpl = t.get();
  ASSERT_NE(tmpl, nullptr) << "a turret with levels";
  // A tower with a point on it whose ray, without the tower, would land on another build spot
  // of the terrace (one standing in front of the spots behind it).
  UnitTower* tower = nullptr;
  eng::Vec2 roof(-1, -1);
  // Builds on one node after another until a fitting point turns up; towers from failed tries stay
  // standing. A negative x in roof means that none has been found yet, and finding one ends both
  // loops with tower still pointing at its owner.
  for (int node = 0; node < static_cast<int>(terrace->nodeGraph.size()) && roof.x < 0; ++node) {
    tower = TowerManager::BuildTower(tmpl, terrace, node, false, false, -1);
    if (!tower) continue;
    world_->StepSeconds(tower->GetBuildDuration(0) + 0.5);
    // Searches down the tower's axis from 2.5 to about 0.3 above its base in steps of 0.1, so the
    // highest fitting point wins.
    for (float y = 2.5f; y > 0.3f && roof.x < 0; y -= 0.1f) {
      const eng::Vec2 p = Screen(tower->GetPos() + eng::Vec3(0, y, 0));
      if (UIControl::TowerInFront(eng::Vec3(p.x, p.y, 0)) != tower) continue;
      // Asks what the same ray would pick among the build spots. With the tower on node 0 and the
      // ray landing on empty node 3, the point fits: a click that ignored the tower would open
      // node 3's build menu.
      SelectInfoPtr behind =
          TowerManager::GetSelectInfo(eng::Camera::main()->ScreenPointToRay(eng::Vec3(p.x, p.y, 0)), -1, 1);
      if (behind && behind->platform && behind->nodeID != tower->nodeID && !behind->GetTower()) roof = p;
    }
  }
  ASSERT_GE(roof.x, 0) << "no point of the tower lies over another build spot";
  Click(roof);
  EXPECT_FALSE(UIBuildButton::IsActive()) << "not the build menu of the spot behind";
  ASSERT_TRUE(UITowerSelect::IsOpen()) << "the roof selects the tower";
  UITowerSelect* panel = UITowerSelect::instance.get();
  EXPECT_EQ(panel->sTower.get(), tower);
  world_->StepSeconds(0.4);
  EXPECT_NE(panel->lbTowerName->text.find("lvl-1"), std::string::npos) << panel->lbTowerName->text;

  // Works out the attack text for a level by setting that level for a moment and putting the old
  // one back. No frame runs in between, so the game never sees the change. Damage from 4 to 6
  // reads "4-6".
  const auto attackAt = [tower](int level) {
    const int was = tower->level;
    tower->level = level;
    const std::string text = eng::math::FormatGeneral(tower->GetDamageMin()) + "-" +
                             eng::math::FormatGeneral(tower->GetDamageMax());
    tower->level = was;
    return text;
  };
  // If both levels had the same text, the last check would pass even with a panel that still
  // showed the old numbers.
  ASSERT_NE(attackAt(0), attackAt(1)) << "the levels differ";
  EXPECT_NE(panel->labelAttack->text.find(attackAt(0)), std::string::npos) << panel->labelAttack->text;
  // Pays in the price of the upgrade first, so it can be bought whatever the towers built above
  // have cost.
  RscManager::GainRsc(tower->GetUpgradeCost(0));
  ClickButton(panel->upgradeButtons.at(0));
  world_->StepSeconds(tower->GetBuildDuration(1) + 0.5);
  ASSERT_EQ(tower->level, 1) << "upgraded";
  Click(roof);  // the upgrade closed the panel; the player opens it again
  ASSERT_TRUE(UITowerSelect::IsOpen());
  world_->StepSeconds(0.4);
  // The panel counts levels from 1 while the tower counts from 0, so level 1 reads "lvl-2".
  EXPECT_NE(panel->lbTowerName->text.find("lvl-2"), std::string::npos) << panel->lbTowerName->text;
  EXPECT_NE(panel->labelAttack->text.find(attackAt(1)), std::string::npos)
      << "the panel shows the new level's numbers: " << panel->labelAttack->text;
}

TEST_F(ScreensWindowTest, AnAbilityArmedInSelectAndDeployShowsItsMarkerUnderThePointer) {
  UseLevel("level2");
  ASSERT_TRUE(UIControl::UseSelectNDeployTgtMode()) << "level2 aims by select and deploy";
  const int novaIdx = 1;
  Ability* nova = AbilityManager::GetAbility(novaIdx);
  ASSERT_TRUE(nova && nova->requireTargetSelection);
  Click(Centre(UIAbilityButton::instance->abilityButtons.at(novaIdx).rectT.get()));
  world_->StepFrames(2);
  ASSERT_EQ(UIControl::GetPendingAbilityIdx(), novaIdx) << "the click arms Frost Nova";
  const eng::Vec2 pointer(kWidth * 0.55f, kHeight * 0.45f);
  // Only moves the pointer: a press here could deploy the ability instead of showing its area.
  eng::Input::InjectMousePosition(pointer);
  world_->StepFrames(2);
  eng::GameObject* marker = AbilityManager::instance->activeTgtSelectIndicator.get();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->activeInHierarchy()) << "the armed ability shows its area";
  eng::RaycastHit ground;
  // Finds the expected place on its own, with a ray through the same pixel. The mask has just the
  // terrain layer's bit set (layer 8 would give 256), so towers and creeps can't stop the ray.
  ASSERT_TRUE(eng::Physics::Raycast(eng::Camera::main()->ScreenPointToRay(eng::Vec3(pointer.x, pointer.y, 0)),
                                    ground, eng::Physics::kInfinity, 1 << VORN::GetLayerTerrain()));
  EXPECT_LT(eng::math::Distance(marker->transform()->position(), ground.point), 0.05f) << "under the pointer";
  EXPECT_FLOAT_EQ(marker->transform()->localScale().x, nova->GetAOERange());
  Shot("nova_select_deploy.png");

  // Escape also opens the pause screen, as the pause test shows. While an ability is armed the
  // press must go to disarming it and stop there.
  eng::Input::InjectKey(eng::KeyCode::Escape, true);
  world_->StepFrames(1);
  eng::Input::InjectKey(eng::KeyCode::Escape, false);
  world_->StepFrames(1);
  EXPECT_EQ(UIControl::GetPendingAbilityIdx(), -1) << "Back disarms it";
  EXPECT_FALSE(marker->activeInHierarchy());
  EXPECT_FALSE(UIPauseScreen::IsActive()) << "and does not pause";
}

TEST_F(ScreensWindowTest, WithTheMouseAsAFingerTheFirstTapOnATowerShowsItAndBuildsNothing) {
  eng::Scene& s = UseLevel("level2");
  BuildPlatform* terrace = nullptr;
  for (BuildPlatform* p : s.FindObjectsOfType<BuildPlatform>())
    if (p->gameObject()->name() == "P_C") terrace = p;
  ASSERT_NE(terrace, nullptr);
  // Makes sure that the touch behaviour seen next comes from the input and not from the level's
  // own setting.
  ASSERT_FALSE(UIControl::instance->touchMode) << "level2 is authored for a mouse";
  eng::Input::SetTouchFromMouse(true);
  EXPECT_TRUE(UIControl::InTouchMode()) << "a finger turns the touch behaviour on";
  Click(Screen(terrace->GetNode(1)->pos));
  ASSERT_TRUE(UIBuildButton::IsActive());
  world_->StepSeconds(0.4);
  // Counted after the menu has opened and just before the tap, so any difference comes from the
  // tap.
  const std::size_t towers = TowerManager::GetActiveTowerList()->size();
  Click(Centre(UIBuildButton::instance->buildButtons.at(0).rectT.get()));
  world_->StepFrames(2);
  EXPECT_EQ(TowerManager::GetActiveTowerList()->size(), towers) << "the first tap builds nothing";
  EXPECT_EQ(UIBuildButton::instance->touchModeButtonIdx, 0) << "it marks the button";
  EXPECT_GE(TowerManager::GetInstance()->activeSampleTowerIdx, 0)
      << "and shows the tower where it would stand";
  ASSERT_TRUE(UITowerInfoTooltip::instance);
  EXPECT_GT(UITowerInfoTooltip::instance->gameObject()->GetComponent<eng::CanvasGroup>()->alpha, 0)
      << "with its tooltip";
  Shot("touch_first_tap.png");
  // The flag is static and would outlast this level, turning the clicks of later tests into taps.
  eng::Input::SetTouchFromMouse(false);
}

TEST_F(ScreensWindowTest, WithTheMouseAsAFingerTheFirstTapOnAnInstantAbilitySaysASecondTapCastsIt) {
  UseLevel("level2");
  eng::Input::SetTouchFromMouse(true);
  ASSERT_TRUE(UIAbilityButton::instance && UITooltip::instance);
  // An ability that needs no target would be cast by a single mouse click, so this is the kind for
  // which a first tap has to hold back.
  Ability* storm = AbilityManager::GetAbility(0);
  ASSERT_TRUE(storm && !storm->requireTargetSelection) << "level2's first ability strikes the whole map";
  eng::RectTransform* button = UIAbilityButton::instance->abilityButtons.at(0).rectT.get();
  Click(Centre(button));
  world_->StepFrames(2);
  EXPECT_EQ(storm->useCount, 0) << "the first tap casts nothing";
  EXPECT_NE(UITooltip::instance->labelDesp->text.find("Tap again to cast"), std::string::npos)
      << UITooltip::instance->labelDesp->text;
  // The same button again: the first tap marked it, and this one confirms. The use count goes from
  // 0 to 1, so the two taps together cast it once.
  Click(Centre(button));
  world_->StepFrames(2);
  EXPECT_EQ(storm->useCount, 1) << "the second tap casts it";
  eng::Input::SetTouchFromMouse(false);
}

}  // namespace
}  // namespace vorn
