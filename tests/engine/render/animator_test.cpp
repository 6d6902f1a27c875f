// Animator state machine: transitions on each parameter kind, trigger consumption, exit time,
// state tags, clip lengths with overrides, posing child transforms, reset on re-activation;
// one shared controller and binding per template, a controller asset named by path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/render/animator.h"
#include "engine/render/render_types.h"
#include "engine/serial/scene_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

// The length is given apart from the tracks, so a clip can outlast its last key or have no tracks
// at all, which is enough for tests that look only at states and timing.
AnimationClip Clip(std::string name, float length, bool loop = false,
                   std::vector<AnimationTrack> tracks = {}) {
  AnimationClip c;
  c.name = std::move(name);
  c.length = length;
  c.loop = loop;
  c.tracks = std::move(tracks);
  return c;
}

AnimatorState State(std::string name, std::string tag, std::string clip) {
  AnimatorState s;
  s.name = std::move(name);
  s.tag = std::move(tag);
  s.clip = std::move(clip);
  return s;
}

// A from of "Any" is no entry in the state list; it matches whichever state is current. With an
// empty condition list, exit is what holds the transition back until the clip has played.
AnimatorTransition Go(std::string from, std::string to, std::vector<AnimatorCondition> conds,
                      bool exit = false) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = std::move(conds);
  t.hasExitTime = exit;
  return t;
}

// A creep-like controller: Idle <-> Move on Speed, Hit on a trigger from any state and back
// after the clip, Destroyed on a bool, Dance on an int.
AnimatorController CreepController() {
  // Order matters in these lists: later tests edit states[0] expecting Idle, the state a reset
  // animator starts in, and the line near the end changes transitions[1] expecting the Hit one.
  // Insert new entries after those, or adjust the indices.
  AnimatorController c;
  c.parameters = {{"Hit", AnimatorParameterType::Trigger},
                  {"Destroyed", AnimatorParameterType::Bool},
                  {"Speed", AnimatorParameterType::Float},
                  {"AnimNum", AnimatorParameterType::Int}};
  c.states = {State("Idle", "", "DummyIdle"), State("Move", "Moving", "DummyMove"),
              State("Hit", "", "DummyHit"), State("Destroyed", "", "DummyDestroyed"),
              State("Dance", "NewAnim", "DummyIdle")};
  // Idle and Dance both play DummyIdle, so overriding that clip changes both states. DummyHit must
  // not loop and lasts 0.5 s, which the exit-time steps below count on.
  c.clips = {Clip("DummyIdle", 1, true), Clip("DummyMove", 1, true), Clip("DummyHit", 0.5f),
             Clip("DummyDestroyed", 2)};
  c.transitions = {Go("Any", "Destroyed", {{"Destroyed", ConditionMode::If}}),
                   Go("Any", "Hit", {{"Hit", ConditionMode::If}}),
                   Go("Idle", "Move", {{"Speed", ConditionMode::Greater, 0.1f}}),
                   Go("Move", "Idle", {{"Speed", ConditionMode::Less, 0.1f}}),
                   Go("Idle", "Dance", {{"AnimNum", ConditionMode::Equals, 2}}),
                   Go("Hit", "Idle", {}, true)};
  // Lets a new Hit trigger restart the state while it is playing. The Destroyed transition goes
  // without it, because its bool stays true and would otherwise restart the state on each Advance.
  c.transitions[1].canTransitionToSelf = true;
  return c;
}

Animator* MakeAnimator(TestWorld& w) {
  GameObject* go = w.scene().CreateObject("creep");
  auto* a = go->AddComponent<Animator>();
  a->controller = CreepController();
  // The controller is assigned after the component was added, so the animator has to be started
  // over to take up its states and parameters. The scene holds the object, so the pointer must not
  // be used once the world is gone.
  a->ResetState();
  return a;
}

TEST(Animator, TransitionsOnEveryParameterKind) {
  TestWorld w;
  Animator* a = MakeAnimator(w);
  EXPECT_EQ(a->currentStateName(), "Idle");
  // The steps build on each other: each starts in the state and with the parameters the one before
  // left. Dance can only be reached from Idle, so the step that lowers Speed has to come before
  // it.
  struct Step {
    const char* what;
    std::function<void()> set;
    const char* expected;
  } steps[] = {
      {"float above threshold", [&] { a->SetFloat("Speed", 1); }, "Move"},
      {"float below threshold", [&] { a->SetFloat("Speed", 0); }, "Idle"},
      {"int equal", [&] { a->SetInteger("AnimNum", 2); }, "Dance"},
      {"trigger from any state", [&] { a->SetTrigger("Hit"); }, "Hit"},
      {"trigger consumed: stays", [] {}, "Hit"},
      {"bool from any state", [&] { a->SetBool("Destroyed", true); }, "Destroyed"},
      {"bool still true: no restart", [] {}, "Destroyed"},
  };
  for (auto& s : steps) {
    s.set();
    a->Advance(0.1f);
    EXPECT_EQ(a->currentStateName(), s.expected) << s.what;
  }
  // Advance takes transitions first and moves time afterwards, so the entering step leaves 0.1 and
  // the next one 0.2. A restart would read 0.1 again.
  EXPECT_NEAR(a->currentStateTime(), 0.2f, 1e-6f) << "a bool that stays true does not re-enter the state";
  EXPECT_EQ(a->GetInteger("AnimNum"), 2);
  EXPECT_TRUE(a->GetBool("Destroyed"));
}

TEST(Animator, ExitTimeReturnsAfterTheClipAndTriggersReplay) {
  TestWorld w;
  Animator* a = MakeAnimator(w);
  a->SetTrigger("Hit");
  a->Advance(0.2f);
  ASSERT_EQ(a->currentStateName(), "Hit");
  a->SetTrigger("Hit");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "Hit");
  // Had the second trigger been ignored, the time would be 0.3. Re-entry sets it to 0 before the
  // 0.1 is added.
  EXPECT_NEAR(a->currentStateTime(), 0.1f, 1e-6f) << "a new trigger re-enters the state";
  a->Advance(0.3f);
  EXPECT_EQ(a->currentStateName(), "Hit") << "0.4 of 0.5 s played";
  // This brings the time to 0.55, past the end of the clip, but the exit was checked at 0.4,
  // before time moved. It takes the next call, however short, to leave the state.
  a->Advance(0.15f);
  a->Advance(0.01f);
  EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST(Animator, ParametersTagsAndUnknownNames) {
  TestWorld w;
  Animator* a = MakeAnimator(w);
  EXPECT_TRUE(a->HasParameter("Speed"));
  EXPECT_TRUE(a->HasParameter("Speed", AnimatorParameterType::Float));
  EXPECT_FALSE(a->HasParameter("Speed", AnimatorParameterType::Bool));
  EXPECT_FALSE(a->HasParameter("Offset"));
  // Neither an undeclared name nor a wrong type stops the animator; both calls only log a warning.
  a->SetFloat("Offset", 1);
  a->SetBool("Speed", true);
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "has no parameter \"Offset\""));
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "is a Float, not a Bool"));
  EXPECT_EQ(a->GetCurrentStateTag(), "");
  a->SetFloat("Speed", 3);
  // Advancing by zero evaluates the transitions without moving time, so a parameter change takes
  // effect at once.
  a->Advance(0);
  EXPECT_EQ(a->GetCurrentStateTag(), "Moving");
  a->SetFloat("Speed", 0);
  // Back to Idle first, since Move has no transition on AnimNum.
  a->Advance(0);
  a->SetInteger("AnimNum", 2);
  a->Advance(0);
  EXPECT_TRUE(a->IsCurrentStateTag("NewAnim"));
}

TEST(Animator, OverriddenClipsReplacePlaceholdersAndPoseChildren) {
  TestWorld w;
  Animator* a = MakeAnimator(w);
  // The inner call puts Turret under the animator's object and the outer one puts Barrel under
  // Turret, giving the path "Turret/Barrel" that the track below names, relative to the animator.
  Transform* barrel =
      w.scene()
          .CreateObject("Barrel", w.scene().CreateObject("Turret", a->transform())->transform())
          ->transform();
  EXPECT_FLOAT_EQ(a->GetClipLength("DummyHit"), 0.5f);

  AnimationTrack recoil{
      "Turret/Barrel", TrackProperty::Position, {{0, Vec3(0, 0, 0)}, {0.4f, Vec3(0, 0, -1)}}};
  AnimationTrack tilt{"Turret", TrackProperty::Rotation, {{0, Vec3(0, 0, 0)}, {0.4f, Vec3(0, 90, 0)}}};
  // An override is keyed by the placeholder's name, which callers go on using: asking for DummyHit
  // now gives the new clip's 0.8 s. The name CannonRecoil plays no part in these lookups.
  a->OverrideClip("DummyHit", Clip("CannonRecoil", 0.8f, false, {recoil, tilt}));
  EXPECT_FLOAT_EQ(a->GetClipLength("DummyHit"), 0.8f);
  EXPECT_EQ(a->controller->FindClip("DummyHit")->length, 0.5f) << "the controller itself is unchanged";

  a->SetTrigger("Hit");
  a->Advance(0);
  // Halfway between the keys at 0 and 0.4 s, so the barrel is at -0.5 and the turret at 45 of its
  // 90 degrees.
  a->Advance(0.2f);
  EXPECT_TRUE(math::Approximately(barrel->localPosition(), Vec3(0, 0, -0.5f)));
  EXPECT_NEAR(barrel->parent()->localEulerAngles().y, 45, 1e-3f);
  // Time is now 0.6, beyond the placeholder's 0.5 s but within the override's 0.8, so the state is
  // still posing.
  a->Advance(0.4f);  // past the last key: holds
  EXPECT_TRUE(math::Approximately(barrel->localPosition(), Vec3(0, 0, -1)));

  // An unknown clip gives length 0 and a warning, so callers that divide by a length must expect
  // zero.
  EXPECT_FLOAT_EQ(a->GetClipLength("Nope"), 0);
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "no clip \"Nope\""));
}

TEST(Animator, TrackTargetsFollowTheHierarchy) {
  // A track finds its transform by path; renaming, removing or adding children changes which
  // one, and a copy of the object poses its own children.
  TestWorld w;
  Animator* a = MakeAnimator(w);
  // With a single key the pose is the same at any time, so the size of the steps below does not
  // matter.
  AnimationTrack lift{"Arm", TrackProperty::Position, {{0, Vec3(0, 1, 0)}}};
  a->OverrideClip("DummyIdle", Clip("Lift", 1, true, {lift}));
  Transform* arm = w.scene().CreateObject("Arm", a->transform())->transform();
  a->Advance(0.1f);
  EXPECT_TRUE(math::Approximately(arm->localPosition(), Vec3(0, 1, 0)));

  // Moved back to zero so that a stale target would show: if the renamed object were still posed,
  // it would return to height 1.
  arm->SetLocalPosition(Vec3(0));
  arm->gameObject()->SetName("Leg");
  Transform* arm2 = w.scene().CreateObject("Arm", a->transform())->transform();
  a->Advance(0.1f);
  EXPECT_TRUE(math::Approximately(arm->localPosition(), Vec3(0))) << "renamed: no longer the arm";
  EXPECT_TRUE(math::Approximately(arm2->localPosition(), Vec3(0, 1, 0)));

  // Destroys the object the track was just posing. The next Advance has to notice before it writes
  // to the old target.
  w.scene().DestroyImmediate(arm2->gameObject());
  a->Advance(0.1f);  // nothing to pose, and no dangling target
  arm->gameObject()->SetName("Arm");
  a->Advance(0.1f);
  EXPECT_TRUE(math::Approximately(arm->localPosition(), Vec3(0, 1, 0)));

  arm->SetLocalPosition(Vec3(0));
  // The copy carries the override along with the child. Only the copy is advanced, so if its track
  // still pointed at the original's arm, that arm would move and the last check would fail.
  GameObject* copy = w.scene().Instantiate(*a->gameObject());
  copy->GetComponent<Animator>()->Advance(0.1f);
  EXPECT_TRUE(math::Approximately(copy->transform()->Find("Arm")->localPosition(), Vec3(0, 1, 0)));
  EXPECT_TRUE(math::Approximately(arm->localPosition(), Vec3(0))) << "the original's arm is left alone";
}

TEST(Animator, ReactivationStartsOverFromTheDefaultState) {
  TestWorld w;
  Animator* a = MakeAnimator(w);
  EXPECT_TRUE(a->isInitialized());
  a->SetBool("Destroyed", true);
  a->Advance(0.1f);
  ASSERT_EQ(a->currentStateName(), "Destroyed");
  a->gameObject()->SetActive(false);
  EXPECT_FALSE(a->isInitialized());
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(a->isInitialized());
  EXPECT_EQ(a->currentStateName(), "Idle");
  // Parameters go back to their defaults along with the state. If the bool survived, the next
  // Advance would lead straight back to Destroyed; code that needs a value after re-activation
  // must set it again.
  EXPECT_FALSE(a->GetBool("Destroyed"));
}

TEST(Animator, AdvancesInUpdateWithGameTime) {
  TestWorld w;
  Animator* a = MakeAnimator(w);
  // Edit gives write access to the controller, which is otherwise only read here. Speed now has
  // two roles: it drives the Idle and Move transitions and scales how fast Idle plays.
  a->controller.Edit().states[0].speedParameter = "Speed";
  a->SetFloat("Speed", 0.05f);  // below the Move threshold: stays in Idle at a twentieth of the rate
  w.StepFrames(60);
  EXPECT_EQ(a->currentStateName(), "Idle");
  // The 60 frames amount to one second of game time, so a rate of 0.05 leaves the state clock at
  // 0.05. Without the scaling it would read 1.
  EXPECT_NEAR(a->currentStateTime(), 0.05f, 1e-3f);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(Animator, CycleOffsetShiftsALoopingClip) {
  TestWorld w;
  Animator* a = MakeAnimator(w);
  Transform* body = w.scene().CreateObject("Body", a->transform())->transform();
  AnimationTrack bob{"Body", TrackProperty::Position, {{0, Vec3(0, 0, 0)}, {1, Vec3(0, 1, 0)}}};
  a->OverrideClip("DummyIdle", Clip("Bob", 1, true, {bob}));
  a->controller.Edit().parameters.push_back({"Offset", AnimatorParameterType::Float});
  a->controller.Edit().states[0].cycleOffsetParameter = "Offset";
  // Starts over on the edited controller before the new parameter is set.
  a->ResetState();
  a->SetFloat("Offset", 0.25f);
  a->Advance(0.5f);
  // 0.5 s played plus 0.25 gives 0.75. The clip lasts 1 s, so the offset is the same number in
  // seconds and as a share of the cycle.
  EXPECT_NEAR(body->localPosition().y, 0.75f, 1e-4f);  // a quarter ahead of an unshifted copy
  a->SetFloat("Offset", 0);
  // The offset is read on each Advance rather than fixed on entering the state: with no time
  // passing, the pose drops back to 0.5.
  a->Advance(0);
  EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(Animator, CopiesShareTheControllerAndOneBindingPerOverrideSet) {
  TestWorld w;
  Animator* a = MakeAnimator(w);
  Animator* x = w.scene().Instantiate(*a->gameObject())->GetComponent<Animator>();
  Animator* y = w.scene().Instantiate(*a->gameObject())->GetComponent<Animator>();
  EXPECT_EQ(x->controller.get(), a->controller.get());
  EXPECT_EQ(&x->binding(), &a->binding()) << "no overrides yet: the controller's own binding";
  // The two clips are built separately but are equal, and that is enough for both animators to get
  // the same binding.
  x->OverrideClip("DummyHit", Clip("Recoil", 0.8f));
  y->OverrideClip("DummyHit", Clip("Recoil", 0.8f));
  EXPECT_EQ(&x->binding(), &y->binding()) << "the same override: one binding for both";
  EXPECT_NE(&x->binding(), &a->binding());
  // Overriding the same placeholder again replaces the earlier clip. As the binding was shared
  // until now, the length checks below make sure that neither x nor the original is affected.
  y->OverrideClip("DummyHit", Clip("Jolt", 0.3f));
  EXPECT_NE(&x->binding(), &y->binding());
  EXPECT_FLOAT_EQ(a->GetClipLength("DummyHit"), 0.5f);
  EXPECT_FLOAT_EQ(x->GetClipLength("DummyHit"), 0.8f);
  EXPECT_FLOAT_EQ(y->GetClipLength("DummyHit"), 0.3f);
  // Each plays its own clip: the hit state ends after its own length.
  for (Animator* an : {x, y}) {
    an->SetTrigger("Hit");
    an->Advance(0);
  }
  x->Advance(0.5f);
  // Both clocks now stand at 0.5: past the 0.3 s of y's clip but short of the 0.8 s of x's. The
  // zero-length Advance below therefore releases y alone.
  y->Advance(0.5f);
  EXPECT_EQ(x->currentStateName(), "Hit");
  EXPECT_EQ(y->currentStateName(), "Hit") << "the exit is checked before time moves on";
  y->Advance(0);
  EXPECT_EQ(y->currentStateName(), "Idle");
  x->ClearOverrides();
  EXPECT_EQ(&x->binding(), &a->binding());
}

class ControllerAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes the Animator type known to the reader before a test reads an object that names it.
    RegisterRenderTypes();
    tmp.Write("animators/creep.json",
              R"({"parameters": [{"name": "Speed", "type": "Float", "defaultValue": 1}],
      "states": [{"name": "Walk", "clip": "Step", "speedParameter": "Speed"}],
      "clips": [{"name": "Step", "length": 2, "loop": true}]})");
    tmp.Write("animators/broken.json", R"({"states": [{"name": "Walk", "speed": "fast"}]})");
    // From here on asset paths are relative to the temporary folder and leave out the extension:
    // "animators/creep" is the creep.json written above.
    Resources::SetRoot(tmp.Path());
  }
  GameObject* Read(const std::string& text) {
    // The context supplies the file name that starts each message about this text, and the
    // callback that collects the messages in Resources::Errors().
    return ReadObjectJson(Json::parse(text), w.scene(), ReadContext{"t.json", &Resources::Report});
  }
  TestWorld w;
  test::TempDir tmp;
};

TEST_F(ControllerAssetTest, AnimatorsNamingOnePathShareItAndWriteThePath) {
  GameObject* a =
      Read(R"({"name": "A", "components": [{"type": "Animator", "controller": "animators/creep"}]})");
  GameObject* b =
      Read(R"({"name": "B", "components": [{"type": "Animator", "controller": "animators/creep"}]})");
  ASSERT_TRUE(a && b);
  auto* an = a->GetComponent<Animator>();
  EXPECT_TRUE(Resources::Errors().empty());
  EXPECT_EQ(an->controller.get(), b->GetComponent<Animator>()->controller.get());
  EXPECT_EQ(an->controller.path(), "animators/creep");
  an->ResetState();
  EXPECT_EQ(an->currentStateName(), "Walk");
  an->SetFloat("Speed", 0.5f);
  an->Advance(1);
  // The file's clip is 2 s long and its state takes its rate from Speed: one second at 0.5 plays
  // 0.5 s, a quarter of the clip.
  EXPECT_FLOAT_EQ(an->normalizedTime(), 0.25f);
  // A controller that came from a path is saved as that path, not expanded into its contents, so
  // the objects go on sharing one asset after a reload.
  EXPECT_EQ(WriteObjectJson(*a)["components"][0]["controller"], "animators/creep");
  // Written in place, it is written back in place.
  GameObject* c = Read(R"({"name": "C", "components": [{"type": "Animator",
      "controller": {"states": [{"name": "Only"}]}}]})");
  const Json written = WriteObjectJson(*c)["components"][0]["controller"];
  ASSERT_TRUE(written.is_object()) << written.dump();
  EXPECT_EQ(written["states"][0]["name"], "Only");
  EXPECT_TRUE(Resources::Errors().empty());
}

TEST_F(ControllerAssetTest, AMissingOrBrokenControllerIsNamedWithItsFileAndPointer) {
  GameObject* a = Read(R"({"name": "A", "components": [{"type": "Animator", "controller": "animators/nope"},
                                                       {"type": "Animator", "controller": "animators/broken"},
                                                       {"type": "Animator", "controller": 4}]})");
  // A bad controller is reported but does not stop the reading: the object still comes back with
  // its components.
  ASSERT_TRUE(a);
  const auto& e = Resources::Errors();
  auto has = [&e](const std::string& part) {
    for (const auto& line : e)
      if (line.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("t.json: /components/0/controller: Animator.controller: can't load \"animators/nope\""));
  // A fault inside the asset is reported against the asset's own file, with a pointer into that
  // file. The other two messages point into t.json, where the reference itself is wrong.
  EXPECT_TRUE(
      has(tmp.Path() +
          "/animators/broken.json: /states/0/speed: AnimatorController.states[0].speed expects number"));
  EXPECT_TRUE(
      has("t.json: /components/2/controller: Animator.controller expects an asset path, an object or null, "
          "got 4"));
  // Every animator still runs: the missing one with an empty controller, the broken field at its default.
  for (const auto& c : a->components()) {
    if (auto* an = dynamic_cast<Animator*>(c.get())) an->Advance(0.1f);
  }
}

}  // namespace
}  // namespace eng
