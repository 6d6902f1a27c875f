#pragma once
// Registers the render components by name so scene and template files can author them.

namespace eng {

// Camera, Light, MeshRenderer, LineRenderer, TrailRenderer, ParticleSystem, SpriteRenderer,
// Animator. Safe to call more than once.
void RegisterRenderTypes();

}  // namespace eng
