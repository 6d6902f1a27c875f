// May a tower take this node? The platform's answer, the section's test without and with an
// alternative, and the creep checks that keep creeps from being trapped between two cuts.

#include "tests/game/paths/paths_test.h"

namespace vorn::test {
namespace {

class PlacementTest : public PathsTest {
 protected:
  static eng::Vec3 V(float x, float z) { return eng::Vec3(x, 0, z); }
};

TEST_F(PlacementTest, OnePathWithoutAnAlternative) {
  MakeTowerManager(1);
  BuildPlatform* corridor = Platform(V(0, 0), 5, 1);
  BuildPlatform* wide = Platform(V(20, 0), 5, 3);
  BuildPlatform* aside = Platform(V(0, 30), 3, 3);
  Path* p = MakePath(
      "P", {Marker(V(-6, 0)), corridor->transform(), Marker(V(14, 0)), wide->transform(), Marker(V(26, 0))});
  Path::Init();
  struct Case {
    const char* what;
    BuildPlatform* platform;
    int node;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"the corridor's entry node", corridor, 0, false},
      {"its exit node", corridor, 4, false},
      {"its middle: the only way", corridor, 2, false},
      {"on the route of a wide platform: it goes around", wide, 7, true},
      {"a corner of the wide platform", wide, 0, true},
      {"the wide platform's entry", wide, 5, false},
      {"a platform no path crosses", aside, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.platform->CheckForNode(c.node), c.allowed);
  }
  EXPECT_FALSE(p->GetWpSec(1)->CheckForNode(0));
  // Nothing of this changed the grid.
  for (const NodeTD& n : corridor->nodeGraph) EXPECT_TRUE(n.IsWalkable());
  // A platform that is not walkable takes towers anywhere.
  corridor->walkable = false;
  EXPECT_TRUE(corridor->CheckForNode(2));
}

TEST_F(PlacementTest, ACutIsAllowedWhenCreepsCanGoAround) {
  MakeTowerManager(1);
  BuildPlatform* corridor = Platform(V(0, 0), 5, 1);
  Path* a = MakePath("A", {Marker(V(-6, 0)), corridor->transform(), Marker(V(6, 0))});
  Path* b = MakePath("B", Markers({V(-6, 5), V(6, 5)}));
  MakePath("S", Markers({V(-12, 0), V(-7, 0)}), {a, b});
  Path::Init();
  EXPECT_FALSE(a->CheckForNode(corridor, 2));
  EXPECT_TRUE(Path::HasAlternatePath(a, {a}));
  EXPECT_TRUE(corridor->CheckForNode(2));
  // The entry node too: the section fails, the alternative carries it.
  EXPECT_FALSE(a->GetWpSec(1)->CheckForNode(0));
  EXPECT_TRUE(corridor->CheckForNode(0));
  // Not when the alternative itself is on the ignore list.
  EXPECT_FALSE(Path::HasAlternatePath(a, {a, b}));
}

TEST_F(PlacementTest, ABranchOpenOnlyTowardAPathWithoutDestinationFails) {
  MakeTowerManager(1);
  BuildPlatform* hub = Platform(V(0, 0), 5, 5);
  Path* a = MakePath("A", Markers({V(-2, 6), V(-2, 9)}));
  Path* b = MakePath("B", Markers({V(6, 0), V(9, 0)}));
  Path* s = MakePath("S", {Marker(V(-6, 0)), hub->transform()}, {a, b});
  Path::Init();
  WPSection* sec = s->GetWpSec(1);
  ASSERT_EQ(sec->exitNodeIDList, (std::vector<int>{20, 14}));
  EXPECT_FALSE(sec->CheckForNode(10));  // the entry
  EXPECT_TRUE(sec->CheckForNode(14));   // B's exit: A's is still reached
  a->hasValidDestination = false;
  EXPECT_FALSE(sec->CheckForNode(14));
  EXPECT_TRUE(sec->CheckForNode(12));
  b->hasValidDestination = false;
  EXPECT_FALSE(sec->CheckForNode(12));
  // A creep in a branching section can always get out, even walled in.
  TestWalker* u = Walker(s, 1, eng::Vec3(0));
  for (int id : {7, 11, 13, 17}) Tower(hub, id, false, false);
  EXPECT_TRUE(sec->GetPathForUnit(u, true, -1).empty());
  EXPECT_TRUE(sec->HasExitPath(u, -1));
}

// Path A crosses three 5 x 1 corridors as sections 2, 4 and 6 (x = 0, 16, 32); S offers the
// alternative B. The middle node of a corridor cuts it.
class TrapTest : public PlacementTest {
 protected:
  void Build() {
    MakeTowerManager(1);
    for (int k = 0; k < 3; ++k) corridors[k] = Platform(V(16.0f * k, 0), 5, 1);
    a = MakePath("A",
                 {Marker(V(-10, 0)), Marker(V(-6, 0)), corridors[0]->transform(), Marker(V(8, 0)),
                  corridors[1]->transform(), Marker(V(24, 0)), corridors[2]->transform(), Marker(V(40, 0))});
    b = MakePath("B", Markers({V(-10, 5), V(40, 5)}));
    MakePath("S", Markers({V(-16, 0), V(-11, 0)}), {a, b});
    Path::Init();
  }
  void Cut(int k) {
    Tower(corridors[k], 2);
    w.StepFrames(1);
  }
  // x of a creep standing on corridor k, dx from its centre.
  static float On(int k, float dx) { return 16.0f * k + dx; }

  BuildPlatform* corridors[3] = {};
  Path *a = nullptr, *b = nullptr;
};

struct TrapCase {
  const char* what;
  std::vector<int> cuts;  // corridors cut beforehand
  int corridor;           // the new cut
  int wpIdx;              // the creep's section; -1: no creep
  float x;
  bool allowed;
};

TEST_F(TrapTest, NoCreepIsTrappedBetweenTwoCuts) {
  const std::vector<TrapCase> cases = {
      {"no creep on the path", {0}, 2, -1, 0, true},
      {"no cut yet", {}, 2, 3, 10, true},
      {"between the old cut and the new one", {0}, 2, 3, 10, false},
      {"also further on but before it", {0}, 2, 5, 25, false},
      {"beyond the new cut", {0}, 2, 7, 38, true},
      {"in the new cut's section, past the tower", {0}, 2, 6, On(2, 1.4f), true},
      {"in the new cut's section, before the tower", {0}, 2, 6, On(2, -1.4f), false},
      {"in the old cut's section, able to go back", {0}, 2, 2, On(0, -1.4f), true},
      {"in the old cut's section, past its tower", {0}, 2, 2, On(0, 1.4f), false},
      {"new cut behind the old one, creep between", {2}, 0, 3, 10, false},
      {"new cut behind, creep in it able to go back", {2}, 0, 2, On(0, -1.4f), true},
      {"new cut behind, creep in it past the tower", {2}, 0, 2, On(0, 1.4f), false},
      {"new cut behind, creep in the old cut heading out", {2}, 0, 6, On(2, 1.4f), true},
      {"new cut behind, creep in the old cut before it", {2}, 0, 6, On(2, -1.4f), false},
      {"between two cuts nobody can stand", {0, 2}, 1, 3, 10, true},
      {"cut again where it is cut, creep can leave", {1}, 1, 4, On(1, -1.6f), true},
  };
  for (const TrapCase& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Build();
    for (int k : c.cuts) Cut(k);
    ASSERT_EQ(a->blockedSec.size(), c.cuts.size());
    if (c.wpIdx >= 0) Walker(a, c.wpIdx, V(c.x, 0));
    BuildPlatform* p = corridors[c.corridor];
    const int node = c.cuts.size() == 1 && c.cuts[0] == c.corridor ? 1 : 2;
    EXPECT_EQ(p->CheckForNode(node), c.allowed);
  }
}

TEST_F(TrapTest, TheCreepsNodeIsTheNearestToItsTargetUnlessTheLastOneIsCloser) {
  Build();
  WPSection* sec = a->GetWpSec(2);
  TestWalker* u = Walker(a, 2, V(-0.9f, 0));
  u->target = V(0.2f, 0);  // nearest node 2
  u->last = V(-1.1f, 0);   // nearest node 1, which is closer to the creep
  EXPECT_EQ(sec->GetUnitNearestNodeID(u), 1);
  u->last = V(-2.2f, 0);  // node 0, 1.1 from the creep against 0.9 for node 2
  EXPECT_EQ(sec->GetUnitNearestNodeID(u), 2);
  // Routes for it: back to the entry, on to the exit, and around a blocked node.
  EXPECT_EQ(sec->GetPathForUnit(u, false, -1).size(), 3u);
  EXPECT_EQ(sec->GetPathForUnit(u, true, -1).size(), 3u);
  EXPECT_TRUE(sec->GetPathForUnit(u, true, 3).empty());
  EXPECT_TRUE(sec->HasExitPath(u, 3));  // back to the entry still
  EXPECT_TRUE(sec->HasExitPath(u, 2));  // a block on its own node is applied after the start test
  Tower(corridors[0], 1, false, false);
  EXPECT_FALSE(sec->HasExitPath(u, 3));  // both ways shut
}

}  // namespace
}  // namespace vorn::test
