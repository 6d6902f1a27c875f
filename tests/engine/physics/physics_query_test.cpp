// Physics queries over box and sphere colliders: nearest ray hit, masks, line casts, sphere
// overlaps, and that every change made before a query (state, layer, transform, lifetime)
// is seen by it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene_manager.h"

namespace eng {
namespace {

// An absolute tolerance. Some rays start at y 999, where neighbouring floats are already about
// 0.00006 apart, so a much tighter value would fail on rounding alone.
constexpr float kEps = 1e-4f;

// Gives each test a fresh active scene and shuts the manager down afterwards, so colliders cannot
// carry over from one test to the next.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto s = std::make_unique<Scene>("physics");
    scene = s.get();
    SceneManager::SetActiveScene(std::move(s));
  }
  void TearDown() override { SceneManager::Shutdown(); }

  // The collider keeps its default size of 1, so without scaling or rotation the faces lie half a
  // unit from the position. The position is local: with a parent it is relative to that parent.
  GameObject* Box(const std::string& name, const Vec3& pos, int layer = 0, Transform* parent = nullptr) {
    GameObject* go = scene->CreateObject(name, parent);
    go->SetLayer(layer);
    go->transform()->SetLocalPosition(pos);
    go->AddComponent<BoxCollider>();
    return go;
  }
  GameObject* Sphere(const std::string& name, const Vec3& pos, float radius, int layer = 0) {
    GameObject* go = scene->CreateObject(name);
    go->SetLayer(layer);
    go->transform()->SetLocalPosition(pos);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    return go;
  }
  // Name of the object hit, or "" on a miss.
  static std::string HitName(const Vec3& o, const Vec3& d, float maxDistance = Physics::kInfinity,
                             int mask = kDefaultRaycastLayers, RaycastHit* out = nullptr) {
    // A local hit keeps the caller's *out untouched on a miss.
    RaycastHit hit;
    if (!Physics::Raycast(o, d, hit, maxDistance, mask)) return "";
    if (out) *out = hit;
    return hit.gameObject()->name();
  }
  // Keeps the order of the result, so comparing names also checks the order in which colliders are
  // returned.
  static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name());
    return out;
  }

  // Not owned: the scene manager holds the scene. A test that activates another scene must assign
  // this again.
  Scene* scene = nullptr;
};

void ExpectVec(const Vec3& got, const Vec3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, kEps) << what;
  EXPECT_NEAR(got.y, want.y, kEps) << what;
  EXPECT_NEAR(got.z, want.z, kEps) << what;
}

TEST_F(PhysicsTest, RaycastTable) {
  Box("near", {0, 0, 5});              // faces at z 4.5 / 5.5
  Sphere("far", {0, 0, 10}, 0.5f);     // front at z 9.5
  Box("skipped", {0, 0, 2}, 2);        // layer 2: out of the default mask
  Sphere("side", {5, 0, 0}, 1.0f, 8);  // front at x 4
  struct Case {
    const char* what;
    Vec3 origin, dir;
    float maxDistance;
    int mask;
    std::string expect;  // "" = miss
    float distance;
    Vec3 normal;
  };
  const float inf = Physics::kInfinity;
  const std::vector<Case> cases = {
      {"nearest of several, default mask skips layer 2",
       {0, 0, 0},
       {0, 0, 1},
       inf,
       kDefaultRaycastLayers,
       "near",
       4.5f,
       {0, 0, -1}},
      {"all layers see layer 2", {0, 0, 0}, {0, 0, 1}, inf, kAllLayers, "skipped", 1.5f, {0, 0, -1}},
      {"mask of layer 2 only", {0, 0, 0}, {0, 0, 1}, inf, 1 << 2, "skipped", 1.5f, {0, 0, -1}},
      {"too short", {0, 0, 0}, {0, 0, 1}, 4.4f, kDefaultRaycastLayers, "", 0, {}},
      {"length reaching the face exactly",
       {0, 0, 0},
       {0, 0, 1},
       4.5f,
       kDefaultRaycastLayers,
       "near",
       4.5f,
       {0, 0, -1}},
      {"pointing away", {0, 0, 0}, {0, 0, -1}, inf, kAllLayers, "", 0, {}},
      {"sphere on layer 8", {0, 0, 0}, {1, 0, 0}, inf, kDefaultRaycastLayers, "side", 4, {-1, 0, 0}},
      {"mask without layer 8", {0, 0, 0}, {1, 0, 0}, inf, 1 << 0, "", 0, {}},
      {"mask of layer 8", {0, 0, 0}, {1, 0, 0}, inf, 1 << 8, "side", 4, {-1, 0, 0}},
      {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, inf, kDefaultRaycastLayers, "near", 4.5f, {0, 0, -1}},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, inf, kAllLayers, "", 0, {}},
      {"down onto a sphere", {0, 5, 10}, {0, -1, 0}, inf, kAllLayers, "far", 4.5f, {0, 1, 0}},
      {"starting inside: distance 0, normal back along the ray",
       {0, 0, 5},
       {0, 0, 1},
       inf,
       kDefaultRaycastLayers,
       "near",
       0,
       {0, 0, -1}},
      {"starting beyond everything", {0, 0, 20}, {0, 0, 1}, inf, kAllLayers, "", 0, {}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    EXPECT_EQ(HitName(c.origin, c.dir, c.maxDistance, c.mask, &hit), c.expect) << c.what;
    // Misses have no distance or normal to compare. Leaving here also keeps the zero direction row
    // away from glm::normalize, which would divide by zero.
    if (c.expect.empty()) continue;
    // Distance is in world units, not in multiples of the direction: the row with direction (0, 0,
    // 7) still expects 4.5.
    EXPECT_NEAR(hit.distance, c.distance, kEps) << c.what;
    // The expected point is derived from the distance, so for "near" it is (0, 0, 4.5).
    ExpectVec(hit.point, c.origin + glm::normalize(c.dir) * c.distance, c.what);
    ExpectVec(hit.normal, c.normal, c.what);
    EXPECT_EQ(hit.transform(), hit.collider->transform()) << c.what;
  }
  RaycastHit viaRay;
  // The Ray overload runs with its default length and mask, so it too must pass over the layer 2
  // box and report "near".
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, viaRay));
  EXPECT_EQ(viaRay.gameObject()->name(), "near");
}

TEST_F(PhysicsTest, DisabledInactiveAndLayerChangesSeenAtOnce) {
  GameObject* holder = scene->CreateObject("holder");
  // "near" stands in front of "far" on the same line, so whenever it drops out of the query the
  // ray reports "far" instead of a plain miss.
  GameObject* near = Box("near", {0, 0, 5}, 0, holder->transform());
  Box("far", {0, 0, 10});
  auto* col = near->GetComponent<BoxCollider>();
  struct Case {
    const char* what;
    // The rows share one set of objects, so each undo has to restore exactly what its change
    // altered.
    std::function<void()> change, undo;
    int mask;
    std::string expect;
  };
  const std::vector<Case> cases = {
      {"collider disabled", [&] { col->SetEnabled(false); }, [&] { col->SetEnabled(true); },
       kDefaultRaycastLayers, "far"},
      {"object inactive", [&] { near->SetActive(false); }, [&] { near->SetActive(true); },
       kDefaultRaycastLayers, "far"},
      {"parent inactive", [&] { holder->SetActive(false); }, [&] { holder->SetActive(true); },
       kDefaultRaycastLayers, "far"},
      {"moved to layer 2", [&] { near->SetLayer(2); }, [&] { near->SetLayer(0); }, kDefaultRaycastLayers,
       "far"},
      {"moved out of an explicit mask", [&] { near->SetLayer(29); }, [&] { near->SetLayer(0); }, 1 << 0,
       "far"},
      {"moved into an explicit mask", [&] { near->SetLayer(29); }, [&] { near->SetLayer(0); }, 1 << 29,
       "near"},
      {"parent's layer is not inherited", [&] { holder->SetLayer(2); }, [&] { holder->SetLayer(0); },
       kDefaultRaycastLayers, "near"},
  };
  for (const Case& c : cases) {
    // Besides checking the starting state, this query brings the physics data up to date before
    // the change. The next query then has to notice the change instead of building everything for
    // the first time.
    ASSERT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "near") << c.what << " (before)";
    c.change();
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, c.mask), c.expect) << c.what;
    // Asks the overlap path the same question. A radius of 0.1 around the centre of "near" cannot
    // reach "far", whose front is at z 9.5, so the answer is "near" or nothing.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 5}, 0.1f, c.mask)),
              c.expect == "near" ? std::vector<std::string>{"near"} : std::vector<std::string>{})
        << c.what;
    c.undo();
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "near") << c.what << " (undone)";
  }
}

// Each row builds a unit box 5 units ahead of its parent, queries once, applies one change and
// probes the new place and often the old one. A stale pose would show up as a hit where the box
// used to be or a wrong distance.
TEST_F(PhysicsTest, TransformChangesSeenByNextQuery) {
  struct Probe {
    Vec3 origin, dir;
    std::optional<float> distance;  // nullopt = miss
  };
  struct Case {
    const char* what;
    std::function<void(Transform* box, Transform* parent)> change;
    std::vector<Probe> probes;
  };
  const Vec3 fwd(0, 0, 1);
  const std::vector<Case> cases = {
      {"moved",
       [](Transform* b, Transform*) {
         b->SetPosition({30, 0, 5});
       },
       {{{0, 0, 0}, fwd, std::nullopt}, {{30, 0, 0}, fwd, 4.5f}}},
      {"rescaled",
       [](Transform* b, Transform*) {
         // Width 8 puts the sides at x 4 and -4, so 3.9 hits and 4.1 misses. Depth 3 brings the
         // front to 5 - 1.5 = 3.5.
         b->SetLocalScale({8, 1, 3});
       },
       {{{3.9f, 0, 0}, fwd, 3.5f}, {{4.1f, 0, 0}, fwd, std::nullopt}}},
      {"rotated 45 degrees about y",
       [](Transform* b, Transform*) {
         // Turned by 45 degrees the box points an edge at the ray, half a diagonal (0.7071) in
         // front of its centre. The faces recede one unit in z per unit of x, so a ray at x 0.6
         // travels 0.6 further.
         b->SetEulerAngles({0, 45, 0});
       },
       {{{0, 0, 0}, fwd, 5 - 0.70710678f}, {{0.6f, 0, 0}, fwd, 5 - 0.70710678f + 0.6f}}},
      {"size changed",
       [](Transform* b, Transform*) {
         // The transform stays as it was here; the collider itself has to report that its shape
         // changed. Half of 3 is 1.5, so the front is at 3.5 and x 1.4 is still inside.
         b->gameObject()->GetComponent<BoxCollider>()->SetSize({3, 3, 3});
       },
       {{{0, 0, 0}, fwd, 3.5f}, {{1.4f, 0, 0}, fwd, 3.5f}}},
      {"parent moved",
       [](Transform*, Transform* p) {
         p->SetPosition({-20, 0, 0});
       },
       {{{0, 0, 0}, fwd, std::nullopt}, {{-20, 0, 0}, fwd, 4.5f}}},
      {"parent turned +90 about y (+z becomes +x)",
       [](Transform*, Transform* p) {
         // The turn carries the box from (0, 0, 5) to (5, 0, 0), so a ray along +x meets it at
         // 4.5.
         p->SetEulerAngles({0, 90, 0});
       },
       {{{0, 0, 0}, fwd, std::nullopt}, {{0, 0, 0}, {1, 0, 0}, 4.5f}}},
      {"parent scaled by 2",
       [](Transform*, Transform* p) {
         // Scaling the parent moves the box as well as enlarging it: the centre goes to z 10 and
         // the half size to 1, which gives 9. The new half width also takes in x 0.9.
         p->SetLocalScale({2, 2, 2});
       },
       {{{0, 0, 0}, fwd, 9.0f}, {{0.9f, 0, 0}, fwd, 9.0f}}},
      {"reparented keeping local pose",
       [](Transform* b, Transform*) {
         Transform* other = b->gameObject()->scene()->CreateObject("other")->transform();
         other->SetPosition({0, 40, 0});
         // With false the local pose (0, 0, 5) is kept, so the box jumps to (0, 40, 5) under its
         // new parent.
         b->SetParent(other, false);
       },
       {{{0, 0, 0}, fwd, std::nullopt}, {{0, 40, 0}, fwd, 4.5f}}},
  };
  for (const Case& c : cases) {
    Transform* parent = scene->CreateObject("parent")->transform();
    GameObject* box = Box("box", {0, 0, 5}, 0, parent);
    // Without this query the change could be absorbed by the first update, and the row would prove
    // nothing about refreshing.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, fwd)) << c.what;  // the old pose is cached now
    c.change(box->transform(), parent);
    // Several probes follow one change, so the later ones also check that the refreshed pose stays
    // put.
    for (const Probe& p : c.probes) {
      RaycastHit hit;
      const bool got = Physics::Raycast(p.origin, p.dir, hit);
      ASSERT_EQ(got, p.distance.has_value()) << c.what;
      if (got) {
        EXPECT_NEAR(hit.distance, *p.distance, kEps) << c.what;
      }
    }
    // The box goes with its parent at once, which leaves the line clear for the next row.
    scene->DestroyImmediate(parent->gameObject());
    // In the reparenting row the box hangs under "other" and survives the line above, so that
    // object needs its own removal.
    if (GameObject* other = scene->Find("other")) scene->DestroyImmediate(other);
  }
}

// Changes are made two levels above the collider, and the chain in between is then rehung, to
// check that the link from ancestor to collider is kept up to date.
TEST_F(PhysicsTest, CollidersDeepInAHierarchyFollowEveryAncestor) {
  const Vec3 fwd(0, 0, 1);
  Transform* top = scene->CreateObject("top")->transform();
  Transform* mid = scene->CreateObject("mid", top)->transform();
  GameObject* box = Box("box", {0, 0, 5}, 0, mid);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, fwd));
  top->SetPosition({10, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, fwd));
  EXPECT_TRUE(Physics::Raycast({10, 0, 0}, fwd));

  // Moved under another object, it follows that one instead.
  Transform* other = scene->CreateObject("other")->transform();
  // Moves the whole branch: the box itself keeps its parent, only its grandparent changes.
  mid->SetParent(other, false);
  other->SetPosition({0, 30, 0});
  // The former root moves as well. If the box still followed it, the ray from x -10 would hit.
  top->SetPosition({-10, 0, 0});
  EXPECT_TRUE(Physics::Raycast({0, 30, 0}, fwd));
  EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, fwd));

  // Once the collider is gone, moving its ancestors is plain.
  scene->DestroyImmediate(box);
  other->SetPosition({0, 60, 0});
  EXPECT_FALSE(Physics::Raycast({0, 60, 0}, fwd));
  // "mid" had lost its last collider. Adding one must connect the whole chain of ancestors again,
  // which the move of "other" then proves.
  Box("again", {0, 0, 5}, 0, mid);
  other->SetPosition({0, 90, 0});
  EXPECT_TRUE(Physics::Raycast({0, 90, 0}, fwd));
}

// A sphere stays a sphere under uneven scale: its radius is multiplied by the largest scale
// component, sign ignored. Radius 0.5 under scale (1, 3, 2) gives 1.5, and under (-4, 1, 1) it
// gives 2.
TEST_F(PhysicsTest, SphereRadiusScalesByLargestAbsoluteScale) {
  struct Case {
    Vec3 parentScale, scale;
    float radius;
  };
  const std::vector<Case> cases = {
      {{1, 1, 1}, {1, 3, 2}, 1.5f},
      {{1, 1, 1}, {-4, 1, 1}, 2.0f},
      {{1, 1, 1}, {0.5f, 0.5f, 0.5f}, 0.25f},
      {{2, 1, 1}, {1, 1, 3}, 1.5f},  // lossy scale (2, 1, 3)
  };
  for (const Case& c : cases) {
    GameObject* parent = scene->CreateObject("parent");
    parent->transform()->SetLocalScale(c.parentScale);
    GameObject* ball = Sphere("ball", {0, 0, 0}, 0.5f);
    ball->transform()->SetParent(parent->transform(), false);
    // Set after the reparenting, so it is relative to the parent. Each row has a parent z scale of
    // 1, which keeps the centre at z 10.
    ball->transform()->SetLocalPosition({0, 0, 10});
    ball->transform()->SetLocalScale(c.scale);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // With a radius of 1.5 the ray stops at 8.5.
    EXPECT_NEAR(hit.distance, 10 - c.radius, kEps)
        << "scale " << c.scale.x << "," << c.scale.y << "," << c.scale.z;
    scene->DestroyImmediate(parent);
  }
}

// Only colliders whose transform (or an ancestor) changed are recomputed before a query.
TEST_F(PhysicsTest, OnlyMovedCollidersAreRefreshed) {
  Transform* group = scene->CreateObject("group")->transform();
  std::vector<GameObject*> loose;
  for (int i = 0; i < 40; ++i) loose.push_back(Box("b" + std::to_string(i), {float(i) * 3, 0, 0}));
  for (int i = 0; i < 3; ++i) Box("child", {float(i) * 3, 0, 20}, 0, group);
  PhysicsWorld* w = PhysicsWorld::Find(scene);
  ASSERT_NE(w, nullptr);
  // Flushes the updates left over from creating 43 colliders. Without it the first row would count
  // them and not report 0.
  Physics::SyncTransforms();
  struct Case {
    const char* what;
    std::function<void()> change;
    // How many colliders the one query after the change has to recompute.
    std::uint64_t refreshed;
  };
  const std::vector<Case> cases = {
      {"nothing moved", [] {}, 0},
      {"one moved twice",
       [&] {
         // Two moves before a query must cost a single refresh, so changes have to be marked once
         // and not queued per call.
         loose[7]->transform()->Translate({0, 1, 0});
         loose[7]->transform()->Translate({0, 1, 0});
       },
       1},
      {"parent of three moved",
       [&] {
         // The group has no collider of its own; the three refreshes are those of its children.
         group->Translate({1, 0, 0});
       },
       3},
      {"layer and enable flags need no refresh",
       [&] {
         // Layer and enabled state decide whether a collider is considered, not where it is, so
         // its cached shape stays valid.
         loose[3]->SetLayer(5);
         loose[4]->GetComponent<BoxCollider>()->SetEnabled(false);
       },
       0},
  };
  for (const Case& c : cases) {
    // The counter keeps running over the life of the world, so only the difference says something
    // about this row.
    const std::uint64_t before = w->refreshCount();
    c.change();
    // Run for its side effect: a query first brings moved colliders up to date. What it finds does
    // not matter here.
    Physics::OverlapSphere({0, 0, 0}, 1);
    EXPECT_EQ(w->refreshCount() - before, c.refreshed) << c.what;
  }
}

TEST_F(PhysicsTest, TwoCollidersOnOneObjectBothFollowIt) {
  GameObject* go = Box("pair", {0, 0, 5});
  go->AddComponent<SphereCollider>()->SetCenter({0, 0, 3});  // front at z 7.5
  // Registered after the pair and out of reach of the queries below.
  Box("other", {0, 0, 30});
  go->transform()->SetPosition({10, 0, 5});
  // The sphere of radius 2 covers z 4.5 to 8.5. The box ends at 5.5 and the small sphere, centred
  // at z 8, begins at 7.5, so both are 1 away.
  EXPECT_EQ(Physics::OverlapSphere({10, 0, 6.5f}, 2).size(), 2u);
  // Removes one of the two colliders while the object lives on. The other must still be tied to
  // the transform, which the next move checks.
  scene->Destroy(go->GetComponent<BoxCollider>());
  scene->EndOfFrame();
  go->transform()->SetPosition({20, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, go->GetComponent<SphereCollider>());
  EXPECT_NEAR(hit.distance, 7.5f, kEps);
  // Neither the destroyed box nor the old pose of the sphere may linger at x 10.
  EXPECT_TRUE(Physics::OverlapSphere({10, 0, 6.5f}, 2).empty());
}

// A flat platform: unit box scaled (10, 6, 1) and laid down by +90 degrees about x spans
// x +-5, z +-3 and y +-0.5 around its position.
TEST_F(PhysicsTest, FlatRotatedPlatformHitByVerticalRays) {
  GameObject* p = Box("platform", {20, 1, -4}, 29);
  p->transform()->SetLocalScale({10, 6, 1});
  p->transform()->SetEulerAngles({90, 0, 0});
  struct Case {
    float dx, dz;
    bool hit;
  };
  // The offsets lie 0.1 inside or outside the edges at 5 and 3, apart from the middle ones.
  // Swapped or unrotated extents would therefore change an answer.
  const std::vector<Case> cases = {{0, 0, true},     {4.9f, 2.9f, true}, {-4.9f, -2.9f, true}, {0, 2, true},
                                   {5.1f, 0, false}, {0, 3.1f, false},   {0, -3.1f, false}};
  for (const Case& c : cases) {
    const Vec3 top(20 + c.dx, 999, -4 + c.dz);
    RaycastHit hit;
    const std::string where = "offset " + std::to_string(c.dx) + ", " + std::to_string(c.dz);
    // The mask names layer 29 explicitly, so the test does not depend on what the default mask
    // contains.
    ASSERT_EQ(Physics::Raycast(top, {0, -1, 0}, hit, Physics::kInfinity, 1 << 29), c.hit) << where;
    if (!c.hit) continue;
    // The platform is centred at y 1 and is 1 thick, so the top is at 1.5.
    ExpectVec(hit.point, {top.x, 1.5f, top.z}, where);
    // The normal must be in world space: the face hit is one of the box's local z faces, turned
    // upwards by the rotation.
    ExpectVec(hit.normal, {0, 1, 0}, where);
  }
}

TEST_F(PhysicsTest, LinecastTable) {
  // Centre -0.5 with a thickness of 1 puts the upper face exactly at y 0.
  GameObject* ground = Box("ground", {0, -0.5f, 0}, 31);
  ground->transform()->SetLocalScale({100, 1, 100});
  // Faces at z 9.5 and 10.5. The line through it runs at y 1, above the ground, so only the wall
  // can be hit.
  Box("wall", {0, 1, 10}, 26);
  struct Case {
    const char* what;
    Vec3 a, b;
    int mask;
    std::string expect;
    Vec3 point;
  };
  const std::vector<Case> cases = {
      {"vertical line onto the ground",
       {3, 999, 4},
       {3, -999, 4},
       kDefaultRaycastLayers,
       "ground",
       {3, 0, 4}},
      {"through the wall, nearest to a", {0, 1, 0}, {0, 1, 20}, kDefaultRaycastLayers, "wall", {0, 1, 9.5f}},
      {"from the far side", {0, 1, 20}, {0, 1, 0}, kDefaultRaycastLayers, "wall", {0, 1, 10.5f}},
      {"stops short of the wall", {0, 1, 0}, {0, 1, 9.4f}, kDefaultRaycastLayers, "", {}},
      {"wall layer masked out", {0, 1, 0}, {0, 1, 20}, ~(1 << 26), "", {}},
      {"same point twice", {0, 1, 0}, {0, 1, 0}, kAllLayers, "", {}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool got = Physics::Linecast(c.a, c.b, hit, c.mask);
    // The overload without a hit must agree with the one that fills it in, including on misses.
    EXPECT_EQ(Physics::Linecast(c.a, c.b, c.mask), got) << c.what;
    ASSERT_EQ(got ? hit.gameObject()->name() : "", c.expect) << c.what;
    if (got) ExpectVec(hit.point, c.point, c.what);
  }
}

TEST_F(PhysicsTest, OverlapSphereInCreationOrderWithMask) {
  // Spread over several cells, created in an order unrelated to position.
  Sphere("s0", {2.5f, 0, 2.5f}, 0.5f);
  Sphere("s1", {-2.5f, 0, -2.5f}, 0.5f);
  // The only object on layer 9, so the masks below can remove it or single it out.
  Sphere("s2", {0, 2, 0}, 0.5f, 9);
  GameObject* gone = Sphere("s3", {-2, 0, 2}, 0.5f);
  Box("b4", {-4.4f, 0, 0});           // face at x -3.9, inside a radius of 4
  Sphere("out", {0, 0, 4.6f}, 0.5f);  // gap of 0.1
  Box("farbox", {40, 0, 0});
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 4)),
            (std::vector<std::string>{"s0", "s1", "s2", "s3", "b4"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 4, ~(1 << 9))),
            (std::vector<std::string>{"s0", "s1", "s3", "b4"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 4, 1 << 9)), (std::vector<std::string>{"s2"}));
  // A negative radius finds nothing, even though a squared radius would look the same as for +1.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
  // A newcomer takes the freed slot but still comes last.
  scene->Destroy(gone);
  // The slot is released only here, so it must run before the newcomer is created.
  scene->EndOfFrame();
  Sphere("s5", {1, 0, -1}, 0.5f);
  // "s5" must not show up in the place of "s3": results follow creation order, not storage order.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 4)),
            (std::vector<std::string>{"s0", "s1", "s2", "b4", "s5"}));
}

TEST_F(PhysicsTest, DestroyedCollidersLeaveAtEndOfFrame) {
  // The parent has no collider, so the child can only vanish by being destroyed along with it.
  GameObject* parent = scene->CreateObject("parent");
  Box("child", {0, 0, 5}, 0, parent->transform());
  GameObject* solo = Box("solo", {0, 0, 10});
  Box("last", {0, 0, 15});
  scene->Destroy(parent);
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "child") << "destruction waits for the end of the frame";
  scene->EndOfFrame();
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "solo");
  // Here the collider is removed by itself, a different route from destroying its object.
  scene->Destroy(solo->GetComponent<BoxCollider>());  // the component only; the object stays
  scene->EndOfFrame();
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "last");
  solo->transform()->SetPosition({0, 0, 1});  // a transform without colliders moving is harmless
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "last");
  // Checks the bookkeeping directly: both removed colliders must have left the world, not just
  // stopped being hit.
  EXPECT_EQ(PhysicsWorld::Find(scene)->colliderCount(), 1u);
}

TEST_F(PhysicsTest, OnlyAwokenCollidersOfTheActiveSceneAreHit) {
  // A template never wakes; its copy does.
  Scene templates("templates", true);
  GameObject* tpl = templates.CreateObject("tower");
  tpl->AddComponent<BoxCollider>();
  tpl->transform()->SetPosition({0, 0, 5});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  // The copy lands in the active scene and wakes there, so its collider registers although the
  // original's never did.
  GameObject* copy = scene->Instantiate(*tpl);
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "tower(Clone)");
  // The copy must follow its own transform: its front moves from 4.5 to 7.5.
  copy->transform()->SetPosition({0, 0, 8});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, kEps);

  // Created inactive: not woken, so not registered, until activated.
  GameObject* late = scene->CreateObject("late");
  // Must come before AddComponent, because a collider added to an active object in a running scene
  // would wake straight away.
  late->SetActive(false);
  late->transform()->SetPosition({0, 0, 2});
  late->AddComponent<SphereCollider>();
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "tower(Clone)");
  late->SetActive(true);
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "late");

  // A running scene that is not the active one keeps its own world; freeing it without an
  // unload must leave nothing behind.
  auto other = std::make_unique<Scene>("other");
  // Wakes the scene without making it active, so its colliders register in a world that queries do
  // not use.
  other->Awake();
  GameObject* o = other->CreateObject("elsewhere");
  o->AddComponent<BoxCollider>();
  // At z 1 this box would be the nearest hit by far, so any leak between scenes would change the
  // answer below.
  o->transform()->SetPosition({0, 0, 1});
  EXPECT_NE(PhysicsWorld::Find(other.get()), nullptr);
  // The fixture's scene and this one. The template scene has no world, as its collider never woke.
  EXPECT_EQ(PhysicsWorld::worldCount(), 2u);
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "late");
  // Frees the scene directly, not through the manager, so removing its world must not depend on
  // the manager.
  other.reset();
  EXPECT_EQ(PhysicsWorld::worldCount(), 1u);
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "late");
}

TEST_F(PhysicsTest, TypesRegisteredAndAuthoredFieldsUsed) {
  // Has to run first, as the lookups by name below depend on it.
  RegisterPhysicsTypes();
  const TypeInfo* box = TypeRegistry::Find("BoxCollider");
  const TypeInfo* sphere = TypeRegistry::Find("SphereCollider");
  ASSERT_TRUE(box && sphere);
  // Build a scene the way loading does: objects and fields first, then wake it.
  auto s = std::make_unique<Scene>("loaded");
  GameObject* a = s->CreateObject("a");
  a->transform()->SetPosition({0, 0, 5});
  Component* ball = a->AddComponent(*sphere);
  GameObject* b = s->CreateObject("b");
  b->transform()->SetPosition({10, 0, 0});
  Component* crate = b->AddComponent(*box);
  struct Field {
    Component* c;
    const char* name;
    // Receives the raw address of the field, so each setter must cast to the field's real type.
    std::function<void(void*)> set;
  };
  const std::vector<Field> fields = {
      {ball, "radius", [](void* p) { *static_cast<float*>(p) = 2; }},
      {ball, "center",
       [](void* p) {
         *static_cast<Vec3*>(p) = {0, 0, 1};
       }},
      {crate, "size",
       [](void* p) {
         *static_cast<Vec3*>(p) = {4, 1, 1};
       }},
      {crate, "center",
       [](void* p) {
         *static_cast<Vec3*>(p) = {1, 0, 0};
       }},
  };
  for (const Field& f : fields) {
    FieldList fl;
    f.c->VisitFields(fl);
    const FieldRef* ref = fl.Find(f.name);
    ASSERT_NE(ref, nullptr) << f.name;
    // Writes straight into the component and bypasses setters such as SetRadius, so no change is
    // reported. It works because the scene has not woken yet and the colliders read their fields
    // when they do.
    f.set(ref->ptr);
  }
  // Waking happens in this call. The fixture's pointer refers to the replaced scene from here on
  // and is read again on the next line.
  SceneManager::SetActiveScene(std::move(s));
  scene = SceneManager::Active();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.0f, kEps);  // centre z 6, radius 2
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 9.0f, kEps);  // centre x 11, half width 2
  // The defaults the other tests build on: radius 0.5 and edges of length 1.
  EXPECT_EQ(SphereCollider().radius(), 0.5f);
  EXPECT_EQ(BoxCollider().size(), Vec3(1));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A level controller probes the world in its own Awake (grid generation); the colliders of the
// loaded scene must already be in the world then, whatever the order of the objects.
class AwakeProber : public Behaviour {
  ENG_COMPONENT(AwakeProber)
 public:
  std::size_t seen = 0;
  // Keeps only the count, since the test needs to know what was visible at this very moment and
  // not later.
  void Awake() override { seen = Physics::OverlapSphere({0, 0, 0}, 5).size(); }
};

TEST_F(PhysicsTest, CollidersOfALoadedSceneWakeBeforeGameCodeProbesThem) {
  RegisterPhysicsTypes();
  RegisterType<AwakeProber>("AwakeProber", -100);
  auto s = std::make_unique<Scene>("loaded");
  // Created ahead of the obstacle, the unfavourable order: waking strictly by creation would let
  // it probe an empty world.
  auto* prober = s->CreateObject("controller")->AddComponent<AwakeProber>();
  // Left at the origin, in the middle of the probe's radius of 5.
  s->CreateObject("obstacle")->AddComponent<BoxCollider>();
  // The probe runs inside this call, so the scene must be complete before it.
  SceneManager::SetActiveScene(std::move(s));
  scene = SceneManager::Active();
  EXPECT_EQ(prober->seen, 1u);
}

}  // namespace
}  // namespace eng
