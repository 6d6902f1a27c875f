// Creeps walking the network: offsets, waypoints, branches, destinations and loops, wave
// overrides, destruction and the creeps it spawns, stop-to-attack, and a clean start for every
// copy reused from the pool.

#include "game/units/unit_creep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/time/clock.h"
#include "tests/game/spawning/spawning_test.h"

namespace vorn {
namespace {

using Mode = SpawnManager::_SpawnCDType;
using Offset = UnitCreep::_PathOffsetMode;

// Walks creeps along small paths built in code and checks where they go, what they cost or pay,
// and what state they leave behind. Each test lays out its level with the SpawnWorld helpers,
// calls Wake once the paths exist, and then gets creeps from Walk or from a spawner. Time passes
// in two ways: StepUntil and direct Move calls step one creep's movement, while Run, RunUntil and
// StepFrames drive the world, which platform re-planning, waves, buffs and cooldowns need.
// Templates are configured before copies are walked, since the copies take their values from them.
class CreepTest : public test::SpawnWorld {
 protected:
  static float Dt() { return eng::Time::fixedDeltaTime(); }
  // Fixed steps of the creep alone (its movement), until pred holds.
  static bool StepUntil(UnitCreep* c, const std::function<bool()>& pred, int maxSteps = 5000) {
    // The condition is tested before each step, so one that already holds moves nothing. The step
    // limit makes a stuck creep fail the test instead of hanging it, and the last return looks
    // once more after the final step.
    for (int i = 0; i < maxSteps; ++i) {
      if (pred()) return true;
      c->Move(Dt());
    }
    return pred();
  }
};

// --- offsets ------------------------------------------------------------------------------------

struct OffsetCase {
  // Also becomes the test's name suffix, so it must be made of letters, digits or underscores.
  const char* name;
  std::vector<eng::Vec3> points;
  Offset mode;
  // At least 1 and less than the number of points, because the test also reads the point before
  // it.
  int atSection;         // the offset while walking to the point of this section
  eng::Vec3 wantOffset;  // for None and AlignToPath
};

// GoogleTest finds this overload by argument lookup and prints the case's name in failure output
// instead of its raw bytes.
void PrintTo(const OffsetCase& c, std::ostream* os) {
  *os << c.name;
}

class CreepOffsets : public CreepTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(CreepOffsets, TheOffsetFollowsTheWalkingDirection) {
  const OffsetCase& c = GetParam();
  Control();
  Towers(3);  // grid 3: offsets up to 1.35 are allowed
  Path* p = MakePath("P", c.points, {}, 1.0f);
  UnitCreep* t = Template("Grunt", 10, 2);
  t->pathOffsetMode = c.mode;
  Wake();
  UnitCreep* u = Walk(t, p);
  // The offset belongs to the section being walked, so it is read once the creep is heading for
  // that section's point.
  ASSERT_TRUE(StepUntil(u, [&] { return u->wpIdx == c.atSection; }));
  const eng::Vec3 o = u->GetPathOffsetV();
  EXPECT_NEAR(o.x, c.wantOffset.x, 1e-4f) << c.name;
  EXPECT_NEAR(o.y, c.wantOffset.y, 1e-4f) << c.name;
  EXPECT_NEAR(o.z, c.wantOffset.z, 1e-4f) << c.name;
  // Half way to that point it walks beside the line by the offset.
  const eng::Vec3 from = c.points[static_cast<std::size_t>(c.atSection - 1)];
  // For AlongPlusX the midpoint (5, 0, 0) plus the offset gives (5, 0, 1); for the corner it is
  // (4, 0, 1). The 0.2 tolerance allows for the creep moving in steps that need not land on the
  // spot.
  const eng::Vec3 to = c.points[static_cast<std::size_t>(c.atSection)];
  ASSERT_TRUE(StepUntil(u, [&] { return eng::math::Distance(Pos(u), (from + to) * 0.5f + o) < 0.2f; }))
      << c.name << ": walks at the offset";
}

// The expected offset is the walking direction turned a quarter: (x, z) becomes (-z, x), so +x
// gives +z and +z gives -x. At the corner the offsets of both legs, (0, 1) and (-1, 0), add up to
// (-1, 1), which keeps the creep one unit away from either leg.
INSTANTIATE_TEST_SUITE_P(
    Creep, CreepOffsets,
    ::testing::Values(
        OffsetCase{"AlongPlusX", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, Offset::AlignToPath, 1, {0, 0, 1}},
        OffsetCase{"AlongMinusX", {{0, 0, 0}, {-10, 0, 0}, {-20, 0, 0}}, Offset::AlignToPath, 1, {0, 0, -1}},
        OffsetCase{"AlongPlusZ", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, Offset::AlignToPath, 1, {-1, 0, 0}},
        // Walking to the corner at (10, 0, 0), then on along +z: the mitre is 1.4142 long.
        OffsetCase{
            "RightAngleCorner", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, Offset::AlignToPath, 1, {-1, 0, 1}},
        OffsetCase{"NoOffset", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, Offset::None, 1, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<OffsetCase>& i) { return std::string(i.param.name); });

TEST_F(CreepTest, SimpleOffsetsStayWithinThePathsOffsetAndIsFixed) {
  Control();
  Path* p = MakePath("P", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, {}, 0.4f);
  UnitCreep* t = Template("Grunt", 10, 2);
  t->pathOffsetMode = Offset::Simple;
  Wake();
  bool varied = false;
  eng::Vec3 first(0);
  for (int i = 0; i < 20; ++i) {
    UnitCreep* u = Walk(t, p);
    const eng::Vec3 o = u->GetPathOffsetV();
    EXPECT_LE(std::abs(o.x), 0.4f);
    EXPECT_LE(std::abs(o.z), 0.4f);
    EXPECT_EQ(o.y, 0);
    EXPECT_EQ(Pos(u), eng::Vec3(0) + o) << "placed at the start plus its offset";
    // Heading for point 2 means the corner at point 1 is behind it, where an AlignToPath offset
    // would have changed.
    StepUntil(u, [&] { return u->wpIdx == 2; });
    EXPECT_EQ(u->GetPathOffsetV(), o) << "kept round the corner";
    if (i == 0) first = o;
    // Each later offset is compared with the first. One difference in the 20 walks is enough,
    // since a single pair of random draws proves little.
    varied = varied || o != first;
    ObjectPoolManager::Unspawn(u->gameObject());
  }
  EXPECT_TRUE(varied);
}

TEST_F(CreepTest, TheOffsetIsClampedByTheGridSize) {
  Control();
  Towers(1);
  Path* p = MakePath("P", {{0, 0, 0}, {10, 0, 0}}, {}, 1.0f);
  UnitCreep* t = Template("Grunt", 10, 2);
  t->pathOffsetMode = Offset::AlignToPath;
  Wake();
  UnitCreep* u = Walk(t, p);
  // The path asks for 1.0, but a grid size of 1 allows 0.45, the same ratio as 1.35 for a grid
  // size of 3.
  EXPECT_FLOAT_EQ(u->GetPathOffset(), 0.45f);
}

TEST_F(CreepTest, APointCloserThan5cmIsPassedWithoutMoving) {
  Control();
  Path* p = MakePath("P", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  Wake();
  UnitCreep* u = Walk(Template("Grunt", 10, 2), p);
  u->Move(Dt());  // reaches the first point at once (it stands on it)
  ASSERT_EQ(u->wpIdx, 1);
  // Four centimetres short of the point at x = 10, so inside the 5 cm limit. The next Move spends
  // its step on switching targets, and the one after walks 2 * Dt towards x = 20.
  u->transform()->SetPosition(eng::Vec3(9.96f, 0, 0));
  u->Move(Dt());
  EXPECT_EQ(Pos(u), eng::Vec3(9.96f, 0, 0)) << "no step taken";
  EXPECT_EQ(u->wpIdx, 2) << "but the next point is the target now";
  u->Move(Dt());
  EXPECT_NEAR(Pos(u).x, 9.96f + 2 * Dt(), 1e-4f);
}

TEST_F(CreepTest, ASlowLargerThanTheSpeedStopsTheCreepButNeverWalksItBack) {
  Control();
  Path* p = MakePath("P", {{0, 0, 0}, {10, 0, 0}});
  Wake();
  UnitCreep* u = Walk(Template("Grunt", 10, 0.8f), p);
  // Passes the first waypoint, which the creep stands on, so that the steps below have the point
  // at x = 10 as their target.
  u->Move(Dt());
  u->transform()->SetPosition(eng::Vec3(5, 0, 0));
  u->activeEffectMod.stats.speed = -1;  // as a modifier slow of -1 would
  EXPECT_LT(u->GetSpeed(), 0) << "the getter itself is not clamped";
  // Ten steps at an unclamped negative speed would carry the creep towards x = 0, so Move itself
  // has to treat the speed as zero.
  for (int i = 0; i < 10; ++i) u->Move(Dt());
  EXPECT_EQ(Pos(u), eng::Vec3(5, 0, 0));
}

// --- branches, destinations, loops -----------------------------------------------------------------

TEST_F(CreepTest, AtABranchWalkersTakeTheShortestOpenRouteAndFlyersTheirOwn) {
  Control();
  Towers(1);
  Grid(false, AStar::_Smoothing::None, true);
  // North crosses a platform whose grid route a wall of towers lengthens; South is straight
  // but longer as the crow flies.
  BuildPlatform* plat = Platform({8, 0, 4}, 5, 5);
  Path* north =
      MakePathVia("North", {Marker({4, 0, 4}), plat->transform(), Marker({12, 0, 4}), Marker({16, 0, 0})});
  Path* south = MakePath("South", {{4, 0, -6}, {12, 0, -6}, {16, 0, 0}});
  Path* start = MakePath("Start", {{-4, 0, 0}, {0, 0, 0}}, {north, south});
  UnitCreep* grunt = Template("Grunt", 10, 4);
  UnitCreep* bat = Template("Bat", 10, 4);
  bat->flying = true;
  Wake();
  // Index 0 is North, the first entry in Start's list of next paths. Measured along its waypoints
  // it is about 8 + 5.7 = 13.7 long, against 8 + 7.2 = 15.2 for South.
  EXPECT_EQ(start->nextShortestIdx, 0);
  // A wall across the platform but for one corner gap: the walking route gets long.
  for (NodeTD& n : plat->GetNodeGraph())
    if (std::abs(n.pos.x - 8) < 0.1f && n.pos.z < 6) Block(plat, n.ID);
  // Re-planning happens a frame after the towers are placed, so the new index cannot be read
  // straight away.
  w.StepFrames(2);
  ASSERT_EQ(start->nextShortestIdx, 1) << "south is now shorter to walk";
  EXPECT_EQ(start->nextShortestIdxBypass, 0) << "flying choice is made at set-up";

  UnitCreep* g = Walk(grunt, start);
  UnitCreep* b = Walk(bat, start);
  ASSERT_TRUE(StepUntil(g, [&] { return g->path.get() != start; }));
  ASSERT_TRUE(StepUntil(b, [&] { return b->path.get() != start; }));
  EXPECT_EQ(g->path.get(), south);
  EXPECT_EQ(b->path.get(), north);
  EXPECT_EQ(g->GetPrevPathList().size(), 1u);
  EXPECT_EQ(g->GetPrevPathList().front().get(), start);
  // On the platform the flyer follows the straight line, not the grid route.
  ASSERT_TRUE(StepUntil(b, [&] { return b->wpIdx == 1; }));
  // A walker's route would also hold points for the cells it crosses.
  EXPECT_EQ(b->GetSubPath().size(), 2u) << "entry and exit of the platform";
}

struct DestCase {
  const char* name;
  bool loop;
  // Matters together with loop: the creep either jumps to the first waypoint or walks back to it.
  bool warp;
};

void PrintTo(const DestCase& c, std::ostream* os) {
  *os << c.name;
}

class CreepDestinations : public CreepTest, public ::testing::WithParamInterface<DestCase> {};

TEST_P(CreepDestinations, AnEndCostsLifeAndALoopWalksAgain) {
  const DestCase& c = GetParam();
  GameControl* gc = Control(20);
  Bank();
  Path* p = MakePath("P", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
  p->loop = c.loop;
  p->warpToStart = c.warp;
  UnitCreep* t = Template("Grunt", 10, 4);
  // Two lives per arrival makes the steps easy to tell apart: 20, then 18, then 16 after a second
  // lap.
  t->lifeLostOnDestination = 2;
  // The creep comes from a wave and not from Walk, because the test also checks the wave's clean
  // and cleared state.
  Spawner(Mode::Spawned, {WaveOf({Sub(t, 1, 1, p)})});
  Wake();
  SpawnManager::Spawn();
  w.StepFrames(2);
  ASSERT_EQ(Live().size(), 1u);
  UnitCreep* u = Live().front();
  ASSERT_TRUE(RunUntil([&] { return gc->life < 20; }, 5));
  EXPECT_EQ(gc->life, 18);
  const Wave& wave = SpawnManager::instance->waveList[0];
  // One arrival is enough to make the wave no longer clean, even if the creep loops and stays in
  // play.
  EXPECT_FALSE(wave.clean);
  if (!c.loop) {
    EXPECT_TRUE(Live().empty());
    EXPECT_FALSE(u->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_FALSE(u->path);
    EXPECT_TRUE(p->GetCreepOnPath().empty());
    EXPECT_EQ(SpawnManager::GetCreepArrivedCount(), 1);
    EXPECT_TRUE(wave.IsCleared());
    return;
  }
  EXPECT_EQ(Live().size(), 1u);
  EXPECT_TRUE(u->gameObject()->activeSelf());
  EXPECT_EQ(u->path.get(), p);
  if (c.warp) {
    EXPECT_LT(eng::math::Distance(Pos(u), {0, 0, 0}), 0.3f) << "jumped to the first waypoint";
  } else {
    // The end at (4, 0, 4) is about 5.66 from the start, so a distance above 5 means the creep has
    // hardly left it.
    EXPECT_GT(eng::math::Distance(Pos(u), {0, 0, 0}), 5) << "still at the end";
    // It walks back to the first waypoint, then round again.
    ASSERT_TRUE(RunUntil([&] { return eng::math::Distance(Pos(u), {0, 0, 0}) < 0.1f; }, 3));
  }
  // A lap is 8 units, or 2 s at speed 4. Even with the walk back of about 1.4 s it fits well into
  // the 6 s allowed.
  ASSERT_TRUE(RunUntil([&] { return gc->life < 18; }, 6)) << "every lap costs life";
  EXPECT_EQ(gc->life, 16);
}

INSTANTIATE_TEST_SUITE_P(Creep, CreepDestinations,
                         ::testing::Values(DestCase{"End", false, false},
                                           DestCase{"LoopWalkBack", true, false},
                                           DestCase{"LoopWarp", true, true}),
                         [](const ::testing::TestParamInfo<DestCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(CreepTest, WithoutAnOpenNextPathTheCreepWaitsAtTheEndOfItsPath) {
  Control();
  Path* loopy = MakePath("Loopy", {{10, 0, 0}, {12, 0, 0}});
  Path* a = MakePath("A", {{0, 0, 0}, {5, 0, 0}}, {loopy});
  Wake();
  UnitCreep* u = Walk(Template("Grunt", 10, 4), a);
  // Set by hand after Wake, so it replaces the index chosen at set-up and stands for a level whose
  // onward routes are all shut.
  a->nextShortestIdx = -1;  // no open route beyond
  for (int i = 0; i < 200; ++i) u->Move(Dt());
  EXPECT_EQ(u->path.get(), a);
  // Just above the 5 cm at which a point counts as reached, so the creep may stop slightly short
  // of the end.
  EXPECT_LT(eng::math::Distance(Pos(u), {5, 0, 0}), 0.06f);
  a->nextShortestIdx = 0;
  ASSERT_TRUE(StepUntil(
      u, [&] { return u->path.get() == loopy; }, 50))
      << "goes on once the way opens";
}

TEST_F(CreepTest, OnASinglePointStartPathTheCreepFacesTheNextPath) {
  Control();
  Path* on = MakePath("On", {{0, 0, 10}, {0, 0, 20}});
  Path* gate = MakePath("Gate", {{0, 0, 0}}, {on});
  Wake();
  UnitCreep* u = Walk(Template("Grunt", 10, 4), gate);
  // A lone point gives no direction of its own. The next path starts at (0, 0, 10), so the creep
  // placed at the origin has to look along +z.
  const eng::Vec3 f = u->transform()->forward();
  EXPECT_NEAR(f.z, 1, 1e-4f);
  ASSERT_TRUE(StepUntil(
      u, [&] { return u->path.get() == on; }, 20));
}

// --- towers on the platform: re-route, turn back, placement ----------------------------------------

class CreepPlatformTest : public CreepTest {
 protected:
  // Start forks into Plat (across a 7 x 3 platform at x 6..12) and Around (longer, plain).
  void Build() {
    // The calls keep an order: the control, bank, tower and grid settings come first, the paths
    // need the platform's transform, and Start needs both of its branches. Wake comes last, when
    // the level is complete.
    Control(100);
    Bank();
    Towers(1);
    Grid(false, AStar::_Smoothing::None, true);
    plat = Platform({9, 0, 0}, 7, 3);
    platPath =
        MakePathVia("Plat", {Marker({4, 0, 0}), plat->transform(), Marker({14, 0, 0}), Marker({18, 0, 0})});
    around = MakePath("Around", {{4, 0, -10}, {14, 0, -10}, {18, 0, 0}});
    // The order gives the indices the tests rely on: 0 is Plat, 1 is Around. Plat is about 14 long
    // and Around about 10 + 10.8 = 20.8, so Plat is preferred until it is cut.
    start = MakePath("Start", {{-6, 0, 0}, {0, 0, 0}}, {platPath, around});
    grunt = Template("Grunt", 10, 3);
    Wake();
  }
  // Returns the IDs of the nodes across the platform at this x. The platform is three nodes deep,
  // so blocking a whole column cuts it from side to side. Build must have run, since plat is null
  // before.
  std::vector<int> Column(float x) {
    std::vector<int> ids;
    for (const NodeTD& n : plat->GetNodeGraph())
      if (std::abs(n.pos.x - x) < 0.1f) ids.push_back(n.ID);
    return ids;
  }
  BuildPlatform* plat = nullptr;
  Path* platPath = nullptr;
  Path* around = nullptr;
  Path* start = nullptr;
  // A template to pass to Walk, not a creep on the path.
  UnitCreep* grunt = nullptr;
};

TEST_F(CreepPlatformTest, ATowerOnTheRouteMakesCreepsOnThePlatformTakeANewRoute) {
  Build();
  UnitCreep* u = Walk(grunt, start);
  ASSERT_TRUE(RunUntil([&] { return u->path.get() == platPath && u->wpIdx == 1 && u->subWpIdx >= 2; }, 10));
  // A copy, because GetSubPath returns a reference and the route it refers to is about to change.
  const std::vector<eng::Vec3> before = u->GetSubPath();
  ASSERT_GE(before.size(), 5u) << "a straight route across the cells";
  // A tower on a route point ahead of the creep.
  const eng::Vec3 ahead = before[static_cast<std::size_t>(u->subWpIdx + 1)];
  Block(plat, plat->GetNearestNode(ahead, 0)->ID);
  w.StepFrames(2);  // the platform re-plans a frame later
  const std::vector<eng::Vec3>& after = u->GetSubPath();
  EXPECT_NE(after, before);
  for (const eng::Vec3& pt : after)
    EXPECT_GT(eng::math::Distance(pt, ahead), 0.1f) << "the new route avoids it";
  // The other two rows stay open, so the creep can go round the tower and has no reason to turn
  // back.
  EXPECT_FALSE(u->reverse);
  ASSERT_TRUE(RunUntil([&] { return u->path.get() == platPath && u->wpIdx >= 2; }, 10)) << "it crosses";
}

TEST_F(CreepPlatformTest, CuttingThePlatformTurnsCreepsBackToTheOtherBranch) {
  Build();
  UnitCreep* onPlat = Walk(grunt, start);
  // At speed 3 this puts the second creep about 4.8 units behind the first. When the first is at x
  // = 7.5 the second is near x = 2.7, past Start's end but still short of Plat's first point at x
  // = 4, which is why it is expected in section 0.
  Run(1.6);
  UnitCreep* early = Walk(grunt, start);
  ASSERT_TRUE(RunUntil(
      [&] { return onPlat->path.get() == platPath && onPlat->wpIdx == 1 && Pos(onPlat).x >= 7.5f; }, 10));
  ASSERT_EQ(early->path.get(), platPath);
  ASSERT_EQ(early->wpIdx, 0);
  // A wall ahead of the first creep cuts the platform.
  for (int id : Column(11)) Block(plat, id);
  w.StepFrames(2);
  EXPECT_TRUE(platPath->IsBlocked());
  EXPECT_EQ(start->nextShortestIdx, 1);
  // The second creep has so little of Plat behind it that it may already have changed back to
  // Start, so either outcome is accepted.
  EXPECT_TRUE(early->reverse || early->path.get() == start) << "in section 0: turned back";
  EXPECT_TRUE(onPlat->reverse) << "no way out ahead: turned back";
  // Both walk back onto Start, resume forward and take Around to its end.
  ASSERT_TRUE(RunUntil([&] { return onPlat->path.get() == around && early->path.get() == around; }, 20));
  EXPECT_FALSE(onPlat->reverse);
  EXPECT_FALSE(early->reverse);
  // The one entry is Start, walked a second time before the creep took Around.
  EXPECT_EQ(onPlat->GetPrevPathList().size(), 1u) << "Plat left the walked list when it was walked back";
  ASSERT_TRUE(
      RunUntil([&] { return !onPlat->gameObject()->activeSelf() && !early->gameObject()->activeSelf(); }, 20))
      << "both arrive";
}

TEST_F(CreepPlatformTest, ACreepPastTheCutWalksOnUntouched) {
  Build();
  UnitCreep* u = Walk(grunt, start);
  ASSERT_TRUE(RunUntil([&] { return u->path.get() == platPath && u->wpIdx == 2; }, 10));
  const std::vector<eng::Vec3> before = u->GetSubPath();
  // Column 8 is behind the creep, which is already heading for the point after the platform. The
  // path is cut, but the rest of its walk is not.
  for (int id : Column(8)) Block(plat, id);
  w.StepFrames(2);
  EXPECT_FALSE(u->reverse);
  EXPECT_EQ(u->GetSubPath(), before);
}

TEST_F(CreepPlatformTest, FlyersCrossACutPlatformWithoutTurningBack) {
  Build();
  UnitCreep* batT = Template("Bat", 10, 3);
  batT->flying = true;
  UnitCreep* b = Walk(batT, start);
  ASSERT_TRUE(RunUntil([&] { return b->path.get() == platPath; }, 10));
  for (int id : Column(11)) Block(plat, id);
  w.StepFrames(2);
  // Makes sure the cut took effect; otherwise a flyer that keeps going would prove nothing.
  ASSERT_TRUE(platPath->IsBlocked());
  EXPECT_FALSE(b->reverse) << "its straight line is not cut";
  ASSERT_TRUE(RunUntil([&] { return !b->gameObject()->activeSelf(); }, 10)) << "it arrives at Plat's end";
}

TEST_F(CreepTest, TurnedBackOnAStartPathItWaitsAtTheStartUntilTheWayOpens) {
  Control();
  Path* p = MakePath("P", {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
  Wake();
  UnitCreep* u = Walk(Template("Grunt", 10, 4), p);
  ASSERT_TRUE(StepUntil(u, [&] { return u->wpIdx == 2; }));
  // Set by hand in place of a real cut. Reverse leaves the creep walking back as long as this
  // stays false, and the first Move after it becomes true turns it forward again.
  p->hasValidDestination = false;
  u->Reverse();
  for (int i = 0; i < 300; ++i) u->Move(Dt());  // back past the first point, with nowhere further
  EXPECT_TRUE(u->reverse);
  EXPECT_EQ(u->path.get(), p);
  EXPECT_EQ(u->wpIdx, 0);
  EXPECT_LT(eng::math::Distance(Pos(u), {0, 0, 0}), 0.06f);
  p->hasValidDestination = true;
  u->Move(Dt());
  EXPECT_FALSE(u->reverse);
  ASSERT_TRUE(StepUntil(
      u, [&] { return u->wpIdx == 2; }, 200))
      << "walks on";
}

TEST_F(CreepTest, ACreepTurnedBackTwiceTurnsOnce) {
  Control();
  Towers(3);
  Path* p = MakePath("P", {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}}, {}, 1.0f);
  UnitCreep* t = Template("Grunt", 10, 2);
  t->pathOffsetMode = Offset::AlignToPath;
  Wake();
  UnitCreep* u = Walk(t, p);
  ASSERT_TRUE(StepUntil(u, [&] { return u->wpIdx == 3; }));
  p->hasValidDestination = false;  // as a cut further on would make it
  u->Reverse();
  EXPECT_TRUE(u->reverse);
  EXPECT_EQ(u->wpIdx, 2) << "heads back to the previous point";
  // The sign flips with the direction. Walking along -x, an offset of +1 would lie at -z, so -1
  // keeps the creep at +z, the side it was on before. A second flip would move it across the line.
  EXPECT_FLOAT_EQ(u->GetPathOffset(), -1);
  u->Reverse();
  EXPECT_EQ(u->wpIdx, 2);
  EXPECT_FLOAT_EQ(u->GetPathOffset(), -1);
  ASSERT_TRUE(StepUntil(u, [&] { return u->wpIdx == 1; }));
  EXPECT_NEAR(u->GetPathOffsetV().z, 1, 1e-4f) << "walking back along -x it keeps to the same side (+z)";
}

TEST_F(CreepPlatformTest, APlacementThatWouldTrapACreepBetweenTwoCutsIsRefused) {
  // Plat2 crosses two platforms (sections 1 and 3). The first is cut while a creep stands
  // between them; cutting the second would trap it. A creep past the second does not mind.
  Control(100);
  Bank();
  Towers(1);
  Grid(false, AStar::_Smoothing::None, true);
  BuildPlatform* p1 = Platform({7, 0, 0}, 3, 3);
  BuildPlatform* p2 = Platform({15, 0, 0}, 3, 3);
  // The waypoints give the section numbers used below: 0 is the marker at x = 4, 1 is p1, 2 is the
  // marker at x = 11, 3 is p2, and 4 and 5 are the markers at 19 and 22.
  Path* two = MakePathVia("Two", {Marker({4, 0, 0}), p1->transform(), Marker({11, 0, 0}), p2->transform(),
                                  Marker({19, 0, 0}), Marker({22, 0, 0})});
  Path* other = MakePath("Other", {{4, 0, -10}, {22, 0, -10}});
  Path* s = MakePath("S", {{-4, 0, 0}, {0, 0, 0}}, {two, other});
  UnitCreep* t = Template("Grunt", 10, 3);
  Wake();
  UnitCreep* u = Walk(t, s);
  ASSERT_TRUE(RunUntil([&] { return u->path.get() == two && u->wpIdx == 2; }, 10));
  std::vector<int> col1;
  for (const NodeTD& n : p1->GetNodeGraph())
    if (std::abs(n.pos.x - 7) < 0.1f) col1.push_back(n.ID);
  // Blocks the middle column of the first platform, which shuts the way back for a creep in
  // section 2.
  for (int id : col1) Block(p1, id);
  w.StepFrames(2);
  ASSERT_TRUE(two->IsSecBlocked(1));
  ASSERT_FALSE(u->reverse) << "it stands past the cut";

  std::vector<int> col2;
  for (const NodeTD& n : p2->GetNodeGraph())
    if (std::abs(n.pos.x - 15) < 0.1f) col2.push_back(n.ID);
  ASSERT_EQ(col2.size(), 3u);
  // Two of the three nodes leave one gap, so the second platform can still be crossed and the
  // third node decides whether it is cut.
  Block(p2, col2[0]);
  Block(p2, col2[1]);
  w.StepFrames(2);
  // Asks about the node without placing anything. That is why the same question can be put again
  // below, where the creep's position alone has changed the answer.
  EXPECT_FALSE(p2->CheckForNode(col2[2])) << "the creep in section 2 would be trapped";

  ASSERT_TRUE(RunUntil([&] { return u->path.get() == two && u->wpIdx == 4; }, 10));
  EXPECT_TRUE(p2->CheckForNode(col2[2])) << "past the second platform it is free";
}

// --- overrides, destruction, spawning --------------------------------------------------------------

TEST_F(CreepTest, WaveOverridesAreUndoneBeforeTheNextUse) {
  Control();
  Path* p = MakePath("P", {{0, 0, 0}, {10, 0, 0}});
  UnitCreep* t = Template("Grunt", 100, 4, {5, 0});
  Wake();
  UnitCreep* u = Walk(t, p);
  u->SetHP(300);
  // A value of zero or less means no override, so the template's speed of 4 stays.
  u->SetSpeed(-1);
  std::vector<int> bounty{9, 9};
  u->SetRscGainOnDestroy(&bounty);
  EXPECT_FLOAT_EQ(u->statsList[0].hp, 300);
  EXPECT_FLOAT_EQ(u->statsList[0].speed, 4);
  EXPECT_EQ(u->rscGainOnDestroyed, bounty);
  u->SetHP(-1);
  EXPECT_FLOAT_EQ(u->statsList[0].hp, 100) << "a value <= 0 restores the template's";
  // Overrides the hit points again so that ResetHP has something to undo.
  u->SetHP(50);
  u->ResetHP();
  u->ResetRscGainOnDestroy();
  EXPECT_FLOAT_EQ(u->statsList[0].hp, 100);
  EXPECT_EQ(u->rscGainOnDestroyed, std::vector<int>({5, 0}));
}

TEST_F(CreepTest, DestructionPaysTheBountyEveryTimeAndLifeByChance) {
  GameControl* gc = Control(10);
  Bank({0, 0});
  Path* p = MakePath("P", {{0, 0, 0}, {100, 0, 0}});
  UnitCreep* t = Template("Beetle", 10, 1, {3, 1});
  t->lifeGainedOnDestroyedChance = 0.3f;
  t->lifeGainedOnDestroyed = 1;
  Wake();
  const int n = 1000;
  for (int i = 0; i < n; ++i) {
    UnitCreep* u = Walk(t, p);
    // Over six rounds the two flags take each of their four combinations, so the bounty is shown
    // not to depend on either.
    u->Destroyed(i % 2 == 0, i % 3 == 0);
    EXPECT_FALSE(u->gameObject()->activeSelf());
    EXPECT_TRUE(p->GetCreepOnPath().empty());
  }
  EXPECT_EQ(Gold(), 3 * n) << "by attack or not";
  EXPECT_EQ(RscManager::GetResourceList()[1], n);
  const int gained = gc->life - 10;
  // A chance of 0.3 over 1000 creeps gives 300 on average with a standard deviation of about 14.5,
  // so the bounds lie more than three deviations away on both sides.
  EXPECT_GT(gained, 250);
  EXPECT_LT(gained, 350);
}

TEST_F(CreepTest, ADestroyedCreepIsDestroyedOnce) {
  Control(10);
  Bank({0, 0});
  Path* p = MakePath("P", {{0, 0, 0}, {100, 0, 0}});
  UnitCreep* t = Template("Grunt", 10, 1, {4, 0});
  Wake();
  UnitCreep* u = Walk(t, p);
  u->Destroyed(true, true);
  // The second call has to find the creep already gone. If it paid again the gold would be 8.
  u->Destroyed(true, true);
  EXPECT_EQ(Gold(), 4);
}

TEST_F(CreepTest, SpawnedCreepsTakeTheParentsWalkAndTheirOverrides) {
  struct Case {
    const char* name;
    // Positive multipliers apply to the parent's values: 80 hit points, speed 2 and bounty 20 at
    // 0.5 give 40, 1 and 10. At -1 the spawned template keeps its own 8, 3 and 2. In the last case
    // 20 * 0.125 is 2.5, which rounds to 2.
    float mulHP, mulSpd, mulRsc;
    float wantHP, wantSpeed;
    std::vector<int> wantBounty;
  };
  const std::vector<Case> cases = {
      {"halves", 0.5f, 0.5f, 0.5f, 40, 1, {10, 0}},
      {"template values", -1, -1, -1, 8, 3, {2, 0}},
      {"quarter, bounty rounded half to even", 0.25f, 2, 0.125f, 20, 4, {2, 0}},
  };
  Control();
  Bank({0, 0});
  Path* end = MakePath("End", {{10, 0, 5}, {20, 0, 5}});
  Path* p = MakePath("P", {{0, 0, 0}, {5, 0, 0}}, {end});
  UnitCreep* spider = Template("Spider", 8, 3, {2, 0});
  UnitCreep* mother = Template("Mother", 80, 2, {20, 0});
  mother->spawnOnDestroyed = spider;
  mother->sodCount = 2;
  Spawner(Mode::None, {WaveOf({Sub(mother, 1, 1, p)})});
  Wake();
  for (const Case& c : cases) {
    UnitCreep* m = Walk(mother, p, 0);
    m->sodOverride.mulHP = c.mulHP;
    m->sodOverride.mulSpd = c.mulSpd;
    m->sodOverride.mulRsc = c.mulRsc;
    // Waits for the second path so that the children have a walked path to inherit as well as a
    // current one.
    ASSERT_TRUE(StepUntil(m, [&] { return m->path.get() == end; }));
    m->Move(Dt());
    const eng::Vec3 at = Pos(m);
    // Read before Destroyed, which returns the mother to the pool and may clear her walking state.
    const int wp = m->wpIdx, sub = m->subWpIdx;
    m->Destroyed(true, true);
    std::vector<UnitCreep*> kids;
    for (UnitCreep* k : Live())
      if (k->prefabID == spider->prefabID && k != m && k->gameObject()->activeSelf()) kids.push_back(k);
    ASSERT_EQ(kids.size(), 2u) << c.name;
    for (UnitCreep* k : kids) {
      EXPECT_EQ(k->path.get(), end) << c.name;
      EXPECT_EQ(k->wpIdx, wp) << c.name;
      EXPECT_EQ(k->subWpIdx, sub) << c.name;
      EXPECT_EQ(k->GetPrevPathList().size(), 1u) << c.name;
      // The children are scattered up to 0.5 around the parent; the small excess allows for float
      // rounding.
      EXPECT_LE(eng::math::Distance(Pos(k), at), 0.5001f) << c.name;
      EXPECT_FLOAT_EQ(k->GetFullHP(), c.wantHP) << c.name;
      EXPECT_FLOAT_EQ(k->GetSpeed(), c.wantSpeed) << c.name;
      EXPECT_EQ(k->rscGainOnDestroyed, c.wantBounty) << c.name;
      // Clears the children away so that the next case counts its own two and no earlier ones.
      k->Destroyed(false, false);
    }
  }
}

TEST_F(CreepTest, ASpawnerSpawnsOnItsCooldownWithTemplateHitPointsWhenTold) {
  Control();
  Bank({0, 0});
  Path* p = MakePath("P", {{0, 0, 0}, {100, 0, 0}});
  UnitCreep* spider = Template("Spider", 8, 3, {2, 0});
  UnitCreep* mother = Template("Mother", 80, 0.5f, {20, 0});
  mother->isSpawner = true;
  mother->spawnerPrefab = spider;
  mother->spawnerCount = 2;
  // Keeps the spider's own 8 hit points instead of deriving them from the mother's 80.
  mother->spawnerOverride.mulHP = -1;
  mother->statsList[0].cooldown = 2;
  Spawner(Mode::None, {WaveOf({Sub(mother, 1, 1, p)})});
  Wake();
  SpawnManager::Spawn();
  Run(0.1);
  ASSERT_EQ(Live().size(), 1u);
  // Adds up to 1.9 s, just under the cooldown of 2. The next run reaches 2.2 s for the first
  // litter, and the last reaches 4.2 s for the second.
  Run(1.8);
  EXPECT_EQ(Live().size(), 1u) << "the first litter comes when the cooldown has run out";
  Run(0.3);
  ASSERT_EQ(Live().size(), 3u);
  // The litter counts towards the mother's wave, so the wave has two more units to wait for.
  EXPECT_EQ(SpawnManager::instance->waveList[0].activeUnitCount, 3);
  for (UnitCreep* k : Live()) {
    if (k->prefabID == spider->prefabID) {
      EXPECT_FLOAT_EQ(k->GetFullHP(), 8);
    }
  }
  Run(2.0);
  EXPECT_EQ(Live().size(), 5u);
}

TEST_F(CreepTest, AReusedCopyStartsCleanAfterArriving) {
  Control(50);
  Bank();
  Path* p = MakePath("P", {{0, 0, 0}, {2, 0, 0}});
  // Slow enough to stay near the start, while its support range of 3 covers the whole 2 unit path.
  // The grunt therefore stays in reach until it arrives.
  UnitCreep* shaman = Template("Shaman", 10, 0.001f);
  shaman->isSupport = true;
  shaman->statsList[0].attackRange_Support = 3;
  shaman->statsList[0].cooldown = 0;  // buffs from the first step
  UnitCreep* grunt = Template("Grunt", 10, 4);
  Spawner(Mode::None, {WaveOf({Sub(shaman, 1, 1, p), Sub(grunt, 1, 1, p)})});
  Wake();
  SpawnManager::Spawn();
  Run(0.1);
  ASSERT_EQ(Live().size(), 2u);
  // Picks the two creeps by their support flag, so the test does not depend on the order of the
  // live list.
  UnitCreep* s = Live()[0]->isSupport ? Live()[0] : Live()[1];
  UnitCreep* g = Live()[0]->isSupport ? Live()[1] : Live()[0];
  Run(0.1);
  ASSERT_EQ(s->supportTgtList.size(), 1u) << "the grunt is buffed";
  ASSERT_EQ(g->supportSrcList.size(), 1u);
  // Give the grunt an effect, then let it arrive.
  Effect slow;
  slow.SetAsModifier(true);
  slow.stats.speed = -1;
  // Leftover state for the pool to clear: if the slow survived into the next use, the speed check
  // at the end would not read 4.
  g->allEffectList.push_back(slow);
  ASSERT_TRUE(RunUntil([&] { return !g->gameObject()->activeSelf(); }, 5));
  EXPECT_TRUE(s->supportTgtList.empty()) << "the shaman let go of the creep that left";
  EXPECT_TRUE(g->supportSrcList.empty());
  EXPECT_TRUE(g->allEffectList.empty());

  // The same copy comes back for a new use (the pool holds a spare copy from its creation).
  UnitCreep* again = Walk(grunt, p);
  // The first Walk may hand out the spare copy; the second then has to give the one that arrived.
  if (again != g) again = Walk(grunt, p);
  ASSERT_EQ(again, g);
  EXPECT_TRUE(again->attackTargetList.empty());
  EXPECT_FALSE(again->reverse);
  EXPECT_FLOAT_EQ(again->hp, 10);
  EXPECT_FLOAT_EQ(again->GetSpeed(), 4);
}

TEST_F(CreepTest, ADestroyedSupportCreepEndsItsBuffs) {
  Control(50);
  Bank();
  Path* p = MakePath("P", {{0, 0, 0}, {50, 0, 0}});
  UnitCreep* shaman = Template("Shaman", 10, 0.001f);
  shaman->isSupport = true;
  shaman->statsList[0].attackRange_Support = 3;
  shaman->statsList[0].cooldown = 0;  // buffs from the first step
  UnitCreep* grunt = Template("Grunt", 10, 0.001f);
  Spawner(Mode::None, {});
  Wake();
  GameControl::StartGame();
  UnitCreep* s = Walk(shaman, p);
  UnitCreep* g = Walk(grunt, p);
  // The spawner has no waves, so both creeps are registered as active units by hand.
  SpawnManager::AddActiveUnit(s);
  SpawnManager::AddActiveUnit(g);
  Effect buff;
  buff.srcType = Effect::_SrcType::Creep;
  buff.srcPrefabID = s->prefabID;
  // Far longer than the test runs, so a remaining time of 0 at the end can come from the shaman's
  // destruction and not from the effect running out.
  buff.durationRemain = 1e9f;
  g->allEffectList.push_back(buff);
  Run(0.1);
  ASSERT_EQ(g->supportSrcList.size(), 1u);
  s->Destroyed(true, true);
  EXPECT_TRUE(g->supportSrcList.empty());
  // The effect is still in the list here; its remaining time is cut to zero.
  EXPECT_EQ(g->allEffectList.front().durationRemain, 0) << "its buff on the grunt ends now";
}

// --- stop to attack ---------------------------------------------------------------------------------

TEST_F(CreepTest, ATurretCreepStopsForItsAttacksThenWalksForItsCooldown) {
  Control();
  Path* p = MakePath("P", {{0, 0, 0}, {100, 0, 0}});
  UnitCreep* ogre = Template("Ogre", 50, 2);
  ogre->isTurret = true;
  ogre->stopToAttack = true;
  ogre->attackLimitPerStop = 3;
  ogre->stopToAttackCooldown = 3;
  ogre->statsList[0].attackRange = 1000;  // the tower stays in reach all along the walk
  Wake();
  GameControl::StartGame();
  UnitCreep* u = Walk(ogre, p);
  Unit* tower = w.scene().CreateObject("Tower")->AddComponent<Unit>();
  tower->transform()->SetPosition(eng::Vec3(3, 0, 3));
  Run(0.2);
  const float x0 = Pos(u).x;
  EXPECT_GT(x0, 0.2f) << "walking without a target";

  u->attackTargetList.emplace_back(tower);
  // Gives the creep a moment to react to the target, so that x1 is taken once it stands still.
  Run(0.1);
  const float x1 = Pos(u).x;
  Run(0.5);
  EXPECT_NEAR(Pos(u).x, x1, 1e-4f) << "stopped while it has a target";
  EXPECT_EQ(u->GetCreepSpeedMul(), 0);
  for (int i = 0; i < 3; ++i) {
    // Reports an attack by hand, without waiting for the tower to be shot at. The third report
    // reaches attackLimitPerStop, yet the creep still stands for the 0.3 s that follow.
    u->CreepAttackCount();
    Run(0.3);
    EXPECT_NEAR(Pos(u).x, x1, 1e-4f) << "attack " << i + 1;
  }
  EXPECT_TRUE(u->attackTargetList.empty()) << "the limit drops the target";
  EXPECT_TRUE(u->CreepIsOnAttackCD());
  Run(0.3);  // 0.6 s after the last attack
  EXPECT_GT(Pos(u).x, x1) << "walks again";
  u->attackTargetList.emplace_back(tower);
  const float x2 = Pos(u).x;
  // Speed 2 for 1.5 s covers 3 units, so asking for more than 2 leaves room but rules out a stop.
  Run(1.5);
  EXPECT_GT(Pos(u).x, x2 + 2) << "a target during the cooldown does not stop it";
  // About 3.6 s have now passed since the third attack, beyond the cooldown of 3. The target added
  // earlier is still listed, so the creep stops without being given a new one.
  Run(1.5);
  EXPECT_FALSE(u->CreepIsOnAttackCD());
  const float x3 = Pos(u).x;
  Run(0.3);
  EXPECT_NEAR(Pos(u).x, x3, 0.1f) << "stops again";
}

}  // namespace
}  // namespace vorn
