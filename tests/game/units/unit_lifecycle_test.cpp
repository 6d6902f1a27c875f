// A unit's creation (repairs with their warnings, shoot points, neutral aggregates, aiming)
// and its fixed step (shield stagger and regeneration, effect rates, cooldowns).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/spawning/spawn_manager.h"
#include "tests/game/units/unit_fixture.h"

namespace vorn {
namespace {

// These have to match the logged wording: the tests count them in the log, and after a change of
// text the count would be 0.
const char* const kHpWarning = "Unit hp is set as 0. Adjust it to 1 instead";
const char* const kCdWarning = "Unit cooldown is set to equal or less than 0. Adjust it to 1 instead";
const char* const kHitWarning = "Unit/Item hit chance is set to equal or less than 0. Adjust it to 1 instead";

// The flags choose the kind of unit. The three values go into each stats block before creation,
// and the "After" values are what creation must leave. Where the two differ, a warning is expected
// as well.
struct RepairCase {
  const char* kind;
  bool turret, aoe, resource, spawner, mine;
  float hp, cooldown, hit;
  float hpAfter, cooldownAfter, hitAfter;
};

class UnitLifecycleTest : public test::UnitTest {};

TEST_F(UnitLifecycleTest, CreationRepairsHpCooldownAndHitForTheKindsThatUseThem) {
  // The limit is 0, not 1: 0 and negative values become 1, while the small positive ones in the
  // last case stay. A value that the kind does not use is left alone even at 0, such as a mine's
  // cooldown.
  const std::vector<RepairCase> cases = {
      {"plain creep: only hp", false, false, false, false, false, 0, 0, 0, 1, 0, 0},
      {"negative hp becomes 1", false, false, false, false, false, -3, 1, 1, 1, 1, 1},
      {"turret: cooldown and hit", true, false, false, false, false, 5, 0, -1, 5, 1, 1},
      {"area unit: cooldown and hit", false, true, false, false, false, 5, -2, 0, 5, 1, 1},
      {"resource unit: cooldown only", false, false, true, false, false, 5, 0, 0, 5, 1, 0},
      {"spawner: cooldown only", false, false, false, true, false, 5, 0, 0, 5, 1, 0},
      {"mine: hit only", false, false, false, false, true, 5, 0, 0, 5, 0, 1},
      {"valid values stay", true, false, false, false, false, 0.5f, 0.1f, 0.01f, 0.5f, 0.1f, 0.01f},
  };
  for (const RepairCase& c : cases) {
    // Each case counts warnings for itself, so those of the case before must go.
    w.log().Clear();
    test::FakeUnit* u = MakeUnit([&c](test::FakeUnit& x) {
      x.turret = c.turret;
      x.aoe = c.aoe;
      x.resource = c.resource;
      x.spawner = c.spawner;
      x.mine = c.mine;
      // Two blocks, so that a repair which stops at the first level is noticed.
      x.statsList = {Stats(), Stats()};
      for (Stats& s : x.statsList) {
        s.hp = c.hp;
        s.cooldown = c.cooldown;
        s.hit = c.hit;
        s.cooldown_AOE = 0;  // never checked
      }
    });
    for (const Stats& s : u->statsList) {
      EXPECT_EQ(s.hp, c.hpAfter) << c.kind;
      EXPECT_EQ(s.cooldown, c.cooldownAfter) << c.kind;
      EXPECT_EQ(s.hit, c.hitAfter) << c.kind;
      EXPECT_EQ(s.cooldown_AOE, 0) << c.kind;
    }
    // One warning is due for each repaired block: the turret with cooldown 0 and hit -1 logs two
    // for the cooldown, two for the hit chance and none for hp.
    const int blocks = static_cast<int>(u->statsList.size());
    EXPECT_EQ(w.log().Count(kHpWarning), c.hpAfter != c.hp ? blocks : 0) << c.kind;
    EXPECT_EQ(w.log().Count(kCdWarning), c.cooldownAfter != c.cooldown ? blocks : 0) << c.kind;
    EXPECT_EQ(w.log().Count(kHitWarning), c.hitAfter != c.hit ? blocks : 0) << c.kind;
    if (c.hpAfter != c.hp) {
      EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning, kHpWarning)) << c.kind;
    }
  }
}

TEST_F(UnitLifecycleTest, CreationFillsAnEmptyBlockListAndFitsResourceLists) {
  // The list is emptied before creation runs, so creation has to add a block itself. Reading the
  // block of the current level would otherwise go past the end.
  test::FakeUnit* u = MakeUnit([](Unit& x) { x.statsList.clear(); });
  ASSERT_EQ(u->statsList.size(), 1u);
  EXPECT_EQ(u->statsList[0].cost, (std::vector<float>{0, 0})) << "two resource types in the fixtures";
  EXPECT_EQ(u->statsList[0].rscGain, (std::vector<float>{0, 0}));
}

TEST_F(UnitLifecycleTest, CreationSetsShootPointsAggregatesAndAiming) {
  eng::Transform* muzzle = nullptr;
  test::FakeUnit* u = MakeUnit([&muzzle](test::FakeUnit& x) {
    x.turret = true;
    x.targetCountPerAttack = 0;
    // Leaves a reference to a destroyed transform in front of the live one. It has to be destroyed
    // at once, before creation runs, so that creation finds it dead and drops it.
    eng::GameObject* dead = x.gameObject()->scene()->CreateObject("Dead");
    muzzle = x.gameObject()->scene()->CreateObject("Muzzle", x.transform())->transform();
    x.shootPoint = {eng::Ref<eng::Transform>(dead->transform()), eng::Ref<eng::Transform>(muzzle)};
    x.gameObject()->scene()->DestroyImmediate(dead);
  });
  ASSERT_EQ(u->shootPoint.size(), 1u);
  EXPECT_EQ(u->shootPoint[0].get(), muzzle);
  EXPECT_EQ(u->targetCountPerAttack, 1) << "a turret attacks at least one target";
  EXPECT_TRUE(u->aimed) << "snap aiming";
  // Both aggregates start neutral, 0 for the sum and 1 for the product, so that (base + 0) * 1
  // gives back the base. A product starting at 0 would wipe out every stat.
  EXPECT_FALSE(u->activeEffectMod.IsMultiplier());
  EXPECT_TRUE(u->activeEffectMul.IsMultiplier());
  EXPECT_EQ(u->activeEffectMod.stats.damageMin, 0);
  EXPECT_EQ(u->activeEffectMul.stats.damageMin, 1);
  EXPECT_EQ(u->activeEffectMul.stats.rscGain, (std::vector<float>{1, 1}));
  EXPECT_FALSE(u->IsStunned());
  EXPECT_EQ(u->GetEffHPRate(), 0);

  test::FakeUnit* bare = MakeUnit([](test::FakeUnit& x) {
    // Both are needed for an unaimed start: snap aiming switched off and a turret pivot to turn.
    // The first unit snaps and is aimed from the beginning.
    x.snapAiming = false;
    x.turretPivot = x.gameObject()->scene()->CreateObject("Turret", x.transform())->transform();
    eng::GameObject* dead = x.gameObject()->scene()->CreateObject("Dead");
    x.shootPoint = {eng::Ref<eng::Transform>(dead->transform())};
    x.gameObject()->scene()->DestroyImmediate(dead);
  });
  ASSERT_EQ(bare->shootPoint.size(), 1u) << "only dead shoot points: the unit's own transform";
  EXPECT_EQ(bare->shootPoint[0].get(), bare->transform());
  EXPECT_FALSE(bare->aimed) << "gradual aiming with a turret starts unaimed";
}

TEST_F(UnitLifecycleTest, NothingHappensBeforeTheGameStartsOrForAPreview) {
  test::FakeUnit* u = MakeUnit([](Unit& x) { x.statsList[0].sh = 10; });
  u->sh = 5;
  u->cooldown = 1;
  // Of the three steps in this test only the last may count. The first comes before the game
  // starts and the second falls on a preview.
  Step(u, 0.5);
  EXPECT_EQ(u->sh, 5);
  EXPECT_EQ(u->cooldown, 1);
  GameControl::StartGame();
  u->preview = true;
  Step(u, 0.5);
  EXPECT_EQ(u->cooldown, 1);
  u->preview = false;
  Step(u, 0.5);
  EXPECT_FLOAT_EQ(u->cooldown, 0.5f);
  // The block's regeneration is left unset and works out at 0.5 per second: 5 + 0.5 * 0.5 = 5.25.
  EXPECT_FLOAT_EQ(u->sh, 5.25f);
}

// full and regen go into the stats block, while sh and stagger are the unit's state when the steps
// begin. The stagger is the time that must pass before the shield grows again.
struct ShieldCase {
  const char* what;
  float full, regen, stagger, sh, dt;
  int steps;
  float shAfter, staggerAfter;
};

TEST_F(UnitLifecycleTest, ShieldWaitsOutItsStaggerThenRegeneratesUncapped) {
  // The shield is compared with full before the regeneration is added, so the last step may
  // overshoot: 9.9 + 0.2 = 10.1. The stagger runs 0.5, 0.3, 0.1, -0.1, and the step that takes it
  // below 0 already regenerates, giving 5.2.
  const std::vector<ShieldCase> cases = {
      {"9.9 of 10 at 1/s over 0.2 s ends above full", 10, 1, 0, 9.9f, 0.2f, 1, 10.1f, 0},
      {"a full shield does not grow", 10, 1, 0, 10, 0.2f, 3, 10, 0},
      {"stagger 0.5 at 0.2 s steps: regeneration from the third step", 10, 1, 0.5f, 5, 0.2f, 3, 5.2f, -0.1f},
      {"two steps inside the stagger: nothing", 10, 1, 0.5f, 5, 0.2f, 2, 5, 0.1f},
      {"regeneration stops once full", 10, 2, 0, 9, 0.25f, 4, 10, 0},
  };
  for (const ShieldCase& c : cases) {
    test::FakeUnit* u = MakeUnit([&c](Unit& x) {
      x.statsList[0].sh = c.full;
      x.statsList[0].shRegen = c.regen;
    });
    GameControl::StartGame();
    u->sh = c.sh;
    u->shStagger = c.stagger;
    Step(u, c.dt, c.steps);
    EXPECT_NEAR(u->sh, c.shAfter, 1e-5f) << c.what;
    EXPECT_NEAR(u->shStagger, c.staggerAfter, 1e-5f) << c.what;
  }
}

// Both rates are per second, with negative values draining. destroyed is the number of times the
// unit's destruction must have been called.
struct RateCase {
  const char* what;
  float hpRate, shRate, hp, sh;
  float hpAfter, shAfter;
  int destroyed;
};

TEST_F(UnitLifecycleTest, EffectRatesDrainTheShieldFirst) {
  // One step of 0.1 s on a unit without shield regeneration.
  const std::vector<RateCase> cases = {
      {"healing is not capped at full", 20, 0, 10, 0, 12, 0, 0},
      {"a drain smaller than the shield stays in it", -10, 0, 10, 2, 10, 1, 0},
      {"a drain larger than the shield takes the rest from hp", -30, 0, 10, 2, 9, 0, 0},
      {"a drain equal to the shield empties it and spares hp", -20, 0, 10, 2, 10, 0, 0},
      {"without shield all of it hits hp", -30, 0, 10, 0, 7, 0, 0},
      {"a drain to 0 destroys the unit", -100, 0, 10, 0, 0, 0, 1},
      {"the shield rate may push the shield below 0", 0, -30, 10, 1, 10, -2, 0},
  };
  for (const RateCase& c : cases) {
    test::FakeUnit* u = MakeUnit([](Unit& x) {
      x.statsList[0].sh = 10;
      // With regeneration off, a change of the shield can come from the rates alone.
      x.statsList[0].shRegen = 0;
    });
    GameControl::StartGame();
    u->hp = c.hp;
    u->sh = c.sh;
    // Written straight into the aggregate without applying an effect. This holds because a step
    // with no effect to expire does not rebuild the aggregates.
    u->activeEffectMod.stats.hpRate = c.hpRate;
    u->activeEffectMod.stats.shRate = c.shRate;
    // One step takes a tenth of the rate: -30 becomes a drain of 3, of which a shield of 2 absorbs
    // 2 and hit points lose 1, from 10 to 9.
    Step(u, 0.1);
    EXPECT_NEAR(u->hp, c.hpAfter, 1e-4f) << c.what;
    EXPECT_NEAR(u->sh, c.shAfter, 1e-4f) << c.what;
    EXPECT_EQ(u->destroyedCalls, c.destroyed) << c.what;
  }
}

TEST_F(UnitLifecycleTest, TheMultiplierAggregateScalesTheRates) {
  test::FakeUnit* u = MakeUnit();
  // The product scales the sum, -12 * 0.5 = -6. For the shield the sum is 0, so a factor of 3 has
  // nothing to work on.
  u->activeEffectMod.stats.hpRate = -12;
  u->activeEffectMul.stats.hpRate = 0.5f;
  EXPECT_FLOAT_EQ(u->GetEffHPRate(), -6);
  u->activeEffectMod.stats.shRate = 0;
  u->activeEffectMul.stats.shRate = 3;
  EXPECT_EQ(u->GetEffSHRate(), 0) << "a multiplier alone does nothing";
}

TEST_F(UnitLifecycleTest, CooldownsCountDownUnlessStunnedBuiltOrBetweenWaves) {
  // Waves run while the spawn manager counts down between them; with no countdown and no
  // creep alive it is between waves.
  auto* spawner = Building().CreateObject("SpawnManager")->AddComponent<SpawnManager>();
  test::FakeUnit* u = MakeUnit();
  GameControl::StartGame();
  // Sets all four cooldowns to 1, so that a timer which wrongly runs or stands still shows against
  // the others.
  auto arm = [u] { u->cooldown = u->cooldownAOE = u->cooldownMine = u->cooldownRsc = 1; };
  arm();
  Step(u, 0.25);
  EXPECT_FLOAT_EQ(u->cooldown, 0.75f);
  EXPECT_FLOAT_EQ(u->cooldownAOE, 0.75f);
  EXPECT_FLOAT_EQ(u->cooldownMine, 0.75f);
  EXPECT_FLOAT_EQ(u->cooldownRsc, 0.75f);

  // Ends the countdown while no creep is alive, which makes it between waves. The check after it
  // matters: were waves still running, the resource cooldown would rightly go on.
  spawner->spawnCDType = SpawnManager::_SpawnCDType::None;
  ASSERT_TRUE(SpawnManager::IsBetweenWaves());
  Step(u, 0.25);
  EXPECT_FLOAT_EQ(u->cooldown, 0.5f);
  EXPECT_FLOAT_EQ(u->cooldownRsc, 0.75f) << "production waits between waves";

  // The flag is set on the aggregate itself, which is where IsStunned() gets its answer, so no
  // effect is needed.
  u->activeEffectMod.stun = true;
  Step(u, 0.25);
  EXPECT_FLOAT_EQ(u->cooldown, 0.5f) << "stunned";
  u->activeEffectMod.stun = false;
  u->construction = true;
  Step(u, 0.25);
  EXPECT_FLOAT_EQ(u->cooldown, 0.5f) << "in construction";
  u->construction = false;

  u->cooldown = 0.1f;
  // The first step takes 0.1 to -0.15 without stopping at 0. The second finds it no longer above 0
  // and leaves it, so it does not reach -0.4.
  Step(u, 0.25, 2);
  EXPECT_FLOAT_EQ(u->cooldown, -0.15f) << "counts only while above 0";
  // Hit points of 0 are enough to count as destroyed, although the object is still active, and the
  // cooldowns stand still from then on.
  u->hp = 0;
  arm();
  Step(u, 0.25);
  EXPECT_EQ(u->cooldown, 1) << "destroyed";
  EXPECT_TRUE(u->IsDestroyed());
}

TEST_F(UnitLifecycleTest, AnInactiveUnitCountsAsDestroyed) {
  test::FakeUnit* u = MakeUnit();
  EXPECT_FALSE(u->IsDestroyed());
  // The unit still has its hit points, so the inactive object alone decides the answer.
  u->gameObject()->SetActive(false);
  EXPECT_TRUE(u->IsDestroyed());
}

TEST_F(UnitLifecycleTest, PositionsFollowTheOwnTransformOrTheTargetPoint) {
  test::FakeUnit* u = MakeUnit([](Unit& x) {
    x.transform()->SetPosition(eng::Vec3(1, 0, 2));
    x.unitRadius = 0.6f;
  });
  EXPECT_EQ(u->GetPos(), eng::Vec3(1, 0, 2));
  // Without a target point the unit's own position is returned. Once the head is set, its world
  // position counts: (1, 0, 2) plus (0, 1.5, 0).
  EXPECT_EQ(u->GetTargetPoint(), eng::Vec3(1, 0, 2));
  eng::GameObject* head = u->gameObject()->scene()->CreateObject("Head", u->transform());
  head->transform()->SetLocalPosition(eng::Vec3(0, 1.5f, 0));
  u->targetPoint = head->transform();
  EXPECT_EQ(u->GetTargetPoint(), eng::Vec3(1, 1.5f, 2));
  EXPECT_EQ(u->GetRadius(), 0.6f);
  EXPECT_EQ(u->GetObj(), u->gameObject());
}

TEST_F(UnitLifecycleTest, HeadingIsTheFacingClockwiseFromForward) {
  test::FakeUnit* u = MakeUnit();
  // The heading runs from 0 up to 360 and is not signed: -45 comes back as 315, and 200 stays 200
  // instead of becoming -160.
  const std::vector<std::pair<float, float>> cases = {{0, 0}, {90, 90}, {-45, 315}, {200, 200}};
  for (const auto& [yaw, heading] : cases) {
    u->transform()->SetEulerAngles(eng::Vec3(0, yaw, 0));
    EXPECT_NEAR(u->GetMoveAngle(), heading, 1e-3f) << yaw;
  }
}

}  // namespace
}  // namespace vorn
