#pragma once
// Reflection by field visitors. A reflected type lists its fields once:
//
//   void VisitFields(eng::FieldVisitor& v) { v("life", life)("rscGainOnWin", rscGainOnWin); }
//
// and every generic operation (read JSON, write JSON, remap references after a copy,
// list the fields) is a visitor. Field kinds are described by FieldType so that the
// JSON code lives in one .cpp and component headers stay light.

#include <concepts>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/object.h"

namespace eng {

class GameObject;
class Component;
class FieldVisitor;

enum class FieldKind {
  kBool,
  kInt,
  kFloat,
  kDouble,
  kString,
  kEnum,
  kVec2,
  kVec3,
  kVec4,
  kQuat,
  kColor,
  kRef,
  kAsset,
  kList,
  kStruct
};

struct FieldType {
  FieldKind kind;
  const char* typeName;  // for messages: "int", "list of float", "Ref<Transform>"
  // Enum: value as int, optional names (index = value).
  int (*getInt)(const void*) = nullptr;
  void (*setInt)(void*, int) = nullptr;
  std::span<const char* const> (*enumNames)() = nullptr;
  // Ref: target object (nullptr when unset); set from an object in the same file or a template
  // root (picks the component of the field's type on it; false, the field left as it was, when
  // there is none: an instance's override keeps the template's value); assign raw.
  Object* (*getRef)(const void*) = nullptr;
  bool (*setRefFromObject)(void*, GameObject*) = nullptr;
  bool (*setRefRaw)(void*, Object*) = nullptr;
  // Asset: path text; load by path (false + message on failure).
  std::string (*getPath)(const void*) = nullptr;
  bool (*loadPath)(void*, const std::string&, std::string* error) = nullptr;
  // An asset that can also be written in place, as an object read through `visit`: a private
  // copy of the current value to read into, and the value to write when there is no path.
  void* (*editInline)(void*) = nullptr;
  const void* (*inlineValue)(const void*) = nullptr;
  // List.
  const FieldType* element = nullptr;
  std::size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, std::size_t) = nullptr;
  void* (*at)(void*, std::size_t) = nullptr;
  // Struct (and an asset written in place).
  void (*visit)(void*, FieldVisitor&) = nullptr;
  // Struct held through a shared pointer: gives the field a private copy of its value before it
  // is read into, so that reading an instance's override leaves the template's value alone.
  void (*unshare)(void*) = nullptr;
};

struct FieldRef {
  const char* name;
  const FieldType* type;
  void* ptr;
};

template <class T, class = void>
struct FieldTraits;  // specialised per supported field type

template <class T>
const FieldType& FieldTypeOf() {
  return FieldTraits<T>::Get();
}

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void OnField(const FieldRef& f) = 0;
  template <class T>
  FieldVisitor& operator()(const char* name, T& field) {
    OnField(FieldRef{name, &FieldTypeOf<T>(), static_cast<void*>(&field)});
    return *this;
  }
};

// Collects the fields of an object so they can be looked up by name.
class FieldList : public FieldVisitor {
 public:
  std::vector<FieldRef> fields;
  void OnField(const FieldRef& f) override { fields.push_back(f); }
  const FieldRef* Find(std::string_view name) const {
    for (const auto& f : fields)
      if (name == f.name) return &f;
    return nullptr;
  }
};

// Calls fn(field, type) for every Ref inside a field of type t at ptr, through lists and
// nested records. Used to remap references after a copy.
void ForEachRefField(const FieldType& t, void* ptr, const std::function<void(void*, const FieldType&)>& fn);

#define ENG_SIMPLE_FIELD(T, K, NAME)                   \
  template <>                                          \
  struct FieldTraits<T> {                              \
    static const FieldType& Get() {                    \
      static const FieldType t{FieldKind::k##K, NAME}; \
      return t;                                        \
    }                                                  \
  };
ENG_SIMPLE_FIELD(bool, Bool, "bool")
ENG_SIMPLE_FIELD(int, Int, "int")
ENG_SIMPLE_FIELD(float, Float, "float")
ENG_SIMPLE_FIELD(double, Double, "double")
ENG_SIMPLE_FIELD(std::string, String, "string")
ENG_SIMPLE_FIELD(Vec2, Vec2, "vector2")
ENG_SIMPLE_FIELD(Vec3, Vec3, "vector3")
ENG_SIMPLE_FIELD(Vec4, Vec4, "vector4")
ENG_SIMPLE_FIELD(Quat, Quat, "rotation")
ENG_SIMPLE_FIELD(Color, Color, "colour")
#undef ENG_SIMPLE_FIELD

// Enumerations are stored as ints. Give names with a free function found by lookup:
//   inline std::span<const char* const> EnumNames(MyEnum*) { static const char* n[] = {...}; return n; }
template <class T>
concept HasEnumNames = requires(T* p) {
  { EnumNames(p) } -> std::convertible_to<std::span<const char* const>>;
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static const FieldType& Get() {
    static const FieldType t = [] {
      FieldType f{FieldKind::kEnum, "enum"};
      f.getInt = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
      f.setInt = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
      if constexpr (HasEnumNames<T>)
        f.enumNames = [] { return std::span<const char* const>(EnumNames(static_cast<T*>(nullptr))); };
      return f;
    }();
    return t;
  }
};

template <class T>
concept Reflected = requires(T& t, FieldVisitor& v) {
  t.VisitFields(v);
};

template <class T>
struct FieldTraits<T, std::enable_if_t<Reflected<T> && !std::is_base_of_v<Object, T>>> {
  static const FieldType& Get() {
    static const FieldType t = [] {
      FieldType f{FieldKind::kStruct, "object"};
      f.visit = [](void* p, FieldVisitor& v) { static_cast<T*>(p)->VisitFields(v); };
      return f;
    }();
    return t;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static_assert(!std::is_same_v<T, bool>, "use std::vector<int> for flags");
  static const FieldType& Get() {
    static const FieldType t = [] {
      FieldType f{FieldKind::kList, "list"};
      f.element = &FieldTypeOf<T>();
      f.size = [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); };
      f.resize = [](void* p, std::size_t n) { static_cast<std::vector<T>*>(p)->resize(n); };
      f.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<std::vector<T>*>(p))[i]; };
      return f;
    }();
    return t;
  }
};

// Ref<T> fields: T is GameObject, Transform or any component type.
template <class T>
T* PickFromObject(GameObject* go);  // defined in game_object.h

template <class T>
struct FieldTraits<Ref<T>> {
  static const FieldType& Get() {
    static const FieldType t = [] {
      FieldType f{FieldKind::kRef, "reference"};
      f.getRef = [](const void* p) -> Object* { return static_cast<const Ref<T>*>(p)->get(); };
      f.setRefFromObject = [](void* p, GameObject* go) {
        T* picked = go ? PickFromObject<T>(go) : nullptr;
        if (go && !picked) return false;
        *static_cast<Ref<T>*>(p) = Ref<T>(picked);
        return true;
      };
      f.setRefRaw = [](void* p, Object* o) {
        T* c = o ? dynamic_cast<T*>(o) : nullptr;
        *static_cast<Ref<T>*>(p) = Ref<T>(c);
        return c != nullptr || o == nullptr;
      };
      return f;
    }();
    return t;
  }
};

}  // namespace eng
