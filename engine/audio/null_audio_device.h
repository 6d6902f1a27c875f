#pragma once
// The silent device: headless runs, tests and machines without sound. It only tracks what
// would be sounding (a voice ends at the frame update after its source stops playing) so
// tests can check what the engine asked for.

#include <unordered_set>

#include "engine/audio/audio_device.h"

namespace eng {

class NullAudioDevice final : public AudioDevice {
 public:
  const char* name() const override { return "null"; }
  void Play(AudioSource& s) override;
  void Stop(AudioSource& s) override;
  void UpdateSource(AudioSource&) override {}
  void Release(AudioSource& s) override { voices_.erase(&s); }
  void SetListenerGain(float gain) override { listenerGain_ = gain; }
  void SetListenerPose(const Vec3& position, const Quat&) override { listenerPosition_ = position; }
  void EndFrame() override;

  int playCount() const { return playCount_; }
  // Sources that would be heard now.
  int voiceCount() const { return static_cast<int>(voices_.size()); }
  bool IsSounding(const AudioSource& s) const { return voices_.count(&s) != 0; }
  float listenerGain() const { return listenerGain_; }
  const Vec3& listenerPosition() const { return listenerPosition_; }

 private:
  std::unordered_set<const AudioSource*> voices_;
  int playCount_ = 0;
  float listenerGain_ = 1;
  Vec3 listenerPosition_{0};
};

}  // namespace eng
