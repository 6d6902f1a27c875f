#include "engine/scene/game_object.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace eng {

GameObject::GameObject(Scene* scene, std::string name) : name_(std::move(name)), scene_(scene) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  t->type_ = &t->Type();
  t->awoken_ = true;
  t->started_ = true;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string n) {
  name_ = std::move(n);
  // Only a child's name can be part of a path below some other object.
  if (Transform* p = transform_->parent()) p->NoteSubtreeChange();
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  return Attach(type.create());
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->type_ = &raw->Type();
  components_.push_back(std::move(c));
  NoteStructureChange();
  if (scene_) {
    scene_->Register(raw);
    if (scene_->running() && activeInHierarchy_) scene_->ActivateComponent(raw);
  }
  return raw;
}

void GameObject::SetActive(bool a) {
  if (a == activeSelf_) return;
  activeSelf_ = a;
  Transform* p = transform_->parent();
  RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
  NoteStructureChange();  // also reached by a change of parent
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;  // the subtree is unchanged too
  {
    activeInHierarchy_ = now;
    if (scene_ && scene_->running()) {
      // Index loop: a hook may add components to this object.
      for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending_) continue;
        if (now) {
          scene_->ActivateComponent(c);
        } else {
          scene_->DeactivateComponent(c);
        }
        // A hook may have flipped our state back; stop following a stale decision.
        if (activeInHierarchy_ != now) return;
      }
    }
  }
  // Children follow; copy because hooks may reparent.
  const std::vector<Transform*> kids = transform_->children();
  for (Transform* k : kids)
    if (k->parent() == transform_) k->gameObject()->RefreshActive(activeInHierarchy_);
}

}  // namespace eng
