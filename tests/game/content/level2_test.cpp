// "level2" (Three Roads) from the real assets: it loads clean and has the parts a level needs
// (managers, camera rig, three routes, terraces with banners, a pie-menu choice on every node,
// the wall's pre-placed crossbow, waves that bring every creep, the interface parts the panel
// code finds by name); without a player it ends lost, and a plain build order paid from the
// level's own income wins it.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/audio/audio_manager.h"
#include "game/building/select_info.h"
#include "game/content/creep_db.h"
#include "game/core/loading_screen.h"
#include "game/core/vorn_adapter.h"
#include "game/register_types.h"
#include "game/ui/camera_control.h"
#include "game/ui/ui_modal.h"
#include "game/units/range_indicator.h"
#include "game/units/unit_tower.h"
#include "tests/game/content/shipped_level.h"

namespace vorn {
namespace {

class Level2Test : public test::ShippedLevel {
 protected:
  eng::Scene& Load() {
    ShippedLevel::Load("level2");
    EXPECT_EQ(eng::Time::timeScale(), 1) << "closing the opening message lets time run";
    return w.scene();
  }

  static BuildPlatform* PlatformNamed(eng::Scene& s, const std::string& name) {
    for (BuildPlatform* p : s.FindObjectsOfType<BuildPlatform>())
      if (p->gameObject()->name() == name) return p;
    return nullptr;
  }

  // The node of any platform nearest to (x, z).
  static std::pair<BuildPlatform*, int> NodeAt(eng::Scene& s, float x, float z) {
    std::pair<BuildPlatform*, int> best{nullptr, -1};
    float bestD = 1e9f;
    for (BuildPlatform* p : s.FindObjectsOfType<BuildPlatform>()) {
      for (NodeTD& n : p->GetNodeGraph()) {
        const float d = glm::length(eng::Vec2(n.pos.x - x, n.pos.z - z));
        if (d < bestD) bestD = d, best = {p, n.ID};
      }
    }
    return best;
  }
};

template <class T>
int Count(eng::Scene& s) {
  return static_cast<int>(s.FindObjectsOfType<T>().size());
}

// Direct children by name, each of them required.
void ExpectChildren(eng::Transform* t, std::initializer_list<const char*> names) {
  ASSERT_NE(t, nullptr);
  for (const char* n : names)
    EXPECT_NE(t->Find(n), nullptr) << t->gameObject()->name() << " has no \"" << n << "\"";
}

eng::Transform* Under(eng::Transform* t, std::initializer_list<const char*> path) {
  for (const char* n : path) {
    if (!t) return nullptr;
    t = t->Find(n);
  }
  return t;
}

TEST_F(Level2Test, HasWhatTheLevelNeeds) {
  eng::Scene& s = Load();

  // One of each manager; the level's own numbers.
  EXPECT_EQ(Count<GameControl>(s), 1);
  EXPECT_EQ(Count<RscManager>(s), 1);
  EXPECT_EQ(Count<TowerManager>(s), 1);
  EXPECT_EQ(Count<SpawnManager>(s), 1);
  EXPECT_EQ(Count<AStar>(s), 1);
  EXPECT_EQ(Count<ObjectPoolManager>(s), 1);
  EXPECT_EQ(Count<AudioManager>(s), 1);
  EXPECT_EQ(Count<eng::EventSystem>(s), 1);
  int rings = 0;  // hidden until a tower is selected
  for (eng::GameObject* go : s.roots()) rings += go->GetComponent<RangeIndicator>() != nullptr;
  EXPECT_EQ(rings, 1);
  ASSERT_NE(GameControl::instance, nullptr);
  EXPECT_EQ(GameControl::instance->levelID, 2);
  EXPECT_EQ(GameControl::instance->mainMenuName, "Map");
  EXPECT_EQ(GameControl::GetLife(), 20);
  EXPECT_EQ(GameControl::GetLifeCap(), 20);
  EXPECT_TRUE(AStar::EnableFlyingBypass());

  // The camera control's pivot has the main camera as its first child.
  auto rigs = s.FindObjectsOfType<CameraControl>();
  ASSERT_EQ(rigs.size(), 1u);
  ASSERT_GE(rigs[0]->transform()->childCount(), 1);
  EXPECT_NE(rigs[0]->transform()->children()[0]->gameObject()->GetComponent<eng::Camera>(), nullptr);

  // Three separate roads, each its own route.
  EXPECT_EQ(Path::GetCompletePathList().size(), 3u);
  EXPECT_EQ(Path::GetAllStartingPath().size(), 3u);

  // Six terraces on the platform layer, each with a "Banner" that carries no collider (the
  // grid would take it for an obstacle); every node offers at least four towers for the ring
  // menu, and the wall never a cannon.
  auto platforms = s.FindObjectsOfType<BuildPlatform>();
  EXPECT_EQ(platforms.size(), 6u);
  int nodes = 0;
  for (BuildPlatform* p : platforms) {
    const std::string name = p->gameObject()->name();
    EXPECT_EQ(p->gameObject()->layer(), 29) << name;
    eng::Transform* banner = p->transform()->Find("Banner");
    ASSERT_NE(banner, nullptr) << name;
    EXPECT_TRUE(banner->gameObject()->GetComponentsInChildren<eng::Collider>(true).empty()) << name;
    const bool wall = name == "P_SW" || name == "P_SE";
    for (NodeTD& n : p->GetNodeGraph()) {
      ++nodes;
      if (n.GetTower()) continue;  // the wall crossbow's
      SelectInfo info(p, n.ID);
      std::set<int> ids;
      for (const auto& t : info.GetBuildableList()) ids.insert(t->prefabID);
      EXPECT_GE(ids.size(), 4u) << name << " node " << n.ID;
      EXPECT_EQ(ids.count(10), wall ? 0u : 1u) << name << " node " << n.ID;
      for (int banned : {17, 18, 20, 21}) EXPECT_EQ(ids.count(banned), 0u) << name;
    }
  }
  EXPECT_EQ(nodes, 9 + 9 + 4 + 4 + 2 + 2);

  // The wall crossbow stands on a node of the east wall, pre-built and not for sale.
  auto* towers = TowerManager::GetActiveTowerList();
  ASSERT_NE(towers, nullptr);
  ASSERT_EQ(towers->size(), 1u);
  UnitTower* crossbow = (*towers)[0].get();
  EXPECT_EQ(crossbow->prefabID, 12);
  EXPECT_TRUE(crossbow->prebuilt);
  EXPECT_TRUE(crossbow->disableSelling);
  EXPECT_EQ(crossbow->buildPlatform.get(), PlatformNamed(s, "P_SE"));

  // Eight waves; with the brood mothers' young, every creep of the catalogue comes.
  ASSERT_NE(SpawnManager::instance, nullptr);
  EXPECT_EQ(SpawnManager::GetTotalWaveCount(), 8);
  std::set<std::string> coming;
  for (const Wave& wave : SpawnManager::instance->waveList) {
    for (const SubWave& sub : wave.subWaveList) {
      ASSERT_NE(sub.prefab, nullptr);
      coming.insert(sub.prefab->unitName);
      if (sub.prefab->spawnOnDestroyed) coming.insert(sub.prefab->spawnOnDestroyed->unitName);
    }
  }
  for (const auto& c : Creep_DB::GetList(false)) EXPECT_EQ(coming.count(c->unitName), 1u) << c->unitName;

  // The interface parts the panels look up by name.
  // Two canvases: the interface, and the world overlays drawn below it.
  eng::Transform* ui = nullptr;
  for (eng::Canvas* c : eng::Canvas::ActiveCanvases())
    if (c->transform()->Find("HUD")) {
      EXPECT_EQ(ui, nullptr) << "one interface canvas";
      ui = c->transform();
    }
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(eng::Canvas::ActiveCanvases().size(), 2u);
  // The screens and modals over the panels, and the level adapter with its loading screen.
  for (const char* screen : {"EnemyInfo", "GameOverScreen", "PauseScreen", "Modal", "Notices"})
    EXPECT_NE(ui->Find(screen), nullptr) << screen;
  ASSERT_NE(VORNAdapter::Find(), nullptr);
  EXPECT_NE(VORNAdapter::Find()->loadingScreenController, nullptr);
  eng::Transform* bar = Under(ui, {"HUD", "Bar"});
  for (const char* item : {"Wave", "Life", "Rsc", "Perk"})
    ExpectChildren(Under(bar, {item}), {"Image", "Text"});
  ExpectChildren(bar, {"SpaceWave", "SpaceLife", "SpaceRsc", "SpaceAbility", "Energy"});
  for (const char* slider : {"Energy"}) {
    auto* sl = Under(bar, {slider})->gameObject()->GetComponent<eng::Slider>();
    ASSERT_NE(sl, nullptr);
    EXPECT_NE(sl->fillRect, nullptr);
  }
  eng::Transform* spawn = Under(ui, {"HUD", "Spawn"});
  ExpectChildren(spawn, {"ButtonSpawn", "SpawnTimer"});
  EXPECT_NE(Under(spawn, {"SpawnTimer"})->gameObject()->GetComponent<eng::Slider>()->fillRect, nullptr);
  ExpectChildren(Under(ui, {"HUD", "Buttons"}), {"ButtonFF", "ButtonPause", "ButtonPerk"});
  // The build button template, first under the menu (its clones, when the menu code made
  // them, follow it), not named as a clone would be.
  eng::Transform* menu = Under(ui, {"BuildMenu"});
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(menu->childCount(), 1);
  eng::Transform* button = menu->children()[0];
  EXPECT_EQ(button->gameObject()->name(), "ButtonTemplate");
  ExpectChildren(button,
                 {"Image", "Text", "Highlight", "Hovered", "Disabled", "TrainingArrow", "TrainingText"});
  EXPECT_FALSE(button->Find("TrainingArrow")->gameObject()->activeSelf());
  EXPECT_FALSE(button->Find("Highlight")->gameObject()->activeSelf());
}

TEST_F(Level2Test, EndsLostWithoutAPlayer) {
  Load();
  for (int f = 0; f < 60 * 600 && !GameControl::IsGameOver(); ++f) w.StepFrames(1);
  ASSERT_TRUE(GameControl::IsGameOver());
  EXPECT_FALSE(GameControl::HasPlayerWon());
  EXPECT_GT(SpawnManager::GetCreepArrivedCount(), 0);
}

// A build order a player could follow: towers on the terraces as the money comes, then
// upgrades. Each step waits until it can be paid.
struct Step {
  float x, z;
  int prefabID;  // -1: upgrade the tower standing there
};

TEST_F(Level2Test, PlainBuildOrderWins) {
  eng::Scene& s = Load();
  // The wall and the inner terraces first: each reaches two roads near where all three meet.
  const std::vector<Step> plan = {
      {-1.5f, -8, 12}, {-3, -4.5f, 10}, {3, -4.5f, 10},  {1.5f, -8, 12},  {-4, -3.5f, 11}, {4, -3.5f, 11},
      {-1.5f, -8, -1}, {2.5f, -8, -1},  {1.5f, -8, -1},  {-3, -3.5f, 14}, {3, -3.5f, 12},  {-3, -4.5f, -1},
      {3, -4.5f, -1},  {-4, -3.5f, -1}, {4, -3.5f, -1},  {-5.5f, 3, 12},  {5.5f, 3, 12},   {-3.5f, 3, 10},
      {3.5f, 3, 10},   {3, -3.5f, -1},  {-1.5f, -8, -1}, {2.5f, -8, -1},  {1.5f, -8, -1},  {-3, -4.5f, -1},
      {3, -4.5f, -1},  {-4.5f, 4, 19},  {-5.5f, 3, -1},  {5.5f, 3, -1},   {-3.5f, 3, -1},  {3.5f, 3, -1},
  };

  std::size_t next = 0;
  int built = 0, upgraded = 0;
  for (int f = 0; f < 60 * 900 && !GameControl::IsGameOver(); ++f) {
    w.StepFrames(1);
    if (next >= plan.size() || f % 15 != 0) continue;
    const Step& step = plan[next];
    auto [platform, node] = NodeAt(s, step.x, step.z);
    ASSERT_NE(platform, nullptr);
    if (step.prefabID >= 0) {
      UnitTower* tmpl = nullptr;
      for (const auto& t : TowerManager::GetBuildableList())
        if (t->prefabID == step.prefabID) tmpl = t.get();
      ASSERT_NE(tmpl, nullptr) << step.prefabID;
      if (!RscManager::HasSufficientRsc(tmpl->GetCost(-1))) continue;
      ASSERT_NE(TowerManager::BuildTower(tmpl, platform, node, true, false, -1), nullptr) << "step " << next;
      ++built;
    } else {
      auto* t = dynamic_cast<UnitTower*>(platform->GetNode(node)->GetTower());
      ASSERT_NE(t, nullptr) << "step " << next;
      if (t->InConstruction()) continue;
      if (t->GetUpgradeType() != 0) {
        ++next;  // at its last level
        continue;
      }
      if (!RscManager::HasSufficientRsc(t->GetUpgradeCost(0))) continue;
      ASSERT_TRUE(t->Upgrade(0)) << "step " << next;
      ++upgraded;
    }
    ++next;
  }
  ASSERT_TRUE(GameControl::IsGameOver()) << "the level ends";
  EXPECT_TRUE(GameControl::HasPlayerWon())
      << "lives left " << GameControl::GetLife() << ", steps done " << next;
  EXPECT_GE(built, 8);
  EXPECT_GE(upgraded, 5);
  EXPECT_EQ(SpawnManager::GetCalledWaveCount(), 8);
}

}  // namespace
}  // namespace vorn
