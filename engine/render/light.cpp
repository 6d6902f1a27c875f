/*
 * Keeps one list of enabled lights for the whole program and picks the sun from it; lights leave
 * it on disable, destroy and destruction, so its raw pointers do not dangle.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace eng {

std::span<const char* const> EnumNames(LightType*) {
  static const char* const names[] = {"Directional"};
  return names;
}

namespace {
std::vector<Light*>& List() {
  static std::vector<Light*> list;
  return list;
}
}  // namespace

// The lists are short; searching them keeps copies (clones) from inheriting a "listed" flag.
void Light::OnEnable() {
  auto& l = List();
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Light::OnDisable() {
  auto& l = List();
  // Erasing an absent light changes nothing, so the repeat calls from OnDestroy and the destructor
  // have no effect.
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Light* Light::main() {
  Scene* active = SceneManager::Active();
  Light* best = nullptr;
  for (Light* l : List()) {
    // Without an active scene, lights of all scenes compete.
    if (active && l->gameObject()->scene() != active) continue;
    if (!best || l->InstanceId() < best->InstanceId()) best = l;
  }
  return best;
}

Vec3 Light::direction() const {
  return transform()->forward();
}

}  // namespace eng
