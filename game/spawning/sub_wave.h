#pragma once
// One group of a wave: spawnCount creeps of one template along one path, the first after
// `delay` seconds from the wave's start and then one every `spacing` seconds, with optional
// overrides of hit points, shield, speed and bounty.

#include <span>
#include <string>
#include <vector>

#include "engine/scene/field_check.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"

namespace vorn {

class Path;
class UnitCreep;

class SubWave {
 public:
  // Override: the values replace the creep's. Multiplier: they scale the template's level-0
  // values (and the bounty entry by entry, as integers).
  enum class _OverrideType { Override, Multiplier };

  eng::Ref<UnitCreep> prefab;  // a sub-wave without one is skipped
  float delay = 0;
  int spawnCount = 1;
  float spacing = 1;
  // Where the creeps start; when unset, a random start route is picked at spawn time and kept.
  eng::Ref<Path> path;
  _OverrideType overrideType = _OverrideType::Multiplier;
  float HP = -1;  // values <= 0 keep the template's
  float SH = -1;
  float speed = -1;
  bool overrideRscGain = false;
  std::vector<int> rscGain;  // bounty replacement, or integer factors per resource

  void VisitFields(eng::FieldVisitor& v);
  // spawnCount 0..kMaxSpawnCount, delay and spacing 0..kMaxSeconds; out of range they take their
  // defaults. path is this sub-wave's place below the checked object.
  void CheckFields(eng::FieldCheck& check, const std::string& at);
  static constexpr int kMaxSpawnCount = 10000;
  static constexpr float kMaxSeconds = 3600;

  bool IsOverrideMultiplier() const { return overrideType == _OverrideType::Multiplier; }
  float GetSpawnDuration() const { return delay + spacing * static_cast<float>(spawnCount); }
  // A deep copy: the lists are copied; the template and the path are the same objects.
  SubWave Clone() const { return *this; }
};

std::span<const char* const> EnumNames(SubWave::_OverrideType*);

}  // namespace vorn
