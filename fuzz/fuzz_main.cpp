// One libFuzzer program per harness; VORN_FUZZ_HARNESS names it (fuzz/CMakeLists.txt).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Looked up on the first input and kept for the later ones; an unknown name aborts there, before
  // any harness could be called through null.
  static const vorn::fuzz::Harness* harness = [] {
    const vorn::fuzz::Harness* h = vorn::fuzz::Find(VORN_FUZZ_HARNESS);
    if (!h) {
      std::fprintf(stderr, "no harness \"%s\"\n", VORN_FUZZ_HARNESS);
      std::abort();
    }
    return h;
  }();
  return harness->run(data, size);
}
