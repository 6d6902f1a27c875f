// "level5" (Serpent Loop) from the real assets: a creep that reaches the end of either loop
// costs a life and goes round again (walking back, or warped to the portal loop's start); the
// south road is fitted over the hills, its route line drawn back round the walked loop; the
// abilities are paid from the bank.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/render/line_renderer.h"
#include "game/abilities/ability_manager.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/paths/path_indicator.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/unit_creep.h"
#include "tests/game/content/shipped_level.h"

namespace vorn::test {
namespace {

class Level5Test : public ShippedLevel {
 protected:
  Level5Test() { Load("level5"); }

  // A grunt put at the start of `path`, as a sub-wave would.
  UnitCreep* Grunt(Path* path) {
    UnitCreep* tmpl = eng::Resources::LoadTemplateComponent<UnitCreep>("templates/creeps/grunt");
    EXPECT_NE(tmpl, nullptr);
    return SpawnManager::instance->SpawnUnit(tmpl, 0, path, nullptr);
  }
  // Steps until the life falls below `life` (at most a minute of game time).
  bool RunUntilLifeBelow(int life) {
    for (int f = 0; f < 60 * 60; ++f) {
      w.StepFrames(1);
      if (GameControl::GetLife() < life) return true;
    }
    return false;
  }
};

TEST_F(Level5Test, StartsFromTheSecondWaveWithAbilitiesPaidFromTheBank) {
  EXPECT_EQ(GameControl::GetLife(), 40);
  EXPECT_EQ(RscManager::GetResourceList()[0], 220 + 10 * 5) << "the skipped wave's bounties are paid";
  EXPECT_EQ(SpawnManager::GetCurrentWaveIndex(), 0);
  EXPECT_TRUE(AbilityManager::UseRscManagerForCost());
  const auto* list = AbilityManager::GetAbilityList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->size(), 7u);
  bool flare = false;
  for (const Ability& a : *list)
    flare = flare || (a.name == "Signal Flare" && a.effectType == Ability::_EffectType::Custom);
  EXPECT_TRUE(flare);
  // The south road climbs the hills; the north one stays on the flat.
  float highest = 0;
  for (const eng::Vec3& p : PathNamed("PathIn")->GetAllWaypointList()) highest = std::max(highest, p.y);
  EXPECT_GT(highest, 0.5f);
  for (const eng::Vec3& p : PathNamed("PathIn2")->GetAllWaypointList()) EXPECT_LT(p.y, 0.01f);
}

TEST_F(Level5Test, TheRouteLinesCloseTheWalkedLoopButNotTheWarpedOne) {
  const auto end = [](const char* path) {
    for (PathIndicator* i : eng::FindObjectsOfType<PathIndicator>())
      if (i->path && i->path->gameObject()->name() == path && i->rend && !i->rend->positions.empty())
        return i->rend->positions.back();
    ADD_FAILURE() << "no route line on " << path;
    return eng::Vec3(0);
  };
  const auto flat = [](eng::Vec3 a, eng::Vec3 b) {
    return eng::math::Distance(eng::Vec3(a.x, 0, a.z), eng::Vec3(b.x, 0, b.z));
  };
  EXPECT_LT(flat(end("PathIn"), PathNamed("PathLoop")->GetFirstWP()), 0.01f);
  Path* portal = PathNamed("PathPortal");
  EXPECT_LT(flat(end("PathIn2"), portal->GetLastWP(portal->GetWPCount() - 1)), 0.01f);
}

TEST_F(Level5Test, ACreepAtTheLoopsEndCostsALifeAndWalksRoundAgain) {
  Path* loop = PathNamed("PathLoop");
  ASSERT_TRUE(loop);
  const eng::Ref<UnitCreep> c = Grunt(loop);
  ASSERT_TRUE(c);
  for (int lap = 1; lap <= 2; ++lap) {
    SCOPED_TRACE("lap " + std::to_string(lap));
    ASSERT_TRUE(RunUntilLifeBelow(41 - lap));
    EXPECT_EQ(GameControl::GetLife(), 40 - lap);
    ASSERT_TRUE(c) << "the creep stays in play";
    EXPECT_EQ(c->path.get(), loop);
    // It walks back to the loop's first point: a second later it is on its way there.
    const float d0 = eng::math::Distance(c->GetPos(), loop->GetFirstWP());
    w.StepSeconds(1);
    EXPECT_LT(eng::math::Distance(c->GetPos(), loop->GetFirstWP()), d0 - 1);
  }
}

TEST_F(Level5Test, ACreepAtThePortalsEndIsWarpedToItsStart) {
  Path* portal = PathNamed("PathPortal");
  ASSERT_TRUE(portal);
  const eng::Ref<UnitCreep> c = Grunt(portal);
  ASSERT_TRUE(c);
  ASSERT_TRUE(RunUntilLifeBelow(40));
  ASSERT_TRUE(c);
  EXPECT_LT(eng::math::Distance(c->GetPos(), portal->GetFirstWP()), 1.0f) << "no walk back: warped";
}

}  // namespace
}  // namespace vorn::test
