// The tower functions beside the turret: area pulses, mines, resource production and support
// buffs, each on its own timer and only once the game runs and the tower is built.

#include <gtest/gtest.h>

#include "game/core/object_pool_manager.h"
#include "game/units/shoot_object.h"
#include "tests/game/building/towers_test.h"

namespace vorn::test {
namespace {

// Authors tower templates, puts copies on platform nodes, lets game time run and reads the outcome
// from creep hp, the bank or the list of effects. Standing gives a tower that is ready to work and
// BuildOn one still under construction, which is how the tests tell the two states apart. Minimum
// and maximum damage are set equal, so each hit has one exact result. Waiting times are placed
// just before and just after the moment a timer should fire, so changing a cooldown means changing
// the waits with it.
class FunctionsTest : public TowerWorld {};

// --- area pulse ----------------------------------------------------------------------------------

struct PulseCase {
  const char* name;
  // The two flags say which creep must lose hp to a pulse of this group.
  UnitTower::_TargetGroup group;
  bool hitsGround, hitsFlyer;
};

class PulseGroups : public FunctionsTest, public ::testing::WithParamInterface<PulseCase> {};

// Three creeps get the same pulses: a walker at 1, a flyer at 1.5 and a walker at 3, beyond the
// range of 2. Each one reached loses 3 per pulse, so the hp tells how many pulses there were.
TEST_P(PulseGroups, APulseHitsEveryCreepOfItsGroupInRangeOncePerCooldown) {
  const PulseCase& c = GetParam();
  Level();
  UnitTower* tmpl = TowerTemplate("Pulse", 10);
  tmpl->isAOE = true;
  tmpl->targetGroup = c.group;
  Stats& s = tmpl->statsList[0];
  s.attackRange_AOE = 2;
  s.damageMin_AOE = s.damageMax_AOE = 3;
  s.hit_AOE = 1;
  s.cooldown_AOE = 1;
  // If this were used, the creep at 3 would be hit too.
  s.aoeRange = 5;  // the main attack's splash: a pulse never uses it
  UnitTower* t = Standing(tmpl, 12);
  const eng::Vec3 at = t->GetPos();
  UnitCreep* ground = CreepAt(at + eng::Vec3(1, 0, 0));
  UnitCreep* flyer = CreepAt(at + eng::Vec3(0, 0, -1.5f), 100, true);
  UnitCreep* far = CreepAt(at + eng::Vec3(3, 0, 0));
  Seconds(0.12);  // it looks every 0.1 s while nothing is in range
  EXPECT_EQ(ground->hp, c.hitsGround ? 97 : 100) << c.name;
  EXPECT_EQ(flyer->hp, c.hitsFlyer ? 97 : 100) << c.name;
  EXPECT_EQ(far->hp, 100) << "out of range";
  // 0.92 s have passed. The first pulse came within the first 0.12 s, so the second is due between
  // 1.0 and about 1.12 s.
  Seconds(0.8);
  EXPECT_EQ(ground->hp, c.hitsGround ? 97 : 100) << "not before its cooldown";
  // At 1.22 s the second pulse is over and the third is still far off, hence exactly 94.
  Seconds(0.3);
  EXPECT_EQ(ground->hp, c.hitsGround ? 94 : 100);
  EXPECT_EQ(far->hp, 100);
}

INSTANTIATE_TEST_SUITE_P(Tower, PulseGroups,
                         ::testing::Values(PulseCase{"All", UnitTower::_TargetGroup::All, true, true},
                                           PulseCase{"Ground", UnitTower::_TargetGroup::Ground, true, false},
                                           PulseCase{"Air", UnitTower::_TargetGroup::Air, false, true}),
                         [](const ::testing::TestParamInfo<PulseCase>& i) {
                           // Becomes the suffix of the test's name, so names must be unique and
                           // hold only letters, digits and underscores.
                           return std::string(i.param.name);
                         });

TEST_F(FunctionsTest, APulseWithNothingInRangeLooksAgainSoonWithoutItsCooldownAndNotWhileBuilding) {
  Level();
  // One second of construction leaves time to check, at 0.5 s, that a creep in reach is not hurt.
  UnitTower* tmpl = TowerTemplate("Pulse", 10, {10}, 1);
  tmpl->isAOE = true;
  tmpl->statsList[0].cooldown_AOE = 5;
  tmpl->statsList[0].damageMin_AOE = tmpl->statsList[0].damageMax_AOE = 3;
  UnitTower* t = BuildOn(tmpl, 12);
  UnitCreep* c = CreepAt(t->GetPos() + eng::Vec3(1, 0, 0));
  Seconds(0.5);
  EXPECT_EQ(c->hp, 100) << "in construction";
  // Moved away before the tower is finished, so that its first looks find nothing.
  c->transform()->SetPosition(eng::Vec3(20, 0, 0));
  Seconds(1);
  // A miss must set the short retry time. Had it started the full cooldown, between 4 and 5 s
  // would be left here.
  EXPECT_LE(t->cooldownAOE, 0.1f) << "retrying";
  EXPECT_GT(t->cooldownAOE, -0.001f);
  c->transform()->SetPosition(t->GetPos());
  Seconds(0.12);
  EXPECT_EQ(c->hp, 97) << "found within 0.1 s, not after 5";
}

// --- mines ---------------------------------------------------------------------------------------

TEST_F(FunctionsTest, AMineStrikesTheFirstCreepOnItOnceAndGoesCostingNoLife) {
  // The mine has to do several things at once when it triggers: hurt one creep, leave its node,
  // show its effect and cost no life although a cost is set.
  Level();
  eng::GameObject* puff = eng::Resources::TemplateStore().CreateObject("Puff");
  UnitTower* tmpl = TowerTemplate("Mine", 10, {10}, 0.1f);
  tmpl->isMine = true;
  tmpl->lifeCostOnDestroyed = 5;
  tmpl->effectDestroyed.obj = puff;
  Stats& s = tmpl->statsList[0];
  s.damageMin_Mine = s.damageMax_Mine = 30;
  s.hit_Mine = 1;
  UnitTower* m = Standing(tmpl, 12);
  // Goes null once the object is destroyed, which lets the end of the test ask about the mine
  // without touching it.
  const eng::Ref<UnitTower> ref(m);
  // The trigger radius is a quarter cell plus the creep's radius (0.5 here).
  UnitCreep* beside = CreepAt(m->GetPos() + eng::Vec3(0.6f, 0, 0));
  Seconds(0.5);
  EXPECT_EQ(beside->hp, 100);
  ASSERT_TRUE(Stands(m));
  UnitCreep* first = CreepAt(m->GetPos() + eng::Vec3(0.3f, 0, 0));
  UnitCreep* second = CreepAt(m->GetPos() + eng::Vec3(-0.3f, 0, 0));
  Seconds(0.12);
  EXPECT_EQ(first->hp, 70);
  EXPECT_EQ(second->hp, 100) << "one creep, no splash without aoeRange_Mine";
  EXPECT_FALSE(Stands(m));
  EXPECT_FALSE(Node(12)->IsOccupied());
  EXPECT_EQ(GameControl::GetLife(), 20);
  // The effect comes from a pool, so one active instance in the pool of its prefab proves that it
  // was shown exactly once.
  bool puffShown = false;
  for (const Pool& p : ObjectPoolManager::instance->poolList)
    puffShown = puffShown || (p.prefab.get() == puff && p.activeList.size() == 1);
  EXPECT_TRUE(puffShown) << "its destroyed visual";
  Seconds(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(first->hp, 70) << "struck once";
}

// The creep stands on the mine all the time. It is hit within 0.12 s, is unchanged at 0.97 s and
// has its second hit by 1.17 s.
TEST_F(FunctionsTest, AMineThatStaysTriggersOnItsCooldown) {
  Level();
  UnitTower* tmpl = TowerTemplate("Spikes", 10, {10}, 0.1f);
  tmpl->isMine = true;
  tmpl->destroyOnTrigger = false;
  Stats& s = tmpl->statsList[0];
  s.damageMin_Mine = s.damageMax_Mine = 10;
  s.cooldown_Mine = 1;
  UnitTower* m = Standing(tmpl, 12);
  UnitCreep* c = CreepAt(m->GetPos());
  Seconds(0.12);
  EXPECT_EQ(c->hp, 90);
  Seconds(0.85);
  EXPECT_EQ(c->hp, 90) << "not before its cooldown";
  Seconds(0.2);
  EXPECT_EQ(c->hp, 80);
  EXPECT_TRUE(Stands(m));
}

TEST_F(FunctionsTest, AMinesSplashIsRolledFromTheMainAttack) {
  // The world is put together step by step because it needs a spawner before Wake; splash looks
  // through the creeps that the spawner holds.
  Control();
  Bank({100, 0});
  Towers(1);
  platform = Platform(eng::Vec3(0), 5, 5);
  Spawner(SpawnManager::_SpawnCDType::None, {});  // keeps the creeps that splash finds
  Wake();
  GameControl::StartGame();
  UnitTower* tmpl = TowerTemplate("Mine", 10, {10}, 0.1f);
  tmpl->isMine = true;
  Stats& s = tmpl->statsList[0];
  s.damageMin_Mine = s.damageMax_Mine = 30;
  s.aoeRange_Mine = 2;
  // Differs from the mine's 30 on purpose: a loss of 4 can only have come from the main attack's
  // damage.
  s.damageMin = s.damageMax = 4;  // the main attack
  UnitTower* m = Standing(tmpl, 12);
  UnitCreep* first = CreepAt(m->GetPos());
  UnitCreep* near = CreepAt(m->GetPos() + eng::Vec3(1.5f, 0, 0));
  UnitCreep* far = CreepAt(m->GetPos() + eng::Vec3(3, 0, 0));
  // Splash would not see these creeps otherwise, and near would keep its 100 hp.
  for (UnitCreep* c : {first, near, far}) SpawnManager::AddActiveUnit(c);
  Seconds(0.12);
  // 70 and not 66: the creep that set off the mine takes the direct hit without the splash on top.
  EXPECT_EQ(first->hp, 70);
  EXPECT_EQ(near->hp, 96);
  EXPECT_EQ(far->hp, 100);
}

// --- turrets -------------------------------------------------------------------------------------

TEST_F(FunctionsTest, ATurretFiresOnlyOnceBuilt) {
  // The creep is in range from the beginning, so only the unfinished construction can hold back
  // the first shot.
  Level();
  eng::GameObject* shotObj = eng::Resources::TemplateStore().CreateObject("Zap");
  auto* shot = shotObj->AddComponent<ShootObject>();
  shot->type = ShootObject::_Type::Effect;
  UnitTower* tmpl = TowerTemplate("Gun", 10, {10}, 1);
  tmpl->isTurret = true;
  tmpl->shootObject = shot;
  Stats& s = tmpl->statsList[0];
  s.attackRange = 3;
  s.damageMin = s.damageMax = 4;
  s.cooldown = 1;
  UnitTower* t = BuildOn(tmpl, 12);
  UnitCreep* c = CreepAt(t->GetPos() + eng::Vec3(1, 0, 0));
  Seconds(0.8);
  EXPECT_EQ(c->hp, 100) << "in construction";
  // Stops at the first step with a loss of hp. With a cooldown of 1 s that is a single shot, which
  // makes the 96 below exact.
  EXPECT_TRUE(StepUntil([&] { return c->hp < 100; }, 1.5));
  EXPECT_FALSE(t->InConstruction());
  EXPECT_EQ(c->hp, 96);
}

// --- resources -----------------------------------------------------------------------------------

TEST_F(FunctionsTest, ResourceTowersProduceOnlyWhileWavesRun) {
  // No countdown and no creep alive: between waves.
  SpawnManager* spawner = Spawner(SpawnManager::_SpawnCDType::None, {});
  Level({0, 0}, /*started=*/false);
  // The rest of the test depends on this state, so it ends here if the spawner does not report it.
  ASSERT_TRUE(SpawnManager::IsBetweenWaves());
  UnitTower* tmpl = TowerTemplate("Mill", 10, {10}, 0.1f, {0, 0});
  tmpl->isResource = true;
  tmpl->statsList[0].rscGain = {5, 1};
  tmpl->statsList[0].cooldown_Rsc = 1;
  Standing(tmpl, 0);
  Seconds(2);
  EXPECT_EQ(Gold(), 0) << "nothing before the first wave";
  GameControl::StartGame();
  // One step is enough: the first payment comes without waiting for a full cooldown.
  Step(1);
  EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{5, 1})) << "at once when the game starts";
  Seconds(3);
  EXPECT_EQ(Gold(), 5) << "its timer waits between waves";
  // Ends the state between waves without spawning anything, so the timer runs again.
  spawner->spawnCDType = SpawnManager::_SpawnCDType::Spawned;
  // Three payments of 5 fall into 3.5 s and bring 5 to 20; the half second keeps the check away
  // from the moment of a payment.
  Seconds(3.5);
  EXPECT_EQ(Gold(), 20) << "every second";
}

// --- support -------------------------------------------------------------------------------------

class SupportTest : public FunctionsTest {
 protected:
  // Support towers of prefab pID giving effects 100 (+1 damage) and 101 (+10 damage).
  UnitTower* Banner(int pID, int levels = 1, float range = 3) {
    UnitTower* t = TowerTemplate("Banner" + std::to_string(pID), pID, std::vector<float>(levels, 10), 0.1f);
    t->isSupport = true;
    for (Stats& s : t->statsList) {
      s.attackRange_Support = range;
      s.effectOnHitIDList_Support = {100, 101};
    }
    return t;
  }
  // Runs before each test body, so the effects are registered before a level with banners exists.
  void SetUp() override {
    DamageBuff(100, 1);
    DamageBuff(101, 10);
  }
  // What effects add to the tower's own minimum damage. With +1 and +10 the sum shows which are
  // present: 11 means one of each, 22 two of each.
  static float Bonus(const UnitTower* t) { return t->GetDamageMin() - t->CurrentStats().damageMin; }
};

// The target remembers both sources while it holds the buff once, so the buff may end only when
// the last source has gone.
TEST_F(SupportTest, TwoBannersOfOneKindAndLevelGiveOneBuffThatEndsWithTheLast) {
  Level();
  UnitTower* target = Standing(TowerTemplate("Keep", 10), 12);
  UnitTower* a = Standing(Banner(20), 11);
  UnitTower* b = Standing(Banner(20), 13);
  EXPECT_FLOAT_EQ(Bonus(target), 11) << "one non-stackable entry per effect";
  EXPECT_EQ(target->supportSrcList.size(), 2u);
  ASSERT_TRUE(a->Sell());
  Seconds(1);
  EXPECT_FLOAT_EQ(Bonus(target), 11) << "the other banner's identical buff stays";
  ASSERT_TRUE(b->Sell());
  Seconds(1);
  EXPECT_FLOAT_EQ(Bonus(target), 0) << "both effects end";
  EXPECT_TRUE(target->supportSrcList.empty());
  EXPECT_TRUE(target->allEffectList.empty());
}

TEST_F(SupportTest, RemovingABannerEndsOnlyTheBuffOfItsOwnLevel) {
  Level();
  UnitTower* target = Standing(TowerTemplate("Keep", 10), 12);
  UnitTower* high = Banner(20, 2);
  // Set on the template, so the banner already stands at its second level and gives a buff of its
  // own.
  high->level = 1;
  UnitTower* a = Standing(Banner(20, 2), 11);
  Standing(high, 13);
  EXPECT_FLOAT_EQ(Bonus(target), 22) << "different levels buff side by side";
  ASSERT_TRUE(a->Sell());
  Seconds(1);
  EXPECT_FLOAT_EQ(Bonus(target), 11);
  // ID here holds the level index of the banner that gave the buff, not the 100 or 101 of the
  // effect.
  for (const Effect& e : target->allEffectList) EXPECT_EQ(e.ID, 1) << "the level-1 banner's buffs remain";
}

// The buff is given at level 0 and has to be removed by a banner that is at level 1 by then, so
// removal cannot go by the current level.
TEST_F(SupportTest, ABannerKeepsTheBuffOfTheLevelItGaveItAtAfterAnUpgrade) {
  Level({1000, 0});
  UnitTower* target = Standing(TowerTemplate("Keep", 10), 12);
  UnitTower* banner = Standing(Banner(20, 2), 11);
  ASSERT_TRUE(banner->Upgrade(0));
  Seconds(0.3);
  ASSERT_EQ(banner->level, 1);
  for (const Effect& e : target->allEffectList) EXPECT_EQ(e.ID, 0) << "not refreshed";
  ASSERT_TRUE(banner->Sell());
  Seconds(1);
  EXPECT_TRUE(target->allEffectList.empty()) << "and ended all the same";
}

// Stackable entries are not shared, so each banner has to take away its own and leave the equal
// one of the other.
TEST_F(SupportTest, AStackableBuffLeavesWithItsBannerThoughAnIdenticalOneStays) {
  Level({1000, 0});
  DamageBuff(102, 2, true);
  UnitTower* tmpl = Banner(20);
  for (Stats& s : tmpl->statsList) s.effectOnHitIDList_Support = {102};
  UnitTower* target = Standing(TowerTemplate("Keep", 10), 12);
  Standing(tmpl, 11);
  UnitTower* b = Standing(tmpl, 13);
  EXPECT_FLOAT_EQ(Bonus(target), 4) << "one entry per banner";
  // Repeated so that an entry left behind by a sale, or one too many removed, would add up and
  // show in the sum.
  for (int cycle = 0; cycle < 3; ++cycle) {
    ASSERT_TRUE(b->Sell());
    Seconds(1);
    EXPECT_FLOAT_EQ(Bonus(target), 2) << "cycle " << cycle << ": the sold banner's entry went with it";
    b = Standing(tmpl, 13);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(Bonus(target), 4) << "cycle " << cycle;
  }
  EXPECT_EQ(target->allEffectList.size(), 2u);
}

TEST_F(FunctionsTest, ATowerOnTheGridSeesPastThePlatformItStandsOn) {
  Level();
  // On the grid the platform is not part of the tower, unlike a platform made as its child, yet it
  // must be ignored too.
  UnitTower* t = Standing(TowerTemplate("Lens", 10), 12);
  t->useLOSTargeting = true;
  UnitCreep* c = CreepAt(eng::Vec3(0, 0, 6));
  EXPECT_TRUE(t->CheckTargetLOS(c));
  // Someone else's platform in between still blocks.
  eng::GameObject* other = w.scene().CreateObject("OtherPlatform");
  other->SetLayer(VORN::GetLayerPlatform());
  other->transform()->SetPosition(eng::Vec3(0, 0, 4));
  other->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(2, 2, 0.5f));
  EXPECT_FALSE(t->CheckTargetLOS(c));
}

TEST_F(SupportTest, OnlySupportTowersBuff) {
  Level();
  UnitTower* keep = Standing(TowerTemplate("Keep", 10), 12);
  UnitTower* other = Standing(TowerTemplate("Other", 11), 13);
  // Both calls have to log an error and leave the other tower's source list alone.
  keep->SupportBuffTower(other);
  keep->SupportUnbuffTower(other, true);
  EXPECT_TRUE(w.log().Contains("calling non support tower to buff?"));
  EXPECT_TRUE(w.log().Contains("calling non support tower to unbuff?"));
  EXPECT_TRUE(other->supportSrcList.empty());
}

// Support links run both ways: the target lists its sources and each source its targets. When the
// target goes, its entry has to leave the lists of all three banners, or they would keep a tower
// that is no longer in play.
TEST_F(SupportTest, ATowerLeavingPlayIsDroppedByEverySource) {
  Level();
  UnitTower* target = Standing(TowerTemplate("Keep", 10), 12);
  std::vector<UnitTower*> banners;
  for (int i = 0; i < 3; ++i) banners.push_back(Standing(Banner(20 + i), 6 + i));
  ASSERT_EQ(target->supportSrcList.size(), 3u);
  ASSERT_TRUE(target->Sell());
  Seconds(1);
  for (UnitTower* b : banners) EXPECT_TRUE(b->supportTgtList.empty()) << b->unitName;
}

TEST_F(SupportTest, BannersBuffTowersInRangeButNeverOtherBanners) {
  Level({100, 0}, true, 1);
  // A range of 1.5 reaches the neighbours on nodes 11 and 13 but not node 14, two cells away.
  UnitTower* banner = Standing(Banner(20, 1, 1.5f), 12);
  UnitTower* near = Standing(TowerTemplate("Near", 10), 13);
  UnitTower* far = Standing(TowerTemplate("Far", 11), 14);
  // Within the first banner's reach, so its bonus of 0 comes from being a support tower. Its own
  // range of 0.5 reaches no neighbour and leaves the other sums alone.
  UnitTower* other = Standing(Banner(21, 1, 0.5f), 11);
  EXPECT_FLOAT_EQ(Bonus(near), 11);
  EXPECT_FLOAT_EQ(Bonus(far), 0) << "2 cells away";
  EXPECT_FLOAT_EQ(Bonus(other), 0);
  EXPECT_EQ(banner->supportTgtList.size(), 1u);
  ASSERT_FALSE(near->allEffectList.empty());
  EXPECT_TRUE(std::isinf(near->allEffectList.front().durationRemain)) << "lasts while the banner stands";
}

}  // namespace
}  // namespace vorn::test
