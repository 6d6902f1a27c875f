#pragma once
// A scene owns its objects (creation order kept) and runs their hooks and routines.
// A scene that is not running (being loaded, or the template store) creates objects
// without calling any hook; Awake() then wakes everything in priority order.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/time/routine.h"

namespace eng {

class Scene {
 public:
  explicit Scene(std::string name = "scene", bool templateStore = false);
  ~Scene();
  Scene(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool running() const { return running_; }
  bool isTemplateStore() const { return templateStore_; }

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Deep copy of src and its children into this scene. Components are copied, references
  // (reflected Ref fields) that pointed inside the copied hierarchy point at the copies,
  // references elsewhere stay. pos/rot set the world pose when given; otherwise the copy
  // keeps src's local pose under `parent` (or at the root).
  GameObject* Instantiate(const GameObject& src, Transform* parent = nullptr, const Vec3* pos = nullptr,
                          const Quat* rot = nullptr);

  // Destroys at the end of the frame (or `delay` game seconds later).
  void Destroy(Object* o, float delay = 0);
  // Destroys now, hooks included. Not for use inside a phase on objects that may be iterated.
  void DestroyImmediate(GameObject* go);

  // Active objects only, creation order.
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  const std::vector<GameObject*>& roots() const { return roots_; }

  // Runs Awake/OnEnable of every active component in priority order and starts running.
  void Awake();
  // Frame phases, in this order each frame: starts, fixed steps, update, routines, late, end.
  void RunPendingStarts();
  void FixedUpdate();
  void Update();
  void ResumeRoutines() { routines_.ResumeDue(); }
  void LateUpdate();
  void EndOfFrame();
  // Disable and destroy hooks of everything, then frees it all.
  void Unload();

  RoutineScheduler& routines() { return routines_; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  void Register(Component* c);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void WakeSubtree(GameObject* root);
  void QueueStart(Component* c);
  // Priority, then creation.
  static bool RunsBefore(const Component* a, const Component* b);
  void RebuildOrder();
  // Per-frame hooks: one list per hook of the components whose type overrides it, by
  // (priority, creation). A component joins when it becomes started, enabled and active
  // (from the next walk of the list); one that stops being so is dropped by the next walk.
  struct HookEntry {
    std::int64_t order;  // priority, then creation: compared without touching the component
    Component* c;        // null once destroyed
  };
  struct HookList {
    std::vector<HookEntry> items;    // by order; may hold entries to drop and nulls
    std::vector<HookEntry> joining;  // live since the last walk, not yet merged
  };
  void MarkLive(Component* c);
  void MergeJoining(HookList& list);
  template <class Fn>
  void WalkHook(int hook, Fn&& fn);
  void Unlist(Component* c);
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const;
  GameObject* CopyTree(const GameObject& src, Transform* parent,
                       std::unordered_map<const Object*, Object*>& map, std::vector<GameObject*>& made);

  std::string name_;
  bool templateStore_;
  bool running_ = false;
  std::int64_t nextSeq_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> order_;  // live components by (priority, creation)
  bool orderDirty_ = false;
  HookList hooks_[3];  // FixedUpdate, Update, LateUpdate
  std::vector<Component*> pendingStarts_;
  std::vector<Ref<Object>> pendingDestroy_;
  struct Delayed {
    Ref<Object> target;
    double time;
  };
  std::vector<Delayed> delayed_;
  bool anyDestroyed_ = false;
  RoutineScheduler routines_;
};

template <class T>
T* Scene::FindObjectOfType() const {
  for (auto& go : objects_) {
    if (!go->activeInHierarchy() || go->destroyPending()) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
  std::vector<T*> out;
  for (auto& go : objects_) {
    if (!go->activeInHierarchy() || go->destroyPending()) continue;
    for (T* c : go->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

}  // namespace eng
