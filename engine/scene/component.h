#pragma once
// Components and behaviours. Hooks (all optional) follow a usual component engine:
// Awake once on creation (deferred until the object is first active), OnEnable/OnDisable as
// the component becomes enabled-and-active or not, Start once before its first update (only
// while enabled and active), Update/FixedUpdate/LateUpdate each frame / fixed step / after the
// frame, OnDestroy when removed (only if it was awoken).

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/time/routine.h"

namespace eng {

class GameObject;
class Transform;
class Scene;
class FieldCheck;

// The per-frame hooks a component type overrides; the scene walks each hook's list only.
enum HookBit : std::uint8_t { kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4, kAllHooks = 7 };

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  virtual const TypeInfo& Type() const = 0;
  // Type(), kept from when the component joined its object (lookups read it without a call).
  const TypeInfo& typeId() const { return *type_; }
  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  // Which of FixedUpdate/Update/LateUpdate the type overrides (ENG_COMPONENT works it out).
  virtual std::uint8_t HookMask() const { return kAllHooks; }
  virtual void VisitFields(FieldVisitor&) {}
  // Called by file readers once the fields are read: report and mend values the game can't
  // run with (field_check.h).
  virtual void CheckFields(FieldCheck&) {}

  // Transforms are always enabled; other components can be switched off.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Destroy was asked for it; lookups no longer find it.
  bool destroyPending() const { return destroyPending_; }

  template <class T>
  T* GetComponent() const;

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Routines started here end when this component is destroyed or its object becomes
  // inactive (not when the component is only disabled). Refused with a warning on an
  // inactive object.
  RoutineHandle StartRoutine(Routine r);
  void StopAllRoutines();

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineScheduler;
  friend struct RoutineTask;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::int64_t seq_ = 0;  // creation order in the scene
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledHookDelivered_ = false;  // OnEnable sent and no OnDisable since
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  std::uint8_t hooks_ = 0;   // HookMask(), read once when attached
  std::uint8_t listed_ = 0;  // the hook lists of the scene that hold this component
  int routineCount_ = 0;

 public:
  // The root of the lineage (see ENG_COMPONENT_BASE).
  static Component* EngComponentSelf() { return nullptr; }
};

namespace detail {
// &T::Hook names the class that last declared the hook: Component itself when T and every
// class between them leave it alone.
template <class C>
constexpr bool Overrides(void (C::*)()) {
  return !std::is_same_v<C, Component>;
}

template <class T>
constexpr bool kDeclaresComponentType = std::is_same_v<decltype(T::EngComponentSelf()), T*>;

// T's TypeInfo with its lineage filled.
template <class T>
const TypeInfo& LinkedType() {
  static const TypeInfo& info = []() -> const TypeInfo& {
    TypeInfo& t = TypeOf<T>();
    if constexpr (!std::is_same_v<T, Component>)
      t.lineage = LinkedType<typename T::EngComponentBase>().lineage;
    t.lineage.push_back(&t);
    return t;
  }();
  return info;
}
}  // namespace detail

// Game-side name for components with behaviour; same thing.
using Behaviour = Component;

// Puts T in the lineage that component lookups go by. ENG_COMPONENT includes it; an abstract
// base that code looks components up by (GetComponent<Graphic>) declares this instead.
// EngComponentBase is read before T declares its own EngComponentSelf, so it names the nearest
// declared class above T.
#define ENG_COMPONENT_BASE(T)                                                                    \
 public:                                                                                         \
  using EngComponentBase [[maybe_unused]] = std::remove_pointer_t<decltype(EngComponentSelf())>; \
  static T* EngComponentSelf() {                                                                 \
    return nullptr;                                                                              \
  }                                                                                              \
                                                                                                 \
 private:

#define ENG_COMPONENT(T)                                                            \
  ENG_COMPONENT_BASE(T)                                                             \
                                                                                    \
 public:                                                                            \
  const ::eng::TypeInfo& Type() const override {                                    \
    return ::eng::detail::LinkedType<T>();                                          \
  }                                                                                 \
  std::unique_ptr<::eng::Component> CloneComponent() const override {               \
    return std::unique_ptr<::eng::Component>(new T(*this));                         \
  }                                                                                 \
  std::uint8_t HookMask() const override {                                          \
    return static_cast<std::uint8_t>(                                               \
        (::eng::detail::Overrides(&T::FixedUpdate) ? ::eng::kHookFixedUpdate : 0) | \
        (::eng::detail::Overrides(&T::Update) ? ::eng::kHookUpdate : 0) |           \
        (::eng::detail::Overrides(&T::LateUpdate) ? ::eng::kHookLateUpdate : 0));   \
  }                                                                                 \
                                                                                    \
 private:

}  // namespace eng
