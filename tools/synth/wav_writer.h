#pragma once

#include <string>

#include "tools/synth/dsp.h"

namespace vorn::synth {

// Writes a mono 16-bit PCM WAV at kRate. False with *error set on failure.
bool WriteWav(const std::string& path, const Buffer& samples, std::string* error);

}  // namespace vorn::synth
