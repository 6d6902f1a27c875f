/*
 * Keeps a run-long list of callbacks and calls them in registration order; running them doesn't
 * empty the list.
 */
#include "engine/scene/statics.h"

#include <vector>

namespace eng {

namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> v;
  return v;
}
}  // namespace

void Statics::OnReset(std::function<void()> fn) {
  Resets().push_back(std::move(fn));
}

void Statics::ResetAll() {
  for (auto& fn : Resets()) fn();
}

}  // namespace eng
