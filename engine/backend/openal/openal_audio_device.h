#pragma once
// Sound through OpenAL (OpenAL Soft): one OpenAL source per AudioSource, made on its first
// Play and freed with it; one buffer per clip; listener gain is the master volume.

#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace eng {

// Opens the default output device. nullptr with a one-line *error when there is none; the
// app then keeps the null device.
std::unique_ptr<AudioDevice> CreateOpenAlAudioDevice(std::string* error);

}  // namespace eng
