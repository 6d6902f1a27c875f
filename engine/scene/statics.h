#pragma once
// State that lives for the program run (single-instance records, caches) registers a reset
// here; the test fixture runs them all between cases.

#include <functional>

namespace eng {

class Statics {
 public:
  static void OnReset(std::function<void()> fn);
  static void ResetAll();
};

}  // namespace eng
