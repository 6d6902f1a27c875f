#pragma once
// The active scene, switching scenes by name, and the object calls game code makes
// (Instantiate, Destroy, NewObject) on the active scene.

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/scene.h"

namespace eng {

class SceneManager {
 public:
  // Builds a scene (not yet running) by name; nullptr with *error set when it cannot.
  using Loader = std::function<std::unique_ptr<Scene>(const std::string& name, std::string* error)>;
  static void SetLoader(Loader l);

  static Scene* Active();
  static std::string ActiveName();
  // Unloads the current scene (its disable and destroy hooks run first), then wakes `s`.
  static void SetActiveScene(std::unique_ptr<Scene> s);
  // Switches at the end of this frame.
  static void LoadScene(const std::string& name);
  // Loads in the background; the current scene keeps running until the switch at the end of
  // the next frame.
  static void LoadSceneAsync(const std::string& name);
  static bool LoadPending();
  // Called by the main loop at the end of every frame. Returns true when the scene changed.
  // A scene that fails to load is reported and the current one goes on.
  static bool ProcessPendingLoad();
  static void Shutdown();

  // False outside the game loop (content tools); the game and headless runs set it.
  static bool isPlaying;
};

GameObject* NewObject(std::string name);
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// Clones the object carrying `c` and returns the copy's matching component.
template <class T>
T* Instantiate(const T& c, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) {
  GameObject* go = Instantiate(*c.gameObject(), position, rotation, parent);
  return go ? go->template GetComponent<T>() : nullptr;
}
void Destroy(Object* o, float delay = 0);

template <class T>
T* FindObjectOfType() {
  Scene* s = SceneManager::Active();
  return s ? s->FindObjectOfType<T>() : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  Scene* s = SceneManager::Active();
  return s ? s->FindObjectsOfType<T>() : std::vector<T*>{};
}
GameObject* FindObject(std::string_view name);

}  // namespace eng
