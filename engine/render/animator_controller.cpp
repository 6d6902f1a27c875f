/*
 * Finds controller entries by name and supplies the enum labels. The Find methods scan for the
 * first match and return a pointer into the list, while the Index methods share LookupHint, which
 * tries a remembered index before scanning.
 */
#include "engine/render/animator_controller.h"

namespace eng {

std::span<const char* const> EnumNames(AnimatorParameterType*) {
  // Labels follow the enumerator order, since Animator indexes them by enum value for its
  // warnings.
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

namespace {
// A hint of -1, out of range or pointing at another name costs one scan, which stores the index
// found. A miss leaves the hint untouched.
template <class List>
int LookupHint(const List& list, std::string_view n, int& hint) {
  if (hint >= 0 && hint < static_cast<int>(list.size()) && list[static_cast<std::size_t>(hint)].name == n)
    return hint;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == n) return hint = static_cast<int>(i);
  return -1;
}
}  // namespace

int AnimatorController::StateIndex(std::string_view n, int& hint) const {
  return LookupHint(states, n, hint);
}
int AnimatorController::ClipIndex(std::string_view n, int& hint) const {
  return LookupHint(clips, n, hint);
}
int AnimatorController::ParameterIndex(std::string_view n, int& hint) const {
  return LookupHint(parameters, n, hint);
}

}  // namespace eng
