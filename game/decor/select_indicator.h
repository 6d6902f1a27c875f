#pragma once
// A marker whose particles start turned like the marker itself: each time it is enabled it
// restarts its particle system with the start rotation set to its own heading.

#include "engine/render/particle_system.h"
#include "engine/scene/component.h"

namespace vorn {

class SelectIndicator : public eng::Behaviour {
  ENG_COMPONENT(SelectIndicator)

 public:
  eng::Ref<eng::ParticleSystem> pSystem;
  bool init = false;

  void OnEnable() override;
};

// An authoring aid that draws nothing and does nothing in the game.
class GizmoCollider : public eng::Behaviour {
  ENG_COMPONENT(GizmoCollider)
};

}  // namespace vorn
