/*
 * Plays an animator controller: game code writes parameters, Advance() tests transitions against
 * them, and Apply() writes the current state's sampled clip to the child transforms.
 * AnimatorBinding holds what depends only on the controller and the overrides, in lists indexed by
 * state; Animator keeps the state index, its time and the parameter values. Bound() makes the
 * binding on demand, and Rebind() drops the cached transforms, since these are stored in the order
 * of the binding's paths. OnEnable() sets the default state and parameters, and each Update() then
 * takes one step.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"

namespace eng {

namespace {
// Lets the getters that return a reference hand out an empty string when no state is current.
const std::string kEmpty;

// Game code sets parameters every frame; say it once per name, not sixty times a second.
void WarnOnce(const std::string& text) {
  static std::set<std::string> said;
  if (said.insert(text).second) Log::Warning(text);
}

// Walks one segment at a time: "Turret/Barrel" finds Turret from root, then Barrel from there. An
// empty path gives root itself, and a missing segment ends the walk with nullptr.
Transform* FindPath(Transform* root, std::string_view path) {
  Transform* t = root;
  while (t && !path.empty()) {
    const size_t slash = path.find('/');
    t = t->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return t;
}

const char* TypeName(AnimatorParameterType t) {
  return EnumNames(static_cast<AnimatorParameterType*>(nullptr))[static_cast<int>(t)];
}

// Drops the entries whose binding is gone, so that a long run of distinct overrides does not
// leave a trail.
void Prune(std::vector<std::weak_ptr<const AnimatorBinding>>& list) {
  std::erase_if(list, [](const auto& w) { return w.expired(); });
}
}  // namespace

// ---- binding

const AnimationClip* AnimatorBinding::FindClip(std::string_view name) const {
  for (const auto& c : overrides)
    if (c->name == name) return c.get();
  return controller->FindClip(name);
}

// Needs controller and overrides in place first, since stateClips points at clips that these two
// keep alive.
void AnimatorBinding::Resolve() {
  const auto& states = controller->states;
  stateClips.clear();
  trackPaths.clear();
  rotations.clear();
  paths.clear();
  for (const auto& s : states) {
    const AnimationClip* clip = FindClip(s.clip);
    stateClips.push_back(clip);
    std::vector<std::uint16_t> slots;
    std::vector<std::vector<Quat>> turns;
    if (clip) {
      for (const auto& track : clip->tracks) {
        auto it = std::find(paths.begin(), paths.end(), track.path);
        // Tracks with the same path share one slot: paths "A", "B", "A" give slots 0, 1, 0 and two
        // entries in paths.
        if (it == paths.end()) it = paths.insert(paths.end(), track.path);
        slots.push_back(static_cast<std::uint16_t>(it - paths.begin()));
        // Other tracks get an empty list, which keeps turns parallel to the clip's tracks.
        turns.push_back(track.property == TrackProperty::Rotation ? track.Rotations() : std::vector<Quat>());
      }
    }
    trackPaths.push_back(std::move(slots));
    rotations.push_back(std::move(turns));
  }
}

std::shared_ptr<const AnimatorBinding> AnimatorBinding::Of(
    const std::shared_ptr<const AnimatorController>& c) {
  // Keyed by the controller; an entry keeps its controller alive while its binding lives, so
  // a key is never a reused address.
  static std::map<const AnimatorController*, std::weak_ptr<const AnimatorBinding>> bases;
  if (auto it = bases.find(c.get()); it != bases.end())
    if (auto b = it->second.lock()) return b;
  std::erase_if(bases, [](const auto& e) { return e.second.expired(); });
  auto b = std::make_shared<AnimatorBinding>();
  b->controller = c;
  b->Resolve();
  bases[c.get()] = b;
  return b;
}

// Leaves this binding's own clips alone: it copies the override list, replaces or appends the
// clip, and resolves the copy. derived_ is only a cache of weak references, so it keeps no result
// alive.
std::shared_ptr<const AnimatorBinding> AnimatorBinding::With(AnimationClip clip) const {
  for (const auto& w : derived_) {
    auto d = w.lock();
    if (!d || d->overrides.size() < overrides.size()) continue;
    // A derived binding differs from this one in exactly the clip that made it.
    const AnimationClip* made = d->FindClip(clip.name);
    // Equal content is not enough, as d may merely have inherited the clip, which then is the same
    // pointer in both. If this binding overrides A and d added B, asking for an equal A must not
    // return d, which would bring B along.
    if (made && *made == clip && FindClip(clip.name) != made) return d;
  }
  Prune(derived_);
  auto d = std::make_shared<AnimatorBinding>();
  d->controller = controller;
  d->overrides = overrides;
  auto shared = std::make_shared<const AnimationClip>(std::move(clip));
  // The clip has been moved from by now, so the name is read from the shared copy.
  auto same = std::find_if(d->overrides.begin(), d->overrides.end(),
                           [&](const auto& c) { return c->name == shared->name; });
  if (same != d->overrides.end()) {
    *same = std::move(shared);
  } else {
    d->overrides.push_back(std::move(shared));
  }
  d->Resolve();
  derived_.push_back(d);
  return d;
}

// ---- animator

const AnimatorBinding& Animator::Bound() const {
  if (binding_ && binding_->controller == controller.shared()) return *binding_;
  // First use, or the controller was replaced: the overrides carry over.
  std::shared_ptr<const AnimatorBinding> b = AnimatorBinding::Of(controller.shared());
  if (binding_) {
    // The clips are read from the old binding, so binding_ must not be replaced before this loop
    // ends.
    for (const auto& c : binding_->overrides) b = b->With(*c);
  } else {
    // The content list is read only while there is no binding yet; after that, OverrideClip() and
    // ClearOverrides() change what is played.
    for (const auto& c : overrides) b = b->With(c);
  }
  Rebind(std::move(b));
  return *binding_;
}

void Animator::Rebind(std::shared_ptr<const AnimatorBinding> b) const {
  binding_ = std::move(b);
  // The cached transforms follow the old binding's path order; a null root makes ResolveTargets()
  // build them again.
  targetsRoot_ = nullptr;
}

// Fills in the defaults when the count differs from the controller's parameters. ResetState()
// empties the list first to force this.
void Animator::EnsureValues() const {
  const auto& params = controller->parameters;
  if (values_.size() == params.size()) return;
  values_.clear();
  for (const auto& p : params) values_.push_back(p.defaultValue);
}

// Returns an index into values_, or -1 after a warning. A name found with another type ends the
// search.
int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, const char* call) const {
  EnsureValues();
  const auto& params = controller->parameters;
  for (size_t i = 0; i < params.size(); ++i) {
    const auto& p = params[i];
    if (p.name != name) continue;
    if (p.type == type) return static_cast<int>(i);
    WarnOnce(std::string("Animator.") + call + ": parameter \"" + std::string(name) + "\" of " +
             gameObject()->name() + " is a " + TypeName(p.type) + ", not a " + TypeName(type));
    return -1;
  }
  WarnOnce(std::string("Animator.") + call + ": " + (gameObject() ? gameObject()->name() : std::string("?")) +
           " has no parameter \"" + std::string(name) + "\"");
  return -1;
}

// Asks without a warning, unlike the setters and getters.
bool Animator::HasParameter(std::string_view name) const {
  return controller->FindParameter(name) != nullptr;
}
bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
  const AnimatorParameter* p = controller->FindParameter(name);
  return p && p->type == type;
}

// The trigger stays at 1 until a transition with it as a condition fires, or ResetTrigger() or
// ResetState() clears it.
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
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
    values_[i] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  const int i = ParameterIndex(name, AnimatorParameterType::Int, "GetInteger");
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}

const std::string& Animator::currentStateName() const {
  const auto& states = controller->states;
  return state_ >= 0 && state_ < static_cast<int>(states.size()) ? states[state_].name : kEmpty;
}
const std::string& Animator::GetCurrentStateTag() const {
  const auto& states = controller->states;
  return state_ >= 0 && state_ < static_cast<int>(states.size()) ? states[state_].tag : kEmpty;
}

const AnimationClip* Animator::FindClip(std::string_view name) const {
  return Bound().FindClip(name);
}

float Animator::GetClipLength(std::string_view name) const {
  if (const AnimationClip* c = FindClip(name)) return c->length;
  WarnOnce("Animator.GetClipLength: no clip \"" + std::string(name) + "\"");
  return 0;
}

void Animator::OverrideClip(const std::string& placeholder, AnimationClip clip) {
  // Overrides are matched by name, so the clip's own name gives way to the placeholder's.
  clip.name = placeholder;
  Rebind(Bound().With(std::move(clip)));
}

void Animator::ClearOverrides() {
  overrides.clear();
  // Bound() would carry the old overrides over, so the plain binding is set directly.
  Rebind(AnimatorBinding::Of(controller.shared()));
}

// Not wrapped for loops: 3 seconds into a 2 second clip gives 1.5. Without a clip of positive
// length, the state counts as 1 second long.
float Animator::normalizedTime() const {
  if (state_ < 0) return 0;
  const AnimationClip* c = Bound().stateClips[static_cast<size_t>(state_)];
  const float len = c && c->length > 0 ? c->length : 1.0f;
  return stateTime_ / len;
}

// Parameters are reset before Apply(), which may read one as a cycle offset. Posing here shows the
// default state at once instead of at the next Update().
void Animator::ResetState() {
  values_.clear();
  EnsureValues();
  const CompiledController& c = Bound().compiled();
  if (c.defaultMissing)
    WarnOnce("Animator: default state \"" + controller->defaultState + "\" does not exist");
  Enter(c.defaultState);
  if (state_ >= 0) Apply(Bound());
}

bool Animator::Play(std::string_view stateName) {
  if (const AnimatorState* s = controller->FindState(stateName)) {
    Enter(static_cast<int>(s - controller->states.data()));
    Apply(Bound());
    return true;
  }
  WarnOnce("Animator.Play: no state \"" + std::string(stateName) + "\"");
  return false;
}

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

// All conditions must hold; a transition with none depends on its exit time alone, if it has one.
// A parameter index below 0 keeps the transition from firing.
bool Animator::Holds(const CompiledController& c, const AnimatorBinding& b,
                     const CompiledController::Transition& t) const {
  for (std::uint32_t i = t.firstCondition, end = t.firstCondition + t.conditionCount; i < end; ++i) {
    const CompiledController::Condition& k = c.conditions[i];
    if (k.parameter < 0) return false;
    const float v = values_[static_cast<size_t>(k.parameter)];
    bool ok = false;
    switch (k.mode) {
      case ConditionMode::If:
        ok = v != 0;
        break;
      case ConditionMode::IfNot:
        ok = v == 0;
        break;
      case ConditionMode::Greater:
        ok = v > k.threshold;
        break;
      case ConditionMode::Less:
        ok = v < k.threshold;
        break;
      case ConditionMode::Equals:
        ok = v == k.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = v != k.threshold;
        break;
    }
    if (!ok) return false;
  }
  if (!t.hasExitTime) return true;
  const AnimationClip* clip = b.stateClips[static_cast<size_t>(state_)];
  const float len = clip && clip->length > 0 ? clip->length : 1.0f;
  // stateTime_ is not wrapped, so with exitTime 0.75 a 2 second clip passes from 1.5 seconds on,
  // in later loops too.
  return stateTime_ / len >= t.exitTime;
}

// Transitions are tested at the time reached by the previous step. dt is added afterwards, to the
// new state and at its speed if one was entered.
void Animator::Advance(float dt) {
  const AnimatorBinding& b = Bound();
  EnsureValues();
  if (state_ < 0 || state_ >= static_cast<int>(b.stateClips.size())) return;
  const CompiledController& c = b.compiled();
  // Any-state transitions first, then those leaving the current state; the first that holds fires.
  const CompiledController::Transition* fire = nullptr;
  const int currentName = c.states[static_cast<size_t>(state_)].name;
  for (const auto& t : c.fromAny) {
    // Without this, an any-state transition whose conditions stay true would restart its own state
    // on every step.
    if (t.to == currentName && !t.canTransitionToSelf) continue;
    if (Holds(c, b, t)) {
      fire = &t;
      break;
    }
  }
  if (!fire) {
    const CompiledController::State& s = c.states[static_cast<size_t>(state_)];
    for (std::uint32_t i = s.firstTransition, end = s.firstTransition + s.transitionCount; i < end; ++i) {
      if (Holds(c, b, c.fromState[i])) {
        fire = &c.fromState[i];
        break;
      }
    }
  }
  if (fire) {
    // Only the fired transition's triggers are used up; others stay set for later steps. This
    // comes before the target check, so a trigger is spent even when the target state is missing.
    for (std::uint32_t i = fire->firstCondition, end = fire->firstCondition + fire->conditionCount; i < end;
         ++i) {
      const int p = c.conditions[i].parameter;
      if (p >= 0 && c.types[static_cast<size_t>(p)] == AnimatorParameterType::Trigger)
        values_[static_cast<size_t>(p)] = 0;
    }
    if (fire->to >= 0) {
      Enter(fire->to);
    } else {
      WarnOnce("Animator: transition to missing state \"" + fire->source->to + "\"");
    }
  }
  const CompiledController::State& s = c.states[static_cast<size_t>(state_)];
  float rate = speed * s.speed;
  if (s.speedParameter >= 0) rate *= values_[static_cast<size_t>(s.speedParameter)];
  // A negative dt adds nothing. With dt 0.1, speed 2 and state speed 0.5, the time grows by 0.1.
  stateTime_ += std::max(0.0f, dt) * rate;
  Apply(b);
}

void Animator::ResolveTargets(const AnimatorBinding& b) {
  Transform* root = transform();
  const std::uint32_t version = root->subtreeVersion();
  if (targetsRoot_ == root && targetsVersion_ == version) return;
  // Renaming, adding or removing a child below changes the version, so a missing child is
  // looked for again exactly when it may have appeared.
  targetsRoot_ = root;
  targetsVersion_ = version;
  targets_.resize(b.paths.size());
  // A path with no match is kept as nullptr, which Apply() skips.
  for (size_t i = 0; i < targets_.size(); ++i) targets_[i] = FindPath(root, b.paths[i]);
}

void Animator::Apply(const AnimatorBinding& b) {
  const AnimationClip* clip = b.stateClips[static_cast<size_t>(state_)];
  // A state without a clip leaves the transforms as they were last set.
  if (!clip) return;
  const CompiledController::State& s = b.compiled().states[static_cast<size_t>(state_)];
  float t = stateTime_;
  // The offset is a fraction of the clip: at 1.8 seconds of a 2 second loop, 0.25 adds 0.5, and
  // 2.3 then wraps to 0.3.
  if (clip->loop && clip->length > 0 && s.cycleParameter >= 0)
    t += values_[static_cast<size_t>(s.cycleParameter)] * clip->length;
  // Only the local t is wrapped or held at the end; stateTime_ runs on, as exit times need it.
  if (clip->length > 0) t = clip->loop ? std::fmod(t, clip->length) : std::min(t, clip->length);
  ResolveTargets(b);
  const std::vector<std::uint16_t>& slots = b.trackPaths[static_cast<size_t>(state_)];
  const std::vector<std::vector<Quat>>& turns = b.rotations[static_cast<size_t>(state_)];
  for (size_t i = 0; i < clip->tracks.size(); ++i) {
    const AnimationTrack& track = clip->tracks[i];
    Transform* target = targets_[slots[i]];
    // A track without keys would sample as zero, which as a scale would collapse the object.
    if (!target || track.keys.empty()) continue;
    switch (track.property) {
      case TrackProperty::Position:
        target->SetLocalPosition(track.SampleVec(t));
        break;
      case TrackProperty::Rotation:
        target->SetLocalRotation(track.SampleRotation(t, turns[i]));
        break;
      case TrackProperty::Scale:
        target->SetLocalScale(track.SampleVec(t));
        break;
    }
  }
}

}  // namespace eng
