#pragma once
// The sound output behind AudioSource. The app installs one at start-up (OpenAL, or the null
// device when there is no sound card or in headless runs) and calls FrameUpdate() once per
// frame after LateUpdate. Play state itself lives on AudioSource; a device only makes it heard.
// Positions and rotations are in the game's left-handed world (x right, y up, z forward).

#include <memory>

#include "engine/math/math.h"

namespace eng {

class AudioSource;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual const char* name() const = 0;

  // Starts s.playingClip() from its beginning with s's volume, loop flag and position; a
  // source already sounding restarts.
  virtual void Play(AudioSource& s) = 0;
  virtual void Stop(AudioSource& s) = 0;
  // Called each frame for every playing source: volume, loop flag or position may have changed.
  virtual void UpdateSource(AudioSource& s) = 0;
  // s is being destroyed: free what the device holds for it.
  virtual void Release(AudioSource& s) = 0;
  // Master gain (the listener volume) and where the listener is.
  virtual void SetListenerGain(float gain) = 0;
  virtual void SetListenerPose(const Vec3& position, const Quat& rotation) = 0;
  // After the frame's source updates.
  virtual void EndFrame() {}

  // Never null: a NullAudioDevice until Set() is given another.
  static AudioDevice& Current();
  // Replaces (and destroys) the current device; nullptr installs a fresh NullAudioDevice.
  // Call Set(nullptr) before exit so a real device is closed while the process is whole.
  static void Set(std::unique_ptr<AudioDevice> device);
  // Once per frame: ends sources whose clip has run out, pushes source and listener state.
  static void FrameUpdate();
  // For ~AudioSource: Release on the current device unless it is already gone (exit).
  static void Forget(AudioSource& s);
};

}  // namespace eng
