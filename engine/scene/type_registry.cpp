/*
 * Keeps pointers to the registered type records in registration order; Find compares names one by
 * one, returning the first match or nullptr.
 */
#include "engine/scene/type_registry.h"

namespace eng {

namespace {
std::vector<TypeInfo*>& Types() {
  static std::vector<TypeInfo*> v;
  return v;
}
}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  for (auto* t : Types())
    if (t->name == name) return t;
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  return {Types().begin(), Types().end()};
}

void TypeRegistry::Add(TypeInfo* info) {
  Types().push_back(info);
}

}  // namespace eng
