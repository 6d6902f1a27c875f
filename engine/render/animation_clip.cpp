/*
 * Checks the ranges of keyframed clips and samples their tracks at a given time. Locate() turns a
 * time into a key index and a blend factor, which the vector and rotation samplers share.
 * Rotations() converts the Euler keys once, so that the second SampleRotation() can blend ready
 * quaternions; its span must hold one per key.
 */
#include "engine/render/animation_clip.h"

#include <algorithm>

namespace eng {

void AnimationClip::CheckFields(FieldCheck& check, const std::string& at) {
  constexpr float kMaxLength = 3600;
  check.Within(at + "length", length, 0, kMaxLength, 1);
  float last = 0;
  bool keyed = false;
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    std::vector<Keyframe>& keys = tracks[t].keys;
    const std::string trackAt = at + "tracks/" + std::to_string(t) + "/keys/";
    for (std::size_t k = 0; k < keys.size(); ++k) {
      // The lower bound is the previous key's time, read after that key's own check, so the loop
      // must run front to back.
      const float earliest = k == 0 ? 0.0f : keys[k - 1].time;
      check.Within(trackAt + std::to_string(k) + "/time", keys[k].time, earliest, kMaxLength, earliest);
      last = std::max(last, keys[k].time);
      keyed = true;
    }
  }
  if (keyed && length <= 0) {
    // A last key at 2.5 gives length 2.5; when all keys sit at 0 the length becomes 1.
    const float safe = last > 0 ? last : 1.0f;
    check.Error(at + "length", "is 0 for a clip with keys; using " + math::FormatGeneral(safe));
    length = safe;
  }
}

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
  // Keys at 0, 2 and 3 with t = 2.5 stop at k = 2, giving i = 1 and f = 0.5.
  size_t k = 1;
  while (k < keys.size() && keys[k].time < t) ++k;
  i = k - 1;
  const float span = keys[k].time - keys[i].time;
  f = span > 0 ? (t - keys[i].time) / span : 1.0f;
  return true;
}
}  // namespace

Vec3 AnimationTrack::SampleVec(float t) const {
  size_t i;
  float f;
  if (!Locate(keys, t, i, f)) return Vec3(0);
  // f is 0 on the last key, so returning here keeps keys[i + 1] from being read past the end.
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

Quat AnimationTrack::SampleRotation(float t, std::span<const Quat> rotations) const {
  size_t i;
  float f;
  if (!Locate(keys, t, i, f)) return math::Identity();
  if (f == 0) return rotations[i];
  return math::Nlerp(rotations[i], rotations[i + 1], f);
}

std::vector<Quat> AnimationTrack::Rotations() const {
  std::vector<Quat> out;
  out.reserve(keys.size());
  for (const Keyframe& k : keys) out.push_back(math::Euler(k.value));
  return out;
}

}  // namespace eng
