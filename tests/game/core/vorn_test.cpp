/*
 * Checks the static event hub: receivers subscribe to an event object such as onLifeChangedE, and
 * the matching call such as OnLifeChanged raises it with its arguments. Handlers append tagged
 * strings to one shared list, so a single comparison shows who was called, in what order and with
 * which value. The cases cover changing the subscriptions during a raise, receivers that are
 * destroyed, and what a reset keeps. The fixed layer numbers and the world scale helper are
 * checked at the end.
 */
#include "game/core/vorn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

using test::GameTest;

// Records calls; a plain receiver (not an engine object).
struct Listener {
  // Shared by the listeners of a test, so the order of calls between them is kept as well.
  std::vector<std::string>* calls;
  std::string tag;
  void OnLife(int life) { calls->push_back(tag + std::to_string(life)); }
  void OnOther(int life) { calls->push_back(tag + "other" + std::to_string(life)); }
};

// A free function has no receiver to hold the list, so it goes through this pointer. Set it before
// raising an event that FreeHandler is subscribed to.
std::vector<std::string>* gFreeCalls = nullptr;
void FreeHandler(int life) {
  gFreeCalls->push_back("free" + std::to_string(life));
}

class HubTest : public GameTest {};

TEST_F(HubTest, RaiseWithoutSubscribersDoesNothing) {
  VORN::OnLifeChanged(3);
  VORN::OnNewTower(nullptr);
  VORN::OnEnableSpawn();
  EXPECT_EQ(VORN::onLifeChangedE.Count(), 0u);
}

TEST_F(HubTest, HandlersRunInSubscriptionOrderWithTheArguments) {
  std::vector<std::string> calls;
  gFreeCalls = &calls;
  Listener a{&calls, "a"}, b{&calls, "b"};
  VORN::onLifeChangedE.Subscribe(&a, &Listener::OnLife);
  VORN::onLifeChangedE.Subscribe(&FreeHandler);
  VORN::onLifeChangedE.Subscribe(&b, &Listener::OnLife);
  VORN::OnLifeChanged(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "free7", "b7"}));

  std::vector<int> live{5, 6};
  struct RscListener {
    const std::vector<int>* got = nullptr;
    void On(const std::vector<int>& l) { got = &l; }
  } r;
  // The listener keeps the address it was given, which is what lets the check tell the live list
  // from an equal copy.
  VORN::onRscChangedE.Subscribe(&r, &RscListener::On);
  VORN::OnRscChanged(live);
  EXPECT_EQ(r.got, &live) << "the live list itself is passed, not a copy";
}

TEST_F(HubTest, UnsubscribeRemovesTheMostRecentMatchingSubscription) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"}, b{&calls, "b"};
  auto& e = VORN::onLifeChangedE;
  e.Subscribe(&a, &Listener::OnLife);  // 1st a
  e.Subscribe(&b, &Listener::OnLife);
  e.Subscribe(&a, &Listener::OnOther);  // same receiver, other method: a different handler
  e.Subscribe(&a, &Listener::OnLife);   // 2nd a, after b
  // The list is a, b, a's other method, a. Removing the last match leaves a1, b1, aother1;
  // removing the first would give b1, aother1, a1.
  e.Unsubscribe(&a, &Listener::OnLife);
  VORN::OnLifeChanged(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "aother1"}));

  calls.clear();
  Listener never{&calls, "n"};
  e.Unsubscribe(&never, &Listener::OnLife);  // not subscribed: nothing changes
  // b is subscribed, but with OnLife. Receiver and method must both match, so the three entries
  // stay.
  e.Unsubscribe(&b, &Listener::OnOther);
  EXPECT_EQ(e.Count(), 3u);
}

// A handler that changes the list during a raise: the raise goes on over the list as it was.
struct Meddler {
  std::vector<std::string>* calls;
  Listener* late;
  Listener* victim;
  void OnLife(int life) {
    calls->push_back("m" + std::to_string(life));
    VORN::onLifeChangedE.Subscribe(late, &Listener::OnLife);
    VORN::onLifeChangedE.Unsubscribe(victim, &Listener::OnLife);
    // Removing itself keeps the next raise from adding late a second time.
    VORN::onLifeChangedE.Unsubscribe(this, &Meddler::OnLife);
  }
};

TEST_F(HubTest, RaiseWorksOnTheListAsItWasWhenItBegan) {
  std::vector<std::string> calls;
  Listener late{&calls, "late"}, victim{&calls, "victim"};
  Meddler m{&calls, &late, &victim};
  VORN::onLifeChangedE.Subscribe(&m, &Meddler::OnLife);
  VORN::onLifeChangedE.Subscribe(&victim, &Listener::OnLife);

  // The raise starts with m and victim, and m swaps victim for late while it runs. Only the next
  // raise sees the new list, which then holds late alone.
  VORN::OnLifeChanged(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"m1", "victim1"})) << "late not called, victim still called";

  calls.clear();
  VORN::OnLifeChanged(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
}

// Kept outside the component so that it can still be read after the component is destroyed.
int gPanelCalls = 0;
struct PanelStub : eng::Behaviour {
  ENG_COMPONENT(PanelStub)
 public:
  void OnLife(int) { ++gPanelCalls; }
};

TEST_F(HubTest, DestroyedComponentReceiverIsSkipped) {
  eng::GameObject* go = w.scene().CreateObject("panel");
  PanelStub* p = go->AddComponent<PanelStub>();
  VORN::onLifeChangedE.Subscribe(p, &PanelStub::OnLife);
  gPanelCalls = 0;
  VORN::OnLifeChanged(4);
  EXPECT_EQ(gPanelCalls, 1);
  // Takes effect at once, with no frame stepped. Nothing unsubscribes the panel, so the event
  // itself has to notice that its receiver is gone.
  w.scene().DestroyImmediate(go);
  VORN::OnLifeChanged(5);  // would call into freed memory otherwise
  EXPECT_EQ(gPanelCalls, 1);
}

struct BasePanel {
  int got = -1;
  void OnLife(int life) { got = life; }
};
struct DerivedPanel : BasePanel {};

TEST_F(HubTest, AMethodOfABaseClassCanBeSubscribedAndUnsubscribed) {
  DerivedPanel p;
  VORN::onLifeChangedE.Subscribe(&p, &BasePanel::OnLife);
  VORN::OnLifeChanged(8);
  EXPECT_EQ(p.got, 8);
  // Subscribed through a DerivedPanel pointer and removed through a BasePanel one: both must come
  // down to the same receiver and method for the entry to be found.
  VORN::onLifeChangedE.Unsubscribe(static_cast<BasePanel*>(&p), &BasePanel::OnLife);
  EXPECT_EQ(VORN::onLifeChangedE.Count(), 0u);
}

TEST_F(HubTest, ResetDropsEverySubscriptionButTheProgramWideOnes) {
  // Reset first, so that the count taken next holds only the subscriptions that outlive a reset.
  ResetGameStatics();
  const std::size_t programWide = VORN::onGameOverE.Count();  // the progress store's writer
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  VORN::onLifeChangedE.Subscribe(&a, &Listener::OnLife);
  // The plus turns the lambda into a plain function pointer, the same kind of handler as
  // FreeHandler.
  VORN::onGameOverE.Subscribe(+[](bool) {});
  ResetGameStatics();
  EXPECT_EQ(VORN::onLifeChangedE.Count(), 0u);
  EXPECT_EQ(VORN::onGameOverE.Count(), programWide);
}

TEST_F(HubTest, LayersAreFixed) {
  EXPECT_EQ(VORN::GetLayerTerrain(), 31);
  EXPECT_EQ(VORN::GetLayerPath(), 30);
  EXPECT_EQ(VORN::GetLayerPlatform(), 29);
  EXPECT_EQ(VORN::GetLayerTower(), 28);
  EXPECT_EQ(VORN::GetLayerCreep(), 27);
  EXPECT_EQ(VORN::GetLayerObstacle(), 26);
  EXPECT_EQ(VORN::GetLayerNoBuild(), 25);
}

TEST_F(HubTest, WorldScaleIsTheProductOfLocalScalesUpToTheRoot) {
  eng::Scene& s = w.scene();
  eng::GameObject* root = s.CreateObject("root");
  eng::GameObject* mid = s.CreateObject("mid", root->transform());
  eng::GameObject* leaf = s.CreateObject("leaf", mid->transform());
  root->transform()->SetLocalScale({2, 3, 4});
  root->transform()->SetLocalEulerAngles({0, 45, 0});  // rotation does not enter
  mid->transform()->SetLocalScale({0.5f, 2, 1});
  leaf->transform()->SetLocalScale({3, 1, 0.25f});
  // For the leaf, x is 2 * 0.5 * 3 = 3, y is 3 * 2 * 1 = 6 and z is 4 * 1 * 0.25 = 1. These
  // products are exact in floating point, so plain equality works.
  EXPECT_EQ(VORN::GetWorldScale(root->transform()), eng::Vec3(2, 3, 4));
  EXPECT_EQ(VORN::GetWorldScale(leaf->transform()), eng::Vec3(3, 6, 1));
}

}  // namespace
}  // namespace vorn
