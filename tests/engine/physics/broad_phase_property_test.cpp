// The broad phase must answer exactly what testing every collider answers, whatever moved,
// changed state, was created or destroyed in between. Random worlds, fixed seed.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene_manager.h"

namespace eng {
namespace {

// Holds raw pointers into the scene, which owns the objects, so DestroySome has to drop dead ones
// from objects_ before anything else touches the list. One generator feeds both the world and the
// queries: adding or removing a single draw changes everything that follows.
class RandomWorld {
 public:
  explicit RandomWorld(Scene* s) : scene_(s), rng_(20240611) {}

  float U(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  bool Chance(float p) { return U(0, 1) < p; }
  // n must be above zero, since the remainder by zero is undefined.
  int Pick(int n) { return int(rng_() % unsigned(n)); }
  // 30% all layers, 14% the default mask (0.7 * 0.2), and otherwise random bits with one of bits 0
  // to 5 forced on. Objects use layers 0 to 5, so even a random mask admits at least one layer
  // that can be populated.
  int RandomMask() {
    if (Chance(0.3f)) return kAllLayers;
    if (Chance(0.2f)) return kDefaultRaycastLayers;
    return int(rng_()) | (1 << Pick(6));
  }
  Vec3 Point(float half, float y0, float y1) { return {U(-half, half), U(y0, y1), U(-half, half)}; }

  void Add() {
    Transform* parent = nullptr;
    // The parent may itself be a child, so deeper chains build up over time.
    if (!objects_.empty() && Chance(0.2f)) parent = objects_[Pick(int(objects_.size()))]->transform();
    GameObject* go = scene_->CreateObject("c" + std::to_string(made_++), parent);
    go->SetLayer(Pick(6));
    go->transform()->SetLocalPosition(parent ? Point(3, -1, 1) : Point(30, -3, 3));
    if (Chance(0.5f)) go->transform()->SetLocalEulerAngles({U(0, 360), U(0, 360), U(0, 360)});
    // x may come out negative or close to zero, which covers mirrored and almost flat shapes.
    if (Chance(0.5f)) go->transform()->SetLocalScale({U(-2, 3), U(0.2f, 3), U(0.2f, 3)});
    const bool both = Chance(0.1f);  // a box and a sphere following the same transform
    if (both || Chance(0.5f)) {
      auto* b = go->AddComponent<BoxCollider>();
      b->SetSize({U(0.1f, 4), U(0.1f, 4), U(0, 4)});
      if (Chance(0.3f)) b->SetCenter(Point(1, -1, 1));
    }
    // Without a box the object gets a sphere, so each new object starts with one or two colliders.
    if (both || !go->GetComponent<BoxCollider>()) {
      auto* s = go->AddComponent<SphereCollider>();
      s->SetRadius(U(0, 2.5f));
      if (Chance(0.3f)) s->SetCenter(Point(1, -1, 1));
    }
    objects_.push_back(go);
  }

  // Terrain-sized shapes that span too many cells for the grid.
  void AddLarge() {
    // Ground and dome stay out of objects_, so they are neither mutated nor destroyed during the
    // run.
    GameObject* ground = scene_->CreateObject("ground");
    ground->transform()->SetPosition({0, -4, 0});
    ground->transform()->SetLocalScale({300, 1, 300});
    ground->AddComponent<BoxCollider>();
    GameObject* dome = scene_->CreateObject("dome");
    dome->SetLayer(3);
    dome->transform()->SetPosition({80, 0, 0});
    dome->AddComponent<SphereCollider>()->SetRadius(50);
  }

  void Mutate() {
    for (GameObject* go : objects_) {
      Transform* t = go->transform();
      if (Chance(0.3f)) t->SetLocalPosition(t->localPosition() + Point(2, -0.5f, 0.5f));
      if (Chance(0.05f)) t->Rotate({U(-90, 90), U(-90, 90), 0});
      if (Chance(0.05f)) t->SetLocalScale({U(0.2f, 3), U(0.2f, 3), U(0.2f, 3)});
      if (Chance(0.02f))
        t->SetParent(Chance(0.5f) ? nullptr : objects_[Pick(int(objects_.size()))]->transform(),
                     Chance(0.5f));
      if (Chance(0.03f)) go->SetActive(!go->activeSelf());
      if (Chance(0.03f)) go->SetLayer(Pick(6));
      if (Chance(0.03f)) {
        // Toggles one collider only, so the two on a shared object can end up in different states.
        if (Collider* c = go->GetComponent<Collider>()) c->SetEnabled(!c->enabled());
      }
      if (Chance(0.02f)) {
        if (auto* b = go->GetComponent<BoxCollider>()) b->SetSize({U(0.1f, 4), U(0.1f, 4), U(0.1f, 4)});
        if (auto* s = go->GetComponent<SphereCollider>()) s->SetRadius(U(0, 2.5f));
      }
    }
  }

  void DestroySome(int n) {
    // The list is not pruned between picks, so one object may be drawn twice, or a child after its
    // parent.
    for (int i = 0; i < n && !objects_.empty(); ++i) scene_->Destroy(objects_[Pick(int(objects_.size()))]);
    // Single colliders too, from objects that carry two.
    for (GameObject* go : objects_) {
      auto cs = go->GetComponents<Collider>();
      if (cs.size() == 2 && Chance(0.2f)) scene_->Destroy(cs[Pick(2)]);
    }
    // Destruction is deferred until here. The pointers used above were still valid; from now on
    // some of them dangle.
    scene_->EndOfFrame();
    // Destroying an object takes its children with it.
    std::erase_if(objects_, [this](GameObject* g) {
      // Compares addresses only, because g may already be freed and must not be dereferenced.
      for (auto& o : scene_->objects())
        if (o.get() == g) return false;
      return true;
    });
  }

  std::size_t size() const { return objects_.size(); }

 private:
  Scene* scene_;
  std::mt19937 rng_;
  std::vector<GameObject*> objects_;
  int made_ = 0;
};

// Each of 40 rounds changes the world and then asks 100 questions, overlaps on even q and rays on
// odd q, each answered by both the fast and the brute force path.
TEST(BroadPhaseProperty, MatchesBruteForceOnMovingColliders) {
  auto owned = std::make_unique<Scene>("property");
  Scene* scene = owned.get();
  SceneManager::SetActiveScene(std::move(owned));
  RandomWorld w(scene);
  w.AddLarge();
  for (int i = 0; i < 300; ++i) w.Add();

  int queries = 0, rayHits = 0, overlapHits = 0;
  for (int round = 0; round < 40; ++round) {
    w.Mutate();
    // True in rounds 3, 7, ... 39, so ten times; each pass adds ten objects again to make up for
    // those removed.
    if (round % 4 == 3) {
      w.DestroySome(10);
      for (int i = 0; i < 10; ++i) w.Add();
    }
    for (int q = 0; q < 100; ++q) {
      if (q == 50) w.Mutate();  // changes between two queries of the same frame
      ++queries;
      const int mask = w.RandomMask();
      if (q % 2 == 0) {
        // Objects without a parent start within 30 units of the centre, so a reach of 45 also asks
        // about sparse and empty space.
        const Vec3 c = w.Point(45, -6, 6);
        const float r = w.Chance(0.05f) ? w.U(20, 90) : w.U(0, 6);
        const auto fast = Physics::OverlapSphere(c, r, mask);
        const auto slow = Physics::OverlapSphereBruteForce(c, r, mask);
        // Compares the lists element by element, so the order of the colliders must agree as well
        // as the set.
        ASSERT_EQ(fast, slow) << "overlap " << q << " of round " << round;
        overlapHits += !fast.empty();
        continue;
      }
      const Vec3 o = w.Point(45, -6, 12);
      Vec3 d = w.Chance(0.1f) ? Vec3(0, -1, 0) : Vec3(w.U(-1, 1), w.U(-1, 0.5f), w.U(-1, 1));
      // Exact zeros in y and z give a ray parallel to two axes, where a division by the direction
      // would need care.
      if (w.Chance(0.1f)) d = Vec3(w.U(-1, 1), 0, 0);
      // A zero direction misses by definition and would make the comparison say nothing.
      if (glm::length(d) < 1e-3f) d = Vec3(0, 0, 1);
      const float len = w.Chance(0.3f) ? Physics::kInfinity : w.U(0, 80);
      RaycastHit fast, slow;
      const bool hf = Physics::Raycast(o, d, fast, len, mask);
      const bool hs = Physics::RaycastBruteForce(o, d, slow, len, mask);
      ASSERT_EQ(hf, hs) << "ray " << q << " of round " << round;
      if (!hf) continue;
      ++rayHits;
      // Both must name the same collider, so equal distances have to be settled alike.
      ASSERT_EQ(fast.collider, slow.collider) << "ray " << q << " of round " << round;
      EXPECT_FLOAT_EQ(fast.distance, slow.distance);
      EXPECT_EQ(fast.normal, slow.normal);
    }
  }
  // Guard against a vacuous run: plenty of both kinds of query must find something.
  EXPECT_EQ(queries, 4000);
  // There are 2000 queries of each kind, so these floors ask for more than 20% of rays and 30% of
  // overlaps to hit.
  EXPECT_GT(rayHits, 400);
  EXPECT_GT(overlapHits, 600);
  EXPECT_GT(w.size(), 200u);
  SceneManager::Shutdown();
}

}  // namespace
}  // namespace eng
