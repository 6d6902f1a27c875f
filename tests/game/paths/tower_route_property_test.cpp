// Towers built at random on random walkable platforms, in every smoothing and diagonal mode:
// once the re-plan has run, no route the creeps may take across a platform passes through a
// cell that holds a blocking tower, and placement never leaves a crossing without a route.

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "tests/game/paths/paths_test.h"

namespace vorn::test {
namespace {

// Does the ground-plane segment a-b enter the square of half side h around the origin
// (coordinates along the platform's two axes)? Slab clipping.
bool SegmentEntersSquare(eng::Vec2 a, eng::Vec2 b, float h) {
  float t0 = 0, t1 = 1;
  const eng::Vec2 d = b - a;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(d[axis]) < 1e-9f) {
      if (std::fabs(a[axis]) >= h) return false;
      continue;
    }
    float enter = (-h - a[axis]) / d[axis], exit = (h - a[axis]) / d[axis];
    if (enter > exit) std::swap(enter, exit);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, exit);
    if (t0 >= t1) return false;
  }
  return true;
}

class TowerRoutePropertyTest : public PathsTest {
 protected:
  struct Level {
    BuildPlatform* plat = nullptr;
    Path* path = nullptr;  // the path whose section crosses the platform
    int section = 1;
  };

  // A path across (or, when branching, ending on) a W x H platform of cell g, turned by yaw,
  // with some obstacle cells. Markers stand two cells straight out from edge cells, so the
  // walk onto the platform crosses no other cell.
  Level Build(std::mt19937& rng, int W, int H, float g, float yaw, bool branching, float obstacles) {
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Cell centres, as formatting will lay them out; obstacles must exist before it.
    eng::GameObject* probe = scene().CreateObject("Probe");
    probe->transform()->SetEulerAngles(eng::Vec3(90, yaw, 0));
    const eng::Vec3 right = probe->transform()->right(), up = probe->transform()->up();
    scene().DestroyImmediate(probe);
    const auto centre = [&](int c, int r) {
      return right * ((c + 0.5f - W / 2.0f) * g) + up * ((r + 0.5f - H / 2.0f) * g);
    };
    // An edge cell on side s (0 west, 1 east, 2 south, 3 north) and the marker outside it.
    const auto outside = [&](int s) {
      const int c = s == 0 ? 0 : s == 1 ? W - 1 : uniform(0, W - 1);
      const int r = s == 2 ? 0 : s == 3 ? H - 1 : uniform(0, H - 1);
      const eng::Vec3 out = s == 0 ? -right : s == 1 ? right : s == 2 ? -up : up;
      return centre(c, r) + out * (2 * g);
    };
    std::vector<int> sides = {0, 1, 2, 3};
    std::shuffle(sides.begin(), sides.end(), rng);
    const eng::Vec3 entry = outside(sides[0]);
    for (int r = 0; r < H; ++r)
      for (int c = 0; c < W; ++c)
        if (std::uniform_real_distribution<float>(0, 1)(rng) < obstacles) Obstacle(centre(c, r), 0.9f * g);

    Level L;
    L.plat = Platform(eng::Vec3(0), W * g, H * g, yaw);
    if (!branching) {
      L.path = MakePath("P", {Marker(entry), L.plat->transform(), Marker(outside(sides[1]))});
    } else {
      const eng::Vec3 toA = outside(sides[1]), toB = outside(sides[2]);
      Path* a = MakePath("A", Markers({toA, toA * 3.0f}));
      Path* b = MakePath("B", Markers({toB, toB * 3.0f}));
      L.path = MakePath("S", {Marker(entry), L.plat->transform()}, {a, b});
    }
    Path::Init();
    return L;
  }

  // Does the route pass through the cell of node n (shrunk by a twentieth of a cell on each
  // side, so that a diagonal step past its corner or a walk along its edge does not count)?
  static bool Crosses(BuildPlatform* p, const std::vector<eng::Vec3>& route, const NodeTD& n) {
    const float g = TowerManager::GetGridSize();
    const eng::Vec3 right = eng::math::Normalized(p->transform()->right());
    const eng::Vec3 up = eng::math::Normalized(p->transform()->up());
    const auto local = [&](const eng::Vec3& q) {
      const eng::Vec3 d = q - n.pos;
      return eng::Vec2(glm::dot(d, right), glm::dot(d, up));
    };
    if (route.size() == 1) return SegmentEntersSquare(local(route[0]), local(route[0]), 0.45f * g);
    for (std::size_t k = 0; k + 1 < route.size(); ++k)
      if (SegmentEntersSquare(local(route[k]), local(route[k + 1]), 0.45f * g)) return true;
    return false;
  }
};

TEST(SegmentEntersSquare, ClipsAgainstTheSquare) {
  struct Case {
    eng::Vec2 a, b;
    bool enters;
  };
  const std::vector<Case> cases = {
      {{-2, 0}, {2, 0}, true},             // straight through
      {{-2, 0.5f}, {2, 0.5f}, false},      // along the edge row, outside
      {{-1, -1}, {1, 1}, true},            // the diagonal
      {{0, -1}, {1, 0}, false},            // past the corner at 0.71
      {{0.2f, 0.1f}, {0.3f, 0.2f}, true},  // wholly inside
      {{-2, 0}, {-1, 0}, false},           // stops short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentEntersSquare(c.a, c.b, 0.45f), c.enters)
        << c.a.x << "," << c.a.y << " - " << c.b.x << "," << c.b.y;
    EXPECT_EQ(SegmentEntersSquare(c.b, c.a, 0.45f), c.enters);
  }
}

TEST_F(TowerRoutePropertyTest, NoReplannedRouteCrossesABlockingTower) {
  struct Mode {
    bool diagonal;
    AStar::_Smoothing smoothing;
  };
  const std::vector<Mode> modes = {
      {false, AStar::_Smoothing::None},     {true, AStar::_Smoothing::None},
      {false, AStar::_Smoothing::Diagonal}, {true, AStar::_Smoothing::Diagonal},
      {false, AStar::_Smoothing::Free},     {true, AStar::_Smoothing::Free},
  };
  std::mt19937 rng(20261224u);
  const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  const int kLevels = 100;

  for (const Mode& mode : modes) {
    std::ostringstream what;
    what << "diagonal " << mode.diagonal << ", smoothing " << static_cast<int>(mode.smoothing);
    SCOPED_TRACE(what.str());
    int built = 0, onRoute = 0, betweenPoints = 0;
    for (int level = 0; level < kLevels; ++level) {
      Reset();
      const float g = std::vector<float>{1, 0.5f, 1.8f}[static_cast<std::size_t>(uniform(0, 2))];
      MakeTowerManager(g);
      MakeSettings(mode.diagonal, mode.smoothing);
      const int W = uniform(3, 9), H = uniform(3, 9);
      const float yaw = std::vector<float>{
          0, 90, static_cast<float>(uniform(0, 359))}[static_cast<std::size_t>(uniform(0, 2))];
      const bool branching = chance(0.3);
      Level L = Build(rng, W, H, g, yaw, branching, chance(0.5) ? 0.1f : 0);
      WPSection* sec = L.path->GetWpSec(L.section);
      ASSERT_NE(sec, nullptr);
      ASSERT_TRUE(sec->isPlatform);
      if (!sec->HasRoute()) continue;  // obstacles closed it from the start

      const auto routes = [&] {
        std::vector<std::vector<eng::Vec3>> out;
        for (int k = 0; k < sec->ExitCount(); ++k) out.push_back(sec->GetRoute(k));
        return out;
      };
      for (int step = 0; step < 14; ++step) {
        // One or two towers in the same frame, each where placement allows it.
        const int count = chance(0.25) ? 2 : 1;
        const auto before = routes();
        for (int t = 0; t < count; ++t) {
          // Half of them aimed at the route in use: the cell under a point anywhere along it.
          int node = uniform(0, W * H - 1);
          const std::vector<eng::Vec3>& aim =
              before[static_cast<std::size_t>(uniform(0, sec->ExitCount() - 1))];
          if (aim.size() >= 2 && chance(0.5)) {
            const std::size_t k = static_cast<std::size_t>(uniform(0, static_cast<int>(aim.size()) - 2));
            const float f = std::uniform_real_distribution<float>(0, 1)(rng);
            node = L.plat->GetNearestNode(aim[k] + (aim[k + 1] - aim[k]) * f, 0)->ID;
          }
          NodeTD* n = L.plat->GetNode(node);
          if (n->IsOccupied() || n->IsBlockedForTower() || !L.plat->CheckForNode(node)) continue;
          const bool mine = chance(0.1);
          Tower(L.plat, node, mine);
          if (mine) continue;
          ++built;
          for (const auto& r : before) {
            if (!Crosses(L.plat, r, *n)) continue;
            ++onRoute;
            if (std::none_of(r.begin(), r.end(), [&](const eng::Vec3& q) { return SamePoint(q, n->pos); }))
              ++betweenPoints;
            break;
          }
        }
        w.StepFrames(1);

        ASSERT_TRUE(sec->HasRoute()) << "level " << level << ": placement cut the only way across";
        for (int k = 0; k < sec->ExitCount(); ++k) {
          for (const NodeTD& n : L.plat->nodeGraph) {
            if (!n.IsOccupied() || !n.IsBlocked()) continue;  // towers that are not mines
            ASSERT_FALSE(Crosses(L.plat, sec->GetRoute(k), n))
                << "level " << level << " (" << W << " x " << H << ", grid " << g << ", yaw " << yaw
                << (branching ? ", branching" : "") << "), step " << step << ": the route to exit " << k
                << " crosses the tower on node " << n.ID;
          }
        }
      }
    }
    // The builds must often hit the route in use, or the property says little.
    EXPECT_GT(onRoute, built / 4) << "of " << built;
    if (mode.smoothing == AStar::_Smoothing::Free) {
      EXPECT_GT(betweenPoints, onRoute / 4) << "of " << onRoute;
    }
  }
}

}  // namespace
}  // namespace vorn::test
