/*
 * Drives the object pool through its static calls, in which a copy sits in inactiveList while idle
 * and in activeList from Spawn until its return. Pools are matched by the address of their
 * template, and the tests read both lists directly to see where a copy is. The static calls work
 * through the single ObjectPoolManager::instance, so most tests wake a scene with a manager before
 * anything else. Timed cases step the game clock in parts that add up within the test and look at
 * the copy on either side of a deadline.
 */
#include "game/core/object_pool_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/scene/scene_manager.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

class PoolTest : public test::GameTest {
 protected:
  PoolTest() {
    // Two templates, so that a second pool can be told from the first: New(creep, 1) gives 1 only
    // because shot already has index 0.
    shot = eng::Resources::TemplateStore().CreateObject("Shot");
    creep = eng::Resources::TemplateStore().CreateObject("Creep");
  }
  // The component is added while the scene is still being built, so it starts up in Wake(). PoolOf
  // goes through instance and needs this to have run.
  ObjectPoolManager* MakeManager() {
    ObjectPoolManager* m = Building().CreateObject("Pools")->AddComponent<ObjectPoolManager>();
    Wake();
    return m;
  }
  // The reference points into poolList. Take it again after a pool is added or the list is
  // cleared.
  Pool& PoolOf(const eng::GameObject* tmpl) {
    auto& list = ObjectPoolManager::instance->poolList;
    auto it = std::find_if(list.begin(), list.end(), [tmpl](const Pool& p) { return p.prefab == tmpl; });
    EXPECT_NE(it, list.end());
    return *it;
  }
  // List is a template parameter so that the same check works on either list, whatever its
  // container type. The match is by object identity.
  template <class List>
  static bool In(const List& l, const eng::GameObject* o) {
    return std::any_of(l.begin(), l.end(), [o](const eng::Ref<eng::GameObject>& r) { return r == o; });
  }
  eng::GameObject* shot;
  eng::GameObject* creep;
};

TEST_F(PoolTest, PoolsGrowWhenEveryCopyIsInUse) {
  MakeManager();
  // The return value is the pool's index in poolList, 0 for the first one.
  EXPECT_EQ(ObjectPoolManager::New(shot, 2), 0);
  Pool& p = PoolOf(shot);
  EXPECT_EQ(p.inactiveList.size(), 2u);
  eng::GameObject* a = ObjectPoolManager::Spawn(shot);
  eng::GameObject* b = ObjectPoolManager::Spawn(shot);
  // The two warm copies went to a and b, so this call finds nothing idle and has to make the
  // third.
  eng::GameObject* c = ObjectPoolManager::Spawn(shot);
  EXPECT_EQ(p.GetTotalObjectCount(), 3) << "a third copy was made";
  EXPECT_EQ(p.activeList.size(), 3u);
  for (eng::GameObject* o : {a, b, c}) ObjectPoolManager::Unspawn(o);
  EXPECT_EQ(p.inactiveList.size(), 3u);
  EXPECT_TRUE(p.activeList.empty());
  for (eng::GameObject* o : {a, b, c}) {
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->transform()->parent(), nullptr) << "idle copies wait at the root";
  }
  ObjectPoolManager::Unspawn(b);  // a second return changes nothing
  EXPECT_EQ(p.inactiveList.size(), 3u);
  EXPECT_EQ(ObjectPoolManager::Spawn(shot), a) << "the copy returned first is taken first";
}

// Returns in any order, a copy attached under another object, and a copy destroyed by someone
// else while idle: every live copy stays in exactly one list, and copies come back first in,
// first out.
TEST_F(PoolTest, ReturnsInAnyOrderKeepEachCopyInOneList) {
  MakeManager();
  std::vector<eng::GameObject*> c;
  // No New() comes first: the first Spawn makes the pool by itself, and later calls add copies
  // once none is idle.
  for (int i = 0; i < 5; ++i) c.push_back(ObjectPoolManager::Spawn(shot));
  eng::GameObject* holder = w.scene().CreateObject("holder");
  c[3]->transform()->SetParent(holder->transform());
  Pool& p = PoolOf(shot);
  // c[2] stays out. The idle queue is now c[1], c[3], c[0], c[4].
  for (int i : {1, 3, 0, 4}) ObjectPoolManager::Unspawn(c[static_cast<std::size_t>(i)]);
  EXPECT_EQ(c[3]->transform()->parent(), nullptr) << "back at the root, not under its last holder";
  ASSERT_EQ(p.activeList.size(), 1u);
  EXPECT_EQ(p.activeList[0], c[2]);
  // c[0] waits third in the queue, so the next spawns must give c[1], c[3] and then c[4]. The
  // frame lets the destruction finish before the queue is used.
  eng::Destroy(c[0]);
  w.StepFrames(1);
  EXPECT_EQ(ObjectPoolManager::Spawn(shot), c[1]);
  EXPECT_EQ(ObjectPoolManager::Spawn(shot), c[3]);
  EXPECT_EQ(ObjectPoolManager::Spawn(shot), c[4]) << "the destroyed copy is passed over";
  eng::GameObject* fresh = ObjectPoolManager::Spawn(shot);
  // The search starts at c[1] because c[0] is gone and a new object could be given its old
  // address.
  EXPECT_EQ(std::count(c.begin() + 1, c.end(), fresh), 0) << "a new copy once none is idle";
  for (eng::GameObject* o : {c[1], c[2], c[3], c[4], fresh}) {
    EXPECT_TRUE(In(p.activeList, o));
    ObjectPoolManager::Unspawn(o);
    EXPECT_TRUE(In(p.inactiveList, o));
    EXPECT_FALSE(In(p.activeList, o));
  }
  EXPECT_EQ(p.GetTotalObjectCount(), 5) << "the destroyed copy is forgotten";
}

TEST_F(PoolTest, SpawnPlacesTheCopyAtTheRootActive) {
  MakeManager();
  ObjectPoolManager::New(shot, 1);
  const eng::Quat rot = eng::math::Euler(0, 90, 0);
  eng::GameObject* o = ObjectPoolManager::Spawn(shot, eng::Vec3(1, 2, 3), rot);
  EXPECT_TRUE(o->activeInHierarchy());
  EXPECT_EQ(o->transform()->parent(), nullptr);
  EXPECT_TRUE(eng::math::Approximately(o->transform()->position(), eng::Vec3(1, 2, 3)));
  // Compared as an angle with a small tolerance, because the rotation may pick up rounding on its
  // way through the transform.
  EXPECT_LT(eng::math::Angle(o->transform()->rotation(), rot), 0.01f);
  // The Transform overload returns the copy's transform. creep has no pool yet, so this also
  // covers a first spawn through that overload.
  eng::Transform* t = ObjectPoolManager::Spawn(creep->transform(), eng::Vec3(5, 0, 0), eng::math::Identity());
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(eng::math::Approximately(t->position(), eng::Vec3(5, 0, 0)));
}

TEST_F(PoolTest, NewRespectsTheCapAndTopsUp) {
  MakeManager();
  struct Case {
    int count;
    int total;
  };
  // Cumulative on one pool: the cap stops pre-creation only.
  const std::vector<Case> cases = {{1500, 0}, {3, 3}, {5, 5}, {2, 5}, {1000, 1000}};
  // 1500 is over the cap and is refused whole, not trimmed, though the pool itself is still made.
  // Then 3 fills it to 3, 5 adds two, 2 adds none as five exist, and 1000 adds 995.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(ObjectPoolManager::New(shot, c.count), 0);
    EXPECT_EQ(PoolOf(shot).GetTotalObjectCount(), c.total);
  }
  EXPECT_EQ(ObjectPoolManager::New(creep, 1), 1) << "a new pool goes last";
}

TEST_F(PoolTest, UninitiatedTemplateGetsAPoolOfTwo) {
  ObjectPoolManager* m = MakeManager();
  m->showUninitiatedPoolWarning = true;
  eng::GameObject* o = ObjectPoolManager::Spawn(creep);
  ASSERT_NE(o, nullptr);
  // One copy is handed out and one stays idle.
  EXPECT_EQ(PoolOf(creep).GetTotalObjectCount(), 2);
  EXPECT_EQ(PoolOf(creep).activeList.size(), 1u);
  EXPECT_TRUE(
      w.log().Contains(eng::LogLevel::Warning,
                       "ObjectPoolManager: trying to spawn uninitiated object (Creep), creating new pool"));
}

TEST_F(PoolTest, MissingTemplateAndUnknownObjects) {
  MakeManager();
  // The cast picks the GameObject overload; a bare nullptr would fit the Transform one as well.
  EXPECT_EQ(ObjectPoolManager::Spawn(static_cast<eng::GameObject*>(nullptr)), nullptr);
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning, "NullReferenceException: obj unspecified"));
  eng::GameObject* stranger = w.scene().CreateObject("stranger");
  // A raw pointer can't tell whether its object still lives. The Ref turns false once the object
  // is destroyed.
  eng::Ref<eng::GameObject> ref(stranger);
  ObjectPoolManager::Unspawn(stranger);
  w.StepFrames(1);
  EXPECT_FALSE(ref) << "an object no pool knows is destroyed";
}

TEST_F(PoolTest, InitCreatesAManagerWhenTheSceneHasNone) {
  w.scene();
  ObjectPoolManager::Init();
  ASSERT_TRUE(ObjectPoolManager::instance);
  EXPECT_EQ(ObjectPoolManager::instance->gameObject()->name(), "ObjectPoolManager");
  ObjectPoolManager* first = ObjectPoolManager::instance.get();
  // A second Init must keep the manager it finds, or the pools held by the first would no longer
  // be reached through instance.
  ObjectPoolManager::Init();
  EXPECT_EQ(ObjectPoolManager::instance.get(), first);
}

// MakeManager is not used here because authored pools have to be in poolList before Wake(), when
// the managers start up.
TEST_F(PoolTest, AuthoredPoolsStartWithOneCopyAndASecondManagerIsInert) {
  eng::Scene& s = Building();
  ObjectPoolManager* m = s.CreateObject("Pools")->AddComponent<ObjectPoolManager>();
  Pool authored;
  authored.prefab = eng::Ref<eng::GameObject>(shot);
  m->poolList.push_back(authored);
  m->poolList.push_back(Pool{});  // no template: reported, left empty
  ObjectPoolManager* other = s.CreateObject("More")->AddComponent<ObjectPoolManager>();
  // The second manager gets a valid template too, so its count of zero shows that it did nothing,
  // not that it had nothing to do.
  other->poolList.push_back(authored);
  Wake();
  EXPECT_EQ(ObjectPoolManager::instance.get(), m);
  EXPECT_EQ(m->poolList[0].inactiveList.size(), 1u);
  EXPECT_TRUE(m->poolList[0].activeList.empty());
  EXPECT_TRUE(
      w.log().Contains(eng::LogLevel::Warning, "ObjectPoolManager: pool 1 has no template; it stays empty"));
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Error,
                               "Error, there are multiple instance of ObjectPoolManager in the scene"));
  EXPECT_EQ(other->poolList[0].GetTotalObjectCount(), 0) << "inert: no copies made";
}

// A lifetime ends in two steps: at 2 s the copy is deactivated, at 3 s it moves to the idle list.
// The checks stand about 0.1 s off each deadline, so they don't depend on the exact frame it falls
// in.
TEST_F(PoolTest, ALifetimeHidesTheCopyThenReturnsItASecondLater) {
  MakeManager();
  eng::GameObject* o = ObjectPoolManager::Spawn(shot, 2.0f);
  Pool& p = PoolOf(shot);
  w.StepSeconds(1.9);
  EXPECT_TRUE(o->activeSelf());
  w.StepSeconds(0.2);  // 2.1 s
  EXPECT_FALSE(o->activeSelf());
  // While it is in activeList the copy can't be handed out again, which keeps a hidden copy from
  // being reused during that second.
  EXPECT_TRUE(In(p.activeList, o)) << "hidden but still counted as active";
  w.StepSeconds(0.8);  // 2.9 s
  EXPECT_TRUE(In(p.activeList, o));
  w.StepSeconds(0.2);  // 3.1 s
  EXPECT_TRUE(In(p.inactiveList, o));
  EXPECT_FALSE(In(p.activeList, o));
}

TEST_F(PoolTest, DelayedUnspawnWithoutDelayHidesAtOnce) {
  MakeManager();
  eng::GameObject* o = ObjectPoolManager::Spawn(shot);
  // A delay of 0 skips the wait before hiding but not the second after it. Unspawn without a delay
  // puts the copy in the idle list at once.
  ObjectPoolManager::Unspawn(o, 0.0f);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_TRUE(In(PoolOf(shot).activeList, o));
  w.StepSeconds(1.1);
  EXPECT_TRUE(In(PoolOf(shot).inactiveList, o));
}

TEST_F(PoolTest, APendingReturnLeavesACopyThatWasTakenAgainAlone) {
  MakeManager();
  // With a single copy in the pool, the later Spawn has to give back the same object. A pool made
  // on demand holds two, and the other one would come first.
  ObjectPoolManager::New(shot, 1);
  eng::GameObject* o = ObjectPoolManager::Spawn(shot, 2.0f);
  w.StepSeconds(0.5);
  ObjectPoolManager::Unspawn(o);  // returned early
  // Taken without a lifetime, so nothing from this second use may hide the copy. Only the first
  // use's hide at 2 s and return at 3 s are still pending.
  eng::GameObject* again = ObjectPoolManager::Spawn(shot);
  ASSERT_EQ(again, o) << "the same copy is reused";
  w.StepSeconds(1.6);  // 2.1 s: the old lifetime is over
  EXPECT_TRUE(o->activeSelf());
  w.StepSeconds(1.0);  // 3.1 s: the old return would have happened
  EXPECT_TRUE(o->activeSelf());
  EXPECT_TRUE(In(PoolOf(shot).activeList, o));
}

TEST_F(PoolTest, AReturnedCopyNotTakenAgainIsReturnedHarmlessly) {
  MakeManager();
  eng::GameObject* o = ObjectPoolManager::Spawn(shot, 1.0f);
  ObjectPoolManager::Unspawn(o);
  // 1 s of lifetime and 1 s of hiding are both over by now. A second entry in the idle list would
  // let two spawns share one object.
  w.StepSeconds(2.5);
  Pool& p = PoolOf(shot);
  EXPECT_EQ(std::count_if(p.inactiveList.begin(), p.inactiveList.end(),
                          [o](const eng::Ref<eng::GameObject>& r) { return r == o; }),
            1);
  EXPECT_FALSE(o->activeSelf());
}

TEST_F(PoolTest, WithPoolingDisabledCopiesAreCreatedAndDestroyed) {
  MakeManager();
  ObjectPoolManager::disablePooling = true;
  eng::Ref<eng::GameObject> timed(ObjectPoolManager::Spawn(shot, 0.5f));
  eng::Ref<eng::GameObject> kept(ObjectPoolManager::Spawn(shot));
  // Nothing is made ahead and no pool is added, so this 0 is not the index of a pool.
  EXPECT_EQ(ObjectPoolManager::New(shot, 5), 0);
  EXPECT_TRUE(ObjectPoolManager::instance->poolList.empty());
  // Just past the 0.5 s lifetime: without pooling the copy is destroyed then, with no extra second
  // in hiding.
  w.StepSeconds(0.6);
  EXPECT_FALSE(timed);
  ASSERT_TRUE(kept);
  ObjectPoolManager::Unspawn(kept.get());
  w.StepFrames(1);
  EXPECT_FALSE(kept);
}

TEST_F(PoolTest, ClearAllDestroysEveryCopy) {
  MakeManager();
  ObjectPoolManager::New(shot, 2);
  // One of the two copies is now in use and the other idle, so both lists have something for
  // ClearAll to destroy.
  eng::Ref<eng::GameObject> live(ObjectPoolManager::Spawn(shot));
  // Read before ClearAll, since the pool is gone afterwards.
  eng::Ref<eng::GameObject> idle(PoolOf(shot).inactiveList.front());
  ObjectPoolManager::ClearAll();
  EXPECT_TRUE(ObjectPoolManager::instance->poolList.empty());
  w.StepFrames(1);
  EXPECT_FALSE(live);
  EXPECT_FALSE(idle);
}

}  // namespace
}  // namespace vorn
