#pragma once
// Runs an AnimatorController on its object: parameters set by game code pick transitions
// between states, and the current state's clip moves child transforms. Advanced in Update
// with game time; transitions are instant (no blending). Enabling the component (also
// re-activating its object) starts again from the default state with default parameters.
//
// Clips can be overridden by name (a placeholder clip "DummyHit" replaced by a tower's own
// recoil), which is how one controller serves many models. The controller, its compiled form
// and the clips with their overrides are shared by every animator that plays the same
// controller with the same overrides (copies of one template); each animator holds only its
// state, time, parameter values and the transforms its tracks move.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/animator_controller.h"
#include "engine/scene/component.h"

namespace eng {

class Transform;

// A controller with a set of clip overrides, resolved for playing: the clip each state plays
// and, per state, where each of its tracks finds its transform among the distinct track
// paths. Read-only once made; made once per controller and override set.
struct AnimatorBinding {
  std::shared_ptr<const AnimatorController> controller;
  std::vector<std::shared_ptr<const AnimationClip>> overrides;  // each named as the clip it replaces
  std::vector<const AnimationClip*> stateClips;                 // per state; nullptr = none
  std::vector<std::string> paths;                               // distinct track paths
  std::vector<std::vector<std::uint16_t>> trackPaths;           // per state, per track: index in paths
  std::vector<std::vector<std::vector<Quat>>> rotations;        // per state, per track: its keys' rotations

  const CompiledController& compiled() const { return controller->Compiled(); }
  const AnimationClip* FindClip(std::string_view name) const;

  // The binding of a controller without overrides (one per controller while it is in use).
  static std::shared_ptr<const AnimatorBinding> Of(const std::shared_ptr<const AnimatorController>& c);
  // This binding with `clip` replacing (or added as) the clip of its name; the same result is
  // handed out again while it is in use.
  std::shared_ptr<const AnimatorBinding> With(AnimationClip clip) const;

 private:
  void Resolve();
  mutable std::vector<std::weak_ptr<const AnimatorBinding>> derived_;
};

class Animator final : public Component {
  ENG_COMPONENT(Animator)

 public:
  // An asset path ("animators/unit") or the controller written in place.
  AnimatorControllerRef controller;
  // Overrides written in content; OverrideClip adds to what the animator plays without
  // changing this list.
  std::vector<AnimationClip> overrides;
  float speed = 1;

  // What this animator plays, shared with every animator of the same controller and overrides.
  const AnimatorBinding& binding() const { return Bound(); }

  // True once enabled on an active object with a controller that has states.
  bool isInitialized() const { return live_ && state_ >= 0; }

  bool HasParameter(std::string_view name) const;
  bool HasParameter(std::string_view name, AnimatorParameterType type) const;
  // Unknown names (or a parameter of another type) are ignored with a warning.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // Empty strings when there is no current state.
  const std::string& currentStateName() const;
  const std::string& GetCurrentStateTag() const;
  bool IsCurrentStateTag(std::string_view tag) const { return GetCurrentStateTag() == tag; }
  float currentStateTime() const { return stateTime_; }
  // Seconds played divided by the clip length.
  float normalizedTime() const;

  // The clip used under this name: the override when there is one, else the controller's.
  const AnimationClip* FindClip(std::string_view name) const;
  // Length in seconds of that clip; 0 (with a warning) when there is none.
  float GetClipLength(std::string_view name) const;
  // Replaces the clip named `placeholder` for this animator only; the clip takes that name.
  void OverrideClip(const std::string& placeholder, AnimationClip clip);
  // Drops every override, those written in content included.
  void ClearOverrides();

  // Back to the default state at time 0, parameters at their defaults.
  void ResetState();
  // Jumps to a state by name now (time 0); false with a warning when there is no such state.
  bool Play(std::string_view stateName);
  // One animation step: fire at most one transition, advance time, pose the transforms.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override { live_ = false; }
  void Update() override;

  void VisitFields(FieldVisitor& v) override {
    v("controller", controller)("overrides", overrides)("speed", speed);
  }
  void CheckFields(FieldCheck& check) override {
    for (std::size_t i = 0; i < overrides.size(); ++i)
      overrides[i].CheckFields(check, "overrides/" + std::to_string(i) + "/");
  }

 private:
  int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* call) const;
  void EnsureValues() const;
  // The binding for the current controller (made again when the controller was replaced).
  const AnimatorBinding& Bound() const;
  void Rebind(std::shared_ptr<const AnimatorBinding> b) const;
  bool Holds(const CompiledController& c, const AnimatorBinding& b,
             const CompiledController::Transition& t) const;
  void Enter(int state);
  void Apply(const AnimatorBinding& b);
  void ResolveTargets(const AnimatorBinding& b);

  mutable std::shared_ptr<const AnimatorBinding> binding_;
  mutable std::vector<float> values_;  // parallel to the controller's parameters
  int state_ = -1;
  float stateTime_ = 0;
  bool live_ = false;  // enabled on an active object

  // The transform at each of the binding's paths, found from this object. Copies of the
  // component find their own (the root differs); found again when the hierarchy changes.
  std::vector<Transform*> targets_;
  mutable const Transform* targetsRoot_ = nullptr;  // nullptr: to be found (also after a rebind)
  std::uint32_t targetsVersion_ = 0;
};

}  // namespace eng
