#pragma once
// The game's sound clips, each a short recipe over the dsp blocks. The name is the file name
// under sounds/ and the asset path content uses ("sounds/<name>").

#include <span>

#include "tools/synth/dsp.h"

namespace vorn::synth {

struct Recipe {
  const char* name;
  const char* use;   // what it is for, printed by --list
  Buffer (*make)();  // raw mix; Finish() is applied by the writer
  float peak;        // loudness of the finished clip (below 1)
};

std::span<const Recipe> Recipes();

}  // namespace vorn::synth
