// Shots: each kind lands after its time and goes back to the pool; beams narrow, bolts stay
// bounded; fixed-spot projectiles splash the ground; a lost target takes nothing; arcs and
// degenerate flights (no distance, no speed) still land; a creep's next life is not hit.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/trail_renderer.h"
#include "tests/game/units/combat_test.h"

namespace vorn {
namespace {

using Type = ShootObject::_Type;
using test::FakeUnit;

// Launches shots by hand or through a firing unit, steps the world, and reads hit points, line
// points and pool state to see how they end. A flight test calls Level, prepares a template shot
// and its units, then calls Start before anything is launched. Fire takes a copy of the template
// and hands it an AttackInfo through InitShoot; Pooled then tells when the copy has been given
// back. Creeps start with 10 hp and a hit takes 3, so 7 means exactly one hit.
class ShootObjectTest : public test::CombatTest {
 protected:
  // An attacker that never fires by itself, for shots launched by hand.
  FakeUnit* Attacker(float aoe = 0) {
    return Tower(eng::Vec3(0, 0, -20), 1, [=](FakeUnit& t, eng::GameObject&) {
      t.turret = false;
      t.statsList[0].aoeRange = aoe;
    });
  }
  // Launches a copy of tmpl at from, carrying an attack of src on tgt.
  ShootObject* Fire(ShootObject* tmpl, const eng::Vec3& from, Unit* src, Unit* tgt) {
    // Launching a copy leaves the template's settings alone. The null passed to InitShoot means
    // there is no shoot point to follow.
    ShootObject* s = Take(tmpl, from);
    s->InitShoot(AttackInfo(src, tgt, 0, true), nullptr);
    return s;
  }
  // Being inactive is not enough: a shot hidden together with the muzzle it hangs from is inactive
  // too, but still has a parent.
  static bool Pooled(const ShootObject* s) {
    return !s->gameObject()->activeSelf() && s->transform()->parent() == nullptr;
  }
};

// --- every kind lands after its time ---------------------------------------------------------

struct KindCase {
  const char* name;
  Type type;
  // How many line renderers the shot gets; 0 checks that a kind meant to draw lines still lands
  // without them.
  int lines;
  // Last changes to the template before launch; null where the fixture's settings will do.
  std::function<void(ShootObject&)> set;
  double landsAfter;  // seconds after launch
};

// GoogleTest finds this by name when it prints a parameter; without it a failure would show the
// struct as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds parameters to a fixture that already derives from the test base class;
// TestWithParam would bring in that base a second time.
class ShotKinds : public ShootObjectTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ShotKinds, LandOnTheTargetAfterTheirTimeAndGoBackToThePool) {
  const KindCase& c = GetParam();
  Level();
  ShootObject* tmpl = Shot(c.type, c.lines);
  if (c.set) c.set(*tmpl);
  FakeUnit* src = Attacker();
  FakeUnit* creep = Creep(eng::Vec3(5, 0, 0));
  Start();

  ShootObject* s = Fire(tmpl, eng::Vec3(0), src, creep);
  const double launched = Now();
  ASSERT_TRUE(RunUntil([&] { return creep->hp < 10; }, 3)) << c.name;
  EXPECT_FLOAT_EQ(creep->hp, 7) << c.name;
  // Time moves in whole frames, so a landing may read up to half a frame early or two and a half
  // frames late.
  EXPECT_GE(Now() - launched, c.landsAfter - 0.5 * kFrame) << c.name;
  EXPECT_LE(Now() - launched, c.landsAfter + 2.5 * kFrame) << c.name;
  EXPECT_TRUE(Pooled(s)) << c.name;
  // Keeps stepping after the hit, so a shot that struck again from the pool would show up as hp
  // below 7.
  w.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(creep->hp, 7) << c.name << ": lands once";
}

// The homing time is (5 - 0.35) / 10 = 0.465 s, because the flight ends at the target's edge. With
// two bolts the 0.25 s timer runs down twice a frame and ends after 0.125 s.
INSTANTIATE_TEST_SUITE_P(Shots, ShotKinds,
                         ::testing::Values(
                             // 5 away, radius 0.35, speed 10, no arc.
                             KindCase{"HomingProjectile", Type::Projectile, 0,
                                      [](ShootObject& s) { s.elevation = 0; }, 0.465},
                             KindCase{"Beam", Type::Beam, 1, nullptr, 0.5},
                             KindCase{"BeamWithoutLines", Type::Beam, 0, nullptr, 0.5},
                             KindCase{"Effect", Type::Effect, 0, nullptr, 0.5},
                             KindCase{"Lightning", Type::Lightning, 1, nullptr, 0.25},
                             // The timer drops once per renderer and frame.
                             KindCase{"LightningTwoBolts", Type::Lightning, 2, nullptr, 0.125},
                             KindCase{"LightningWithoutLines", Type::Lightning, 0, nullptr, 0.25}));

TEST_F(ShootObjectTest, ABeamFollowsItsShootPointFromTheTargetsEdgeAndNarrowsToNothing) {
  Level();
  ShootObject* tmpl = Shot(Type::Beam, 1);
  FakeUnit* src = Attacker();
  FakeUnit* creep = Creep(eng::Vec3(0, 0, 6));
  eng::Transform* muzzle = Building().CreateObject("Muzzle")->transform();
  Start();
  ShootObject* s = Take(tmpl, eng::Vec3(0));
  // Calls InitShoot directly, since Fire would pass no muzzle and the beam would have nothing to
  // follow.
  s->InitShoot(AttackInfo(src, creep, 0, true), muzzle);
  eng::LineRenderer* line = s->lines[0].get();

  const double launched = Now();
  while (Now() - launched < 0.25 - 0.5 * kFrame) w.StepFrames(1);
  // Halfway through the 0.5 s beam; a steady narrowing to nothing that reads 0.125 here starts at
  // 0.25.
  EXPECT_NEAR(line->widthMultiplier, 0.125f, 0.01f);
  muzzle->SetPosition(eng::Vec3(1, 0, 0));
  // The line's points are refreshed by the frame update, so the moved muzzle shows only after a
  // step.
  w.StepFrames(1);
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_TRUE(eng::math::Approximately(line->GetPosition(0), eng::Vec3(1, 0, 0)))
      << "it moves with the muzzle";
  // The far end sits on the target's rim facing the muzzle, one radius of 0.35 from its centre, so
  // it shifts as well when the muzzle moves.
  const eng::Vec3 edge =
      creep->GetPos() + eng::math::Normalized(eng::Vec3(1, 0, 0) - creep->GetPos()) * 0.35f;
  EXPECT_TRUE(eng::math::Approximately(line->GetPosition(1), edge));
  ASSERT_TRUE(RunUntil([&] { return creep->hp < 10; }, 1));
  EXPECT_TRUE(Pooled(s));
}

TEST_F(ShootObjectTest, TheLaunchAndHitVisualsShowWhereTheShotLeavesAndLands) {
  Level();
  ShootObject* tmpl = Shot(Type::Effect);
  tmpl->effectShoot.obj = eng::Resources::TemplateStore().CreateObject("ShootFx");
  tmpl->effectHit.obj = eng::Resources::TemplateStore().CreateObject("HitFx");
  FakeUnit* src = Attacker();
  FakeUnit* creep = Creep(eng::Vec3(0, 0, 4));
  Start();
  Fire(tmpl, eng::Vec3(0, 1, 0), src, creep);
  // Looks for the name an instantiated copy carries, so the template object itself cannot satisfy
  // the check.
  eng::GameObject* fx = w.scene().Find("ShootFx(Clone)");
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(eng::math::Approximately(fx->transform()->position(), eng::Vec3(0, 1, 0)));
  EXPECT_LT(eng::math::Angle(fx->transform()->forward(), eng::math::Normalized(eng::Vec3(0, -1, 4))), 0.01f)
      << "turned as the shot, toward its target";
  // The hit visual must not appear before the shot lands.
  EXPECT_EQ(w.scene().Find("HitFx(Clone)"), nullptr);
  ASSERT_TRUE(RunUntil([&] { return creep->hp < 10; }, 1));
  eng::GameObject* hitFx = w.scene().Find("HitFx(Clone)");
  ASSERT_NE(hitFx, nullptr);
  // The direction runs from the target back to the launch point, (0, 1, 0) - (0, 0, 4), which puts
  // the visual on the side the shot came from.
  const eng::Vec3 edge = eng::Vec3(0, 0, 4) + eng::math::Normalized(eng::Vec3(0, 1, -4)) * 0.35f;
  EXPECT_TRUE(eng::math::Approximately(hitFx->transform()->position(), edge)) << "on the target's edge";
}

// --- lightning stays bounded ------------------------------------------------------------------

struct BoltCase {
  const char* name;
  // Segment lengths range from arcLength x arcVariation to arcLength, so 0.45 with 0.5 gives 0.225
  // to 0.45.
  float arcLength, arcVariation, maxLgtDist, inaccuracy;
  // Two points are a straight line from shot to target; the upper bound stops a bolt that never
  // gets near its target from growing without end.
  int minPoints, maxPoints;
};

class Bolts : public ShootObjectTest, public ::testing::WithParamInterface<BoltCase> {};

TEST_P(Bolts, RunFromTheShotToTheTargetsEdgeInBoundedSegments) {
  const BoltCase& c = GetParam();
  Level();
  ShootObject* tmpl = Shot(Type::Lightning, 1);
  tmpl->arcLength = c.arcLength;
  tmpl->arcVariation = c.arcVariation;
  tmpl->maxLgtDist = c.maxLgtDist;
  tmpl->lightningInaccuracy = c.inaccuracy;
  // Keeps the bolt alive through the five frames examined below.
  tmpl->timeOfZap = 1;
  FakeUnit* src = Attacker();
  FakeUnit* creep = Creep(eng::Vec3(8, 0, 0));
  Start();
  ShootObject* s = Fire(tmpl, eng::Vec3(0), src, creep);
  eng::LineRenderer* line = s->lightningRenderers[0].get();
  EXPECT_EQ(line->positionCount(), 1) << "nothing drawn at launch";
  for (int f = 0; f < 5; ++f) {
    w.StepFrames(1);
    const int n = line->positionCount();
    EXPECT_GE(n, c.minPoints) << c.name;
    EXPECT_LE(n, c.maxPoints) << c.name;
    EXPECT_TRUE(eng::math::Approximately(line->GetPosition(0), eng::Vec3(0))) << c.name;
    EXPECT_TRUE(eng::math::Approximately(line->GetPosition(n - 1), eng::Vec3(8 - 0.35f, 0, 0))) << c.name;
    // Taking min and max keeps the bounds in order even if a variation above 1 makes the product
    // the larger one.
    const float lo = std::min(c.arcLength * c.arcVariation, c.arcLength),
                hi = std::max(c.arcLength * c.arcVariation, c.arcLength);
    // Stops before the last segment, which closes whatever gap is left to the target's edge and so
    // need not keep to these lengths.
    for (int i = 1; i < n - 1; ++i) {
      const float seg = eng::math::Distance(line->GetPosition(i - 1), line->GetPosition(i));
      EXPECT_GE(seg, lo - 1e-4f) << c.name << " segment " << i;
      EXPECT_LE(seg, hi + 1e-4f) << c.name << " segment " << i;
    }
  }
  ASSERT_TRUE(RunUntil([&] { return creep->hp < 10; }, 2)) << c.name << ": still lands";
}

// A segment length of 0, or a shortest segment of 0, must give the straight two-point line. With
// maxLgtDist 0 a bolt can hardly ever count as close enough, so the bound on points has to end it.
INSTANTIATE_TEST_SUITE_P(Shots, Bolts,
                         ::testing::Values(BoltCase{"Authored", 0.45f, 0.5f, 0.6f, 0.5f, 3, 102},
                                           BoltCase{"NoSegmentLength", 0, 1, 1.5f, 0.5f, 2, 2},
                                           BoltCase{"NoShortestSegment", 0.5f, 0, 1.5f, 0.5f, 2, 2},
                                           BoltCase{"NeverCloseEnough", 0.5f, 1, 0, 0.5f, 3, 102},
                                           BoltCase{"WildBends", 0.5f, 1, 0.6f, 100, 3, 102}));

// --- fixed-spot projectiles splash the ground -------------------------------------------------

struct GroundCase {
  const char* name;
  float aoe;
  bool targetWalksAway;
  bool attackerGone;
  std::vector<float> wantHP;  // target, beside it, farther off
};

class GroundShots : public ShootObjectTest, public ::testing::WithParamInterface<GroundCase> {};

// The target may walk off and the attacker may vanish in mid-flight; neither may change where the
// shot lands or what it deals to those standing there.
TEST_P(GroundShots, LandOnTheSpotUnderTheTargetAndHitWhoeverStandsThere) {
  const GroundCase& c = GetParam();
  Level();
  ShootObject* tmpl = Shot(Type::Projectile);
  // Without smartShoot the shot keeps a fixed spot and no target unit.
  tmpl->smartShoot = false;
  tmpl->elevation = 0;
  FakeUnit* src = Attacker(c.aoe);
  FakeUnit* target = Creep(eng::Vec3(5, 0, 0));
  eng::GameObject* aim = Building().CreateObject("Aim", target->transform());
  // Raises the aim point 1 above the ground, so a targetPos at height 0 shows that the spot was
  // dropped to the ground.
  aim->transform()->SetLocalPosition(eng::Vec3(0, 1, 0));
  target->targetPoint = aim->transform();
  FakeUnit* beside = Creep(eng::Vec3(5, 0, 1.6f));  // 1.6 < 1.5 + 0.35
  // Outside the splash, as 2 > 1.5 + 0.35.
  FakeUnit* far = Creep(eng::Vec3(5, 0, 2));
  Start();

  ShootObject* s = Fire(tmpl, eng::Vec3(0, 1, 0), src, target);
  EXPECT_EQ(s->tgtUnit.get(), nullptr) << "it follows nobody";
  EXPECT_TRUE(eng::math::Approximately(s->targetPos, eng::Vec3(5, 0, 0)))
      << "the ground under the target point";
  // Lets the shot get under way before the target moves or the attacker is destroyed.
  w.StepFrames(3);
  if (c.targetWalksAway) target->transform()->SetPosition(eng::Vec3(5, 0, -4));
  if (c.attackerGone) w.scene().Destroy(src->gameObject());
  // Waits for the shot's return and not for lost hp, because in one case the target is not hit at
  // all.
  ASSERT_TRUE(RunUntil([&] { return Pooled(s); }, 2)) << c.name;
  const std::vector<float> hp{target->hp, beside->hp, far->hp};
  EXPECT_EQ(hp, c.wantHP) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Shots, GroundShots,
                         ::testing::Values(GroundCase{"Splash", 1.5f, false, false, {7, 7, 10}},
                                           GroundCase{"TheTargetWalkedAway", 1.5f, true, false, {10, 7, 10}},
                                           // No splash radius: the target's own radius still covers the spot.
                                           GroundCase{"NoSplash", 0, false, false, {7, 10, 10}},
                                           // A shot in flight lands in full with the numbers it left with.
                                           GroundCase{"AttackerGone", 1.5f, false, true, {7, 7, 10}}));

TEST_F(ShootObjectTest, AHomingShotWhoseAttackerIsGoneStillSplashesWithItsNumbers) {
  Level();
  ShootObject* tmpl = Shot(Type::Projectile);
  tmpl->elevation = 0;
  // At this speed the flight takes about (4 - 0.35) / 5 = 0.73 s, which leaves time to remove the
  // attacker on the way.
  tmpl->speed = 5;
  FakeUnit* src = Attacker(1.5f);
  FakeUnit* target = Creep(eng::Vec3(0, 0, 4));
  FakeUnit* beside = Creep(eng::Vec3(1, 0, 4));
  Start();
  ShootObject* s = Fire(tmpl, eng::Vec3(0), src, target);
  w.StepFrames(3);
  // If the shot asked its attacker for damage on landing, the creeps would lose 50 and not 3.
  src->statsList[0].damageMin = src->statsList[0].damageMax = 50;  // not what the shot left with
  w.scene().Destroy(src->gameObject());
  ASSERT_TRUE(RunUntil([&] { return Pooled(s); }, 2));
  EXPECT_FLOAT_EQ(target->hp, 7);
  EXPECT_FLOAT_EQ(beside->hp, 7) << "the splash";
}

// --- lost targets and a creep's next life -----------------------------------------------------

TEST_F(ShootObjectTest, AHomingShotWhoseTargetDiesFliesOnToTheLastPointAndDealsNothing) {
  Level();
  ShootObject* tmpl = Shot(Type::Projectile);
  tmpl->elevation = 0;
  tmpl->speed = 5;
  FakeUnit* src = Attacker();
  FakeUnit* creep = Creep(eng::Vec3(0, 0, 4));
  Start();
  ShootObject* s = Fire(tmpl, eng::Vec3(0), src, creep);
  w.StepSeconds(0.2);
  // Taken before the creep dies, as this is the point the shot must still fly to.
  const eng::Vec3 last = creep->GetTargetPoint();
  creep->hp = 0;  // dies; the body is carried off
  // Moves the body 3 to the side; a shot that went on tracking it would end well away from the
  // saved point.
  creep->transform()->SetPosition(eng::Vec3(3, 0, 4));
  ASSERT_TRUE(RunUntil([&] { return Pooled(s); }, 2));
  EXPECT_LE(eng::math::Distance(s->transform()->position(), last), 0.1f + 1e-4f);
  // A creep that is already dead must not be destroyed a second time by the late shot.
  EXPECT_EQ(creep->destroyedCalls, 0);
  EXPECT_FLOAT_EQ(creep->hp, 0);
}

TEST_F(ShootObjectTest, AShotInFlightDoesNotHitTheCreepsNextLife) {
  Level();
  ShootObject* tmpl = Shot(Type::Effect);
  tmpl->effectDuration = 0.3f;
  FakeUnit* src = Attacker();
  FakeUnit* creep = Creep(eng::Vec3(0, 0, 3));
  Start();
  ShootObject* s = Fire(tmpl, eng::Vec3(0), src, creep);
  w.StepFrames(2);
  // Killed, back to the pool and out again as a new creep at the same spot.
  creep->hp = 0;
  // Switching off and on mimics a trip through the pool: the object and its address stay the same,
  // so the pointer alone cannot tell the shot that this is another life.
  creep->gameObject()->SetActive(false);
  creep->gameObject()->SetActive(true);
  creep->hp = 10;
  // The new life gets a new id along with full hp.
  creep->instanceID = 1000;
  ASSERT_TRUE(RunUntil([&] { return Pooled(s); }, 1));
  EXPECT_FLOAT_EQ(creep->hp, 10);
}

TEST_F(ShootObjectTest, ShotsStillToBeReleasedAreNotFiredAtTheCreepsNextLife) {
  Level();
  ShootObject* tmpl = Shot(Type::Effect);
  tmpl->effectDuration = 0.1f;
  FakeUnit* tower = Tower(eng::Vec3(0), 6, [&](FakeUnit& t, eng::GameObject& go) {
    t.shootObject = tmpl;
    for (int i = 0; i < 2; ++i) {
      eng::GameObject* m = Building().CreateObject("Muzzle", go.transform());
      t.shootPoint.emplace_back(m->transform());
    }
    // Leaves 0.4 s between the two shoot points, time enough for the creep to die and return
    // before the second shot.
    t.shootPointSpacing = 0.4f;
    // A long cooldown keeps the tower from starting another volley while launches are counted.
    t.statsList[0].cooldown = 10;
  });
  FakeUnit* creep = Creep(eng::Vec3(0, 0, 3));
  Start();
  ASSERT_TRUE(RunUntil([&] { return !ShotsInFlight().empty(); }, 1));
  // With two shoot points, the attack is not on the first shot, so a creep hit by it alone would
  // keep its hp.
  EXPECT_FALSE(ShotsInFlight()[0]->attackInfo.has_value()) << "the first point's shot deals nothing";
  creep->hp = 0;
  creep->gameObject()->SetActive(false);
  creep->gameObject()->SetActive(true);
  creep->hp = 10;
  creep->instanceID = 1000;
  int launches = 0;
  for (int f = 0; f < 60; ++f) {
    w.StepFrames(1);
    // A shot counts only if its launch time lies within the last half frame, so one already in
    // flight is not counted again.
    for (ShootObject* s : ShotsInFlight()) launches += s->shootTime > Now() - kFrame / 2 ? 1 : 0;
  }
  EXPECT_EQ(launches, 0) << "the damage-carrying shot is not released";
  EXPECT_FLOAT_EQ(creep->hp, 10);
  // The cooldown is still running, so breaking off the volley did not make the tower ready again.
  EXPECT_GT(tower->cooldown, 0);
}

TEST_F(ShootObjectTest, ABeamHiddenWithTheCreepItHangsFromEndsAndGoesBackToThePool) {
  Level();
  ShootObject* beam = Shot(Type::Beam, 1);
  // Lasts long enough to be cut off partway; the waits below run 1.5 s, longer than the whole
  // beam.
  beam->beamDuration = 1;
  FakeUnit* tower = Tower(eng::Vec3(2, 0, 0), 5, [](FakeUnit& t, eng::GameObject&) { t.turret = false; });
  FakeUnit* creep = Creep(eng::Vec3(0));
  creep->turret = true;
  creep->shootObject = beam;
  // Limits the creep to a single beam during the test.
  creep->statsList[0].cooldown = 100;
  eng::GameObject* muzzle = Building().CreateObject("Muzzle", creep->transform());
  creep->shootPoint.emplace_back(muzzle->transform());
  Start();
  ASSERT_TRUE(RunUntil([&] { return !ShotsInFlight().empty(); }, 1));
  ShootObject* s = ShotsInFlight()[0];
  // The beam is a child of the muzzle and so of the creep, which is why hiding the creep hides the
  // beam as well.
  EXPECT_EQ(s->transform()->parent(), muzzle->transform());

  creep->gameObject()->SetActive(false);  // dies and goes back to its pool, the beam with it
  w.StepSeconds(1.5);
  EXPECT_FLOAT_EQ(tower->hp, 10);
  creep->gameObject()->SetActive(true);  // taken for a new life
  // One frame after the creep returns must be enough for the beam to notice it was cut off, end
  // and leave its parent.
  w.StepFrames(1);
  EXPECT_TRUE(Pooled(s)) << "the beam of the old life is gone";
  // Waits out a full beam time once more, in case the old beam would still deal its damage after
  // the return.
  w.StepSeconds(1.5);
  EXPECT_FLOAT_EQ(tower->hp, 10);
}

// --- relaunching a pooled copy -------------------------------------------------------------

TEST_F(ShootObjectTest, ARelaunchedCopyStartsClean) {
  Level();
  ShootObject* tmpl = Shot(Type::Projectile);
  tmpl->elevation = 0;
  tmpl->speed = 20;
  // The trail hangs on the template, so copies come with one of their own.
  eng::GameObject* trailObj = eng::Resources::TemplateStore().CreateObject("Trail", tmpl->transform());
  tmpl->trailList.emplace_back(trailObj->AddComponent<eng::TrailRenderer>());
  FakeUnit* src = Attacker();
  FakeUnit* creep = Creep(eng::Vec3(0, 0, 4));
  Start();

  ShootObject* first = Fire(tmpl, eng::Vec3(0), src, creep);
  ASSERT_TRUE(RunUntil([&] { return Pooled(first); }, 2));
  EXPECT_FLOAT_EQ(creep->hp, 7);
  EXPECT_GT(first->trailList[0]->positionCount(), 1) << "it streaked";

  // The pool hands its copies out in turn: take until the same copy comes again.
  ShootObject* again = nullptr;
  // Copies that are not the first one go straight back, so the pool moves on to the next; the
  // limit of three keeps the loop from running on if the copy never returns.
  for (int i = 0; i < 3 && again != first; ++i) {
    again = Take(tmpl, eng::Vec3(0, 0, -1));
    if (again != first) ObjectPoolManager::Unspawn(again->gameObject());
  }
  ASSERT_EQ(again, first);
  EXPECT_EQ(again->trailList[0]->positionCount(), 0) << "trails cleared on activation";
  // This form takes a unit and no attack, and must also clear the attack left from the first
  // flight.
  again->InitShoot(creep, nullptr);
  EXPECT_FALSE(again->attackInfo.has_value());
  ASSERT_TRUE(RunUntil([&] { return Pooled(again); }, 2));
  EXPECT_FLOAT_EQ(creep->hp, 7) << "a shot without an attack deals nothing";

  // Nothing to fly at: straight back to the pool.
  ShootObject* none = Take(tmpl, eng::Vec3(0));
  none->InitShoot(AttackInfo(), nullptr);
  // Checked without stepping a frame, so the return has to happen inside InitShoot.
  EXPECT_TRUE(Pooled(none));
  none = Take(tmpl, eng::Vec3(0));
  // The cast selects the overload that takes a unit.
  none->InitShoot(static_cast<Unit*>(nullptr), nullptr);
  EXPECT_TRUE(Pooled(none));
}

// --- arcs and degenerate flights -------------------------------------------------------------

struct ArcCase {
  Type type;
  float elevation, falloff, dist;
  // Degrees of pitch, where a negative angle points upward.
  float wantAngle;
};

class LaunchAngles : public ShootObjectTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(LaunchAngles, RiseWithTheArcAndStayFinite) {
  const ArcCase& c = GetParam();
  Level();
  ShootObject* s = Shot(c.type);
  s->elevation = c.elevation;
  s->falloffRange = c.falloff;
  // The two points differ only along z, so their distance is exactly dist. At 0 there is no
  // direction to take an angle from, and the result must still be finite.
  const float a = s->GetElevationAngle(eng::Vec3(1, 2, 3), eng::Vec3(1, 2, 3 + c.dist));
  EXPECT_TRUE(std::isfinite(a));
  EXPECT_NEAR(a, c.wantAngle, 1e-3f);
}

// With a falloff of 1 the arc of 2 is absent at distance 0.5, half there at 1 and complete at 10.
// With a falloff of 0 the full arc applies at once, as in -atan(2 / 4) = -26.5651.
INSTANTIATE_TEST_SUITE_P(
    Shots, LaunchAngles,
    ::testing::Values(ArcCase{Type::Projectile, 2, 1, 10, -11.3099f},  // -atan(2/10)
                      ArcCase{Type::Projectile, 2, 1, 0.5f, 0},        // no arc yet
                      ArcCase{Type::Projectile, 2, 1, 1, -45},         // half the arc: -atan(1/1)
                      ArcCase{Type::Projectile, 2, 1, 0, 0},
                      ArcCase{Type::Projectile, 2, 0, 4, -26.5651f},  // no falloff
                      ArcCase{Type::Projectile, 2, 0, 0, 0}, ArcCase{Type::Beam, 2, 1, 10, 0},
                      ArcCase{Type::Lightning, 2, 1, 10, 0}));

TEST_F(ShootObjectTest, AnArcingProjectileTakesItsTimeAndPeaksAboveTheLine) {
  Level();
  ShootObject* tmpl = Shot(Type::Projectile);
  FakeUnit* src = Attacker();
  FakeUnit* creep = Creep(eng::Vec3(0, 0, 10));
  FakeUnit* close = Creep(eng::Vec3(0, 0, -0.5f));
  Start();
  ShootObject* s = Fire(tmpl, eng::Vec3(0), src, creep);
  // Distance 10 at the fixture's speed gives 1 s, so that speed is 10.
  EXPECT_FLOAT_EQ(s->GetEta(), 1);
  EXPECT_FLOAT_EQ(s->GetEffElevation(), 2);
  float peak = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Samples the height on each poll, because the top of the arc is gone by the time the shot
        // lands.
        peak = std::max(peak, s->transform()->position().y);
        return Pooled(s);
      },
      3));
  EXPECT_GT(peak, 0.5f);
  EXPECT_FLOAT_EQ(creep->hp, 7);
  ShootObject* t = Fire(tmpl, eng::Vec3(0), src, close);
  // The creep stands 0.5 away, exactly at the limit where the arc begins, so the elevation is
  // still 0.
  EXPECT_FLOAT_EQ(t->GetEffElevation(), 0) << "no arc within half the falloff";
}

// Flights whose travel time cannot be computed as distance over speed: no distance to cover, or a
// speed that is zero or negative.
struct DegenerateCase {
  const char* name;
  float speed;
  eng::Vec3 from;
};

class DegenerateFlights : public ShootObjectTest, public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(DegenerateFlights, LandAtOnceWithTheirAttack) {
  const DegenerateCase& c = GetParam();
  Level();
  ShootObject* tmpl = Shot(Type::Projectile);
  tmpl->speed = c.speed;
  FakeUnit* src = Attacker();
  FakeUnit* creep = Creep(eng::Vec3(0, 0, 3));
  Start();
  ShootObject* s = Fire(tmpl, c.from, src, creep);
  // Two frames are all these shots get, so they may not wait for a time that is infinite or below
  // zero.
  w.StepFrames(2);
  EXPECT_TRUE(Pooled(s)) << c.name;
  EXPECT_FLOAT_EQ(creep->hp, 7) << c.name;
  const eng::Vec3 p = s->transform()->position();
  // A division by zero distance or speed would leave infinity or NaN in the position, and a pooled
  // copy would carry that along.
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Shots, DegenerateFlights,
                         ::testing::Values(DegenerateCase{"AtTheTargetPoint", 10, eng::Vec3(0, 0, 3)},
                                           DegenerateCase{"NoSpeed", 0, eng::Vec3(0)},
                                           DegenerateCase{"NegativeSpeed", -4, eng::Vec3(0)}));

}  // namespace
}  // namespace vorn
