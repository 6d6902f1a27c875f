#pragma once
// One resource type (currency) of the resource catalogue. Every resource list in the game has
// one entry per type, in catalogue order.

#include <string>

#include "engine/scene/fields.h"

namespace vorn {

struct RscItem {
  std::string name;
  std::string icon;         // path of the icon sprite
  bool enableCarry = true;  // kept across a won level by levels that carry resources over

  void VisitFields(eng::FieldVisitor& v) { v("name", name)("icon", icon)("enableCarry", enableCarry); }
};

}  // namespace vorn
