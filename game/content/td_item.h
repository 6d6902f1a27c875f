#pragma once
// Identity shared by the plain-data catalogue entries (abilities, perks, effects). Towers and
// creeps carry the same fields on their unit component instead.

#include <string>

#include "engine/scene/fields.h"

namespace vorn {

class TDItem {
 public:
  int prefabID = -1;    // identity within its catalogue
  int instanceID = -1;  // identity of a runtime copy, set by the manager that cloned it
  // Path of the icon sprite as authored ("textures/icons/fire"); the interface loads it.
  std::string icon;
  std::string name = "Item";
  std::string desp = "Item's description";

  virtual ~TDItem() = default;

  virtual void VisitFields(eng::FieldVisitor& v) {
    v("prefabID", prefabID)("instanceID", instanceID)("icon", icon)("name", name)("desp", desp);
  }

  // Copies the five identity fields; derived records call it from their own Clone.
  static void Clone(const TDItem& src, TDItem& tgt);
};

}  // namespace vorn
