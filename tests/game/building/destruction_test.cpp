// Towers brought down by creeps, and destruction racing a sale or an upgrade: a tower leaves
// play exactly once, frees only its own node and is paid nothing once gone.

#include <gtest/gtest.h>

#include "engine/render/animator.h"
#include "game/core/object_pool_manager.h"
#include "game/units/attack_info.h"
#include "tests/game/building/towers_test.h"

namespace vorn::test {
namespace {

class DestructionTest : public TowerWorld {
 protected:
  static void Hit(UnitTower* t, float damage) { t->ApplyAttack(AttackInfo(damage)); }
  // A tower whose destroyed animation keeps its object 2 s after a killing hit.
  UnitTower* Lingering(const std::string& name, std::vector<float> hps) {
    UnitTower* t = TowerTemplate(name, 10, std::move(hps));
    t->gameObject()->AddComponent<eng::Animator>();
    t->animatorT = t->transform();
    t->clipDestroyed.name = "Collapse";
    t->clipDestroyed.length = 2;
    return t;
  }
};

TEST_F(DestructionTest, ACreepKillCostsTheTowersLifeAndFreesItsNode) {
  Level();
  UnitTower* tmpl = TowerTemplate("Wall", 10, {30});
  tmpl->lifeCostOnDestroyed = 2;
  UnitTower* t = Standing(tmpl, 7);
  const eng::Ref<UnitTower> ref(t);
  ASSERT_TRUE(Node(7)->IsOccupied());
  Hit(t, 20);
  EXPECT_TRUE(Stands(t)) << "10 hit points left";
  Hit(t, 20);
  EXPECT_TRUE(t->IsDestroyed());
  EXPECT_FALSE(Stands(t));
  EXPECT_FALSE(Node(7)->IsOccupied()) << "the node is free for the creeps' next route";
  EXPECT_EQ(GameControl::GetLife(), 18);
  EXPECT_EQ(TowerManager::GetTowerCount(10), 0);
  EXPECT_EQ(events.Removals(), 1);
  Hit(t, 20);  // a late shot of the same frame
  EXPECT_EQ(GameControl::GetLife(), 18) << "life is lost once";
  Step(1);
  EXPECT_FALSE(ref);
}

TEST_F(DestructionTest, ATowerKilledDuringItsSaleIsNotRefundedAndLeavesANewerTowerAlone) {
  Level({0, 0});
  UnitTower* tmpl = Lingering("Wall", {30});
  tmpl->statsList[0].sellDuration = 1;
  tmpl->statsList[0].sellValue = {40, 0};
  UnitTower* old = Standing(tmpl, 7);
  const eng::Ref<UnitTower> ref(old);
  ASSERT_TRUE(old->Sell());
  Seconds(0.5);
  Hit(old, 100);
  EXPECT_FALSE(old->Sell()) << "nothing to sell";
  // A new tower takes the node at once, while the old one collapses.
  UnitTower* fresh = TowerManager::BuildTower(tmpl, platform, 7, false, false, -1);
  ASSERT_TRUE(fresh);
  Seconds(1);
  ASSERT_TRUE(ref) << "still collapsing when its sale would have ended";
  Seconds(1.5);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Gold(), 0) << "no refund for a destroyed tower";
  EXPECT_EQ(Node(7)->GetTower(), fresh);
  EXPECT_EQ(TowerManager::GetTowerCount(10), 1);
  EXPECT_EQ(events.Removals(), 1);
}

TEST_F(DestructionTest, ATowerKilledDuringAnUpgradeDoesNotLevelUp) {
  Level({100, 0});
  UnitTower* t = Standing(Lingering("Wall", {30, 60}), 2);
  ASSERT_TRUE(t->Upgrade(0));
  Hit(t, 100);
  Seconds(1.5);  // past the upgrade's end, within the collapse
  EXPECT_EQ(t->level, 0);
  EXPECT_EQ(t->hp, 0);
  EXPECT_EQ(events.Removals(), 1);
}

TEST_F(DestructionTest, AHitAfterASaleEndedCostsNoLife) {
  Level({0, 0});
  UnitTower* tmpl = TowerTemplate("Wall", 10, {30});
  tmpl->lifeCostOnDestroyed = 3;
  tmpl->statsList[0].sellDuration = 0;
  tmpl->statsList[0].sellValue = {5, 0};
  UnitTower* t = Standing(tmpl, 2);
  ASSERT_TRUE(t->Sell());
  t->FixedUpdate();  // the sale ends within a frame ...
  EXPECT_EQ(Gold(), 5);
  Hit(t, 100);  // ... and a hit lands in a later step of that frame
  t->FixedUpdate();
  EXPECT_EQ(GameControl::GetLife(), 20);
  EXPECT_EQ(Gold(), 5);
  EXPECT_EQ(events.Removals(), 1);
}

// Shots and visuals of the object pool that hang under a tower return to the scene root
// instead of dying with it, whether it is sold or replaced by an upgrade.
TEST_F(DestructionTest, PooledObjectsUnderATowerOutliveIt) {
  Level({1000, 0});
  eng::GameObject* beam = eng::Resources::TemplateStore().CreateObject("Beam");
  UnitTower* spire = TowerTemplate("Spire", 20);
  UnitTower* keep = TowerTemplate("Keep", 10);
  keep->upgradeTowerList.emplace_back(spire);
  UnitTower* sold = Standing(keep, 1);
  UnitTower* replaced = Standing(keep, 2);
  std::vector<eng::Ref<eng::GameObject>> shots;
  for (UnitTower* t : {sold, replaced}) {
    eng::GameObject* shot = ObjectPoolManager::Spawn(beam, t->GetPos(), eng::math::Identity());
    shot->transform()->SetParent(t->transform(), true);
    shots.emplace_back(shot);
  }
  ASSERT_TRUE(sold->Sell());
  ASSERT_TRUE(replaced->Upgrade(0));
  Seconds(1);
  ASSERT_EQ(TowerManager::GetTowerCount(10), 1) << "the sold keep went, the other became a spire";
  for (const eng::Ref<eng::GameObject>& s : shots) {
    ASSERT_TRUE(s);
    EXPECT_EQ(s->transform()->parent(), nullptr);
    EXPECT_TRUE(s->activeSelf());
  }
}

TEST_F(DestructionTest, AnHPDrainDestroysTheTowerByAttack) {
  Level();
  UnitTower* tmpl = TowerTemplate("Wall", 10, {1});
  tmpl->lifeCostOnDestroyed = 1;
  UnitTower* t = Standing(tmpl, 2);
  Effect drain;
  drain.SetAsModifier(true);
  drain.prefabID = 99;
  drain.duration = 10;
  drain.stats.hpRate = -5;
  t->ApplyEffect(drain);
  Seconds(0.5);
  EXPECT_FALSE(Stands(t));
  EXPECT_EQ(GameControl::GetLife(), 19);
}

}  // namespace
}  // namespace vorn::test
