// The attack cycle: firing at several targets, the shot routine over the shoot points, aiming
// (snap and gradual, turret, barrel and arc), the aim reset, choosing afresh before each
// attack, and a turret without a shot.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/math.h"
#include "game/units/unit_creep.h"
#include "tests/game/units/combat_test.h"

namespace vorn {
namespace {

using Mode = Unit::_TargetMode;
using Type = ShootObject::_Type;
using test::FakeUnit;

// Builds small rigs of towers and creeps, lets the attack cycle run and judges it by hit points,
// cooldowns, turret rotations and the shots in flight. Towers are set up in the callback given to
// Tower, since the shot, the pivots and the shoot points have to be in place before the level
// starts. Most tests then step frames and watch; those that call Start(false) drive ScanForTarget,
// Aim and Attack by hand, so that each step can be checked alone. Creeps here have 10 hit points
// and a default hit takes 3.
class AttackCycleTest : public test::CombatTest {
 protected:
  // A child of the unit's object at a local position.
  eng::Transform* Child(eng::GameObject& go, const char* name, const eng::Vec3& local) {
    eng::GameObject* c = Scene().CreateObject(name, go.transform());
    c->transform()->SetLocalPosition(local);
    return c->transform();
  }
};

TEST_F(AttackCycleTest, OneAttackHitsEveryTargetOnceAndTheNextWaitsForTheCooldown) {
  Level();
  ShootObject* shot = Shot(Type::Effect);
  // Short enough that every hit of the first attack has landed by the check at 0.5 s.
  shot->effectDuration = 0.1f;
  FakeUnit* tower = Tower(eng::Vec3(0), 6, [&](FakeUnit& t, eng::GameObject&) {
    t.shootObject = shot;
    t.targetMode = Mode::NearestToSelf;
    t.targetCountPerAttack = 3;
  });
  std::vector<FakeUnit*> creeps;
  // Distances 1, 2, 3 and 4: with three targets per attack and the nearest preferred, the creep at
  // 4 is the one left over.
  for (int i = 0; i < 4; ++i) creeps.push_back(Creep(eng::Vec3(1.0f + static_cast<float>(i), 0, 0)));
  Start();

  w.StepSeconds(0.5);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(creeps[static_cast<std::size_t>(i)]->hp, 7) << "creep " << i;
  EXPECT_FLOAT_EQ(creeps[3]->hp, 10) << "the fourth is not a target";
  // Half of the 1 s cooldown has run by now, so about 0.5 s remain; the bound leaves a few frames
  // for the start.
  EXPECT_GT(tower->cooldown, 0.4f);
  // 1.15 s in all: past the second attack and well short of a third at about 2 s, so exactly two
  // hits of 3 take 10 down to 4.
  w.StepSeconds(0.65);  // the cooldown of 1 s is over
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(creeps[static_cast<std::size_t>(i)]->hp, 4) << "creep " << i;
}

TEST_F(AttackCycleTest, TheShotRoutineReleasesOneShotPerPointAndOnlyTheLastCarriesTheAttack) {
  Level();
  ShootObject* shot = Shot(Type::Effect);
  shot->effectDuration = 5;  // stays in flight for the whole test
  std::vector<eng::Transform*> points;
  FakeUnit* tower = Tower(eng::Vec3(0), 6, [&](FakeUnit& t, eng::GameObject& go) {
    t.shootObject = shot;
    for (int i = 0; i < 3; ++i)
      points.push_back(Child(go, "Muzzle", eng::Vec3(static_cast<float>(i) - 1, 1, 0)));
    for (eng::Transform* p : points) t.shootPoint.emplace_back(p);
    t.shootPointSpacing = 0.2f;
    // The three shots need 2 x 0.2 = 0.4 s, so a cooldown of 0.3 s makes two shot routines
    // overlap. Each must keep its own place in the list of points.
    t.statsList[0].cooldown = 0.3f;  // the next attack starts before this one's shots are out
  });
  FakeUnit* creep = Creep(eng::Vec3(0, 0, 4));
  Start();

  struct Launch {
    ShootObject* shot;
    double time;
    eng::Vec3 pos;
    bool carries;
  };
  std::vector<Launch> launches;
  // The last launch compared comes at about 0.5 s; the rest is slack for the late frames.
  for (int f = 0; f < 40; ++f) {  // 0.67 s
    w.StepFrames(1);
    for (ShootObject* s : ShotsInFlight()) {
      bool known = false;
      // A shot is known by its address. That works because none ends within the loop, so an
      // address stands for one shot throughout.
      for (const Launch& l : launches) known = known || l.shot == s;
      if (!known) launches.push_back({s, s->shootTime, s->GetPos(), s->attackInfo.has_value()});
    }
  }
  // At least, not exactly: a third attack may begin at 0.6 s, still inside the loop.
  ASSERT_GE(launches.size(), 5u);
  // Times count from the first launch, so the delay before the tower finds its target does not
  // matter.
  const double t0 = launches[0].time;
  // The first attack: points 0, 1, 2 at 0, 0.2 and 0.4 s; the second attack's first shot at
  // 0.3 s, before the first attack's last.
  const struct {
    int point;
    double at;
    // Three shots leave but the attack may strike once, so the shots from points 0 and 1 are for
    // show and the one from point 2 holds the attack info.
    bool carries;
  } want[] = {{0, 0, false}, {1, 0.2, false}, {0, 0.3, false}, {2, 0.4, true}, {1, 0.5, false}};
  for (std::size_t i = 0; i < std::size(want); ++i) {
    // Each wait ends at the first frame after its time: up to a frame late per wait.
    EXPECT_GE(launches[i].time - t0, want[i].at - 0.5 * kFrame) << "launch " << i;
    // The launches at 0.4 and 0.5 s each follow two waits, so they may be two frames late, plus
    // half a frame of tolerance. That is about 0.04 s, less than the 0.1 s between neighbouring
    // launches, so their order is fixed.
    EXPECT_LE(launches[i].time - t0, want[i].at + 2.5 * kFrame) << "launch " << i;
    // The points lie one unit apart along x, so a launch from the wrong one is caught.
    EXPECT_TRUE(eng::math::Approximately(launches[i].pos,
                                         points[static_cast<std::size_t>(want[i].point)]->position()))
        << "launch " << i;
    EXPECT_EQ(launches[i].carries, want[i].carries) << "launch " << i;
    EXPECT_EQ(launches[i].shot->tgtUnit.get(), creep);
  }
  EXPECT_EQ(tower->GetTarget(), creep);
}

// --- aiming -------------------------------------------------------------------------------

enum class AimRig { Turret, TurretFlat, TurretAndBarrel, TurretArc };

// Runs the same aiming check once for each rig; the rig decides which pivots exist and which
// direction is expected.
class SnapAim : public AttackCycleTest, public ::testing::WithParamInterface<AimRig> {};

TEST_P(SnapAim, TheTurretAndBarrelPointAtTheTarget) {
  const AimRig rig = GetParam();
  Level();
  ShootObject* shot = Shot(rig == AimRig::TurretArc ? Type::Projectile : Type::Effect);
  // Set for every rig, yet the rigs with an Effect shot still expect a straight aim: the elevation
  // may count for the Projectile alone.
  shot->elevation = 3;
  eng::Transform *turret = nullptr, *barrel = nullptr, *muzzle = nullptr;
  FakeUnit* tower = Tower(eng::Vec3(0), 10, [&](FakeUnit& t, eng::GameObject& go) {
    t.shootObject = shot;
    turret = Child(go, "Turret", eng::Vec3(0, 2, 0));
    t.turretPivot = turret;
    t.aimInXAxis = rig != AimRig::TurretFlat;
    if (rig == AimRig::TurretAndBarrel) {
      // A child of the turret, so it inherits the turret's turn and has just the pitch left to
      // add.
      barrel = Child(*turret->gameObject(), "Barrel", eng::Vec3(0, 0.2f, 0.3f));
      t.barrelPivot = barrel;
    }
    // Hung on the unit and not on the turret, so it stays put while the turret turns. The arc
    // angle computed from it after aiming is therefore the one that held during aiming.
    muzzle = Child(go, "Muzzle", eng::Vec3(0, 2, 0.5f));
    t.shootPoint.emplace_back(muzzle);
  });
  FakeUnit* creep = Creep(eng::Vec3(4, 0, 3));
  Start(false);
  tower->ScanForTarget();  // snap aiming turns at once
  ASSERT_EQ(tower->GetTarget(), creep);
  EXPECT_TRUE(tower->aimed);

  const eng::Vec3 t = creep->GetTargetPoint();
  const eng::Vec3 direct = eng::math::Normalized(t - turret->position());
  // The heading without its height, which is what a turret that may not pitch should reach.
  const eng::Vec3 flat = eng::math::Normalized(eng::Vec3(direct.x, 0, direct.z));
  const eng::Vec3 f = turret->forward();
  switch (rig) {
    case AimRig::Turret:
      EXPECT_LT(eng::math::Angle(f, direct), 0.01f);
      break;
    case AimRig::TurretFlat:
      EXPECT_LT(eng::math::Angle(f, flat), 0.01f);
      break;
    case AimRig::TurretAndBarrel:
      EXPECT_LT(eng::math::Angle(f, flat), 0.01f) << "the turret only turns";
      // Measured from the barrel's own position: it sits above and ahead of the turret pivot, so
      // its line to the target differs from the turret's.
      EXPECT_LT(eng::math::Angle(barrel->forward(), eng::math::Normalized(t - barrel->position())), 0.01f);
      break;
    case AimRig::TurretArc: {
      // An upward pitch comes back as a negative angle, hence the sign. The assert below makes
      // sure that the arc differs clearly from a straight aim, or the comparison would prove
      // little.
      const float lift = -shot->GetElevationAngle(muzzle->position(), t);
      ASSERT_GT(lift, 5);
      EXPECT_NEAR(eng::math::Angle(f, direct), lift, 0.01f);
      EXPECT_GT(f.y, direct.y) << "pitched up for the arc";
      EXPECT_LT(eng::math::Angle(eng::Vec3(f.x, 0, f.z), flat), 0.01f) << "and still toward it";
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Aiming, SnapAim,
                         ::testing::Values(AimRig::Turret, AimRig::TurretFlat, AimRig::TurretAndBarrel,
                                           AimRig::TurretArc));

TEST_F(AttackCycleTest, AGradualAimerFiresOnlyOnceItsTurretIsWithinFiveDegrees) {
  Level();
  ShootObject* shot = Shot(Type::Effect);
  eng::Transform* turret = nullptr;
  FakeUnit* tower = Tower(eng::Vec3(0), 10, [&](FakeUnit& t, eng::GameObject& go) {
    t.shootObject = shot;
    turret = Child(go, "Turret", eng::Vec3(0, 0, 0));
    t.turretPivot = turret;
    // Without snapping the turret turns a part of the way each frame, and the tower has to hold
    // its fire meanwhile.
    t.snapAiming = false;
    t.aimSpeed = 3;
  });
  EXPECT_FALSE(tower->aimed);
  Creep(eng::Vec3(5, 0, 0));  // 90 degrees to the right of the turret
  Start();

  int framesUnaimed = 0;
  bool fired = false;
  // Gives up after 180 frames, about 3 s, and stops at the first shot, since later ones say
  // nothing about the first turn.
  for (int f = 0; f < 180 && !fired; ++f) {
    // Read before the step, because one frame can both turn the turret and fire. What counts is
    // the aim the tower had when the frame began.
    const bool wasAimed = tower->aimed;
    const float angleBefore = eng::math::Angle(turret->forward(), eng::Vec3(1, 0, 0));
    w.StepFrames(1);
    if (!ShotsInFlight().empty()) {
      fired = true;
      EXPECT_TRUE(wasAimed) << "frame " << f;
      EXPECT_LT(angleBefore, 5) << "frame " << f;
    } else if (!tower->aimed) {
      // Counts the frames without a shot and without aim. A turret that snapped round would leave
      // next to none.
      ++framesUnaimed;
    }
  }
  EXPECT_TRUE(fired);
  EXPECT_GT(framesUnaimed, 5) << "the turn takes time";
}

TEST_F(AttackCycleTest, TheAimResetEndsAlsoWhenTheTurretIsTheUnitItself) {
  Level();
  FakeUnit* tower = Tower(eng::Vec3(3, 0, 0));
  FakeUnit* creep = Creep(eng::Vec3(0));
  creep->turret = true;
  Start(false);
  // The pivot is the creep's own transform, so aiming and resetting turn the whole unit. The reset
  // must still find an end in that case.
  creep->turretPivot = creep->transform();
  creep->SetAttackTarget(tower);
  creep->Aim();
  // The tower stands at a right angle to the creep's first heading, so a full turn is about 90
  // degrees.
  EXPECT_GT(eng::math::Angle(creep->transform()->forward(), eng::Vec3(0, 0, 1)), 80) << "it turned itself";

  // The target goes first, so that nothing is left to aim at while the reset runs.
  creep->ClearTarget();
  creep->StartResetAim();
  w.StepFrames(3);
  EXPECT_FALSE(creep->IsResetingAim());
  // Not stuck: after aiming again a reset runs again (and ends again).
  creep->SetAttackTarget(tower);
  creep->Aim();
  creep->ClearTarget();
  creep->StartResetAim();
  w.StepFrames(3);
  EXPECT_FALSE(creep->IsResetingAim());
}

TEST_F(AttackCycleTest, ATurretCreepWithoutATargetTurnsItsTurretBackToRest) {
  Level();
  ShootObject* shot = Shot(Type::Effect);
  FakeUnit* tower = Tower(eng::Vec3(1.5f, 0, 0));
  eng::GameObject* go = Building().CreateObject("Creep");
  go->SetLayer(VORN::GetLayerCreep());
  eng::Transform* turret = Child(*go, "Turret", eng::Vec3(0, 1, 0));
  eng::Transform* barrel = Child(*turret->gameObject(), "Barrel", eng::Vec3(0, 0, 0.3f));
  // A real UnitCreep built by hand, as the reset has to start from the creep's own update and not
  // from a call by the test.
  auto* creep = go->AddComponent<UnitCreep>();
  creep->isTurret = true;
  creep->faceTravelingDir = false;
  creep->turretPivot = turret;
  creep->barrelPivot = barrel;
  creep->shootObject = shot;
  // Far longer than the test runs, so at most one attack takes place.
  creep->statsList[0].cooldown = 100;
  Start();

  w.StepFrames(5);
  ASSERT_EQ(creep->GetTarget(), tower);
  EXPECT_GT(eng::math::Angle(turret->localRotation(), eng::math::Identity()), 45) << "aimed at the tower";

  tower->gameObject()->SetActive(false);  // the tower is gone: no target
  // Two frames are enough to lose the target and begin the reset but not to finish it: the turret
  // turns back gradually.
  w.StepFrames(2);
  EXPECT_FALSE(creep->HasTarget());
  EXPECT_TRUE(creep->IsResetingAim());
  ASSERT_TRUE(RunUntil([&] { return !creep->IsResetingAim(); }, 5));
  EXPECT_LT(eng::math::Angle(turret->localRotation(), eng::math::Identity()), 1);
  // Local rotations are compared, so the barrel must be back at rest relative to the turret as
  // well.
  EXPECT_LT(eng::math::Angle(barrel->localRotation(), eng::math::Identity()), 1);
}

TEST_F(AttackCycleTest, ResetTargetOnAttackChoosesAfreshBeforeEveryAttackAfterTheFirst) {
  Level();
  ShootObject* shot = Shot(Type::Effect);
  auto rig = [&](bool reset) {
    // Captures by copy, because the parameter reset is gone by the time Tower calls the returned
    // function.
    return [=](FakeUnit& t, eng::GameObject&) {
      t.shootObject = shot;
      t.targetMode = Mode::NearestToSelf;
      t.resetTargetOnAttack = reset;
    };
  };
  FakeUnit* keeper = Tower(eng::Vec3(0), 6, rig(false));
  // 50 units away, so that the creeps placed beside one tower do not draw the other.
  FakeUnit* chooser = Tower(eng::Vec3(0, 0, 50), 6, rig(true));
  Start(false);
  for (FakeUnit* tower : {keeper, chooser}) {
    const bool reset = tower == chooser;
    SCOPED_TRACE(reset ? "reset on attack" : "keeps its target");
    const eng::Vec3 at = tower->GetPos();
    FakeUnit* first = Creep(at + eng::Vec3(2, 0, 0));
    tower->ScanForTarget();
    ASSERT_EQ(tower->GetTarget(), first);
    // Arrives after the scan and at half the distance, so a fresh choice would prefer it and a
    // kept target shows.
    FakeUnit* nearer = Creep(at + eng::Vec3(0, 0, 1));
    tower->Attack();  // the first attack fires at the target it has
    EXPECT_EQ(tower->GetTarget(), first);
    EXPECT_GT(tower->cooldown, 0);
    tower->Attack();  // on cooldown: nothing changes
    EXPECT_EQ(tower->GetTarget(), first);
    // Ends the cooldown by hand; stepping time instead could let other updates change the target.
    tower->cooldown = 0;
    tower->Attack();
    EXPECT_EQ(tower->GetTarget(), reset ? nearer : first);
  }
}

TEST_F(AttackCycleTest, AimingPausesForTheShotsAimCooldown) {
  Level();
  ShootObject* shot = Shot(Type::Effect);
  shot->aimCooldown = 0.5f;
  eng::Transform* turret = nullptr;
  FakeUnit* tower = Tower(eng::Vec3(0), 10, [&](FakeUnit& t, eng::GameObject& go) {
    t.shootObject = shot;
    turret = Child(go, "Turret", eng::Vec3(0));
    t.turretPivot = turret;
    // Turning without pitch lets the checks below compare with plain horizontal directions.
    t.aimInXAxis = false;
    // Rules out a second attack, whose own pause would hold the turret again.
    t.statsList[0].cooldown = 10;
  });
  FakeUnit* creep = Creep(eng::Vec3(0, 0, 5));
  Start();
  ASSERT_TRUE(RunUntil([&] { return !ShotsInFlight().empty(); }, 1));
  EXPECT_EQ(tower->GetTarget(), creep);
  creep->transform()->SetPosition(eng::Vec3(5, 0, 0));
  // 0.3 s after the shot lies inside the pause of 0.5 s; the second step makes it 0.6 s, past its
  // end.
  w.StepSeconds(0.3);
  EXPECT_LT(eng::math::Angle(turret->forward(), eng::Vec3(0, 0, 1)), 0.01f) << "still where it fired";
  w.StepSeconds(0.3);
  EXPECT_LT(eng::math::Angle(turret->forward(), eng::Vec3(1, 0, 0)), 0.01f) << "follows again";
}

TEST_F(AttackCycleTest, ATurretWithoutAShotWarnsOnceAndDoesNotFire) {
  Level();
  FakeUnit* tower = Tower(eng::Vec3(0));
  FakeUnit* creep = Creep(eng::Vec3(2, 0, 0));
  Start();
  w.StepSeconds(0.5);
  EXPECT_EQ(tower->GetTarget(), creep);
  // Many frames pass with a target in reach, so a warning given at each attempt would be counted
  // many times.
  EXPECT_EQ(w.log().Count("without a shootObject"), 1);
  EXPECT_FLOAT_EQ(creep->hp, 10);
  EXPECT_LE(tower->cooldown, 0) << "it never fired";
}

}  // namespace
}  // namespace vorn
