#pragma once
// The state machine an Animator runs, authored in data: parameters, states (each playing one
// clip, optionally tagged), transitions guarded by conditions on the parameters, and the clips.
// A transition from "Any" (or an empty `from`) can fire in every state, the current one included.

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
  mutable int parameterHint = -1;  // where `parameter` was found last (see LookupHint)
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
  mutable int toHint = -1;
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
  mutable int clipHint = -1, speedHint = -1, cycleHint = -1;
  void VisitFields(FieldVisitor& v) {
    v("name", name)("tag", tag)("clip", clip)("speed", speed)("speedParameter", speedParameter)(
        "cycleOffsetParameter", cycleOffsetParameter);
  }
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty = the first state
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimationClip> clips;

  const AnimatorState* FindState(std::string_view n) const;
  const AnimationClip* FindClip(std::string_view n) const;
  const AnimatorParameter* FindParameter(std::string_view n) const;
  // The same lookups for every-frame use: `hint` remembers the index found last and is
  // checked by name first, so the lists may change under it. -1 when there is none.
  int StateIndex(std::string_view n, int& hint) const;
  int ClipIndex(std::string_view n, int& hint) const;
  int ParameterIndex(std::string_view n, int& hint) const;

  void VisitFields(FieldVisitor& v) {
    v("name", name)("parameters", parameters)("states", states)("defaultState", defaultState)(
        "transitions", transitions)("clips", clips);
  }
};

}  // namespace eng
