#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

bool Near(const Vec3& a, const Vec3& b) {
  return glm::length(a - b) < 1e-4f;
}

// Three objects, each the child of the one before.
struct Chain {
  Transform* top;
  Transform* middle;
  Transform* bottom;
};
Chain MakeChain(Scene& s) {
  Transform* top = s.CreateObject("top")->transform();
  Transform* middle = s.CreateObject("middle", top)->transform();
  return {top, middle, s.CreateObject("bottom", middle)->transform()};
}

TEST(Transform, HierarchyPosesAndReparenting) {
  TestWorld w;
  Scene& s = w.scene();
  Transform* p = s.CreateObject("p")->transform();
  Transform* c = s.CreateObject("c", p)->transform();
  p->SetPosition({10, 0, 0});
  p->SetEulerAngles({0, 90, 0});
  p->SetLocalScale({2, 2, 2});
  c->SetLocalPosition({0, 0, 1});
  EXPECT_TRUE(Near(c->position(), {12, 0, 0}));  // local +z turned to +x, scaled by 2
  EXPECT_TRUE(Near(c->forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(c->lossyScale(), {2, 2, 2}));
  EXPECT_TRUE(Near(p->InverseTransformPoint(c->position()), {0, 0, 1}));
  EXPECT_TRUE(Near(p->TransformDirection({0, 0, 1}), {1, 0, 0}));

  // Keep world pose: the world position stays, the local one changes.
  c->SetParent(nullptr, true);
  EXPECT_TRUE(Near(c->position(), {12, 0, 0}));
  EXPECT_TRUE(Near(c->lossyScale(), {2, 2, 2}));
  // Keep local values: moves with the new parent.
  c->SetLocalScale({1, 1, 1});
  c->SetLocalPosition({0, 0, 1});
  c->SetParent(p, false);
  EXPECT_TRUE(Near(c->position(), {12, 0, 0}));
  EXPECT_NEAR(c->eulerAngles().y, 180.0f, 1e-3f);  // its kept local 90 plus the parent's 90
}

TEST(Transform, DeepChildrenFollowAncestorsWhicheverIsReadFirst) {
  // World poses are worked out when read; a change anywhere above must be seen below, in
  // whatever order the levels are read.
  TestWorld w;
  const auto [g, p, c] = MakeChain(w.scene());
  p->SetLocalPosition({0, 0, 1});
  c->SetLocalPosition({0, 0, 1});
  EXPECT_TRUE(Near(c->position(), {0, 0, 2}));
  g->SetPosition({5, 0, 0});
  EXPECT_TRUE(Near(p->position(), {5, 0, 1}));  // the middle first
  EXPECT_TRUE(Near(c->position(), {5, 0, 2}));
  g->SetEulerAngles({0, 90, 0});
  EXPECT_TRUE(Near(c->position(), {7, 0, 0}));  // the bottom first
  EXPECT_TRUE(Near(p->position(), {6, 0, 0}));
  p->SetLocalScale({3, 3, 3});
  g->SetPosition({0, 0, 0});
  EXPECT_TRUE(Near(c->position(), {4, 0, 0}));
  EXPECT_TRUE(Near(c->forward(), {1, 0, 0}));
  // Taken out, it no longer follows.
  c->SetParent(nullptr, true);
  g->SetPosition({100, 0, 0});
  EXPECT_TRUE(Near(c->position(), {4, 0, 0}));
  c->SetLocalPosition({0, 0, 1});
  c->SetLocalScale({1, 1, 1});
  c->SetParent(p, false);  // (0, 0, 1) scaled by 3 and turned to +x from p at (101, 0, 0)
  EXPECT_TRUE(Near(c->position(), {104, 0, 0}));
}

// Runs fn on a thread with a small stack, so that a recursion as deep as the hierarchy would
// fail here where a long chain in a real program would fail only with a far longer one.
void OnSmallStack(const std::function<void()>& fn) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 128 * 1024);
  pthread_t thread;
  auto run = [](void* f) -> void* {
    (*static_cast<const std::function<void()>*>(f))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&fn)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

// World poses are worked out by a walk up the chain, not a recursion as deep as the chain.
TEST(Transform, AVeryDeepChainReadsItsPose) {
  TestWorld w;
  Scene& s = w.scene();
  constexpr int kLevels = 10000;
  Transform* leaf = nullptr;
  for (int i = 0; i < kLevels; ++i) {
    leaf = s.CreateObject("L", leaf)->transform();
    leaf->SetLocalPosition({1, 0, 0});
  }
  Vec3 first{0}, second{0};
  OnSmallStack([&] {
    first = leaf->position();
    leaf->root()->SetLocalPosition({2, 0, 0});
    second = leaf->position();
  });
  EXPECT_EQ(first, Vec3(kLevels, 0, 0));
  EXPECT_EQ(second, Vec3(kLevels + 1, 0, 0));
}

TEST(Transform, SubtreeVersionCountsChangesThatReroutePaths) {
  TestWorld w;
  Scene& s = w.scene();
  const auto [root, mid, leaf] = MakeChain(s);
  GameObject* other = s.CreateObject("other");
  struct Case {
    const char* what;
    std::function<void()> change;
    bool counted;
  };
  const std::vector<Case> cases = {
      {"a child added", [&] { s.CreateObject("late", mid); }, false},
      {"moved",
       [&] {
         leaf->SetLocalPosition({1, 2, 3});
       },
       false},
      {"a root renamed", [&] { other->SetName("renamed"); }, false},
      {"a child renamed", [&] { leaf->gameObject()->SetName("leaf2"); }, true},
      {"siblings reordered", [&] { leaf->SetAsLastSibling(); }, true},
      {"a child taken out", [&] { leaf->SetParent(nullptr); }, true},
      {"a child destroyed", [&] { s.DestroyImmediate(s.Find("late")); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint32_t before = root->subtreeVersion();
    c.change();
    EXPECT_EQ(root->subtreeVersion() != before, c.counted);
  }
}

TEST(Transform, ChildrenByNameIndexAndSiblingOrder) {
  TestWorld w;
  Scene& s = w.scene();
  Transform* p = s.CreateObject("p")->transform();
  Transform* a = s.CreateObject("a", p)->transform();
  Transform* b = s.CreateObject("b", p)->transform();
  Transform* c = s.CreateObject("c", p)->transform();
  EXPECT_EQ(p->Find("b"), b);
  EXPECT_EQ(p->Find("zz"), nullptr);
  EXPECT_EQ(p->GetChild(0), a);
  EXPECT_EQ(p->GetChild(3), nullptr);
  c->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), c);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  a->SetSiblingIndex(99);
  EXPECT_EQ(p->GetChild(2), a);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  // No cycles.
  p->SetParent(a);
  EXPECT_EQ(p->parent(), nullptr);
}

// A pool's object takes children back and hands them out again by the thousand: leaving a
// parent (or the root list) from the front, middle or back keeps everyone else in order, and
// a newcomer goes last.
TEST(Transform, LeavingAParentOrTheRootsKeepsTheOthersInOrder) {
  TestWorld w;
  Scene& s = w.scene();
  Transform* p = s.CreateObject("p")->transform();
  std::vector<Transform*> made;
  for (int i = 0; i < 6; ++i) made.push_back(s.CreateObject("k" + std::to_string(i))->transform());
  const auto rootNames = [&s] {
    std::string out;
    for (GameObject* g : s.roots()) out += g->name() + " ";
    return out;
  };
  const auto childNames = [p] {
    std::string out;
    for (Transform* c : p->children()) out += c->gameObject()->name() + " ";
    return out;
  };
  // Into the parent in a shuffled order: the roots left keep theirs.
  for (int i : {3, 0, 5, 1}) made[static_cast<std::size_t>(i)]->SetParent(p);
  EXPECT_EQ(childNames(), "k3 k0 k5 k1 ");
  EXPECT_EQ(rootNames(), "p k2 k4 ");
  // Out again from the front, the middle and the back.
  for (int i : {3, 5, 1}) made[static_cast<std::size_t>(i)]->SetParent(nullptr);
  EXPECT_EQ(childNames(), "k0 ");
  EXPECT_EQ(rootNames(), "p k2 k4 k3 k5 k1 ");
  made[2]->SetParent(p);
  made[0]->SetParent(nullptr);
  EXPECT_EQ(childNames(), "k2 ");
  EXPECT_EQ(rootNames(), "p k4 k3 k5 k1 k0 ");
  EXPECT_EQ(made[0]->GetSiblingIndex(), 5);
}

TEST(Transform, ActiveInHierarchyFollowsParents) {
  TestWorld w;
  Scene& s = w.scene();
  GameObject* p = s.CreateObject("p");
  GameObject* c = s.CreateObject("c", p->transform());
  p->SetActive(false);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  c->transform()->SetParent(nullptr);
  EXPECT_TRUE(c->activeInHierarchy());
}

// A tower-like template: a body pointing at its own child pivots and at an outside object.
class Aim : public Behaviour {
  ENG_COMPONENT(Aim)
 public:
  Ref<Transform> pivot;
  Ref<GameObject> outside;
  std::vector<Ref<Transform>> points;
  int level = 1;
  void VisitFields(FieldVisitor& v) override {
    v("pivot", pivot)("outside", outside)("points", points)("level", level);
  }
};

TEST(Instantiate, CopiesHierarchyAndRemapsInternalReferences) {
  TestWorld w;
  Scene& s = w.scene();
  GameObject* outside = s.CreateObject("target");
  GameObject* body = s.CreateObject("tower");
  body->SetLayer(28);
  GameObject* turret = s.CreateObject("turret", body->transform());
  GameObject* muzzle = s.CreateObject("muzzle", turret->transform());
  muzzle->SetActive(false);
  auto* aim = body->AddComponent<Aim>();
  aim->pivot = turret->transform();
  aim->outside = outside;
  aim->points = {muzzle->transform(), outside->transform()};
  aim->level = 3;

  GameObject* copy = Instantiate(*body, Vec3(5, 0, 0), math::Identity());
  auto* ca = copy->GetComponent<Aim>();
  ASSERT_NE(ca, nullptr);
  EXPECT_EQ(copy->name(), "tower(Clone)");
  EXPECT_EQ(copy->layer(), 28);
  EXPECT_EQ(ca->level, 3);
  Transform* cTurret = copy->transform()->Find("turret");
  ASSERT_NE(cTurret, nullptr);
  EXPECT_EQ(ca->pivot.get(), cTurret);                      // inside: remapped
  EXPECT_EQ(ca->outside.get(), outside);                    // outside: kept
  EXPECT_EQ(ca->points[0].get(), cTurret->Find("muzzle"));  // inside a list: remapped
  EXPECT_EQ(ca->points[1].get(), outside->transform());
  EXPECT_FALSE(cTurret->Find("muzzle")->gameObject()->activeSelf());
  EXPECT_TRUE(Near(copy->transform()->position(), {5, 0, 0}));
  EXPECT_EQ(aim->pivot.get(), turret->transform());  // the original is untouched
}

TEST(Ref, FalseAfterDestroyAndSafeInStatics) {
  static Ref<GameObject> held;  // as a manager's static instance would be
  {
    TestWorld w;
    GameObject* go = w.scene().CreateObject("m");
    auto* aim = go->AddComponent<Aim>();
    held = go;
    Ref<Aim> ca(aim);
    Ref<Component> base(ca);
    EXPECT_TRUE(held && ca && base);
    EXPECT_EQ(base.get(), aim);
    Destroy(go);
    w.StepFrames(1);
    EXPECT_FALSE(held);
    EXPECT_FALSE(ca);
    EXPECT_TRUE(ca == nullptr);
  }
  EXPECT_FALSE(held);
}

}  // namespace
}  // namespace eng
