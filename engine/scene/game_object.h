#pragma once
// A named scene object on a layer (0..31) with a transform and components in attach order.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace eng {

class Scene;
class RectTransform;

class GameObject final : public Object {
 public:
  ~GameObject() override;
  GameObject(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n);
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l < 0 ? 0 : (l > 31 ? 31 : l); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Sends enable/disable hooks to the subtree whose state changes and stops routines of
  // objects that become inactive.
  void SetActive(bool a);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool destroyPending() const { return destroyPending_; }

  // Component classes are matched by their type lineage (ENG_COMPONENT, ENG_COMPONENT_BASE);
  // other classes (handler interfaces) by dynamic_cast. The first RectTransform is kept here.
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_same_v<T, RectTransform>) {
      if (rect_ && !rect_->destroyPending_ && !lookupByCast) return static_cast<T*>(rect_);
      T* r = FirstOf<T>();
      if (!lookupByCast) rect_ = r;
      return r;
    } else {
      return FirstOf<T>();
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (T* p = As<T>(c.get()); p && !c->destroyPending_) out.push_back(p);
    return out;
  }
  // Calls fn(T&) for each live T, without building a list.
  template <class T, class Fn>
  void ForEachComponent(Fn&& fn) const {
    for (auto& c : components_)
      if (T* p = As<T>(c.get()); p && !c->destroyPending_) fn(*p);
  }
  // Counts the changes of interface objects (those that keep a RectTransform, and their
  // children) that can alter what a walk of active objects and live components finds:
  // activation, parenting, components added, enabled, disabled or destroyed. Sibling order
  // and leaving a parent show in Transform::subtreeVersion instead. The interface's draw lists
  // compare it; changes elsewhere in the scene leave them be.
  static std::uint64_t structureVersion() { return structureVersion_; }
  // Counts a change of this object when it is part of an interface.
  void NoteStructureChange() const {
    const Transform* p = transform_->parent();
    if (rect_ || (p && p->gameObject()->rect_)) ++structureVersion_;
  }
  // The lookups by dynamic_cast instead of type ids, everywhere: kept to check the ids against
  // and to measure them (bench_interface_logic).
  static inline bool lookupByCast = false;
  // This object or the nearest ancestor carrying a T.
  template <class T>
  T* GetComponentInParent() const;
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto v = GetComponentsInChildren<T>(includeInactive);
    return v.empty() ? nullptr : v.front();
  }

  // Adds a component; on an active object of a running scene its Awake and OnEnable run now.
  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(const TypeInfo& type);
  Component* Attach(std::unique_ptr<Component> c);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The template object this one is a copy of (a copy of a copy keeps the template object);
  // nullptr for objects built from scratch or once the template is gone. The scene writer
  // uses it to write a template instance as the template plus what differs.
  const GameObject* templateOrigin() const { return origin_.get(); }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  GameObject(Scene* scene, std::string name);
  void RefreshActive(bool parentActive);
  template <class T>
  friend T* ComponentCast(Component* c);
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
      static_assert(
          detail::kDeclaresComponentType<T>,
          "looked-up component classes declare ENG_COMPONENT(T), or ENG_COMPONENT_BASE(T) when abstract");
      if (lookupByCast) return dynamic_cast<T*>(c);
      return c->type_->IsA(detail::LinkedType<T>()) ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  template <class T>
  T* FirstOf() const {
    for (auto& c : components_)
      if (T* p = As<T>(c.get()); p && !c->destroyPending_) return p;
    return nullptr;
  }

  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;  // Destroy was asked for this object itself
  bool destroyed_ = false;       // hooks done; freed at the end of the frame
  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  Ref<const GameObject> origin_;
  mutable Component* rect_ = nullptr;  // the first live RectTransform once looked up
  static inline std::uint64_t structureVersion_ = 0;
};

// c as a T when it is one, else nullptr (c may be nullptr).
template <class T>
T* ComponentCast(Component* c) {
  return c ? GameObject::As<T>(c) : nullptr;
}

template <class T>
T* PickFromObject(GameObject* go) {
  if constexpr (std::is_same_v<T, GameObject>) {
    return go;
  } else {
    return go->GetComponent<T>();
  }
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  std::vector<const Transform*> stack{transform_};
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject();
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (auto* c : go->GetComponents<T>()) out.push_back(c);
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  return out;
}

}  // namespace eng
