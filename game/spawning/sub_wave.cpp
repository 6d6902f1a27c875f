/*
 * Lists a sub-wave's authored fields by name and checks its numbers, where a value out of range
 * takes the last argument as its default, so a spawnCount of -3 becomes 1.
 */
#include "game/spawning/sub_wave.h"

#include "game/content/content_check.h"
#include "game/paths/path.h"
#include "game/units/unit_creep.h"

namespace vorn {

void SubWave::VisitFields(eng::FieldVisitor& v) {
  v("prefab", prefab)("delay", delay)("spawnCount", spawnCount)("spacing", spacing)("path", path)(
      "overrideType", overrideType)("HP", HP)("SH", SH)("speed", speed)("overrideRscGain", overrideRscGain)(
      "rscGain", rscGain);
}

void SubWave::CheckFields(eng::FieldCheck& check, const std::string& at) {
  check.Within(at + "/spawnCount", spawnCount, 0, kMaxSpawnCount, 1);
  check.Within(at + "/delay", delay, 0, kMaxSeconds, 0);
  check.Within(at + "/spacing", spacing, 0, kMaxSeconds, 1);
  content_check::Amounts(check, at + "/rscGain", rscGain);
}

// Follows the enum's order, so index 1 names Multiplier; the static array keeps the returned span
// valid.
std::span<const char* const> EnumNames(SubWave::_OverrideType*) {
  static const char* const names[] = {"Override", "Multiplier"};
  return names;
}

}  // namespace vorn
