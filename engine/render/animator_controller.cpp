#include "engine/render/animator_controller.h"

namespace eng {

std::span<const char* const> EnumNames(AnimatorParameterType*) {
  static const char* const names[] = {"Float", "Int", "Bool", "Trigger"};
  return names;
}
std::span<const char* const> EnumNames(ConditionMode*) {
  static const char* const names[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
  return names;
}

const AnimatorState* AnimatorController::FindState(std::string_view n) const {
  for (const auto& s : states)
    if (s.name == n) return &s;
  return nullptr;
}

const AnimationClip* AnimatorController::FindClip(std::string_view n) const {
  for (const auto& c : clips)
    if (c.name == n) return &c;
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view n) const {
  for (const auto& p : parameters)
    if (p.name == n) return &p;
  return nullptr;
}

}  // namespace eng
