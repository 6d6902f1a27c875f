// The animation hooks: a shared controller whose placeholder clips are replaced by the
// unit's own, triggers and booleans only for the clips the unit has, the attack delay
// whenever there is an animator, clip lengths, the random offset and the reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/animator.h"
#include "engine/scene/scene.h"
#include "tests/game/units/unit_fixture.h"

namespace vorn {
namespace {

// Tests a unit's animation hooks against an animator whose controller is built in code.
// UnitController fills the controller with one-second placeholder clips named "Dummy" plus the
// role, and MakeAnimated hangs that animator on a child model and gives the unit some clips of its
// own. A test then calls an AnimPlay hook, lets StateAfterAFrame advance the animator, and reads
// the state, the parameters or the returned seconds. Hooks set parameters, so the state has to be
// read after an advance.
eng::AnimationClip Clip(const std::string& name, float length, bool withTrack = true) {
  eng::AnimationClip c;
  c.name = name;
  c.length = length;
  if (withTrack) {
    eng::AnimationTrack t;
    t.property = eng::TrackProperty::Scale;
    t.keys = {{0, eng::Vec3(1)}, {length, eng::Vec3(1.2f)}};
    c.tracks = {t};
  }
  return c;
}

// The shared unit controller: an any-state transition per trigger and bool, back to idle
// after the one-shot clips.
// Without withOffset the controller lacks "Offset" and "Spawn".
eng::AnimatorController UnitController(bool withOffset) {
  using eng::AnimatorParameterType;
  eng::AnimatorController c;
  c.parameters = {
      {"Hit", AnimatorParameterType::Trigger},       {"Attack", AnimatorParameterType::Trigger},
      {"Construct", AnimatorParameterType::Trigger}, {"Deconstruct", AnimatorParameterType::Trigger},
      {"Destroyed", AnimatorParameterType::Bool},    {"Destination", AnimatorParameterType::Bool},
      {"Speed", AnimatorParameterType::Float}};
  // With withOffset false the "Spawn" state and its placeholder clip are still created below; what
  // is left out is the parameter and the transition that uses it.
  if (withOffset) {
    c.parameters.push_back({"Offset", AnimatorParameterType::Float, 0});
    c.parameters.push_back({"Spawn", AnimatorParameterType::Trigger, 0});
  }
  const char* const roles[] = {"Idle", "Hit", "Attack", "Destroyed", "Spawn", "Destination"};
  for (const char* r : roles) {
    eng::AnimatorState s;
    s.name = r;
    s.clip = std::string("Dummy") + r;
    c.states.push_back(s);
    // Placeholders carry no track and last 1 s, so a test can tell from the track count or the
    // length whether a clip was swapped.
    c.clips.push_back(Clip(s.clip, 1, false));
  }
  // Each transition starts from "Any" and has a single condition, so a hook can take effect
  // whatever state the animator is in, as when Attack follows Hit.
  auto go = [&c](const char* to, const char* param, eng::ConditionMode mode) {
    eng::AnimatorTransition t;
    t.from = "Any";
    t.to = to;
    t.conditions = {{param, mode, 0}};
    c.transitions.push_back(t);
  };
  go("Destroyed", "Destroyed", eng::ConditionMode::If);
  go("Destination", "Destination", eng::ConditionMode::If);
  go("Hit", "Hit", eng::ConditionMode::If);
  go("Attack", "Attack", eng::ConditionMode::If);
  if (withOffset) go("Spawn", "Spawn", eng::ConditionMode::If);
  return c;
}

class UnitAnimationTest : public test::UnitTest {
 protected:
  // A unit with its model (and animator) on a child, and the unit's own hit, attack and
  // destroyed clips; the others left empty.
  test::FakeUnit* MakeAnimated(bool withOffset = true, bool withAnimator = true) {
    return MakeUnit([=](test::FakeUnit& u) {
      eng::GameObject* model = u.gameObject()->scene()->CreateObject("Model", u.transform());
      // Without an animator the model child and animatorT are still set up, so a null GetAnimator
      // comes from the absent component and not from an absent transform.
      if (withAnimator) model->AddComponent<eng::Animator>()->controller = UnitController(withOffset);
      u.animatorT = model->transform();
      u.clipHit = Clip("CannonRecoil", 0.3f);
      u.clipAttack = Clip("CannonFire", 0.4f);
      u.clipDestroyed = Clip("CannonCollapse", 1.2f);
      // Differs from the 0.4 s attack clip, so a test can tell the delay from the clip length in
      // what AnimPlayAttack returns.
      u.animationAttackDelay = 0.15f;
    });
  }
  // The 0.01 s step is far shorter than the 0.3 s of the shortest clip used here, so a state just
  // entered has not played out when its name is read.
  static std::string StateAfterAFrame(Unit* u) {
    u->GetAnimator()->Advance(0.01f);
    return u->GetAnimator()->currentStateName();
  }
};

TEST_F(UnitAnimationTest, TheUnitsClipsReplaceTheirPlaceholders) {
  test::FakeUnit* u = MakeAnimated();
  eng::Animator* a = u->GetAnimator();
  ASSERT_NE(a, nullptr);
  // The lookup still goes by the placeholder's name; the swap shows in the length, 0.3 instead of
  // 1.
  EXPECT_FLOAT_EQ(a->GetClipLength("DummyHit"), 0.3f);
  EXPECT_FLOAT_EQ(a->GetClipLength("DummyAttack"), 0.4f);
  EXPECT_FLOAT_EQ(a->GetClipLength("DummyDestroyed"), 1.2f);
  ASSERT_NE(a->FindClip("DummyHit"), nullptr);
  EXPECT_EQ(a->FindClip("DummyHit")->tracks.size(), 1u);
  EXPECT_TRUE(a->FindClip("DummySpawn")->tracks.empty()) << "no spawn clip: the placeholder stays";
  // The value is random, so the test can hold it to the range 0 to 1 but not to a number.
  const float offset = a->GetFloat("Offset");
  EXPECT_GE(offset, 0);
  EXPECT_LE(offset, 1);
}

TEST_F(UnitAnimationTest, EventsPlayOnlyTheClipsTheUnitHas) {
  test::FakeUnit* u = MakeAnimated();
  u->AnimPlayHit();
  EXPECT_EQ(StateAfterAFrame(u), "Hit");
  EXPECT_FLOAT_EQ(u->AnimPlayAttack(), 0.15f);
  EXPECT_EQ(StateAfterAFrame(u), "Attack");
  // The attack clip is about 0.01 s into its 0.4 s, so a hook that does nothing leaves "Attack" in
  // place.
  u->AnimPlaySpawn();  // no spawn clip
  EXPECT_EQ(StateAfterAFrame(u), "Attack");
  EXPECT_EQ(u->AnimPlayDestination(), 0) << "no destination clip";
  EXPECT_FALSE(u->GetAnimator()->GetBool("Destination"));
  EXPECT_FLOAT_EQ(u->AnimPlayDestroyed(), 1.2f);
  EXPECT_TRUE(u->GetAnimator()->GetBool("Destroyed"));
  EXPECT_EQ(StateAfterAFrame(u), "Destroyed");
  u->AnimPlayMove(2.5f);
  EXPECT_FLOAT_EQ(u->GetAnimator()->GetFloat("Speed"), 2.5f);

  u->AnimReset();
  EXPECT_FALSE(u->GetAnimator()->GetBool("Destroyed"));
  EXPECT_FALSE(u->GetAnimator()->GetBool("Destination"));
}

TEST_F(UnitAnimationTest, TheAttackDelayNeedsAnAnimatorNotAnAttackClip) {
  test::FakeUnit* noClip = MakeAnimated();
  // Emptied after the unit was set up, so the hook has to look at the unit's clip at the time of
  // the call; the controller still has its Attack transition.
  noClip->clipAttack = eng::AnimationClip{};
  EXPECT_FLOAT_EQ(noClip->AnimPlayAttack(), 0.15f);
  EXPECT_EQ(StateAfterAFrame(noClip), "Idle") << "nothing to play";

  test::FakeUnit* none = MakeAnimated(true, false);
  EXPECT_EQ(none->GetAnimator(), nullptr);
  EXPECT_EQ(none->AnimPlayAttack(), 0);
  EXPECT_EQ(none->AnimPlayDestroyed(), 0);
  none->AnimPlayHit();
  none->AnimPlaySpawn();
  none->AnimReset();  // nothing to do, nothing breaks
}

TEST_F(UnitAnimationTest, AControllerWithoutAParameterStaysSilent) {
  test::FakeUnit* u = MakeAnimated(false);
  EXPECT_FALSE(u->GetAnimator()->HasParameter("Offset"));
  w.log().Clear();
  // With a clip present, the absent "Spawn" parameter is what remains to keep the hook from
  // playing.
  u->clipSpawn = Clip("Rise", 0.5f);
  u->AnimPlaySpawn();
  EXPECT_EQ(StateAfterAFrame(u), "Idle");
  // The streamed message is evaluated when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(w.log().Lines().empty()) << w.log().Lines().front().text;
}

}  // namespace
}  // namespace vorn
