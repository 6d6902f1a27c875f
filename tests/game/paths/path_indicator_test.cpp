// The drawn route: which points it takes through the network, when it is redrawn after tower
// changes, how it scrolls, and what it does without a path or a line.

#include <functional>

#include "engine/assets/scene_loader.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_types.h"
#include "engine/time/clock.h"
#include "game/paths/path_indicator.h"
#include "tests/game/paths/paths_test.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Builds small path networks, gives a PathIndicator a path to start from and compares the points
// in its line after a fixed number of frames. Path::Init has to run before those frames, since the
// drawn route follows the planned sections and the distances to the end. The first drawing is
// there after three frames; after a tower change the event must be raised, and two more frames
// pass: the paths re-plan first, then the line is read from them again.
class PathIndicatorTest : public PathsTest {
 protected:
  static eng::Vec3 V(float x, float z) { return eng::Vec3(x, 0, z); }

  // An indicator from `from` with its own line; its fields are set before it wakes.
  PathIndicator* Indicator(Path* from, const std::string& name = "Indicator") {
    eng::GameObject* go = scene().CreateObject(name);
    go->SetActive(false);
    // The test leaves rend unset; the indicator finds the LineRenderer on its own object.
    go->AddComponent<eng::LineRenderer>();
    auto* ind = go->AddComponent<PathIndicator>();
    ind->path = from;
    go->SetActive(true);
    return ind;
  }
  // Refers to the live positions, so a test that compares before and after has to copy them first.
  // rend must be set.
  static const std::vector<eng::Vec3>& Line(PathIndicator* ind) { return ind->rend->positions; }
};

TEST_F(PathIndicatorTest, TheLineFollowsTheWalkingRouteToItsEnd) {
  struct Case {
    const char* what;
    // Builds the network and answers the path the line starts from.
    std::function<Path*()> build;
    std::vector<eng::Vec3> line;
    // Runs after Path::Init and before the indicator exists, for changes that need a network
    // already set up.
    std::function<void()> afterSetUp = [] {};
  };
  const std::vector<Case> cases = {
      {"a single end path",
       [&] {
         return MakePath("P", Markers({V(0, 0), V(4, 0), V(4, 4)}));
       },
       {V(0, 0), V(4, 0), V(4, 4)}},
      {"a loop walked back closes the line",
       [&] {
         Path* p = MakePath("L", Markers({V(0, 0), V(4, 0), V(4, 4)}));
         p->loop = true;
         return p;
       },
       {V(0, 0), V(4, 0), V(4, 4), V(0, 0)}},
      {"a loop that warps to its start does not",
       [&] {
         // The jump back to the start is not walked, so the first point is not added again at the
         // end.
         Path* p = MakePath("L", Markers({V(0, 0), V(4, 0), V(4, 4)}));
         p->loop = p->warpToStart = true;
         return p;
       },
       {V(0, 0), V(4, 0), V(4, 4)}},
      {"a branch takes the shorter next path, into a loop",
       [&] {
         // Short is listed after Long, whose own two points are 29 apart, so the choice cannot
         // come from the list order. The ring's first point closes the line.
         Path* ring = MakePath("Ring", Markers({V(6, 1), V(6, 3)}));
         ring->loop = true;
         Path* shortNext = MakePath("Short", Markers({V(5, 1)}), {ring});
         Path* longNext = MakePath("Long", Markers({V(5, -1), V(5, -30)}));
         return MakePath("S", Markers({V(0, 0), V(4, 0)}), {longNext, shortNext});
       },
       {V(0, 0), V(4, 0), V(5, 1), V(6, 1), V(6, 3), V(6, 1)}},
      {"no open route beyond a branch: the line stops there",
       [&] {
         Path* a = MakePath("A", Markers({V(5, 1), V(9, 1)}));
         Path* b = MakePath("B", Markers({V(5, -1), V(9, -1)}));
         return MakePath("S", Markers({V(0, 0), V(4, 0)}), {a, b});
       },
       {V(0, 0), V(4, 0)},
       [] {
         // Both branches cut, as towers on their platforms would.
         for (const eng::Ref<Path>& p : Path::individualPathList)
           if (p->name() != "S") p->AddBlockSec(0);
         // The distances are worked out again after the blocks are added, so that S sees both
         // branches as closed.
         Path::UpdateDistToEndOnAllPath();
       }},
      {"a cycle is drawn once round",
       [&] {
         Path* a = MakePath("A", Markers({V(0, 0), V(1, 0)}));
         Path* b = MakePath("B", Markers({V(2, 0), V(3, 0)}), {a});
         // A has to exist before B can name it as next, so the link that closes the cycle is added
         // afterwards.
         a->nextPath.emplace_back(b);
         return a;
       },
       {V(0, 0), V(1, 0), V(2, 0), V(3, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds its own network, so paths from the one before must be gone.
    Reset();
    MakeTowerManager(1);
    Path* from = c.build();
    Path::Init();
    c.afterSetUp();
    PathIndicator* ind = Indicator(from);
    w.StepFrames(3);
    EXPECT_EQ(Line(ind), c.line);
  }
}

// m0 (-6, 0), a 5 x 3 platform at the origin, m2 (6, 0), then an end path to (10, 0).
class IndicatorCrossingTest : public PathIndicatorTest {
 protected:
  void SetUp() override {
    // Grid and neighbour settings come first, because the platform's graph is generated from them;
    // the paths are all made before Path::Init links them up.
    MakeTowerManager(1);
    MakeSettings(false);
    plat = Platform(V(0, 0), 5, 3);
    Path* far = MakePath("Far", Markers({V(10, 0)}));
    path = MakePath("P", {Marker(V(-6, 0)), plat->transform(), Marker(V(6, 0))}, {far});
    Path::Init();
    ind = Indicator(path);
  }
  // What the tower manager does: the node taken, then the hub event.
  void Build(int node) {
    Tower(plat, node);
    VORN::OnNewTower(nullptr);
  }
  BuildPlatform* plat = nullptr;
  Path* path = nullptr;
  PathIndicator* ind = nullptr;
};

TEST_F(IndicatorCrossingTest, ItDrawsTwoFramesAfterItsFirstFrame) {
  // The marker, the route across the platform, the next marker, the end path.
  const std::vector<eng::Vec3> straight = {V(-6, 0), V(-2, 0), V(-1, 0), V(0, 0),
                                           V(1, 0),  V(2, 0),  V(6, 0),  V(10, 0)};
  w.StepFrames(2);  // starts in the first, waits through the second
  EXPECT_TRUE(Line(ind).empty());
  w.StepFrames(1);
  // One marker, five cell centres, the second marker and the end path: 8 points.
  EXPECT_EQ(Line(ind), straight);
}

TEST_F(IndicatorCrossingTest, ATowerChangeRedrawsTheLineTwoFramesLaterAfterTheReplan) {
  w.StepFrames(3);
  // A copy, since the line itself is about to change.
  const std::vector<eng::Vec3> straight = Line(ind);
  ASSERT_EQ(straight.size(), 8u);

  // On 5 by 3 cells node 7 is column 2 of row 1, at (0, 0). Without diagonals, stepping aside and
  // back takes two cells more, so the crossing grows from 5 to 7.
  Build(7);  // the middle of the route
  w.StepFrames(1);
  ASSERT_EQ(path->GetWpSec(1)->wpList.size(), 7u);  // re-planned around it
  // The line must lag behind the re-plan; drawn at once, it would still show the route through the
  // tower.
  EXPECT_EQ(Line(ind), straight);                   // not yet
  w.StepFrames(1);
  const std::vector<eng::Vec3>& around = Line(ind);
  // Marker, 7 platform points, marker and end path; the slice from 1 up to 8 is the platform's
  // part.
  ASSERT_EQ(around.size(), 10u);
  EXPECT_EQ(std::vector<eng::Vec3>(around.begin() + 1, around.begin() + 8), path->GetWpSec(1)->wpList);
  for (const eng::Vec3& p : around) EXPECT_FALSE(SamePoint(p, plat->GetNode(7)->pos));

  // A removal raises the event with no tower and redraws the same way.
  plat->RemoveTower(7, true);
  VORN::OnNewTower(nullptr);
  w.StepFrames(2);
  EXPECT_EQ(Line(ind), straight);
}

TEST_F(IndicatorCrossingTest, WhileDisabledItIgnoresTowerChangesAndItSubscribesOnce) {
  w.StepFrames(3);
  const std::vector<eng::Vec3> straight = Line(ind);
  ind->SetEnabled(false);
  // Disabling unsubscribes, and with no other listener in this scene the count drops to 0.
  EXPECT_EQ(VORN::onNewTowerE.Count(), 0u);
  Build(7);
  w.StepFrames(3);
  // The path has changed by now, but the line keeps its old points because nothing told it to
  // redraw.
  EXPECT_EQ(Line(ind), straight);

  ind->SetEnabled(true);
  ind->SetEnabled(false);
  ind->SetEnabled(true);
  // Enabling again must not add a second subscription, or each tower change would be handled
  // twice.
  EXPECT_EQ(VORN::onNewTowerE.Count(), 1u);
  VORN::OnNewTower(nullptr);
  w.StepFrames(2);
  // The next event draws the present route, including the detour around the tower built while it
  // was disabled.
  EXPECT_EQ(Line(ind).size(), 10u);
}

TEST_F(IndicatorCrossingTest, TheTextureScrollsWithGameTimeAndStandsStillWhilePaused) {
  ind->scrollSpeed = 0.75f;
  w.StepFrames(30);
  const float running = ind->rend->sharedMaterial()->mainTextureOffset().x;
  EXPECT_LT(running, -0.1f);
  // The offset is minus game time times scrollSpeed: at time 0.4 it would be -0.3.
  EXPECT_NEAR(running, -eng::Time::time() * 0.75, 1e-5);
  EXPECT_EQ(ind->rend->sharedMaterial()->mainTextureOffset().y, 0);
  eng::Time::SetTimeScale(0);
  w.StepFrames(10);
  EXPECT_EQ(ind->rend->sharedMaterial()->mainTextureOffset().x, running);
  // The time scale is shared by the whole program, so the pause is undone before the next test.
  eng::Time::SetTimeScale(1);
}

// S enters a 5 x 5 branching platform from the west; A leaves north across a corridor
// platform, B east, much longer.
TEST_F(PathIndicatorTest, ACutBranchGivesWayToTheNewShortestOne) {
  MakeTowerManager(1);
  MakeSettings(false);
  BuildPlatform* hub = Platform(V(0, 0), 5, 5);
  // Turned by 90 degrees, the five cells run along z from 10 to 14 at x = -2, one cell wide, so a
  // single tower on node 2 closes the way.
  BuildPlatform* corridor = Platform(V(-2, 12), 5, 1, 90);
  Path* a = MakePath("A", {Marker(V(-2, 6)), corridor->transform(), Marker(V(-2, 18))});
  Path* b = MakePath("B", Markers({V(6, 0), V(30, 0)}));
  Path* s = MakePath("S", {Marker(V(-6, 0)), hub->transform()}, {a, b});
  Path::Init();
  PathIndicator* ind = Indicator(s);
  w.StepFrames(3);
  ASSERT_FALSE(Line(ind).empty());
  EXPECT_EQ(Line(ind).back(), V(-2, 18));

  Tower(corridor, 2);
  VORN::OnNewTower(nullptr);
  w.StepFrames(2);
  ASSERT_EQ(s->GetNextShortestPath(), b);
  const std::vector<eng::Vec3>& line = Line(ind);
  // Guards the access to the last but one point below.
  ASSERT_GE(line.size(), 3u);
  EXPECT_EQ(line.back(), V(30, 0));
  EXPECT_EQ(line[line.size() - 2], V(6, 0));
  // The hub's centres reach only z = 2 and B stays at 0, so a point at 3 or beyond would belong to
  // A.
  for (const eng::Vec3& p : line) EXPECT_LT(p.z, 3) << "still heading north";
}

TEST_F(PathIndicatorTest, WithoutAPathOrALineItWarnsAndDrawsNothing) {
  MakeTowerManager(1);
  Path* p = MakePath("P", Markers({V(0, 0), V(4, 0)}));
  Path::Init();
  PathIndicator* noPath = Indicator(nullptr, "NoPath");
  eng::GameObject* bare = scene().CreateObject("NoLine");
  bare->SetActive(false);
  auto* noLine = bare->AddComponent<PathIndicator>();
  noLine->path = p;
  bare->SetActive(true);
  w.StepFrames(3);
  // Raised after the failed start, to show that a tower change is also harmless without a path or
  // a line.
  VORN::OnNewTower(nullptr);
  w.StepFrames(3);
  EXPECT_TRUE(Line(noPath).empty());
  EXPECT_FALSE(noLine->rend);
  EXPECT_TRUE(
      w.log().Contains(eng::LogLevel::Warning, "PathIndicator on \"NoPath\" has no path; no route is drawn"));
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning,
                               "PathIndicator on \"NoLine\" has no LineRenderer; no route is drawn"));
}

TEST_F(PathIndicatorTest, AScenePicksItsPathAndLineByIdAndMendsABadSpeed) {
  const eng::test::TempDir dir;
  const std::string file = dir.Write("indicator.json", R"({"objects": [
      {"name": "TowerManager", "components": [{"type": "TowerManager", "gridSize": 1}]},
      {"name": "M0", "id": "m0", "position": [0, 0, 0]},
      {"name": "M1", "id": "m1", "position": [3, 0, 0]},
      {"name": "Route", "id": "route", "components": [{"type": "Path", "waypointTList": ["#m0", "#m1"]}]},
      {"name": "Line", "id": "line", "components": [{"type": "LineRenderer"}]},
      {"name": "Indicator", "components": [{"type": "PathIndicator", "path": "#route", "rend": "#line",
        "scrollSpeed": 1e9, "heightOffset": 0.25}]}]})");
  std::vector<std::string> errors;
  std::unique_ptr<eng::Scene> loaded = eng::LoadSceneFile(file, &errors);
  ASSERT_TRUE(loaded);
  // A bad speed is reported as a load error, yet the scene still loads and the value falls back to
  // 0.5.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("scrollSpeed"), std::string::npos) << errors[0];
  w.Use(std::move(loaded));
  Path::Init();
  auto* ind = scene().Find("Indicator")->GetComponent<PathIndicator>();
  EXPECT_EQ(ind->scrollSpeed, 0.5f);
  // The authored line sits on another object, so the reference by id is used.
  EXPECT_EQ(ind->rend.get(), scene().Find("Line")->GetComponent<eng::LineRenderer>());
  w.StepFrames(3);
  // heightOffset lifts each point by 0.25 in y and leaves x and z alone.
  EXPECT_EQ(Line(ind), (std::vector<eng::Vec3>{eng::Vec3(0, 0.25f, 0), eng::Vec3(3, 0.25f, 0)}));
}

}  // namespace
}  // namespace vorn::test
