// Hook timing of components: the order and frames in which Awake, OnEnable, Start, the
// updates, OnDisable and OnDestroy run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

// Drives small scenes frame by frame and compares the hooks that ran with an exact expected list.
// Recorder components append one line per hook to this shared log, and Take() hands the lines over
// and empties it, so each check sees only what happened since the last one. The order of lines is
// part of every comparison, and the frame number in them tells hooks run at once from those left
// to a later frame. Besides plain hook timing, the tests cover scene switches, delayed
// destruction, priorities and lookups.
std::vector<std::string> g_events;

// Logs each hook as "tag.hook@frame", for example "r.Start@1".
class Recorder : public Behaviour {
  ENG_COMPONENT(Recorder)
 public:
  // Read when a hook runs, not when the component is made. On a live scene Awake and OnEnable run
  // inside AddComponent and so still log "r"; a tag set afterwards shows only from the next hook
  // on.
  std::string tag = "r";
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void FixedUpdate() override { Log("Fixed"); }
  void LateUpdate() override { Log("Late"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  // The count stays at its last value between frames: what runs before the first step logs @0, and
  // what a test does after frame 1 still logs @1.
  void Log(const char* h) { g_events.push_back(tag + "." + h + "@" + std::to_string(Time::frameCount())); }
};

// A separate type only so that it can be registered with its own priority; the hooks and the log
// are Recorder's.
class Early : public Recorder {
  ENG_COMPONENT(Early)
};

// Only Update: the scene must still call it, and nothing else.
class UpdateOnly : public Behaviour {
  ENG_COMPONENT(UpdateOnly)
 public:
  // Counted instead of logged, so this component takes part in the frames without adding lines to
  // the expected lists.
  int updates = 0;
  void Update() override { ++updates; }
};

// Called as a plain statement, it drops the setup's events so that the next check starts empty.
std::vector<std::string> Take() {
  auto v = g_events;
  g_events.clear();
  return v;
}

using V = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
 protected:
  // The log is global and outlives each test's world, so leftovers of an earlier test are dropped
  // here.
  void SetUp() override { g_events.clear(); }
  TestWorld w;
};

// Doesn't use the fixture, since each case needs a world of its own.
TEST(LifecycleTable, HookTimingTable) {
  struct Case {
    const char* name;
    std::function<void(TestWorld&)> act;
    V expected;
  };
  // Frame times of 0.02 s make one fixed step per frame.
  const std::vector<Case> cases = {
      {"add to active object: Awake+OnEnable at once, Start next frame before fixed and update",
       [](TestWorld& tw) {
         tw.scene().CreateObject("a")->AddComponent<Recorder>();
         tw.StepFrames(1, 0.02);
       },
       {"r.Awake@0", "r.OnEnable@0", "r.Start@1", "r.Fixed@1", "r.Update@1", "r.Late@1"}},
      {"inactive object: nothing until activated",
       [](TestWorld& tw) {
         GameObject* go = tw.scene().CreateObject("a");
         // Deactivated before the component is added, so not even Awake runs. The first frame logs
         // nothing, and activation then logs Awake and OnEnable @1.
         go->SetActive(false);
         go->AddComponent<Recorder>();
         tw.StepFrames(1, 0.02);
         go->SetActive(true);
         tw.StepFrames(1, 0.02);
       },
       {"r.Awake@1", "r.OnEnable@1", "r.Start@2", "r.Fixed@2", "r.Update@2", "r.Late@2"}},
      {"disabled component: Awake only; Start when enabled",
       [](TestWorld& tw) {
         GameObject* go = tw.scene().CreateObject("a");
         auto* r = go->AddComponent<Recorder>();
         // AddComponent has already enabled it, so OnEnable and OnDisable both log @0. Start waits
         // for the first frame after it is enabled again, frame 2.
         r->SetEnabled(false);
         tw.StepFrames(1, 0.02);
         r->SetEnabled(true);
         tw.StepFrames(1, 0.02);
       },
       {"r.Awake@0", "r.OnEnable@0", "r.OnDisable@0", "r.OnEnable@1", "r.Start@2", "r.Fixed@2", "r.Update@2",
        "r.Late@2"}},
      {"deactivating the parent disables children; Start runs once only",
       [](TestWorld& tw) {
         GameObject* p = tw.scene().CreateObject("p");
         GameObject* c = tw.scene().CreateObject("c", p->transform());
         c->AddComponent<Recorder>();
         tw.StepFrames(1, 0.02);
         // Reaches the child's component at once, as OnDisable@1. Frame 2 logs nothing, and after
         // the return there is neither a second Awake nor a second Start.
         p->SetActive(false);
         tw.StepFrames(1, 0.02);
         p->SetActive(true);
         tw.StepFrames(1, 0.02);
       },
       {"r.Awake@0", "r.OnEnable@0", "r.Start@1", "r.Fixed@1", "r.Update@1", "r.Late@1", "r.OnDisable@1",
        "r.OnEnable@2", "r.Fixed@3", "r.Update@3", "r.Late@3"}},
      {"destroy takes effect at the end of the frame",
       [](TestWorld& tw) {
         GameObject* go = tw.scene().CreateObject("a");
         go->AddComponent<Recorder>();
         tw.StepFrames(1, 0.02);
         Ref<GameObject> ref(go);
         // Only queues the object: the component still gets its fixed step, Update and LateUpdate
         // in frame 2 before OnDisable and OnDestroy end it.
         Destroy(go);
         EXPECT_TRUE(ref);                          // still there for the rest of the frame
         EXPECT_EQ(tw.scene().Find("a"), nullptr);  // but no longer found
         tw.StepFrames(1, 0.02);
         EXPECT_FALSE(ref);
       },
       {"r.Awake@0", "r.OnEnable@0", "r.Start@1", "r.Fixed@1", "r.Update@1", "r.Late@1", "r.Fixed@2",
        "r.Update@2", "r.Late@2", "r.OnDisable@2", "r.OnDestroy@2"}},
      {"time scale 0: no fixed steps; time scale 3: three per frame",
       [](TestWorld& tw) {
         tw.scene().CreateObject("a")->AddComponent<Recorder>();
         tw.clock().timeScale = 0;
         tw.StepFrames(1, 0.02);
         // 0.02 s at scale 3 is 0.06 game seconds, three fixed steps of 0.02. At scale 0 above,
         // game time stood still but Update and LateUpdate ran all the same.
         tw.clock().timeScale = 3;
         tw.StepFrames(1, 0.02);
       },
       {"r.Awake@0", "r.OnEnable@0", "r.Start@1", "r.Update@1", "r.Late@1", "r.Fixed@2", "r.Fixed@2",
        "r.Fixed@2", "r.Update@2", "r.Late@2"}},
      {"component added during Update starts next frame",
       [](TestWorld& tw) {
         GameObject* go = tw.scene().CreateObject("a");
         tw.StepFrames(1, 0.02);
         go->AddComponent<Recorder>();
         tw.StepFrames(1, 0.02);
       },
       {"r.Awake@1", "r.OnEnable@1", "r.Start@2", "r.Fixed@2", "r.Update@2", "r.Late@2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;  // fresh clock: frame numbers start at 0
    // Drops anything logged while the previous case's world was torn down.
    g_events.clear();
    c.act(w);
    EXPECT_EQ(Take(), c.expected);
  }
}

TEST_F(Lifecycle, LoadedSceneWakesEverythingBeforeAnyStartInPriorityOrder) {
  // The lower number goes first, so b runs before a in every phase although it was created second.
  RegisterType<Recorder>("Recorder", 0);
  RegisterType<Early>("Early", -10);
  auto s = std::make_unique<Scene>("level");
  auto* a = s->CreateObject("a")->AddComponent<Recorder>();
  a->tag = "a";
  auto* b = s->CreateObject("b")->AddComponent<Early>();
  b->tag = "b";
  EXPECT_TRUE(Take().empty());  // a scene being built runs no hooks
  w.Use(std::move(s));
  // A frame of length 0 makes no fixed step, which keeps Fixed lines out of the expected list.
  w.StepFrames(1, 0.0);
  EXPECT_EQ(Take(), (V{"b.Awake@0", "b.OnEnable@0", "a.Awake@0", "a.OnEnable@0", "b.Start@1", "a.Start@1",
                       "b.Update@1", "a.Update@1", "b.Late@1", "a.Late@1"}));
}

TEST_F(Lifecycle, SceneSwitchRunsOldTeardownBeforeNewCreation) {
  auto* a = w.scene().CreateObject("old")->AddComponent<Recorder>();
  a->tag = "old";
  w.StepFrames(1, 0.0);
  // Drops the "r." lines from before the tag was set, along with those of frame 1.
  Take();
  Ref<Recorder> ref(a);
  SceneManager::SetLoader([](const std::string& name, std::string*) {
    auto s = std::make_unique<Scene>(name);
    s->CreateObject("new")->AddComponent<Recorder>()->tag = "new";
    return s;
  });
  // Only asks for the switch. The old scene still runs Update and LateUpdate in frame 2, is torn
  // down, and only then does the new one wake.
  SceneManager::LoadScene("next");
  EXPECT_TRUE(ref);
  w.StepFrames(1, 0.0);
  EXPECT_FALSE(ref);  // a handle to the old scene's component tests false after the switch
  EXPECT_EQ(SceneManager::ActiveName(), "next");
  EXPECT_EQ(Take(), (V{"old.Update@2", "old.Late@2", "old.OnDisable@2", "old.OnDestroy@2", "new.Awake@2",
                       "new.OnEnable@2"}));
  // The loader is static and would otherwise carry over into later tests.
  SceneManager::SetLoader(nullptr);
}

TEST_F(Lifecycle, BackgroundLoadKeepsTheCurrentSceneRunningUntilTheSwitch) {
  w.scene().CreateObject("old")->AddComponent<Recorder>()->tag = "old";
  w.StepFrames(1, 0.0);
  SceneManager::SetLoader(
      [](const std::string& name, std::string*) { return std::make_unique<Scene>(name); });
  SceneManager::LoadSceneAsync("next");
  Take();
  // The background load leaves the old scene active through this whole frame; the switch shows
  // only after the next one.
  w.StepFrames(1, 0.0);
  EXPECT_EQ(SceneManager::ActiveName(), "test");
  EXPECT_EQ(Take(), (V{"old.Update@2", "old.Late@2"}));
  w.StepFrames(1, 0.0);
  EXPECT_EQ(SceneManager::ActiveName(), "next");
  SceneManager::SetLoader(nullptr);
}

TEST_F(Lifecycle, FailedLoadKeepsTheCurrentScene) {
  w.scene().CreateObject("keep");
  // A null scene means failure, and the text put in err ends up in the logged error.
  SceneManager::SetLoader([](const std::string&, std::string* err) {
    *err = "no such file";
    return std::unique_ptr<Scene>();
  });
  SceneManager::LoadScene("missing");
  w.StepFrames(1);
  EXPECT_NE(w.scene().Find("keep"), nullptr);
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "Scene 'missing' couldn't be loaded: no such file"));
  SceneManager::SetLoader(nullptr);
}

TEST_F(Lifecycle, DelayedDestroyCountsGameSeconds) {
  GameObject* go = w.scene().CreateObject("a");
  Ref<GameObject> ref(go);
  Destroy(go, 1.0f);
  w.clock().timeScale = 0.5;
  w.StepSeconds(1.9, 0.1);  // 0.95 game seconds
  EXPECT_TRUE(ref);
  // 2.1 s in all at half speed is 1.05 game seconds, past the delay of 1.
  w.StepSeconds(0.2, 0.1);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ComebacksKeepPriorityAndCreationOrder) {
  // Components that stop and come back (pool style) go back to their place in the order;
  // one that comes back during a phase joins from the next phase.
  RegisterType<Recorder>("Recorder", 0);
  RegisterType<Early>("Early", -10);
  Scene& s = w.scene();
  std::vector<Recorder*> r;
  for (const char* tag : {"a", "b", "c"}) {
    r.push_back(s.CreateObject(tag)->AddComponent<Recorder>());
    r.back()->tag = tag;
  }
  auto* e = s.CreateObject("e")->AddComponent<Early>();
  e->tag = "e";
  auto* u = s.CreateObject("u")->AddComponent<UpdateOnly>();
  w.StepFrames(1, 0.0);
  EXPECT_EQ(u->updates, 1);
  Take();

  // Switched off in the order a, e, c, and OnDisable runs inside each call, so the log has that
  // order rather than the priority order.
  r[0]->gameObject()->SetActive(false);
  e->SetEnabled(false);
  r[2]->gameObject()->SetActive(false);
  w.StepFrames(1, 0.0);
  EXPECT_EQ(Take(), (V{"a.OnDisable@1", "e.OnDisable@1", "c.OnDisable@1", "b.Update@2", "b.Late@2"}));

  // Brought back as c, e, a. OnEnable follows these calls, but frame 3 updates e, a, b, c:
  // priority first, then creation. No Start appears, as each has already had its own.
  r[2]->gameObject()->SetActive(true);
  e->SetEnabled(true);
  r[0]->gameObject()->SetActive(true);
  w.StepFrames(1, 0.0);
  EXPECT_EQ(Take(), (V{"c.OnEnable@2", "e.OnEnable@2", "a.OnEnable@2", "e.Update@3", "a.Update@3",
                       "b.Update@3", "c.Update@3", "e.Late@3", "a.Late@3", "b.Late@3", "c.Late@3"}));

  // A component that comes back during Update, behind the one reviving it, joins from the
  // next phase.
  struct Reviver : Behaviour {
    ENG_COMPONENT(Reviver)
   public:
    // Null until the test sets it, so the reviver does nothing in frames 4 and 5.
    GameObject* target = nullptr;
    void Update() override {
      if (target) target->SetActive(true);
    }
  };
  auto* reviver = s.CreateObject("reviver")->AddComponent<Reviver>();
  // Created after the reviver, so its place in the Update order is still ahead when it is revived
  // in frame 6. It gets OnEnable and LateUpdate in that frame, but no Update.
  auto* d = s.CreateObject("d")->AddComponent<Recorder>();
  d->tag = "d";
  w.StepFrames(1, 0.0);
  d->gameObject()->SetActive(false);
  w.StepFrames(1, 0.0);
  Take();
  reviver->target = d->gameObject();
  w.StepFrames(1, 0.0);
  EXPECT_EQ(Take(), (V{"e.Update@6", "a.Update@6", "b.Update@6", "c.Update@6", "d.OnEnable@6", "e.Late@6",
                       "a.Late@6", "b.Late@6", "c.Late@6", "d.Late@6"}));
  // One per frame stepped, 1 to 6: the others leaving and returning never made the scene skip it
  // or call it twice.
  EXPECT_EQ(u->updates, 6);
}

TEST_F(Lifecycle, FindSeesActiveObjectsOnlyInCreationOrder) {
  Scene& s = w.scene();
  auto* a = s.CreateObject("x")->AddComponent<Recorder>();
  auto* b = s.CreateObject("x")->AddComponent<Recorder>();
  auto* c = s.CreateObject("x")->AddComponent<Recorder>();
  b->gameObject()->SetActive(false);
  EXPECT_EQ(s.FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{a, c}));
  EXPECT_EQ(s.FindObjectOfType<Recorder>(), a);
  EXPECT_EQ(s.Find("x"), a->gameObject());
  // With a and b both inactive, the same name now finds the third object.
  a->gameObject()->SetActive(false);
  EXPECT_EQ(s.Find("x"), c->gameObject());
}

}  // namespace
}  // namespace eng
