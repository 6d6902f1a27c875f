/*
 * Connects the audio code to type registration, asset loading and the statics reset.
 */
#include "engine/audio/audio_types.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/statics.h"

namespace eng {

void RegisterAudioTypes() {
  RegisterType<AudioSource>("AudioSource");
  Assets::RegisterLoader<AudioClip>(&AudioClip::LoadAsset);
  // The static's initialiser runs once, so calling RegisterAudioTypes again does not add a second
  // reset handler.
  static const bool resetRegistered = [] {
    Statics::OnReset([] {
      AudioListener::SetVolume(1);
      AudioDevice::Set(nullptr);
    });
    return true;
  }();
  (void)resetRegistered;
}

}  // namespace eng
