#pragma once
// A sound emitter at its object's position. Play state is kept on the engine's unscaled
// clock, not read back from the sound card: a source is playing from Play() until its clip's
// length has passed in real (unscaled) time, whatever the time scale and with or without a
// sound device, so headless runs see the same play state as a windowed game. Looping sources
// play until Stop(). The clip's length is taken when Play() is called.

#include <memory>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace eng {

class AudioSource final : public Component {
  ENG_COMPONENT(AudioSource)

 public:
  AssetRef<AudioClip> clip;
  float volume = 1;  // 0..1, scaled by the listener's master volume
  bool loop = false;
  bool playOnAwake = false;  // plays each time the source becomes enabled and active
  // Off: heard at full volume wherever it is (a flat sound). On: placed at the object and
  // fading with distance beyond minDistance (inverse distance). Stereo clips always play flat.
  bool spatial = false;
  float minDistance = 5;

  AudioSource();
  // Copies the authored fields; a copy is not playing.
  AudioSource(const AudioSource& o);
  ~AudioSource() override;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // Starts the clip from the beginning (a playing source restarts). Without a clip nothing
  // plays; a disabled source or one on an inactive object refuses with a warning.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Unscaled seconds since Play() while playing, else 0.
  double time() const;
  Vec3 worldPosition() const;
  // The clip taken by the last Play() (devices play this one).
  const std::shared_ptr<const AudioClip>& playingClip() const { return playing_; }

  // Every live source, creation order.
  static const std::vector<AudioSource*>& All();

 private:
  friend class AudioDevice;
  std::shared_ptr<const AudioClip> playing_;
  double startTime_ = 0;
  bool active_ = false;  // Play() called and not stopped or run out (see isPlaying)
  bool deviceKnows_ = false;
};

}  // namespace eng
