/*
 * Samples keyframe tracks at a given time. Locate turns the time into a key index and a blend
 * factor, relying on the keys being in time order; the two samplers then mix the neighboring keys,
 * as vectors or as quaternions built from Euler angles.
 */
#include "engine/render/animation_clip.h"

namespace eng {

std::span<const char* const> EnumNames(TrackProperty*) {
  static const char* const names[] = {"Position", "Rotation", "Scale"};
  return names;
}

namespace {
// Index i and blend f so that the value is keys[i] * (1 - f) + keys[i + 1] * f.
bool Locate(const std::vector<Keyframe>& keys, float t, size_t& i, float& f) {
  if (keys.empty()) return false;
  if (keys.size() == 1 || t <= keys.front().time) {
    i = 0;
    f = 0;
    return true;
  }
  if (t >= keys.back().time) {
    i = keys.size() - 1;
    f = 0;
    return true;
  }
  size_t k = 1;
  while (k < keys.size() && keys[k].time < t) ++k;
  i = k - 1;
  const float span = keys[k].time - keys[i].time;
  // Keys at times 1 and 3 sampled at 1.5 give i = 0 and f = 0.25.
  f = span > 0 ? (t - keys[i].time) / span : 1.0f;
  return true;
}
}  // namespace

Vec3 AnimationTrack::SampleVec(float t) const {
  size_t i;
  float f;
  if (!Locate(keys, t, i, f)) return Vec3(0);
  // Also covers the last key, where keys[i + 1] would be out of range.
  if (f == 0) return keys[i].value;
  return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

Quat AnimationTrack::SampleRotation(float t) const {
  size_t i;
  float f;
  if (!Locate(keys, t, i, f)) return math::Identity();
  if (f == 0) return math::Euler(keys[i].value);
  return math::Nlerp(math::Euler(keys[i].value), math::Euler(keys[i + 1].value), f);
}

}  // namespace eng
