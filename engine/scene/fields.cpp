/*
 * Finds the references inside one field by recursing through list elements and struct members,
 * using the accessors its FieldType carries.
 */
#include "engine/scene/fields.h"

#include "engine/scene/game_object.h"

namespace eng {

void ForEachRefField(const FieldType& t, void* ptr, const std::function<void(void*, const FieldType&)>& fn) {
  switch (t.kind) {
    case FieldKind::kRef:
      fn(ptr, t);
      break;
    case FieldKind::kList: {
      // Size is read once, so fn must not shrink the list.
      const std::size_t n = t.size(ptr);
      for (std::size_t i = 0; i < n; ++i) ForEachRefField(*t.element, t.at(ptr, i), fn);
      break;
    }
    case FieldKind::kStruct: {
      FieldList fl;
      t.visit(ptr, fl);
      for (const auto& f : fl.fields) ForEachRefField(*f.type, f.ptr, fn);
      break;
    }
    default:
      break;
  }
}

}  // namespace eng
