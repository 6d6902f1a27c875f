// Creeps and status effects: support creeps' buffs given and ended (out of range, the source
// gone, the buffed creep gone), creeps leaving play without carrying effects into their next
// use, and area creeps attacking the towers around them.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/scene/scene.h"
#include "tests/game/units/attack_fixture.h"

namespace vorn {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
using Src = Effect::_SrcType;

class CreepEffectTest : public test::CombatWorld {
 protected:
  // A level with a long path; Mending (id 9: +3 HP/s) and Rally (id 8: x1.5 damage) as the
  // shaman's support effects.
  void SetUpLevel() {
    Control(50);
    Bank();
    path = MakePath("P", {{0, 0, 0}, {100, 0, 0}});
    Spawner(SpawnManager::_SpawnCDType::None, {});
    Effect& mending = AddEffect(9, false, 1);
    mending.stats.hpRate = 3;
    mending.stats.damageType = 2;  // Pure: not scaled by armour
    AddEffect(8, true, 1).stats.damageMin = 1.5f;
    shaman = Template("Shaman", 10, 0.001f);
    shaman->isSupport = true;
    shaman->statsList[0].attackRange_Support = 3;
    shaman->statsList[0].cooldown = 0;
    shaman->statsList[0].effectOnHitIDList_Support = {9, 8};
    grunt = Template("Grunt", 10, 0.001f);
  }
  UnitCreep* Live(UnitCreep* tmpl, float x) {
    UnitCreep* c = Walk(tmpl, path);
    c->transform()->SetPosition(eng::Vec3(x, 0, 0));
    SpawnManager::AddActiveUnit(c);
    return c;
  }
  static int FromCreep(const UnitCreep* c, int srcPrefabID) {
    int n = 0;
    for (const Effect& e : c->allEffectList)
      if (e.FromCreep() && e.srcPrefabID == srcPrefabID && e.durationRemain > 0) ++n;
    return n;
  }

  Path* path = nullptr;
  UnitCreep* shaman = nullptr;
  UnitCreep* grunt = nullptr;
};

TEST_F(CreepEffectTest, ASupportCreepBuffsCreepsInRangeUntilTheyLeaveIt) {
  SetUpLevel();
  Wake();
  GameControl::StartGame();
  UnitCreep* s = Live(shaman, 0);
  UnitCreep* g = Live(grunt, 2);
  UnitCreep* other = Live(shaman, 50);  // a support creep far away, and never a target
  Run(0.1);
  ASSERT_EQ(g->allEffectList.size(), 2u);
  for (const Effect& e : g->allEffectList) {
    EXPECT_EQ(e.duration, kInf);
    EXPECT_EQ(e.srcPrefabID, shaman->prefabID);
  }
  EXPECT_FLOAT_EQ(g->GetEffHPRate(), 3);
  EXPECT_FLOAT_EQ(g->GetDamageMin(), 3);
  EXPECT_TRUE(s->allEffectList.empty()) << "a support creep does not buff itself";
  Run(0.5);
  EXPECT_EQ(g->allEffectList.size(), 2u) << "given once, not again every step";

  g->transform()->SetPosition(eng::Vec3(10, 0, 0));
  Run(0.1);
  EXPECT_TRUE(g->allEffectList.empty()) << "both effects end, not only the first";
  EXPECT_TRUE(s->supportTgtList.empty());
  EXPECT_TRUE(g->supportSrcList.empty());
  EXPECT_FLOAT_EQ(g->GetDamageMin(), 2);
  (void)other;
}

// Two shamans of one kind buff the same grunt: the buff stays while either does.
TEST_F(CreepEffectTest, ABuffEndsWhenTheLastSourceOfItsKindLetsGo) {
  SetUpLevel();
  Wake();
  GameControl::StartGame();
  UnitCreep* s1 = Live(shaman, 0);
  UnitCreep* s2 = Live(shaman, 4);
  UnitCreep* g = Live(grunt, 2);
  Run(0.1);
  ASSERT_EQ(g->supportSrcList.size(), 2u);
  EXPECT_EQ(FromCreep(g, shaman->prefabID), 2) << "non-stackable: the second shaman refreshed them";
  s1->Destroyed(true, true);
  EXPECT_EQ(FromCreep(g, shaman->prefabID), 2);
  EXPECT_FLOAT_EQ(g->GetEffHPRate(), 3);
  s2->transform()->SetPosition(eng::Vec3(40, 0, 0));
  Run(0.1);
  EXPECT_EQ(FromCreep(g, shaman->prefabID), 0);
  EXPECT_EQ(g->GetEffHPRate(), 0);
}

// A buffed creep that is destroyed or arrives is let go by its source, so its next use is
// buffed afresh; and no use starts with the last one's effects or visuals.
TEST_F(CreepEffectTest, ACreepLeavingPlayTakesNothingIntoItsNextUse) {
  SetUpLevel();
  path = MakePath("Short", {{0, 0, 0}, {1, 0, 0}});
  eng::GameObject* glowTmpl = eng::Resources::TemplateStore().CreateObject("Glow");
  Effect& slow = AddEffect(3, true, 50);
  slow.stats.speed = 0.5f;
  slow.activeVisualEffect = glowTmpl->transform();
  Effect& stun = AddEffect(1, false, 50);
  stun.stun = true;
  grunt->statsList[0].speed = 4;
  Wake();
  GameControl::StartGame();
  UnitCreep* s = Live(shaman, 0.5f);
  s->path->OnCreepExit(s);  // the shaman stays where it is
  s->path.reset();

  for (bool arrives : {true, false}) {
    UnitCreep* g = Walk(grunt, path);
    SpawnManager::AddActiveUnit(g);
    Run(0.12);  // the shaman looks every 0.1 s
    ASSERT_EQ(g->supportSrcList.size(), 1u);
    g->ApplyEffect(From(slow, Src::Tower, 10, 0));
    eng::Transform* glow = g->allEffectList.back().activeVisualEffect.get();
    ASSERT_TRUE(glow);
    if (arrives) {
      ASSERT_TRUE(RunUntil([&] { return !g->gameObject()->activeSelf(); }, 5));
    } else {
      g->ApplyEffect(From(stun, Src::Tower, 10, 0));
      g->ApplyAttack(AttackInfo(1000.0f));
    }
    EXPECT_TRUE(g->allEffectList.empty());
    EXPECT_FALSE(g->IsStunned());
    EXPECT_FALSE(glow->gameObject()->activeSelf()) << "the visual went back to the pool";
    EXPECT_TRUE(g->supportSrcList.empty());
    EXPECT_TRUE(s->supportTgtList.empty()) << "the shaman let go of the creep that left";
    Run(2);

    UnitCreep* again = Walk(grunt, path);
    if (again != g) again = Walk(grunt, path);
    ASSERT_EQ(again, g) << "the same copy, reused";
    SpawnManager::AddActiveUnit(again);
    EXPECT_TRUE(again->allEffectList.empty());
    EXPECT_EQ(again->GetMulSpeed(), 1);
    EXPECT_FLOAT_EQ(again->hp, 10);
    Run(0.12);
    EXPECT_EQ(again->supportSrcList.size(), 1u) << "buffed afresh";
    EXPECT_EQ(FromCreep(again, shaman->prefabID), 2);
    again->Destroyed(false, false);
    Run(2);
  }
}

// An area creep attacks every live tower within its area range with its area stats.
TEST_F(CreepEffectTest, AnAreaCreepAttacksTheTowersAroundIt) {
  SetUpLevel();
  UnitCreep* titan = Template("Titan", 100, 0.001f);
  titan->isAOE = true;
  titan->statsList[0].attackRange_AOE = 3;
  titan->statsList[0].damageMin_AOE = titan->statsList[0].damageMax_AOE = 5;
  titan->statsList[0].damageMin = titan->statsList[0].damageMax = 50;
  titan->statsList[0].cooldown = 2;
  Wake();
  GameControl::StartGame();
  auto tower = [&](float x) {
    test::FakeUnit* t = Tower(eng::Vec3(x, 0, 5));
    t->gameObject()->SetLayer(VORN::GetLayerTower());
    t->gameObject()->AddComponent<eng::BoxCollider>();
    return t;
  };
  UnitCreep* c = Live(titan, 0);
  c->cooldown = 0;
  Run(0.05);
  EXPECT_NEAR(c->cooldown, 0.1f, 0.05f) << "no tower: it looks again in 0.1 s";

  // Distances from the creep at (0, 0, 3): 2, 2.9 (within 3 + the radius 0.25), 3.36.
  test::FakeUnit* in = tower(0);
  test::FakeUnit* edge = tower(2.1f);
  test::FakeUnit* out = tower(-2.7f);
  test::FakeUnit* destroyed = tower(0.5f);
  destroyed->hp = 0;
  c->transform()->SetPosition(eng::Vec3(0, 0, 3));
  c->cooldown = 0;
  Run(0.05);
  EXPECT_EQ(in->hp, 95) << "the area stats, not the main attack's";
  EXPECT_EQ(edge->hp, 95) << "within the range plus the tower's radius";
  EXPECT_EQ(out->hp, 100);
  EXPECT_EQ(destroyed->hp, 0);
  EXPECT_NEAR(c->cooldown, 2, 0.05f);
  Run(1);
  EXPECT_EQ(in->hp, 95) << "once per cooldown";
  Run(1.1);
  EXPECT_EQ(in->hp, 90);
}

}  // namespace
}  // namespace vorn
