#pragma once
// Keyframed transform animation: each track moves one property (local position, local Euler
// rotation in degrees, or local scale) of the object at a child path ("Turret/Barrel"; empty =
// the animated object itself). Values between keys are interpolated linearly (rotations
// along the shorter arc); before the first / after the last key they hold.

#include <span>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/field_check.h"
#include "engine/scene/fields.h"

namespace eng {

enum class TrackProperty { Position, Rotation, Scale };
std::span<const char* const> EnumNames(TrackProperty*);

struct Keyframe {
  float time = 0;
  Vec3 value{0, 0, 0};
  void VisitFields(FieldVisitor& v) { v("time", time)("value", value); }
  bool operator==(const Keyframe&) const = default;
};

struct AnimationTrack {
  std::string path;
  TrackProperty property = TrackProperty::Position;
  std::vector<Keyframe> keys;  // in time order

  Vec3 SampleVec(float t) const;
  Quat SampleRotation(float t) const;
  // The same with the keys' rotations already made (Rotations(): one per key).
  Quat SampleRotation(float t, std::span<const Quat> rotations) const;
  std::vector<Quat> Rotations() const;
  void VisitFields(FieldVisitor& v) { v("path", path)("property", property)("keys", keys); }
  bool operator==(const AnimationTrack&) const = default;
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  void VisitFields(FieldVisitor& v) { v("name", name)("length", length)("loop", loop)("tracks", tracks); }
  // Range rules for a clip read from a file; `at` is its path with a trailing '/'. A clip with
  // keys needs a length above 0; keys lie at 0 or later, in time order. Keys after the end
  // are allowed (a clip may be cut short) and never played.
  void CheckFields(FieldCheck& check, const std::string& at);
  bool operator==(const AnimationClip&) const = default;
};

}  // namespace eng
