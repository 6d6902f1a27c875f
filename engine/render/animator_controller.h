#pragma once
// The state machine an Animator runs, authored in data: parameters, states (each playing one
// clip, optionally tagged), transitions guarded by conditions on the parameters, and the clips.
// A transition from "Any" (or an empty `from`) can fire in every state, the current one included.
//
// A controller is shared, read-only, by every animator that plays it: an asset file named by
// path ("animators/unit" is <root>/animators/unit.json) or written inline in the animator's
// field. On first use it is compiled once (names resolved to indices, transitions listed per
// state) and an animator keeps only its own state, time, parameter values and targets.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/animation_clip.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
std::span<const char* const> EnumNames(AnimatorParameterType*);
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
std::span<const char* const> EnumNames(ConditionMode*);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultValue = 0;  // bools and triggers: non-zero = set
  void VisitFields(FieldVisitor& v) { v("name", name)("type", type)("defaultValue", defaultValue); }
};

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
  void VisitFields(FieldVisitor& v) { v("parameter", parameter)("mode", mode)("threshold", threshold); }
};

struct AnimatorTransition {
  std::string from;  // state name; "Any" or empty = any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // fraction of the source clip that must have played
  // Lets an any-state transition re-enter the state it is in (a trigger re-playing "Hit");
  // off by default so a bool condition that stays true does not restart the state every frame.
  bool canTransitionToSelf = false;
  void VisitFields(FieldVisitor& v) {
    v("from", from)("to", to)("conditions", conditions)("hasExitTime", hasExitTime)("exitTime", exitTime)(
        "canTransitionToSelf", canTransitionToSelf);
  }
  bool fromAny() const { return from.empty() || from == "Any"; }
};

struct AnimatorState {
  std::string name;
  std::string tag;
  std::string clip;  // name of a clip of the controller (or an override)
  float speed = 1;
  std::string speedParameter;  // float parameter multiplying the speed; empty = none
  // Float parameter shifting a looping clip by that fraction of its length (so copies of one
  // creep do not move in step); empty = none.
  std::string cycleOffsetParameter;
  void VisitFields(FieldVisitor& v) {
    v("name", name)("tag", tag)("clip", clip)("speed", speed)("speedParameter", speedParameter)(
        "cycleOffsetParameter", cycleOffsetParameter);
  }
};

struct CompiledController;

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty = the first state
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimationClip> clips;

  AnimatorController();
  AnimatorController(const AnimatorController& o);
  AnimatorController& operator=(const AnimatorController& o);
  AnimatorController(AnimatorController&&) noexcept;
  AnimatorController& operator=(AnimatorController&&) noexcept;
  ~AnimatorController();

  const AnimatorState* FindState(std::string_view n) const;
  const AnimationClip* FindClip(std::string_view n) const;
  const AnimatorParameter* FindParameter(std::string_view n) const;

  // Built on the first call and kept; the controller must not change after that (a copy starts
  // without it). Shared controllers are const, so only an inline one being edited could.
  const CompiledController& Compiled() const;

  void VisitFields(FieldVisitor& v) {
    v("name", name)("parameters", parameters)("states", states)("defaultState", defaultState)(
        "transitions", transitions)("clips", clips);
  }

  // Reads <root>/<path>.json (an asset loader for AnimatorController).
  static std::shared_ptr<AnimatorController> LoadAsset(const std::string& path, std::string* error);

 private:
  mutable std::unique_ptr<const CompiledController> compiled_;
};

// The names of a controller resolved to indices. -1 stands for a name that names nothing.
struct CompiledController {
  struct Condition {
    int parameter;
    ConditionMode mode;
    float threshold;
  };
  struct Transition {
    int to;  // the first state of that name
    std::uint32_t firstCondition, conditionCount;
    bool hasExitTime, canTransitionToSelf;
    float exitTime;
    const AnimatorTransition* source;  // for messages
  };
  struct State {
    int name;  // index of the first state with this state's name
    float speed;
    int speedParameter, cycleParameter;
    std::uint32_t firstTransition, transitionCount;  // in `fromState`, leaving this state
  };
  std::vector<Condition> conditions;
  std::vector<Transition> fromAny;    // in file order
  std::vector<Transition> fromState;  // grouped by state, in file order within a state
  std::vector<State> states;
  std::vector<AnimatorParameterType> types;
  std::vector<float> defaults;
  int defaultState = -1;
  bool defaultMissing = false;  // defaultState names no state

  explicit CompiledController(const AnimatorController& c);
};

// The controller an Animator plays: an asset by path, or inline. Copies share it.
class AnimatorControllerRef {
 public:
  AnimatorControllerRef();
  AnimatorControllerRef(AnimatorController inlineController);  // NOLINT: a controller in place
  AnimatorControllerRef& operator=(AnimatorController inlineController);

  // The asset at `path`; an empty path clears it. On failure nothing changes and *error says why.
  bool Load(const std::string& path, std::string* error = nullptr);
  const std::string& path() const { return path_; }
  // A private copy to change (an inline controller from then on; the path is dropped).
  AnimatorController& Edit();

  const AnimatorController& operator*() const { return *controller_; }
  const AnimatorController* operator->() const { return controller_.get(); }
  const AnimatorController* get() const { return controller_.get(); }
  const std::shared_ptr<const AnimatorController>& shared() const { return controller_; }

 private:
  std::string path_;
  std::shared_ptr<const AnimatorController> controller_;  // never null
};

template <>
struct FieldTraits<AnimatorControllerRef> {
  static const FieldType& Get();
};

}  // namespace eng
