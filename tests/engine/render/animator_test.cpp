// Animator state machine: transitions on each parameter kind, trigger consumption, exit time,
// state tags, clip lengths with overrides, posing child transforms, reset on re-activation.
#include <gtest/gtest.h>

#include "engine/render/animator.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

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

// An exit transition with no conditions depends on the clip's playing time alone; the others fire
// as soon as their conditions hold.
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
  AnimatorController c;
  c.parameters = {{"Hit", AnimatorParameterType::Trigger},
                  {"Destroyed", AnimatorParameterType::Bool},
                  {"Speed", AnimatorParameterType::Float},
                  {"AnimNum", AnimatorParameterType::Int}};
  // "Idle" is first and is the state the animator starts in. Other tests also reach it as
  // states[0], so keep it in front.
  c.states = {State("Idle", "", "DummyIdle"), State("Move", "Moving", "DummyMove"),
              State("Hit", "", "DummyHit"), State("Destroyed", "", "DummyDestroyed"),
              State("Dance", "NewAnim", "DummyIdle")};
  // The lengths matter to the timing tests: Hit lasts 0.5 s and does not loop, so it can run out
  // and return to Idle.
  c.clips = {Clip("DummyIdle", 1, true), Clip("DummyMove", 1, true), Clip("DummyHit", 0.5f),
             Clip("DummyDestroyed", 2)};
  c.transitions = {Go("Any", "Destroyed", {{"Destroyed", ConditionMode::If}}),
                   Go("Any", "Hit", {{"Hit", ConditionMode::If}}),
                   Go("Idle", "Move", {{"Speed", ConditionMode::Greater, 0.1f}}),
                   Go("Move", "Idle", {{"Speed", ConditionMode::Less, 0.1f}}),
                   Go("Idle", "Dance", {{"AnimNum", ConditionMode::Equals, 2}}),
                   Go("Hit", "Idle", {}, true)};
  // Index 1 is the Any to Hit transition; inserting another before it would move the flag. It lets
  // a repeated trigger restart Hit. Destroyed goes without it, so a bool that stays true does not
  // restart its state on each step.
  c.transitions[1].canTransitionToSelf = true;
  return c;
}

Animator* MakeAnimator(TestWorld& w) {
  GameObject* go = w.scene().CreateObject("creep");
  auto* a = go->AddComponent<Animator>();
  a->controller = CreepController();
  // The controller is assigned after the component was added, so the state and parameters must be
  // set up again from it.
  a->ResetState();
  return a;
}

TEST(Animator, TransitionsOnEveryParameterKind) {
  TestWorld w;
  Animator* a = MakeAnimator(w);
  EXPECT_EQ(a->currentStateName(), "Idle");
  // The steps build on each other: each starts in the state the previous one left, with the
  // parameters as they were.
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
    // Enters the new state at time 0 and then adds the 0.1 s of this step.
    a->Advance(0.1f);
    EXPECT_EQ(a->currentStateName(), s.expected) << s.what;
  }
  // Entered with 0.1 and advanced by another 0.1. Re-entering on the last step would have left
  // 0.1.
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
  // The time restarts: 0.1 and not 0.2 + 0.1 = 0.3.
  a->Advance(0.1f);
  EXPECT_EQ(a->currentStateName(), "Hit");
  EXPECT_NEAR(a->currentStateTime(), 0.1f, 1e-6f) << "a new trigger re-enters the state";
  a->Advance(0.3f);
  EXPECT_EQ(a->currentStateName(), "Hit") << "0.4 of 0.5 s played";
  // Brings the clip to 0.55 s, past its length of 0.5. The small step that follows gives the exit
  // transition an Advance that begins with the clip already finished.
  a->Advance(0.15f);
  a->Advance(0.01f);
  EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST(Animator, ParametersTagsAndUnknownNames) {
  TestWorld w;
  Animator* a = MakeAnimator(w);
  EXPECT_TRUE(a->HasParameter("Speed"));
  EXPECT_TRUE(a->HasParameter("Speed", AnimatorParameterType::Float));
  // The name exists, but asking for a kind as well makes both have to match.
  EXPECT_FALSE(a->HasParameter("Speed", AnimatorParameterType::Bool));
  EXPECT_FALSE(a->HasParameter("Offset"));
  // Neither an unknown name nor the wrong kind, as on the next line, stops the program; both only
  // leave a warning in the log.
  a->SetFloat("Offset", 1);
  a->SetBool("Speed", true);
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "has no parameter \"Offset\""));
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "is a Float, not a Bool"));
  EXPECT_EQ(a->GetCurrentStateTag(), "");
  a->SetFloat("Speed", 3);
  // A step of zero still evaluates the transitions, so the state can be changed without any time
  // passing.
  a->Advance(0);
  EXPECT_EQ(a->GetCurrentStateTag(), "Moving");
  // Dance can only be reached from Idle, so the machine has to leave Move first.
  a->SetFloat("Speed", 0);
  a->Advance(0);
  a->SetInteger("AnimNum", 2);
  a->Advance(0);
  EXPECT_TRUE(a->IsCurrentStateTag("NewAnim"));
}

TEST(Animator, OverriddenClipsReplacePlaceholdersAndPoseChildren) {
  TestWorld w;
  Animator* a = MakeAnimator(w);
  Transform* barrel =
      w.scene()
          .CreateObject("Barrel", w.scene().CreateObject("Turret", a->transform())->transform())
          ->transform();
  EXPECT_FLOAT_EQ(a->GetClipLength("DummyHit"), 0.5f);

  // Paths are relative to the animator's own object and name each level on the way down.
  AnimationTrack recoil{
      "Turret/Barrel", TrackProperty::Position, {{0, Vec3(0, 0, 0)}, {0.4f, Vec3(0, 0, -1)}}};
  AnimationTrack tilt{"Turret", TrackProperty::Rotation, {{0, Vec3(0, 0, 0)}, {0.4f, Vec3(0, 90, 0)}}};
  // The override is filed under the placeholder's name, so the Hit state, which refers to
  // "DummyHit", plays the new clip without being changed.
  a->OverrideClip("DummyHit", Clip("CannonRecoil", 0.8f, false, {recoil, tilt}));
  EXPECT_FLOAT_EQ(a->GetClipLength("DummyHit"), 0.8f);
  EXPECT_EQ(a->controller.FindClip("DummyHit")->length, 0.5f) << "the controller itself is unchanged";

  a->SetTrigger("Hit");
  // Enters Hit at time 0, so the next step lands exactly on 0.2.
  a->Advance(0);
  a->Advance(0.2f);
  // 0.2 lies halfway between the keys at 0 and 0.4, which gives half of -1 here and half of 90
  // degrees below.
  EXPECT_TRUE(math::Approximately(barrel->localPosition(), Vec3(0, 0, -0.5f)));
  EXPECT_NEAR(barrel->parent()->localEulerAngles().y, 45, 1e-3f);
  a->Advance(0.4f);  // past the last key: holds
  EXPECT_TRUE(math::Approximately(barrel->localPosition(), Vec3(0, 0, -1)));

  // An unknown clip reports a length of 0 and logs a warning.
  EXPECT_FLOAT_EQ(a->GetClipLength("Nope"), 0);
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "no clip \"Nope\""));
}

TEST(Animator, TrackTargetsFollowTheHierarchy) {
  // A track finds its transform by path; renaming, removing or adding children changes which
  // one, and a copy of the object poses its own children.
  TestWorld w;
  Animator* a = MakeAnimator(w);
  // With a single key the pose is the same at any time, so the test depends only on which
  // transform is found.
  AnimationTrack lift{"Arm", TrackProperty::Position, {{0, Vec3(0, 1, 0)}}};
  a->OverrideClip("DummyIdle", Clip("Lift", 1, true, {lift}));
  Transform* arm = w.scene().CreateObject("Arm", a->transform())->transform();
  a->Advance(0.1f);
  EXPECT_TRUE(math::Approximately(arm->localPosition(), Vec3(0, 1, 0)));

  // Cleared so that a further write by the animator would be visible.
  arm->SetLocalPosition(Vec3(0));
  arm->gameObject()->SetName("Leg");
  Transform* arm2 = w.scene().CreateObject("Arm", a->transform())->transform();
  a->Advance(0.1f);
  EXPECT_TRUE(math::Approximately(arm->localPosition(), Vec3(0))) << "renamed: no longer the arm";
  EXPECT_TRUE(math::Approximately(arm2->localPosition(), Vec3(0, 1, 0)));

  // Frees the transform the track was last applied to, so a remembered pointer would now dangle.
  w.scene().DestroyImmediate(arm2->gameObject());
  a->Advance(0.1f);  // nothing to pose, and no dangling target
  // Takes the name back, so the path must be able to find a target again after having had none.
  arm->gameObject()->SetName("Arm");
  a->Advance(0.1f);
  EXPECT_TRUE(math::Approximately(arm->localPosition(), Vec3(0, 1, 0)));

  arm->SetLocalPosition(Vec3(0));
  // The controller's own DummyIdle has no tracks, so the copy must take the override along to move
  // its arm at all.
  GameObject* copy = w.scene().Instantiate(*a->gameObject());
  // Only the copy is advanced. If it still used the original's target, the original arm would move
  // and the copy's would not.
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
  // Deactivating drops the running state; activating again sets it up from the controller.
  a->gameObject()->SetActive(false);
  EXPECT_FALSE(a->isInitialized());
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(a->isInitialized());
  EXPECT_EQ(a->currentStateName(), "Idle");
  // Parameters return to their defaults too. Had the bool survived, the next step would lead
  // straight back to Destroyed.
  EXPECT_FALSE(a->GetBool("Destroyed"));
}

TEST(Animator, AdvancesInUpdateWithGameTime) {
  TestWorld w;
  Animator* a = MakeAnimator(w);
  // Ties the playing rate of Idle to the parameter that also drives the transition to Move.
  a->controller.states[0].speedParameter = "Speed";
  a->SetFloat("Speed", 0.05f);  // below the Move threshold: stays in Idle at a twentieth of the rate
  // The frames add up to one second of game time, which at a rate of 0.05 moves the state by 0.05
  // s.
  w.StepFrames(60);
  EXPECT_EQ(a->currentStateName(), "Idle");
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
  // The height equals the clip time in seconds, so the test can read the sampled time from y.
  AnimationTrack bob{"Body", TrackProperty::Position, {{0, Vec3(0, 0, 0)}, {1, Vec3(0, 1, 0)}}};
  a->OverrideClip("DummyIdle", Clip("Bob", 1, true, {bob}));
  a->controller.parameters.push_back({"Offset", AnimatorParameterType::Float});
  a->controller.states[0].cycleOffsetParameter = "Offset";
  // Needed after adding a parameter, so that "Offset" is known before it is set.
  a->ResetState();
  a->SetFloat("Offset", 0.25f);
  // Time 0.5 plus an offset of 0.25 of a one second clip samples at 0.75.
  a->Advance(0.5f);
  EXPECT_NEAR(body->localPosition().y, 0.75f, 1e-4f);  // a quarter ahead of an unshifted copy
  a->SetFloat("Offset", 0);
  // Poses again without advancing. The offset is applied when sampling and is not added to the
  // state's time, so setting it to 0 brings back 0.5.
  a->Advance(0);
  EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace eng
