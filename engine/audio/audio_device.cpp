#include "engine/audio/audio_device.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_device.h"

namespace eng {

namespace {
bool g_holderGone = false;  // trivially destructible, so still readable during static destruction
struct Holder {
  std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
  ~Holder() { g_holderGone = true; }
};
Holder& H() {
  static Holder h;
  return h;
}
}  // namespace

AudioDevice& AudioDevice::Current() {
  return *H().device;
}

void AudioDevice::Set(std::unique_ptr<AudioDevice> device) {
  Holder& h = H();
  h.device.reset();  // the old device frees its voices before the new one opens
  h.device = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void AudioDevice::Forget(AudioSource& s) {
  if (!g_holderGone) Current().Release(s);
}

void AudioDevice::FrameUpdate() {
  AudioDevice& d = Current();
  d.SetListenerGain(AudioListener::volume());
  Vec3 position;
  Quat rotation;
  AudioListener::Pose(&position, &rotation);
  d.SetListenerPose(position, rotation);
  for (AudioSource* s : AudioSource::All()) {
    if (!s->active_) continue;
    // A clip that has run out is left to ring out on the device rather than cut.
    if (!s->isPlaying()) {
      s->active_ = false;
      continue;
    }
    d.UpdateSource(*s);
  }
  d.EndFrame();
}

}  // namespace eng
