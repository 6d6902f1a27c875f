// The built-in player: it wins the combat demo with its own builds, plays the same game for the
// same seed, and builds only what the placement records offer (no-build cells, a platform's
// excluded towers, type limits, cells whose tower would cut the road).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_manager.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/frontend/autoplay.h"
#include "game/paths/build_platform.h"
#include "game/paths/path.h"
#include "game/register_types.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/unit_tower.h"
#include "tests/support/test_world.h"

namespace vorn {
namespace {

// What a run ends with; equal figures for equal seeds.
struct Figures {
  bool over = false;
  bool won = false;
  int life = 0;
  long frames = 0;
  int builds = 0;
  int upgrades = 0;
  int wavesCalled = 0;
  int creepsArrived = 0;
  std::vector<int> rsc;
  bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Figures& f) {
  os << "{over " << f.over << " won " << f.won << " life " << f.life << " frames " << f.frames << " builds "
     << f.builds << " upgrades " << f.upgrades << " calls " << f.wavesCalled << " arrived " << f.creepsArrived
     << " rsc";
  for (int v : f.rsc) os << " " << v;
  return os << "}";
}

class AutoplayTest : public ::testing::Test {
 protected:
  AutoplayTest() {
    // Every type the executable knows: shipped scenes carry interface and sound objects too.
    RegisterGameTypes();
  }

  // Loads a scene under the asset root and adds the player, as `vorn --autoplay` does.
  static Autoplay* Start(eng::TestWorld& w, const std::string& root, const std::string& scene) {
    eng::Resources::SetRoot(root);
    std::vector<std::string> errors;
    auto s = eng::LoadSceneFile(root + "/scenes/" + scene + ".json", &errors);
    EXPECT_NE(s, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    if (!s) return nullptr;
    w.Use(std::move(s));
    return w.scene().CreateObject("Autoplay")->AddComponent<Autoplay>();
  }

  static Figures PlayCombatDemo(std::uint64_t seed) {
    eng::TestWorld w(seed);
    Autoplay* player = Start(w, eng::TestWorld::SourceDir() + "/assets", "combat_demo");
    Figures f;
    if (!player) return f;
    while (!GameControl::IsGameOver() && f.frames < 60L * 400) {
      w.StepFrames(1);
      ++f.frames;
    }
    f.over = GameControl::IsGameOver();
    f.won = GameControl::HasPlayerWon();
    f.life = GameControl::GetLife();
    f.builds = player->builds;
    f.upgrades = player->upgrades;
    f.wavesCalled = player->wavesCalled;
    f.creepsArrived = SpawnManager::GetCreepArrivedCount();
    f.rsc = RscManager::GetResourceList();
    return f;
  }
};

TEST_F(AutoplayTest, WinsTheCombatDemoWithItsOwnBuildsAndPlaysTheSameGameForTheSameSeed) {
  const Figures first = PlayCombatDemo(1);
  ASSERT_TRUE(first.over) << first;
  EXPECT_TRUE(first.won) << first;
  EXPECT_GT(first.builds, 3) << "it spends on towers of its own";
  EXPECT_EQ(PlayCombatDemo(1), first);

  const Figures other = PlayCombatDemo(2);
  EXPECT_TRUE(other.won) << other;
}

// tests/fixtures/autoplay "guarded": a road crossing a one-cell-deep walkable platform (Gate:
// every cell would cut the road), a bank beside it (Bank: its centre cell under a no-build
// marker, the plain Bolt excluded) and one behind it (Back, which the pointer cannot hit: no
// collider). Post is the better tower but at most two may stand. Plenty of gold.
TEST_F(AutoplayTest, BuildsOnlyWhatThePlacementRecordsOffer) {
  eng::TestWorld w(1);
  Autoplay* player = Start(w, eng::TestWorld::FixturePath("autoplay"), "guarded");
  ASSERT_NE(player, nullptr);
  w.StepSeconds(8);

  BuildPlatform *gate = nullptr, *bank = nullptr, *back = nullptr;
  for (BuildPlatform* p : eng::FindObjectsOfType<BuildPlatform>()) {
    if (p->name() == "Gate") gate = p;
    if (p->name() == "Bank") bank = p;
    if (p->name() == "Back") back = p;
  }
  ASSERT_TRUE(gate && bank && back);
  ASSERT_EQ(bank->GetNodeGraph().size(), 5u);
  ASSERT_EQ(back->GetNodeGraph().size(), 5u);

  const auto towerOn = [](BuildPlatform* p, int node) -> UnitTower* {
    GridTower* t = p->GetNode(node)->GetTower();
    return t ? dynamic_cast<UnitTower*>(t) : nullptr;
  };
  for (std::size_t i = 0; i < gate->GetNodeGraph().size(); ++i) {
    UnitTower* t = towerOn(gate, static_cast<int>(i));
    EXPECT_TRUE(!t || t->IsMine()) << "a tower on gate cell " << i << " cuts the road";
  }
  Path* road = nullptr;
  for (Path* p : eng::FindObjectsOfType<Path>()) road = p;
  ASSERT_NE(road, nullptr);
  EXPECT_TRUE(road->hasValidDestination);
  EXPECT_FALSE(road->IsBlocked());

  int posts = 0, bolts = 0, spent = 0, onBank = 0;
  for (const eng::Ref<UnitTower>& t : *TowerManager::GetActiveTowerList()) {
    posts += t->prefabID == 2;
    bolts += t->prefabID == 1;
    spent += static_cast<int>(t->GetCost(0)[0]);
    if (t->buildPlatform.get() == bank) {
      ++onBank;
      EXPECT_NE(t->prefabID, 1) << "Bolt is excluded from the bank";
      EXPECT_FALSE(t->GetPos() == bank->GetPos()) << "the bank's centre is marked no-build";
    }
  }
  EXPECT_EQ(posts, 2) << "as many posts as the limit allows, no more";
  for (int i = 0; i < 5; ++i) {
    EXPECT_NE(towerOn(back, i), nullptr) << "the back platform is reached without the pointer; cell " << i;
  }
  EXPECT_EQ(player->builds, posts + bolts);
  EXPECT_GT(onBank, 0);
  EXPECT_EQ(player->pointedBuilds, onBank) << "the bank has a collider: its nodes are pointed at";
  EXPECT_EQ(RscManager::GetResourceList()[0], 1000 - spent) << "every build paid, nothing else";
  EXPECT_FALSE(w.log().Contains(eng::LogLevel::Warning, "Node has been occupied!"));
  EXPECT_FALSE(w.log().Contains("Insufficient Gold"));
}

// tests/fixtures/autoplay "called": waves only on request, gold for one tower. The player builds
// it, waits for it to stand, calls the first wave, and the second only once the first is gone.
TEST_F(AutoplayTest, CallsAWaveWhenItsTowersStandAndNothingIsAlive) {
  eng::TestWorld w(1);
  Autoplay* player = Start(w, eng::TestWorld::FixturePath("autoplay"), "called");
  ASSERT_NE(player, nullptr);
  struct Call {
    int wave;
    std::size_t alive;
    int builds;
    bool constructing;
  };
  static std::vector<Call> calls;
  calls.clear();
  static Autoplay* who = nullptr;
  who = player;
  const auto onNewWave = +[](int wave) {
    bool constructing = false;
    for (const eng::Ref<UnitTower>& t : *TowerManager::GetActiveTowerList())
      constructing |= t->InConstruction();
    calls.push_back({wave, SpawnManager::GetActiveUnitList().size(), who->builds, constructing});
  };
  VORN::onNewWaveE.Subscribe(onNewWave);
  w.StepSeconds(20);
  VORN::onNewWaveE.Unsubscribe(onNewWave);

  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(player->wavesCalled, 2);
  for (const Call& c : calls) {
    EXPECT_EQ(c.alive, 0u) << "wave " << c.wave;
    EXPECT_EQ(c.builds, 1) << "wave " << c.wave;
    EXPECT_FALSE(c.constructing) << "wave " << c.wave;
  }
  EXPECT_TRUE(GameControl::IsGameOver()) << "both waves came and went";
}

}  // namespace
}  // namespace vorn
