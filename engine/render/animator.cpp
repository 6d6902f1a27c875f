/*
 * Runs a state machine and poses transforms from the current state's clip. Advance tests the
 * transitions against values_, may enter another state, adds the scaled time step to stateTime_
 * and calls Apply, which samples each track and writes to the transform found by its path.
 * Parameter setters only store values, so a transition they enable waits for the next Advance,
 * while Play and ResetState pose at once. values_ holds parameters of every type as floats; state_
 * indexes controller.states, with -1 for none.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"

namespace eng {

namespace {
const std::string kEmpty;

// Game code sets parameters every frame; say it once per name, not sixty times a second.
void WarnOnce(const std::string& text) {
  // Shared by all animators, so two objects producing the same text get one warning between them.
  static std::set<std::string> said;
  if (said.insert(text).second) Log::Warning(text);
}

// Descends one child per segment: "Turret/Barrel" looks for Turret under root, then Barrel under
// that. An empty path yields root itself, and a null from Find ends the walk and is returned.
Transform* FindPath(Transform* root, std::string_view path) {
  Transform* t = root;
  while (t && !path.empty()) {
    const size_t slash = path.find('/');
    t = t->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return t;
}
}  // namespace

// Refills only when the counts differ, and then every value returns to its default, not just those
// of added parameters. It is const over a mutable vector so that getters can trigger the first
// fill.
void Animator::EnsureValues() const {
  if (values_.size() == controller.parameters.size()) return;
  values_.clear();
  for (const auto& p : controller.parameters) values_.push_back(p.defaultValue);
}

// The first parameter with this name decides: if its type differs, the search ends with -1. `call`
// serves only to name the public method in the warning. A result of 0 or more is a valid index
// into values_, because EnsureValues has run.
int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, const char* call) const {
  EnsureValues();
  for (size_t i = 0; i < controller.parameters.size(); ++i) {
    const auto& p = controller.parameters[i];
    if (p.name != name) continue;
    if (p.type == type) return static_cast<int>(i);
    WarnOnce(std::string("Animator.") + call + ": parameter \"" + std::string(name) + "\" of " +
             gameObject()->name() + " is a " +
             EnumNames(static_cast<AnimatorParameterType*>(nullptr))[static_cast<int>(p.type)] + ", not a " +
             EnumNames(static_cast<AnimatorParameterType*>(nullptr))[static_cast<int>(type)]);
    return -1;
  }
  WarnOnce(std::string("Animator.") + call + ": " + (gameObject() ? gameObject()->name() : std::string("?")) +
           " has no parameter \"" + std::string(name) + "\"");
  return -1;
}

// Asks without logging, so optional parameters can be probed before they are set.
bool Animator::HasParameter(std::string_view name) const {
  return controller.FindParameter(name) != nullptr;
}
bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
  const AnimatorParameter* p = controller.FindParameter(name);
  return p && p->type == type;
}

// The trigger stays set across frames until a fired transition that tests it, ResetTrigger or a
// refill from the defaults replaces the value.
void Animator::SetTrigger(std::string_view name) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) values_[i] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i] = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
    values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = ParameterIndex(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && values_[i] != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) values_[i] = value;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = ParameterIndex(name, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? values_[i] : 0.0f;
}
// A float holds whole numbers exactly up to 16777216; a larger value may come back rounded from
// GetInteger.
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
    values_[i] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  const int i = ParameterIndex(name, AnimatorParameterType::Int, "GetInteger");
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}

// The controller is a public field and may be replaced while state_ keeps its old index, hence the
// check against the current size.
const std::string& Animator::currentStateName() const {
  return state_ >= 0 && state_ < static_cast<int>(controller.states.size()) ? controller.states[state_].name
                                                                            : kEmpty;
}
const std::string& Animator::GetCurrentStateTag() const {
  return state_ >= 0 && state_ < static_cast<int>(controller.states.size()) ? controller.states[state_].tag
                                                                            : kEmpty;
}

const AnimationClip* Animator::FindClip(std::string_view name) const {
  for (const auto& c : overrides)
    if (c.name == name) return &c;
  return controller.FindClip(name);
}

float Animator::GetClipLength(std::string_view name) const {
  if (const AnimationClip* c = FindClip(name)) return c->length;
  WarnOnce("Animator.GetClipLength: no clip \"" + std::string(name) + "\"");
  return 0;
}

// Taking the placeholder's name is what lets FindClip and StateClip match the clip. A second
// override of the same name replaces the first in place.
void Animator::OverrideClip(const std::string& placeholder, AnimationClip clip) {
  clip.name = placeholder;
  for (auto& c : overrides)
    if (c.name == placeholder) {
      c = std::move(clip);
      return;
    }
  overrides.push_back(std::move(clip));
}

// The result is not wrapped: a looping 2 second clip after 5 seconds gives 2.5. With no clip or no
// positive length the divisor is 1, so it is simply the time played.
float Animator::normalizedTime() const {
  if (state_ < 0) return 0;
  const AnimationClip* c = StateClip(controller.states[state_]);
  const float len = c && c->length > 0 ? c->length : 1.0f;
  return stateTime_ / len;
}

void Animator::ResetState() {
  // Emptying the vector forces the refill even when the parameter count is unchanged.
  values_.clear();
  EnsureValues();
  int start = -1;
  if (!controller.defaultState.empty()) {
    for (size_t i = 0; i < controller.states.size(); ++i)
      if (controller.states[i].name == controller.defaultState) start = static_cast<int>(i);
    if (start < 0) WarnOnce("Animator: default state \"" + controller.defaultState + "\" does not exist");
  }
  // An empty or unknown default name falls back to the first state. Without any states start
  // remains -1, and Apply is skipped because it indexes the state list.
  if (start < 0 && !controller.states.empty()) start = 0;
  Enter(start);
  if (state_ >= 0) Apply();
}

// Bypasses the transitions and leaves the parameters as they are, so set triggers can still fire
// on the next Advance.
bool Animator::Play(std::string_view stateName) {
  for (size_t i = 0; i < controller.states.size(); ++i)
    if (controller.states[i].name == stateName) {
      Enter(static_cast<int>(i));
      Apply();
      return true;
    }
  WarnOnce("Animator.Play: no state \"" + std::string(stateName) + "\"");
  return false;
}

// Index and time change together so that a state begins at 0; posing is left to the caller.
void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0;
}

void Animator::OnEnable() {
  live_ = true;
  ResetState();
}

void Animator::Update() {
  Advance(Time::deltaTime());
}

// Every condition must hold, and one naming an unknown parameter blocks the transition. With no
// conditions and no exit time the answer is true at once. Reads values_ directly, so EnsureValues
// must have run before.
bool Animator::Holds(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const int p = controller.ParameterIndex(c.parameter, c.parameterHint);
    if (p < 0) return false;
    const float v = values_[static_cast<size_t>(p)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v != 0;
        break;
      case ConditionMode::IfNot:
        ok = v == 0;
        break;
      case ConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v < c.threshold;
        break;
      case ConditionMode::Equals:
        ok = v == c.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  // Because normalizedTime keeps growing on a looping clip, exitTime 1.5 is met halfway through
  // the second pass and stays met from then on.
  return !t.hasExitTime || normalizedTime() >= t.exitTime;
}

void Animator::Advance(float dt) {
  EnsureValues();
  if (state_ < 0) return;
  // Any-state transitions first, then those leaving the current state; the first that holds fires.
  const std::string& current = controller.states[state_].name;
  const AnimatorTransition* fire = nullptr;
  for (int pass = 0; pass < 2 && !fire; ++pass)
    for (const auto& t : controller.transitions) {
      if (pass == 0 ? !t.fromAny() : (t.fromAny() || t.from != current)) continue;
      // Skipping a self-transition does not end the search; later entries may still fire.
      if (pass == 0 && t.to == current && !t.canTransitionToSelf) continue;
      if (Holds(t)) {
        fire = &t;
        break;
      }
    }
  if (fire) {
    // Only the triggers tested by the fired transition are consumed; others stay set for later.
    // This precedes the target lookup, so they are spent even when the target state is missing.
    for (const auto& c : fire->conditions) {
      const int p = controller.ParameterIndex(c.parameter, c.parameterHint);
      if (p >= 0 && controller.parameters[static_cast<size_t>(p)].type == AnimatorParameterType::Trigger)
        values_[static_cast<size_t>(p)] = 0;
    }
    const int next = controller.StateIndex(fire->to, fire->toHint);
    if (next >= 0) {
      Enter(next);
    } else {
      WarnOnce("Animator: transition to missing state \"" + fire->to + "\"");
    }
  }
  // Read after the transition, so a state entered in this call already uses its own speed and clip
  // for this step.
  const AnimatorState& s = controller.states[state_];
  float rate = speed * s.speed;
  // Animator speed 1.5, state speed 2 and a parameter value of 0.5 give a rate of 1.5. An unknown
  // parameter name leaves the rate unchanged.
  if (!s.speedParameter.empty()) {
    const int p = controller.ParameterIndex(s.speedParameter, s.speedHint);
    if (p >= 0) rate *= values_[static_cast<size_t>(p)];
  }
  // A negative dt counts as 0.
  stateTime_ += std::max(0.0f, dt) * rate;
  Apply();
}

// Gives overrides the same precedence as FindClip, but finds controller clips through the state's
// hint, since this runs on every step.
const AnimationClip* Animator::StateClip(const AnimatorState& s) const {
  for (const auto& c : overrides)
    if (c.name == s.clip) return &c;
  const int i = controller.ClipIndex(s.clip, s.clipHint);
  return i >= 0 ? &controller.clips[static_cast<size_t>(i)] : nullptr;
}

// Keeps targets_ parallel to the clip's tracks. A cached pointer is reused only if the root, its
// subtree version and the track's path all match; the path matters because another state's clip
// may have a different track at the same index.
void Animator::ResolveTargets(const AnimationClip& clip) {
  Transform* root = transform();
  const std::uint32_t version = root->subtreeVersion();
  const bool fresh = targetsRoot_ == root && targetsVersion_ == version;
  targetsRoot_ = root;
  targetsVersion_ = version;
  targets_.resize(clip.tracks.size());
  for (size_t i = 0; i < targets_.size(); ++i) {
    TrackTarget& tt = targets_[i];
    const std::string& path = clip.tracks[i].path;
    // A missing child may have been added since; a found one stays until the hierarchy changes.
    if (fresh && tt.target && tt.path == path) continue;
    tt.path = path;
    tt.target = FindPath(root, path);
  }
}

// Needs a valid state_. A state whose clip is not found leaves the transforms as they were.
void Animator::Apply() {
  const AnimatorState& s = controller.states[state_];
  const AnimationClip* clip = StateClip(s);
  if (!clip) return;
  float t = stateTime_;
  if (clip->loop && clip->length > 0 && !s.cycleOffsetParameter.empty()) {
    const int p = controller.ParameterIndex(s.cycleOffsetParameter, s.cycleHint);
    // An offset of 0.25 on a 2 second clip at time 1.8 gives 2.3, which wraps to 0.3 below.
    if (p >= 0) t += values_[static_cast<size_t>(p)] * clip->length;
  }
  if (clip->length > 0) t = clip->loop ? std::fmod(t, clip->length) : std::min(t, clip->length);
  // Must come before the loop, which indexes targets_ by track number.
  ResolveTargets(*clip);
  for (size_t i = 0; i < clip->tracks.size(); ++i) {
    const AnimationTrack& track = clip->tracks[i];
    Transform* target = targets_[i].target;
    // Sampling an empty track would return zero or identity and overwrite the transform, for
    // instance shrinking its scale to nothing.
    if (!target || track.keys.empty()) continue;
    switch (track.property) {
      case TrackProperty::Position:
        target->SetLocalPosition(track.SampleVec(t));
        break;
      case TrackProperty::Rotation:
        target->SetLocalRotation(track.SampleRotation(t));
        break;
      case TrackProperty::Scale:
        target->SetLocalScale(track.SampleVec(t));
        break;
    }
  }
}

}  // namespace eng
