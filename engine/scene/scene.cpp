/*
 * Takes components from creation to release: Register numbers them, ActivateComponent wakes them,
 * RunPendingStarts starts them, and WalkHook then calls their per-frame hooks. Progress is kept in
 * flags on the component, while the lists here hold raw pointers to it, so EndOfFrame purges those
 * lists before it frees destroyed objects. Destroy marks and queues, and EndOfFrame carries the
 * destruction out. Instantiate builds a copy with running_ off, redirects its inner references,
 * and wakes it last.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/log/log.h"
#include "engine/time/clock.h"

namespace eng {

Scene::Scene(std::string name, bool templateStore) : name_(std::move(name)), templateStore_(templateStore) {}

Scene::~Scene() {
  routines_.StopAll();
  // Free children before parents are gone is not needed: objects hold raw links only.
  objects_.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
  GameObject* raw = go.get();
  // The transform is numbered by hand from the counter Register uses, so it sorts before
  // components attached later.
  go->transform_->seq_ = nextSeq_++;
  objects_.push_back(std::move(go));
  roots_.push_back(raw);
  if (parent) raw->transform_->SetParent(parent, false);
  return raw;
}

// The new number is the highest so far, so appending keeps order_ sorted unless the priority is
// lower than the last one's. After a last priority of 10, adding 10 or 20 keeps the order; adding
// 5 marks it for RebuildOrder.
void Scene::Register(Component* c) {
  c->seq_ = nextSeq_++;
  c->hooks_ = c->HookMask();
  if (!order_.empty() && c->Type().priority < order_.back()->Type().priority) orderDirty_ = true;
  order_.push_back(c);
}

bool Scene::RunsBefore(const Component* a, const Component* b) {
  const int pa = a->Type().priority, pb = b->Type().priority;
  return pa != pb ? pa < pb : a->seq_ < b->seq_;
}

void Scene::RebuildOrder() {
  if (!orderDirty_) return;
  std::stable_sort(order_.begin(), order_.end(), RunsBefore);
  orderDirty_ = false;
}

// startQueued_ prevents duplicates. RunPendingStarts clears it even when it skips the component,
// so a later activation can queue it again.
void Scene::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  pendingStarts_.push_back(c);
}

// Each flag is set before its hook runs, so a hook that leads back here does not get the same call
// twice. State is tested again after Awake and OnEnable because either may disable the component
// or deactivate its object.
void Scene::ActivateComponent(Component* c) {
  if (templateStore_ || c->destroyPending_) return;
  GameObject* go = c->gameObject_;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (!go->activeInHierarchy_ || c->destroyPending_) return;
  }
  if (c->enabled_ && !c->enabledHookDelivered_) {
    c->enabledHookDelivered_ = true;
    c->OnEnable();
  }
  if (!c->enabled_ || !go->activeInHierarchy_) return;
  // A component that has had its Start rejoins the walks directly; a new one must wait for
  // RunPendingStarts.
  if (c->started_) {
    MarkLive(c);
  } else {
    QueueStart(c);
  }
}

// Bit h of listed_ means an entry exists in hooks_[h], merged or joining, which rules out
// duplicates. With hooks_ 0b110 and listed_ 0b010, missing is 0b100, so the component joins list 2
// alone.
void Scene::MarkLive(Component* c) {
  const std::uint8_t missing = c->hooks_ & ~c->listed_;
  if (!missing) return;
  c->listed_ |= missing;
  // Creation numbers stay far below 2^40; priorities are small.
  const std::int64_t order =
      static_cast<std::int64_t>(c->Type().priority) * (std::int64_t{1} << 40) + c->seq_;
  // Priority 2 with number 5 gives 2 * 2^40 + 5, above any key of priority 1. A negative priority
  // gives a negative key and sorts before priority 0.
  for (int h = 0; h < 3; ++h)
    if (missing & (1 << h)) hooks_[h].joining.push_back({order, c});
}

// Needs a non-empty joining list. With items 10, 20, 40 and joining 50, 30, the newcomers sort to
// 30, 50, the merge starts at index 2, and the result is 10, 20, 30, 40, 50. Nulled entries keep
// their order value, so the search still works.
void Scene::MergeJoining(HookList& list) {
  const auto byOrder = [](const HookEntry& a, const HookEntry& b) { return a.order < b.order; };
  std::vector<HookEntry>& items = list.items;
  std::stable_sort(list.joining.begin(), list.joining.end(), byOrder);
  // Pooled copies come back with their old creation numbers, new ones go last: merge from
  // the first place a newcomer goes.
  const auto from = std::upper_bound(items.begin(), items.end(), list.joining.front(), byOrder);
  // Kept as an index because the insert may reallocate items and invalidate the iterator.
  const std::ptrdiff_t at = from - items.begin();
  items.insert(items.end(), list.joining.begin(), list.joining.end());
  std::inplace_merge(items.begin() + at, items.end() - static_cast<std::ptrdiff_t>(list.joining.size()),
                     items.end(), byOrder);
  list.joining.clear();
}

template <class Fn>
void Scene::WalkHook(int hook, Fn&& fn) {
  HookList& list = hooks_[hook];
  if (!list.joining.empty()) MergeJoining(list);
  const std::uint8_t bit = static_cast<std::uint8_t>(1 << hook);
  // Hooks may only append to `joining` and null entries out (destruction), so the items can
  // be compacted in place while walking.
  std::vector<HookEntry>& items = list.items;
  // Components that become live during the walk wait in joining until the next walk of this list.
  const std::size_t n = items.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Components are scattered in memory: fetch the next ones and their objects early.
    if (i + 8 < n && items[i + 8].c) __builtin_prefetch(items[i + 8].c);
    // This reads the component itself, which was prefetched four steps earlier.
    if (i + 4 < n && items[i + 4].c) __builtin_prefetch(items[i + 4].c->gameObject_);
    const HookEntry e = items[i];
    Component* c = e.c;
    if (!c) continue;
    if (c->destroyPending_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) {
      // Clearing the bit lets MarkLive list the component again. One that is disabled and enabled
      // again between two walks still has its bit and simply keeps its place.
      c->listed_ &= ~bit;
      continue;
    }
    // Stored before the call: if the hook destroys c, the nulling also reaches this compacted
    // entry. Storing it afterwards would put the dead pointer back.
    items[kept++] = e;
    fn(c);
  }
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
}

// Entries in items are nulled because a walk may be indexing them; joining can be erased from,
// since walks merge it before they begin.
void Scene::Unlist(Component* c) {
  if (!c->listed_) return;
  for (HookList& list : hooks_) {
    for (HookEntry& e : list.items)
      if (e.c == c) e.c = nullptr;
    std::erase_if(list.joining, [c](const HookEntry& e) { return e.c == c; });
  }
  c->listed_ = 0;
}

// awoken_ and started_ stay set, so a later activation delivers OnEnable but not Awake or Start.
// The list entry is left for the next walk to drop.
void Scene::DeactivateComponent(Component* c) {
  if (c->enabledHookDelivered_) {
    c->enabledHookDelivered_ = false;
    c->OnDisable();
  }
  routines_.StopOwnedBy(c);
}

void Scene::Awake() {
  if (templateStore_ || running_) return;
  // Set before the hooks run, so that an Instantiate called from one of them wakes its copy at
  // once.
  running_ = true;
  RebuildOrder();
  // Snapshot: components added during Awake are woken by Attach itself.
  const std::vector<Component*> snapshot = order_;
  for (Component* c : snapshot) {
    // Tested at its turn, because an earlier hook may have deactivated the object or marked the
    // component.
    if (c->gameObject_->activeInHierarchy_ && !c->destroyPending_) ActivateComponent(c);
  }
}

void Scene::RunPendingStarts() {
  if (pendingStarts_.empty()) return;
  std::vector<Component*> batch;
  // Swapped out so that components queued by a Start hook wait for the next call instead of
  // growing the batch being walked.
  batch.swap(pendingStarts_);
  std::stable_sort(batch.begin(), batch.end(), RunsBefore);
  for (Component* c : batch) {
    c->startQueued_ = false;
    if (c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
    if (!c->destroyPending_ && c->isActiveAndEnabled()) MarkLive(c);
  }
}

// The index passed to WalkHook is both the position in hooks_ and the bit in the hook mask; the
// two must agree.
void Scene::FixedUpdate() {
  WalkHook(0, [](Component* c) { c->FixedUpdate(); });
}
void Scene::Update() {
  WalkHook(1, [](Component* c) { c->Update(); });
}
void Scene::LateUpdate() {
  WalkHook(2, [](Component* c) { c->LateUpdate(); });
}

// A delayed request is not marked yet: at time 10 with delay 2.5 it waits for the first EndOfFrame
// at 12.5 or later. Repeated immediate requests stop at destroyPending_. WalkHook tests the
// component's own flag, so components of a marked object still run until EndOfFrame, though Find
// already skips the object.
void Scene::Destroy(Object* o, float delay) {
  if (!o) return;
  if (delay > 0) {
    delayed_.push_back({Ref<Object>(o), Time::time() + delay});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    if (go->destroyPending_) return;
    go->destroyPending_ = true;  // the subtree is collected when the destruction happens
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Warning("Destroying the transform of '" + c->name() +
                   "' is not allowed; destroy the object instead");
      return;
    }
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
    if (c->gameObject_) c->gameObject_->NoteStructureChange();
  }
  pendingDestroy_.push_back(Ref<Object>(o));
}

// Lists parents before their children, an order that DestroyNow and WakeSubtree pass on to the
// hooks.
void Scene::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const {
  out.push_back(go);
  for (Transform* k : go->transform_->children()) CollectSubtree(k->gameObject(), out);
}

// Hooks come first, while the component is still linked; then the raw pointers to it are removed,
// and its entry in components_ goes last because the steps above still use c.
void Scene::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject_;
  if (running_) {
    if (c->enabledHookDelivered_) {
      c->enabledHookDelivered_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
  }
  routines_.StopOwnedBy(c);
  Unlist(c);
  order_.erase(std::remove(order_.begin(), order_.end(), c), order_.end());
  pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), c), pendingStarts_.end());
  go->NoteStructureChange();
  if (go->rect_ == c) go->rect_ = nullptr;
  auto& comps = go->components_;
  comps.erase(std::remove_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; }),
              comps.end());
}

void Scene::DestroyNow(GameObject* root) {
  std::vector<GameObject*> sub;
  CollectSubtree(root, sub);
  // The whole subtree is marked before any hook runs, so a hook calling Destroy on one of these
  // objects returns early.
  for (GameObject* g : sub) g->destroyPending_ = g->destroyed_ = true;
  if (running_) {
    for (GameObject* g : sub) {
      // Indexed, with the size read again each time, because a hook may add a component and
      // reallocate the vector.
      for (std::size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->enabledHookDelivered_) {
          c->enabledHookDelivered_ = false;
          c->OnDisable();
        }
        if (c->awoken_ && !dynamic_cast<Transform*>(c)) c->OnDestroy();
      }
    }
  }
  // Runs after the hooks, so routines they started for these components are stopped as well.
  for (GameObject* g : sub)
    for (auto& c : g->components_) routines_.StopOwnedBy(c.get());
  root->NoteStructureChange();
  root->transform_->DetachFromParent();
  // Memory is not freed here; this asks EndOfFrame for its sweep.
  anyDestroyed_ = true;
}

// Runs a full EndOfFrame, so other queued destructions and delayed ones that are due also happen
// now.
void Scene::DestroyImmediate(GameObject* go) {
  if (!go) return;
  DestroyNow(go);
  EndOfFrame();
}

void Scene::EndOfFrame() {
  // Delayed destructions that are due.
  if (!delayed_.empty()) {
    const double now = Time::time();
    std::vector<Delayed> keep;
    for (auto& d : delayed_) {
      if (!d.target) continue;
      if (now >= d.time) {
        // Without a delay this adds to pendingDestroy_ and leaves delayed_ alone, so the loop
        // stays valid and the loop below handles the target in this same call.
        Destroy(d.target.get());
      } else {
        keep.push_back(d);
      }
    }
    delayed_.swap(keep);
  }
  // Hooks may destroy more; keep going until nothing is pending.
  while (!pendingDestroy_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(pendingDestroy_);
    for (auto& r : batch) {
      Object* o = r.get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (!go->destroyed_) DestroyNow(go);  // a child may already have gone with its parent
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        // If the object is already destroyed, its components are freed with it in the sweep below.
        if (!c->gameObject_->destroyed_) DestroyComponentNow(c);
      }
    }
  }
  if (anyDestroyed_) {
    anyDestroyed_ = false;
    // These purges read the flag through the component's object, so they must come before the
    // objects are freed.
    std::erase_if(order_, [](Component* c) { return c->gameObject_->destroyed_; });
    for (HookList& list : hooks_) {
      // Nulled, not erased: this may run inside a walk (DestroyImmediate from a hook).
      for (HookEntry& e : list.items)
        if (e.c && e.c->gameObject_->destroyed_) e.c = nullptr;
      std::erase_if(list.joining, [](const HookEntry& e) { return e.c->gameObject_->destroyed_; });
    }
    std::erase_if(pendingStarts_, [](Component* c) { return c->gameObject_->destroyed_; });
    std::erase_if(roots_, [](GameObject* g) { return g->destroyed_; });
    // Free children before parents so no child points at a freed parent.
    std::vector<std::unique_ptr<GameObject>> dead;
    std::erase_if(objects_, [&dead](std::unique_ptr<GameObject>& g) {
      if (!g->destroyed_) return false;
      dead.push_back(std::move(g));
      return true;
    });
    for (auto it = dead.rbegin(); it != dead.rend(); ++it) it->reset();
  }
}

void Scene::Unload() {
  routines_.StopAll();
  if (running_) {
    // Disable hooks of everything first, then destroy hooks, each in creation order.
    const std::vector<Component*> all = order_;
    for (Component* c : all) {
      if (c->enabledHookDelivered_) {
        c->enabledHookDelivered_ = false;
        c->OnDisable();
      }
    }
    for (Component* c : all)
      if (c->awoken_ && !dynamic_cast<Transform*>(c)) c->OnDestroy();
  }
  running_ = false;
  // Stops routines that the hooks above may have started.
  routines_.StopAll();
  order_.clear();
  for (HookList& list : hooks_) list = {};
  pendingStarts_.clear();
  pendingDestroy_.clear();
  delayed_.clear();
  roots_.clear();
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
  objects_.clear();
}

// Linear scan; among objects with equal names the oldest wins.
GameObject* Scene::Find(std::string_view n) const {
  for (auto& go : objects_)
    if (go->activeInHierarchy_ && !go->destroyPending_ && go->name_ == n) return go.get();
  return nullptr;
}

GameObject* Scene::CopyTree(const GameObject& src, Transform* parent,
                            std::unordered_map<const Object*, Object*>& map, std::vector<GameObject*>& made) {
  GameObject* go = CreateObject(src.name(), parent);
  made.push_back(go);
  // A copy made from a template refers to that template object; a copy of a copy inherits the same
  // origin.
  go->origin_ = src.scene_ && src.scene_->templateStore_ ? Ref<const GameObject>(&src) : src.origin_;
  go->SetLayer(src.layer());
  go->activeSelf_ = src.activeSelf_;
  go->activeInHierarchy_ = go->activeSelf_ && (parent ? parent->gameObject()->activeInHierarchy_ : true);
  Transform* t = go->transform();
  const Transform* st = src.transform();
  t->SetLocalPosition(st->localPosition());
  t->SetLocalRotation(st->localRotation());
  t->SetLocalScale(st->localScale());
  map[&src] = go;
  map[st] = t;
  for (const auto& c : src.components()) {
    // CreateObject has already made the transform, so its pose is copied above instead of cloning
    // it.
    if (c.get() == st) continue;
    auto copy = c->CloneComponent();
    map[c.get()] = copy.get();
    go->Attach(std::move(copy));  // hooks are off during the copy
  }
  for (Transform* k : st->children()) CopyTree(*k->gameObject(), t, map, made);
  return go;
}

GameObject* Scene::Instantiate(const GameObject& src, Transform* parent, const Vec3* pos, const Quat* rot) {
  std::unordered_map<const Object*, Object*> map;
  std::vector<GameObject*> made;
  // Build the copy with hooks off; wake it afterwards in priority order.
  const bool wasRunning = running_;
  running_ = false;
  GameObject* root = CopyTree(src, parent, map, made);
  // References are redirected in a second pass because a field may point at an object copied
  // later, such as a parent's reference to its child. The map must be complete first.
  root->SetName(src.name() + "(Clone)");
  // Remap references that pointed inside the source hierarchy.
  for (GameObject* go : made) {
    for (auto& c : go->components_) {
      FieldList fl;
      c->VisitFields(fl);
      for (auto& f : fl.fields) {
        ForEachRefField(*f.type, f.ptr, [&map](void* field, const FieldType& t) {
          Object* target = t.getRef(field);
          if (!target) return;
          auto it = map.find(target);
          if (it != map.end()) t.setRefRaw(field, it->second);
        });
      }
    }
  }
  // The pose is set before waking, so Awake already sees the final position.
  if (pos) root->transform()->SetPosition(*pos);
  if (rot) root->transform()->SetRotation(*rot);
  running_ = wasRunning;
  if (running_) WakeSubtree(root);
  return root;
}

// Sorts by priority alone; the stable sort keeps subtree order among equals. A parent with
// priorities 0 and 10 and a child with 0 wake as parent 0, child 0, parent 10.
void Scene::WakeSubtree(GameObject* root) {
  std::vector<GameObject*> sub;
  CollectSubtree(root, sub);
  std::vector<Component*> comps;
  for (GameObject* g : sub)
    for (auto& c : g->components_) comps.push_back(c.get());
  std::stable_sort(comps.begin(), comps.end(), [](const Component* a, const Component* b) {
    return a->Type().priority < b->Type().priority;
  });
  for (Component* c : comps)
    if (c->gameObject_->activeInHierarchy_ && !c->destroyPending_) ActivateComponent(c);
}

}  // namespace eng
