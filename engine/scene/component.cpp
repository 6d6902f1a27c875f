/*
 * Connects a component to its object and scene through the gameObject_ back pointer. While that
 * pointer is null, lookups give null or an empty name and no hook or routine starts. Enabling goes
 * through the scene, while disabling sends OnDisable directly.
 */
#include "engine/scene/component.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace eng {

// Only the enabled flag carries over; the copy belongs to no object and counts as not awoken.
Component::Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const {
  return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
  static const std::string none;
  return gameObject_ ? gameObject_->name() : none;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
  if (e == enabled_) return;
  if (dynamic_cast<Transform*>(this)) return;
  enabled_ = e;
  if (gameObject_) gameObject_->NoteStructureChange();
  Scene* s = gameObject_ ? gameObject_->scene() : nullptr;
  if (!s || !s->running() || !gameObject_->activeInHierarchy() || !awoken_) return;
  if (e) {
    s->ActivateComponent(this);
  } else if (enabledHookDelivered_) {
    // Cleared before the call, so code run by OnDisable can't send it again for the same OnEnable.
    enabledHookDelivered_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine r) {
  Scene* s = gameObject_ ? gameObject_->scene() : nullptr;
  if (!s || !gameObject_->activeInHierarchy() || destroyPending_) {
    Log::Warning("Routine couldn't be started because the object '" + name() + "' is inactive");
    return {};
  }
  return s->routines().Start(this, std::move(r));
}

void Component::StopAllRoutines() {
  if (gameObject_ && gameObject_->scene()) gameObject_->scene()->routines().StopOwnedBy(this);
}

}  // namespace eng
