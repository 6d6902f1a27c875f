/*
 * Tracks which sources play by comparing the unscaled clock with the time of the last Play, and
 * passes starts and stops to the current AudioDevice. Each source enters itself in one shared
 * list, which AudioDevice::FrameUpdate walks to push changes and to clear active_ once a clip has
 * run out.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/log/log.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"

namespace eng {

namespace {
// Never freed: sources in program-lifetime stores may be destroyed during static destruction.
std::vector<AudioSource*>& Live() {
  static auto* v = new std::vector<AudioSource*>();
  return *v;
}
// A clip that ends this close to a frame boundary counts as ended on that frame.
constexpr double kEndSlack = 1e-9;
}  // namespace

AudioSource::AudioSource() {
  Live().push_back(this);
}

AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      volume(o.volume),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      spatial(o.spatial),
      minDistance(o.minDistance) {
  Live().push_back(this);
}

AudioSource::~AudioSource() {
  // A source that was never played skips this, so the device is told only about sources it has
  // seen.
  if (deviceKnows_) AudioDevice::Forget(*this);
  auto& v = Live();
  v.erase(std::find(v.begin(), v.end(), this));
}

const std::vector<AudioSource*>& AudioSource::All() {
  return Live();
}

void AudioSource::VisitFields(FieldVisitor& v) {
  v("clip", clip)("volume", volume)("loop", loop)("playOnAwake", playOnAwake)("spatial", spatial)(
      "minDistance", minDistance);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on \"" + name() + "\": can't play while disabled or on an inactive object");
    return;
  }
  if (!clip) {
    // Playing with the clip removed silences whatever the source was still sounding.
    Stop();
    return;
  }
  // Shared ownership keeps this clip and its length in force even if the clip field changes while
  // it sounds.
  playing_ = clip.shared();
  startTime_ = Time::unscaledTime();
  active_ = true;
  deviceKnows_ = true;
  AudioDevice::Current().Play(*this);
}

void AudioSource::Stop() {
  active_ = false;
  if (deviceKnows_) AudioDevice::Current().Stop(*this);
}

bool AudioSource::isPlaying() const {
  if (!active_ || !playing_) return false;
  if (loop) return true;
  // A 1 s clip started at 2.0 has ended at 3.0, since 1.0 is not below 1.0 - 1e-9.
  return Time::unscaledTime() - startTime_ < playing_->length() - kEndSlack;
}

double AudioSource::time() const {
  return isPlaying() ? Time::unscaledTime() - startTime_ : 0.0;
}

Vec3 AudioSource::worldPosition() const {
  return transform() ? transform()->position() : Vec3(0);
}

}  // namespace eng
