#pragma once
// Components and behaviours. Hooks (all optional) follow a usual component engine:
// Awake once on creation (deferred until the object is first active), OnEnable/OnDisable as
// the component becomes enabled-and-active or not, Start once before its first update (only
// while enabled and active), Update/FixedUpdate/LateUpdate each frame / fixed step / after the
// frame, OnDestroy when removed (only if it was awoken).

#include <memory>
#include <string>

#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/time/routine.h"

namespace eng {

class GameObject;
class Transform;
class Scene;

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
  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  virtual void VisitFields(FieldVisitor&) {}

  // Transforms are always enabled; other components can be switched off.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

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
  std::int64_t seq_ = 0;  // creation order in the scene
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledHookDelivered_ = false;  // OnEnable sent and no OnDisable since
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  int routineCount_ = 0;
};

// Game-side name for components with behaviour; same thing.
using Behaviour = Component;

#define ENG_COMPONENT(T)                                                                     \
 public:                                                                                     \
  const ::eng::TypeInfo& Type() const override { return ::eng::TypeOf<T>(); }                \
  std::unique_ptr<::eng::Component> CloneComponent() const override {                        \
    return std::unique_ptr<::eng::Component>(new T(*this));                                  \
  }                                                                                          \
                                                                                             \
 private:

}  // namespace eng
