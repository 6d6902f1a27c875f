#pragma once
// Damage and armour types of the damage table. Units' stats hold indices into the two lists.

#include <string>
#include <vector>

#include "engine/scene/fields.h"

namespace vorn {

struct DAType {
  std::string name;
  void VisitFields(eng::FieldVisitor& v) { v("name", name); }
};

struct DamageType : DAType {};

struct ArmorType : DAType {
  // Damage multiplier per damage type, indexed by damage-type index.
  std::vector<float> modifiers;
  void VisitFields(eng::FieldVisitor& v) {
    DAType::VisitFields(v);
    v("modifiers", modifiers);
  }
};

}  // namespace vorn
