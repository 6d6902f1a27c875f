#pragma once
// Sound through OpenAL (OpenAL Soft): one OpenAL source per AudioSource, made on its first
// Play and freed with it; one buffer per clip; listener gain is the master volume.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_device.h"

namespace eng {

// Opens the default output device. nullptr with a one-line *error when there is none; the
// app then keeps the null device. OpenAL Soft and the ALSA library it loads would each print
// their own failure first, so unless the user set them: OpenAL Soft logs nothing
// (ALSOFT_LOGLEVEL=0; set it to 3 to see its report), and on a machine without an ALSA card it
// tries only the sound-server drivers (ALSOFT_DRIVERS=pulse,jack), since its ALSA and
// ALSA-based drivers can only fail there, noisily. ALSA's own noise with a card present
// (a busy device, say) cannot be silenced without linking ALSA.
std::unique_ptr<AudioDevice> CreateOpenAlAudioDevice(std::string* error);

// True when /proc/asound/cards lists a card or /dev/snd holds a PCM device.
bool HasAlsaCard();
// The environment settings CreateOpenAlAudioDevice adds (name, value), leaving alone any the
// user set; `getenv` reads the environment.
std::vector<std::pair<std::string, std::string>> QuietOpenAlSettings(
    bool hasSoundCard, const std::function<const char*(const char*)>& getenv);

}  // namespace eng
