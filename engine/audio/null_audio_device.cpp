/*
 * Records starts and sounding sources in a set, so restarting a source raises playCount_ but adds
 * no voice.
 */
#include "engine/audio/null_audio_device.h"

#include "engine/audio/audio_source.h"

namespace eng {

void NullAudioDevice::Play(AudioSource& s) {
  ++playCount_;
  voices_.insert(&s);
}

void NullAudioDevice::Stop(AudioSource& s) {
  voices_.erase(&s);
}

void NullAudioDevice::EndFrame() {
  std::erase_if(voices_, [](const AudioSource* s) { return !s->isPlaying(); });
}

}  // namespace eng
