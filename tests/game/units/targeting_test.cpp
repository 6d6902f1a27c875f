// Choosing targets: the five modes and their tie-breaks, several targets per attack, the field
// of view, line of sight, pruning of the list, and the broad-phase query held to a scan of
// every creep.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/animator.h"
#include "game/paths/path.h"
#include "game/units/unit_creep.h"
#include "tests/game/units/combat_test.h"

namespace vorn {
namespace {

using Mode = Unit::_TargetMode;
using test::FakeUnit;

// Puts fake towers and creeps at chosen spots in a small level, runs scans by hand and compares
// the targets with the units expected. Tests lay out the level, add units and call Start before
// the first scan. A scan begins with the list the unit already holds: entries that no longer
// qualify are dropped, the others stay, and free places are filled from the creeps in reach, or
// from the towers when the scanner is a creep. Tests that want a fresh choice therefore clear the
// list first. The last test runs two search methods from the same starting list and expects equal
// answers.
class TargetingTest : public test::CombatTest {};

// --- target modes -------------------------------------------------------------------------

struct Cand {
  float dist;  // from the tower, along a direction of its own
  // MostHP and LeastHP compare the sum of the two: 4 hp with 6 shield ties with 10 hp and no
  // shield.
  float hp = 10, sh = 0;
  // The smaller value wins under NearestToDestination. The fields below only settle a tie here, in
  // the order wp, subWp, distToTarget.
  float pathDist = 0;
  // The higher value wins for both, and subWp counts only between candidates with equal wp.
  int wp = 0, subWp = 0;
  // The smaller value wins; after this only the order of the candidates is left to decide.
  float distToTarget = 0;
};

struct ModeCase {
  const char* name;
  Mode mode;
  int count;  // targets per attack
  std::vector<Cand> cands;
  // Compared as a whole list, so the order counts as well as the choice. It is shorter than count
  // when there are too few candidates.
  std::vector<int> want;  // candidate indices in pick order
};

// GoogleTest finds this through argument-dependent lookup and prints the name instead of the bytes
// of the struct, so it has to stay in the namespace of ModeCase.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name;
}

class TargetModes : public TargetingTest, public ::testing::WithParamInterface<ModeCase> {};

// Each case is one scan from an empty list. An equal candidate must not replace an earlier one, so
// a later candidate has to be strictly better to be picked first.
TEST_P(TargetModes, PickTheBestByTheModeAndTheEarlierCandidateOnTies) {
  const ModeCase& c = GetParam();
  Level();
  FakeUnit* tower = Tower(eng::Vec3(0), 10, [&](FakeUnit& t, eng::GameObject&) {
    t.targetMode = c.mode;
    t.targetCountPerAttack = c.count;
  });
  // Made last first, so that the colliders' creation order is the reverse of the spawn order
  // that candidates keep.
  std::vector<FakeUnit*> creeps(c.cands.size());
  for (int i = static_cast<int>(c.cands.size()) - 1; i >= 0; --i) {
    const Cand& k = c.cands[static_cast<std::size_t>(i)];
    // Steps of 1.3 radians spread the creeps around the tower, at about 0, 74 and 149 degrees for
    // three of them. The sine and cosine form a unit vector, so the distance stays exactly what
    // the case asks for.
    const float a = static_cast<float>(i) * 1.3f;
    FakeUnit* cr = Creep(eng::Vec3(std::sin(a), 0, std::cos(a)) * k.dist, k.hp);
    // Numbers the creeps in the order of the case, not in the reversed order in which this loop
    // creates them: candidate 0 gets 1 although it is made last.
    cr->instanceID = i + 1;
    cr->sh = k.sh;
    cr->pathDist = k.pathDist;
    cr->wp = k.wp;
    cr->subWp = k.subWp;
    cr->distToTarget = k.distToTarget;
    creeps[static_cast<std::size_t>(i)] = cr;
  }
  Start(false);

  tower->ScanForTarget();
  std::vector<Unit*> want;
  for (int i : c.want) want.push_back(creeps[static_cast<std::size_t>(i)]);
  EXPECT_EQ(Targets(tower), want) << c.name;
}

// In GoalTieHigherWaypoint all routes are 3 long; candidate 0 falls out with wp 1 against 2, then
// subWp 1 beats 0 and candidate 2 wins. In StrongestShieldCountsTieFirst 4 + 6 equals 10 + 0, so
// the earlier one stays. StrongestWhenNoneHasAnyLeft has the sums -1, 0 and -2 and still expects a
// pick, so the search for the maximum must not start from a floor of zero.
INSTANTIATE_TEST_SUITE_P(
    Targeting, TargetModes,
    ::testing::Values(
        ModeCase{"GoalShortestRoute",
                 Mode::NearestToDestination,
                 1,
                 {{3, 10, 0, 5}, {4, 10, 0, 3}, {2, 10, 0, 4}},
                 {1}},
        ModeCase{"GoalTieHigherWaypoint",
                 Mode::NearestToDestination,
                 1,
                 {{3, 10, 0, 3, 1, 5}, {4, 10, 0, 3, 2, 0}, {2, 10, 0, 3, 2, 1}},
                 {2}},
        ModeCase{"GoalTieNearerItsPoint",
                 Mode::NearestToDestination,
                 1,
                 {{3, 10, 0, 3, 2, 1, 0.5f}, {4, 10, 0, 3, 2, 1, 0.2f}, {2, 10, 0, 3, 2, 1, 0.2f}},
                 {1}},
        ModeCase{"GoalFullTieFirst",
                 Mode::NearestToDestination,
                 1,
                 {{3, 10, 0, 3, 2, 1, 0.2f}, {4, 10, 0, 3, 2, 1, 0.2f}},
                 {0}},
        ModeCase{"GoalTwoInPickOrder",
                 Mode::NearestToDestination,
                 2,
                 {{3, 10, 0, 9}, {4, 10, 0, 3}, {2, 10, 0, 4}},
                 {1, 2}},
        ModeCase{"Nearest", Mode::NearestToSelf, 1, {{5}, {2}, {3}}, {1}},
        ModeCase{"NearestTwo", Mode::NearestToSelf, 2, {{5}, {2}, {3}}, {1, 2}},
        ModeCase{"StrongestShieldCountsTieFirst", Mode::MostHP, 1, {{2, 4, 6}, {3, 10, 0}, {4, 8, 0}}, {0}},
        ModeCase{"StrongestTwo", Mode::MostHP, 2, {{2, 4, 0}, {3, 10, 0}, {4, 8, 0}}, {1, 2}},
        ModeCase{"StrongestWhenNoneHasAnyLeft", Mode::MostHP, 1, {{2, 1, -2}, {3, 1, -1}, {4, 1, -3}}, {1}},
        ModeCase{"Weakest", Mode::LeastHP, 1, {{2, 10, 0}, {3, 4, 1}, {4, 7, 0}}, {1}},
        ModeCase{"WeakestTieFirst", Mode::LeastHP, 1, {{2, 6, 0}, {3, 5, 0}, {4, 5, 0}}, {1}},
        // Not more candidates than wanted: all of them in candidate order, whatever the mode.
        ModeCase{"AllWhenNoMoreThanWanted", Mode::NearestToSelf, 3, {{5}, {2}}, {0, 1}}));

// The tower part checks the spread of the random choice by counting; the attacker part checks that
// the mode field itself is changed by a scan that finds something.
TEST_F(TargetingTest, RandomPicksDistinctTargetsEvenlyAndACreepSwitchesToRandomForGood) {
  Level();
  FakeUnit* tower = Tower(eng::Vec3(0), 10, [](FakeUnit& t, eng::GameObject&) {
    t.targetMode = Mode::Random;
    t.targetCountPerAttack = 2;
  });
  std::vector<FakeUnit*> creeps;
  for (int i = 0; i < 4; ++i) creeps.push_back(Creep(eng::Vec3(static_cast<float>(i), 0, 2)));
  // A turret creep aiming at towers, authored "nearest to goal".
  FakeUnit* attacker = Creep(eng::Vec3(0, 0, -14));  // out of the tower's reach
  attacker->turret = true;
  // The tower is 14 away, so a range of 1 leaves the attacker without a candidate until the range
  // is raised to 15 below.
  attacker->statsList[0].attackRange = 1;
  Start(false);

  std::map<Unit*, int> picks;
  for (int n = 0; n < 400; ++n) {
    // Targets that still qualify would stay in the list, so without this the first pair would
    // simply be kept for all 400 rounds.
    tower->ClearTarget();
    tower->ScanForTarget();
    const std::vector<Unit*> got = Targets(tower);
    // Has to stop the test when it fails, because the next lines index both entries.
    ASSERT_EQ(got.size(), 2u);
    ASSERT_NE(got[0], got[1]);
    for (Unit* u : got) picks[u] += 1;
  }
  for (FakeUnit* c : creeps) {
    // Two of four are drawn each round, so a creep is expected in half of the 400 rounds, 200
    // times. The standard deviation is 10, which puts the limits six deviations away: a fair draw
    // practically never fails.
    EXPECT_GT(picks[c], 140) << "instance " << c->instanceID;
    EXPECT_LT(picks[c], 260) << "instance " << c->instanceID;
  }

  // Without a candidate the mode stays; with one it becomes Random and stays so.
  attacker->ScanForTarget();
  EXPECT_EQ(attacker->targetMode, Mode::NearestToDestination);
  attacker->statsList[0].attackRange = 15;
  attacker->ScanForTarget();
  EXPECT_EQ(Targets(attacker), std::vector<Unit*>{tower});
  EXPECT_EQ(attacker->targetMode, Mode::Random);
  // Takes the tower out of reach again, to show that the mode does not go back once the candidate
  // is lost.
  attacker->statsList[0].attackRange = 1;
  attacker->ScanForTarget();
  EXPECT_EQ(attacker->targetMode, Mode::Random);
}

// The first half steps through the modes, the second fills a list of two and then overwrites it
// with a single unit.
TEST_F(TargetingTest, CyclingTheModeWrapsAndSettingATargetReplacesTheList) {
  Level();
  FakeUnit* tower = Tower(eng::Vec3(0));
  FakeUnit* a = Creep(eng::Vec3(1, 0, 0));
  FakeUnit* b = Creep(eng::Vec3(2, 0, 0));
  Start(false);
  // The last step leads from Random back to NearestToDestination, so five calls cover every mode
  // and the wrap.
  const Mode order[] = {Mode::NearestToSelf, Mode::MostHP, Mode::LeastHP, Mode::Random,
                        Mode::NearestToDestination};
  for (Mode m : order) {
    tower->CycleTargetMode();
    EXPECT_EQ(tower->targetMode, m);
  }
  tower->targetCountPerAttack = 2;
  tower->ScanForTarget();
  EXPECT_EQ(Targets(tower).size(), 2u);
  // Both creeps are in the list at this point; b alone has to remain, not be added or moved to the
  // front.
  tower->SetAttackTarget(b);
  EXPECT_EQ(Targets(tower), std::vector<Unit*>{b});
  EXPECT_EQ(tower->GetTarget(), b);
  // Detection reaches to the rim of the creep, not its centre: the attack range of 5 plus the
  // radius of the creep asked about.
  EXPECT_FLOAT_EQ(tower->GetDetectionRange(a), 5 + 0.35f);
  tower->ClearTarget();
  EXPECT_FALSE(tower->HasTarget());
  EXPECT_EQ(tower->GetTarget(), nullptr);
}

// --- field of view ------------------------------------------------------------------------

struct FovCase {
  // All in degrees. dir is added to the tower's yaw to give the centre of the field, and
  // creepAngle is measured from +z towards +x, the same sense as a positive yaw.
  float fov, dir, towerYaw, creepAngle;
  bool kept;
  // The creep is 5 away on the ground, so a height of 5 puts it 45 degrees above the horizontal.
  float height = 0;  // of the creep above the tower
};

class FieldOfView : public TargetingTest, public ::testing::WithParamInterface<FovCase> {};

// The field is split evenly about its centre. With fov 90 and yaw 180, a creep at 170 is 10
// degrees off and kept, while one at 0 is 180 degrees off and dropped.
TEST_P(FieldOfView, KeepsCandidatesWithinHalfTheFieldOfTheTurnedFacing) {
  const FovCase& c = GetParam();
  Level();
  FakeUnit* tower = Tower(eng::Vec3(0), 10, [&](FakeUnit& t, eng::GameObject& go) {
    t.targetingFov = c.fov;
    t.targetingDir = c.dir;
    go.transform()->SetRotation(eng::math::Euler(0, c.towerYaw, 0));
  });
  const float a = c.creepAngle * eng::kDeg2Rad;
  // At 5 on the ground, or about 7.1 with a height of 5, the creep is well inside the range of 10,
  // so the angle alone decides.
  FakeUnit* creep = Creep(eng::Vec3(std::sin(a) * 5.0f, c.height, std::cos(a) * 5.0f));
  Start(false);
  tower->ScanForTarget();
  EXPECT_EQ(tower->GetTarget(), c.kept ? creep : nullptr)
      << "fov " << c.fov << " dir " << c.dir << " yaw " << c.towerYaw << " creep at " << c.creepAngle;
}

// A creep exactly at half the field, 45 of 90, is kept. A field of 0 means no limit, just like
// 360. For the raised creep half of 60 is less than its 45 degrees and half of 100 is more.
INSTANTIATE_TEST_SUITE_P(Targeting, FieldOfView,
                         ::testing::Values(FovCase{90, 0, 0, 45, true}, FovCase{90, 0, 0, 50, false},
                                           FovCase{90, 0, 0, -44, true}, FovCase{90, 0, 0, 180, false},
                                           FovCase{90, 90, 0, 90, true}, FovCase{90, 90, 0, 0, false},
                                           FovCase{90, 0, 180, 170, true}, FovCase{90, 0, 180, 0, false},
                                           FovCase{360, 0, 0, 180, true}, FovCase{0, 0, 0, 180, true},
                                           // The angle is taken in three dimensions: 45 degrees up.
                                           FovCase{60, 0, 0, 0, false, 5}, FovCase{100, 0, 0, 0, true, 5}));

// --- line of sight ------------------------------------------------------------------------

TEST_F(TargetingTest, AnObstacleBlocksLineOfSightButTowersAndCreepsDoNot) {
  Level();
  FakeUnit* tower = Tower(eng::Vec3(0), 10, [](FakeUnit& t, eng::GameObject&) {
    t.useLOSTargeting = true;
    t.targetMode = Mode::NearestToSelf;
  });
  // The nearest of the three at 3, against 6 and 7, so it would win this mode if the wall did not
  // rule it out.
  FakeUnit* nearBehindWall = Creep(eng::Vec3(0, 0, 3));
  FakeUnit* farClear = Creep(eng::Vec3(6, 0, 0));
  FakeUnit* farBehindTower = Creep(eng::Vec3(-7, 0, 0));
  eng::GameObject* wall = Building().CreateObject("Wall");
  wall->SetLayer(VORN::GetLayerObstacle());
  wall->transform()->SetPosition(eng::Vec3(0, 0, 1.5f));
  wall->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(2, 2, 0.2f));
  // Stands halfway along the line to the creep at -7, so a sight check that counted towers would
  // fail there.
  Tower(eng::Vec3(-3.5f, 0, 0));  // another tower in the way of the third creep
  Start(false);

  EXPECT_FALSE(tower->CheckTargetLOS(nearBehindWall));
  EXPECT_TRUE(tower->CheckTargetLOS(farBehindTower));
  tower->ScanForTarget();
  EXPECT_EQ(tower->GetTarget(), farClear);

  // A wall raised later drops the target; the one behind the tower is next.
  eng::GameObject* wall2 = w.scene().CreateObject("Wall2");
  wall2->SetLayer(VORN::GetLayerObstacle());
  wall2->transform()->SetPosition(eng::Vec3(3, 0, 0));
  wall2->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(0.2f, 2, 2));
  // The list is deliberately not cleared: the scan has to test the sight of the target it already
  // holds, not just that of new candidates.
  tower->ScanForTarget();
  EXPECT_EQ(tower->GetTarget(), farBehindTower);

  // Without line-of-sight targeting walls do not matter.
  tower->useLOSTargeting = false;
  // farBehindTower is still a valid target and would be kept, hiding the nearer creep.
  tower->ClearTarget();
  tower->ScanForTarget();
  EXPECT_EQ(tower->GetTarget(), nearBehindWall);
}

// The sight line starts inside the sphere of the tower's own platform and has to leave it, so that
// one collider must be ignored while others still count.
TEST_F(TargetingTest, ATowersOwnPlatformDoesNotBlockItsSight) {
  Level();
  FakeUnit* tower = Tower(eng::Vec3(0), 10, [](FakeUnit& t, eng::GameObject&) { t.useLOSTargeting = true; });
  // A one-node platform of its own around its aim point, as a tower off the grid has.
  eng::GameObject* own = Building().CreateObject("platform", tower->transform());
  own->SetLayer(VORN::GetLayerPlatform());
  own->AddComponent<eng::SphereCollider>()->SetRadius(1.5f);
  FakeUnit* creep = Creep(eng::Vec3(6, 0, 0));
  Start(false);
  EXPECT_TRUE(tower->CheckTargetLOS(creep));
  tower->ScanForTarget();
  EXPECT_EQ(tower->GetTarget(), creep);

  eng::GameObject* wall = w.scene().CreateObject("Wall");
  wall->SetLayer(VORN::GetLayerObstacle());
  // Beyond the platform's radius of 1.5 and short of the creep at 6, so the wall is a separate
  // thing in the way.
  wall->transform()->SetPosition(eng::Vec3(3, 0, 0));
  wall->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(0.2f, 2, 2));
  EXPECT_FALSE(tower->CheckTargetLOS(creep)) << "what is not its own still blocks";
}

TEST_F(TargetingTest, ACreepLargerThanTheQuerySlackIsFoundWhenInRange) {
  Level();
  FakeUnit* tower = Tower(eng::Vec3(0), 5);
  // 8 from the tower: in range with its radius of 4 (8 < 5 + 4), though its collider is
  // farther than range + 2.
  FakeUnit* big = Creep(eng::Vec3(8, 0, 0));
  big->unitRadius = 4;
  // 9.5 is more than 5 + 4, so the large radius must not let in creeps that are really out of
  // range.
  FakeUnit* beyond = Creep(eng::Vec3(0, 0, 9.5f));
  beyond->unitRadius = 4;
  Start(false);
  // The lookup by point and range must agree with the exhaustive one below, and both have to add
  // the radius of each creep to the range.
  EXPECT_EQ(Unit::CreepsWithinRange(eng::Vec3(0), 5, Unit::_TargetGroup::All), std::vector<Unit*>{big});
  tower->ScanForTarget();
  EXPECT_EQ(tower->GetTarget(), big);
  EXPECT_EQ(Unit::CreepsWithinRangeBruteForce(eng::Vec3(0), 5, Unit::_TargetGroup::All),
            std::vector<Unit*>{big});
}

// --- pruning ------------------------------------------------------------------------------

TEST_F(TargetingTest, PruningDropsTargetsOutOfRangeDestroyedOrGoneAndKeepsOnesAtTheEdge) {
  Level();
  // Room for five, so the count never pushes a target out: whatever is missing was rejected for a
  // reason of its own.
  FakeUnit* tower = Tower(eng::Vec3(0), 4, [](FakeUnit& t, eng::GameObject&) { t.targetCountPerAttack = 5; });
  // Range 4 + radius 0.5: 4.5 is the edge.
  FakeUnit* edge = Creep(eng::Vec3(4.5f, 0, 0));
  edge->unitRadius = 0.5f;
  FakeUnit* beyond = Creep(eng::Vec3(0, 0, 4.6f));
  beyond->unitRadius = 0.5f;
  FakeUnit* dead = Creep(eng::Vec3(1, 0, 0));
  FakeUnit* hidden = Creep(eng::Vec3(-1, 0, 0));
  FakeUnit* gone = Creep(eng::Vec3(0, 0, -1));
  FakeUnit* untargetable = Creep(eng::Vec3(0, 0, 1));
  untargetable->canBeTargeted = false;
  FakeUnit* live = Creep(eng::Vec3(2, 0, 2));
  Start(false);

  // A new candidate at exactly the edge is not found; an old target there stays.
  tower->ScanForTarget();
  // Four candidates for five places are all taken in spawn order, whatever the mode. untargetable
  // is in range but never a candidate.
  std::vector<Unit*> want{dead, hidden, gone, live};
  EXPECT_EQ(Targets(tower), want);

  tower->ClearTarget();
  // Written by hand because a scan would not admit edge or beyond. The four entries between edge
  // and live all have to go, so a loop that skips the neighbour of an erased entry would leave
  // some behind.
  for (Unit* u : std::vector<Unit*>{edge, dead, hidden, gone, beyond, live})
    tower->attackTargetList.emplace_back(u);
  dead->hp = 0;
  hidden->gameObject()->SetActive(false);
  // Taken off the active list before it is destroyed, so that the manager is not left holding it.
  // The pointer must not be dereferenced after the next frame.
  SpawnManager::RemoveActiveUnit(gone);
  w.scene().Destroy(gone->gameObject());
  w.StepFrames(1);  // the destruction takes effect
  // Consecutive bad entries are all dropped; nothing new is in range but the untargetable.
  tower->ScanForTarget();
  // The survivors keep their order. live is also a candidate and there are free places, so this
  // shows too that a held target is not added twice.
  want = {edge, live};
  EXPECT_EQ(Targets(tower), want);
}

// --- several targets and the target group ----------------------------------------------

TEST_F(TargetingTest, TargetGroupsKeepToFlyersOrWalkersAndCreepsTargetTowers) {
  Level();
  // Both towers have room for all three creeps, so only the group can keep one out.
  FakeUnit* air = Tower(eng::Vec3(0), 10, [](FakeUnit& t, eng::GameObject&) {
    t.group = Unit::_TargetGroup::Air;
    t.targetCountPerAttack = 3;
  });
  FakeUnit* ground = Tower(eng::Vec3(0, 0, 1), 10, [](FakeUnit& t, eng::GameObject&) {
    t.group = Unit::_TargetGroup::Ground;
    t.targetCountPerAttack = 3;
  });
  FakeUnit* walker = Creep(eng::Vec3(2, 0, 0));
  FakeUnit* flyer = Creep(eng::Vec3(3, 0, 0));
  flyer->flying = true;
  FakeUnit* attacker = Creep(eng::Vec3(-2, 0, 0));
  attacker->turret = true;
  // With room for three and only two towers, both are taken in spawn order and the result does not
  // depend on the mode.
  attacker->targetCountPerAttack = 3;
  attacker->targetMode = Mode::NearestToSelf;
  Start(false);

  air->ScanForTarget();
  ground->ScanForTarget();
  attacker->ScanForTarget();
  EXPECT_EQ(Targets(air), std::vector<Unit*>{flyer});
  std::vector<Unit*> want{walker, attacker};
  EXPECT_EQ(Targets(ground), want);
  want = {air, ground};
  EXPECT_EQ(Targets(attacker), want) << "a creep's candidates are towers";
}

// The search meets colliders, not units, so it has to map a collider to the unit above it, merge
// several of one unit and skip those that have none.
TEST_F(TargetingTest, AColliderOnAChildFindsItsUnitAndOneWithoutAUnitIsScenery) {
  Level();
  FakeUnit* tower = Tower(eng::Vec3(0), 5, [](FakeUnit& t, eng::GameObject&) {
    t.targetMode = Mode::NearestToSelf;
    t.targetCountPerAttack = 3;
  });
  eng::GameObject* rock = Building().CreateObject("Rock");  // on the creep layer, but no creep
  rock->SetLayer(VORN::GetLayerCreep());
  rock->transform()->SetPosition(eng::Vec3(1, 0, 0));
  rock->AddComponent<eng::SphereCollider>();
  eng::GameObject* go = Building().CreateObject("Rider");
  go->transform()->SetPosition(eng::Vec3(0, 0, 2));
  // The creep layer and the colliders are on this child, while the unit component sits on its
  // parent.
  eng::GameObject* body = Building().CreateObject("Body", go->transform());
  body->SetLayer(VORN::GetLayerCreep());
  body->AddComponent<eng::SphereCollider>();
  body->AddComponent<eng::SphereCollider>()->SetCenter(eng::Vec3(0, 1, 0));  // two colliders, one unit
  auto* rider = go->AddComponent<FakeUnit>();
  rider->creep = true;
  Start(false);
  tower->ScanForTarget();
  // There is room for three, so a rider counted once per collider would show up twice here.
  EXPECT_EQ(Targets(tower), std::vector<Unit*>{rider});
}

TEST_F(TargetingTest, ACreepThatReachedItsDestinationIsNoTargetWhileItCheers) {
  Level();
  FakeUnit* tower = Tower(eng::Vec3(0, 0, 2), 5);
  auto* path = Building().CreateObject("Path")->AddComponent<Path>();
  // The whole path lies within about 2.3 of the tower, whose range is 5, so the creep cannot drop
  // out of the list by walking away.
  for (float x : {-1.0f, 1.0f}) {
    eng::GameObject* wp = Building().CreateObject("wp");
    wp->transform()->SetPosition(eng::Vec3(x, 0, 0));
    path->waypointTList.emplace_back(wp->transform());
  }
  eng::GameObject* t = eng::Resources::TemplateStore().CreateObject("Runner");
  t->SetLayer(VORN::GetLayerCreep());
  t->AddComponent<eng::SphereCollider>();
  t->AddComponent<eng::Animator>();
  auto* tmpl = t->AddComponent<UnitCreep>();
  tmpl->animatorT = t->transform();
  tmpl->clipDestination.name = "Cheer";  // shown for a second before it leaves
  tmpl->clipDestination.length = 1;
  tmpl->pathOffsetMode = UnitCreep::_PathOffsetMode::None;
  Start();
  // Spawned after Start and given its path by Init before the spawn manager is told of it.
  auto* creep =
      ObjectPoolManager::Spawn(t, path->GetSpawnPoint(), eng::math::Identity())->GetComponent<UnitCreep>();
  creep->Init(0, path, -1, -1, true, false, nullptr, nullptr);
  SpawnManager::SubUnitSpawned(creep);

  tower->ScanForTarget();
  EXPECT_EQ(tower->GetTarget(), creep);
  ASSERT_TRUE(RunUntil([&] { return creep->HasLeftPlay(); }, 3));
  // Still active and alive, so neither a hidden object nor lost hp explains why the scan below
  // refuses it.
  EXPECT_TRUE(creep->gameObject()->activeInHierarchy());
  EXPECT_GT(creep->hp, 0);
  // Empties the list so that the scan is tested on finding the creep, not on keeping it.
  tower->ClearTarget();
  tower->ScanForTarget();
  EXPECT_FALSE(tower->HasTarget());
}

// --- the broad phase answers as a scan of every creep would ------------------------------

TEST_F(TargetingTest, BroadPhaseChoosesTheSameTargetsAsAScanOfEveryCreep) {
  Level();
  // A fixed seed builds the same world on every run, so a mismatch can be repeated.
  eng::Random::Seed(7);
  std::vector<FakeUnit*> towers;
  for (int i = 0; i < 40; ++i) {
    const eng::Vec3 p(eng::Random::Range(-30.0f, 30.0f), 0, eng::Random::Range(-30.0f, 30.0f));
    towers.push_back(Tower(p, eng::Random::Range(1.0f, 9.0f), [&](FakeUnit& t, eng::GameObject& go) {
      // Random is left out because the two scans would draw different numbers and could differ
      // without being wrong.
      t.targetMode = static_cast<Mode>(eng::Random::Range(0, 4));  // every mode but Random
      t.targetCountPerAttack = eng::Random::Range(1, 4);
      t.group = static_cast<Unit::_TargetGroup>(eng::Random::Range(0, 3));
      t.targetingFov = eng::Random::Value() < 0.3f ? 120.0f : 360.0f;
      go.transform()->SetRotation(eng::math::Euler(0, eng::Random::Range(0.0f, 360.0f), 0));
    }));
  }
  std::vector<FakeUnit*> creeps;
  for (int i = 0; i < 400; ++i) {
    const eng::Vec3 p(eng::Random::Range(-35.0f, 35.0f), eng::Random::Range(0.0f, 2.0f),
                      eng::Random::Range(-35.0f, 35.0f));
    FakeUnit* c = Creep(p, eng::Random::Range(1.0f, 20.0f));
    c->unitRadius = eng::Random::Range(0.1f, 1.0f);
    c->flying = eng::Random::Value() < 0.3f;
    c->canBeTargeted = eng::Random::Value() > 0.05f;
    // Whole numbers from 0 to 19 over 400 creeps give many equal routes, and the small ranges of
    // wp and subWp below carry ties further down the chain.
    c->pathDist = static_cast<float>(eng::Random::Range(0, 20));
    c->wp = eng::Random::Range(0, 3);
    c->subWp = eng::Random::Range(0, 3);
    c->distToTarget = eng::Random::Range(0.0f, 2.0f);
    creeps.push_back(c);
  }
  Start(false);
  // Set after Start, so both methods have to reject creeps without hp by themselves.
  for (int i = 0; i < 40; ++i) creeps[static_cast<std::size_t>(i)]->hp = 0;  // dying, still listed

  int chosen = 0;
  for (int round = 0; round < 3; ++round) {
    for (FakeUnit* t : towers) {
      // Held targets affect the result, so both methods have to begin with the same list.
      const std::vector<eng::Ref<Unit>> before = t->attackTargetList;
      t->ScanForTarget();
      const std::vector<Unit*> broad = Targets(t);
      t->attackTargetList = before;
      // Its list stays on the tower, so the second and third rounds begin with held targets, some
      // of which have moved out of reach.
      t->ScanForTargetBruteForce();
      ASSERT_EQ(broad, Targets(t)) << "tower " << t->instanceID << " round " << round;
      chosen += static_cast<int>(broad.size());
    }
    for (FakeUnit* c : creeps)  // everyone moves a little
      c->transform()->SetPosition(c->transform()->position() + eng::Vec3(eng::Random::Range(-2.0f, 2.0f), 0,
                                                                         eng::Random::Range(-2.0f, 2.0f)));
  }
  // Two empty lists are equal as well; this makes sure that the comparison had something to
  // compare.
  EXPECT_GT(chosen, 100) << "the worlds do fight";
}

}  // namespace
}  // namespace vorn
