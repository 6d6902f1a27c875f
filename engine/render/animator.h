#pragma once
// Runs an AnimatorController on its object: parameters set by game code pick transitions
// between states, and the current state's clip moves child transforms. Advanced in Update
// with game time; transitions are instant (no blending). Enabling the component (also
// re-activating its object) starts again from the default state with default parameters.
//
// Clips can be overridden by name (a placeholder clip "DummyHit" replaced by a tower's own
// recoil), which is how one controller serves many models.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/animator_controller.h"
#include "engine/scene/component.h"

namespace eng {

class Animator final : public Component {
  ENG_COMPONENT(Animator)

 public:
  AnimatorController controller;
  std::vector<AnimationClip> overrides;  // each replaces the controller clip of the same name
  float speed = 1;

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
  void ClearOverrides() { overrides.clear(); }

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
    for (std::size_t i = 0; i < overrides.size(); ++i) overrides[i].CheckFields(check, "overrides/" + std::to_string(i) + "/");
  }

 private:
  int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* call) const;
  void EnsureValues() const;
  bool Holds(const AnimatorTransition& t) const;
  void Enter(int state);
  void Apply();
  const AnimationClip* StateClip(const AnimatorState& s) const;
  void ResolveTargets(const AnimationClip& clip);

  mutable std::vector<float> values_;  // parallel to controller.parameters
  int state_ = -1;
  float stateTime_ = 0;
  bool live_ = false;  // enabled on an active object

  // The transform each track of the clip last applied moves, found by path from this object.
  // Copies of the component find their own (the root differs).
  struct TrackTarget {
    std::string path;
    Transform* target = nullptr;
  };
  std::vector<TrackTarget> targets_;
  const Transform* targetsRoot_ = nullptr;
  std::uint32_t targetsVersion_ = 0;
};

}  // namespace eng
