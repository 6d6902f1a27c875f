#pragma once
// The one listener: the master volume that scales every sound, and where sounds are heard
// from (the object named "MainCamera" in the active scene, as Camera::main picks it).

#include "engine/math/math.h"

namespace eng {

class AudioListener {
 public:
  // Clamped to 0..1; starts at 1.
  static void SetVolume(float volume);
  static float volume();
  // The world pose of the active object named "MainCamera", else the origin with no rotation.
  static void Pose(Vec3* position, Quat* rotation);
};

}  // namespace eng
