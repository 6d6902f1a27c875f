#pragma once
// Component types by name, for loading scenes and templates, with an execution priority:
// lower runs earlier in creation, first-frame and per-frame hooks; equal priorities keep
// creation order.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace eng {

class Component;

struct TypeInfo {
  std::string name;
  int priority = 0;
  bool registered = false;
  bool onePerObject = false;                           // files may give an object at most one of these
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  // The component classes from Component down to this one, this one last: what lets a lookup
  // ask "is this a T" with two compares (component.h fills it on first use).
  std::vector<const TypeInfo*> lineage;

  bool IsA(const TypeInfo& t) const {
    const std::size_t depth = t.lineage.size() - 1;
    return depth < lineage.size() && lineage[depth] == &t;
  }
};

class TypeRegistry {
 public:
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();
  static void Add(TypeInfo* info);
};

template <class T>
TypeInfo& TypeOf() {
  static TypeInfo info = [] {
    TypeInfo t;
    t.name = typeid(T).name();  // replaced by the registered name
    return t;
  }();
  return info;
}

// Registers T under `name` so files can create it. Call once at start-up.
template <class T>
void RegisterType(std::string name, int priority = 0) {
  TypeInfo& t = TypeOf<T>();
  t.name = std::move(name);
  t.priority = priority;
  if constexpr (!std::is_abstract_v<T>) t.create = [] { return std::unique_ptr<Component>(new T()); };
  if (!t.registered) {
    t.registered = true;
    TypeRegistry::Add(&t);
  }
}

// Scene and template files may give an object at most one T: a second one would make lookups
// of the first (layout, identity) ambiguous. Call after RegisterType<T>.
template <class T>
void OnePerObject() {
  TypeOf<T>().onePerObject = true;
}

}  // namespace eng
