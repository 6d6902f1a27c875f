/*
 * Holds the one running scene and at most one request to replace it by name. LoadScene and
 * LoadSceneAsync only record that request; ProcessPendingLoad later builds the scene through the
 * loader and passes it to SetActiveScene, which does the swap and runs the unload and wake steps.
 * The free functions work on the active scene and give nullptr without one, except Destroy, which
 * asks the scene that the object itself belongs to.
 */
#include "engine/scene/scene_manager.h"

#include "engine/log/log.h"

namespace eng {

namespace {
struct State {
  SceneManager::Loader loader;
  std::unique_ptr<Scene> active;
  std::string pendingName;
  bool pending = false;
  int framesToWait = 0;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

bool SceneManager::isPlaying = true;

void SceneManager::SetLoader(Loader l) {
  S().loader = std::move(l);
}

Scene* SceneManager::Active() {
  return S().active.get();
}

std::string SceneManager::ActiveName() {
  return S().active ? S().active->name() : std::string();
}

void SceneManager::SetActiveScene(std::unique_ptr<Scene> s) {
  if (S().active) S().active->Unload();
  // The old scene stays allocated until the new one is in place, so that hooks of the new
  // scene never see a half-freed old one.
  std::unique_ptr<Scene> old = std::move(S().active);
  S().active = std::move(s);
  old.reset();
  if (S().active) S().active->Awake();
}

void SceneManager::LoadScene(const std::string& name) {
  // One name is kept, not a queue: a second request before the switch replaces the first.
  S().pendingName = name;
  S().pending = true;
  S().framesToWait = 0;
}

void SceneManager::LoadSceneAsync(const std::string& name) {
  S().pendingName = name;
  S().pending = true;
  S().framesToWait = 1;
}

bool SceneManager::LoadPending() {
  return S().pending;
}

bool SceneManager::ProcessPendingLoad() {
  State& s = S();
  if (!s.pending) return false;
  // After LoadSceneAsync the count is 1: the first call lowers it to 0 and returns, the second one
  // loads.
  if (s.framesToWait > 0) {
    --s.framesToWait;
    return false;
  }
  // Cleared before loading, so a failed load isn't retried every frame and a request made by the
  // new scene's hooks stays standing.
  s.pending = false;
  const std::string name = s.pendingName;
  if (!s.loader) {
    Log::Error("Scene '" + name + "' couldn't be loaded: no scene loader is set");
    return false;
  }
  std::string error;
  std::unique_ptr<Scene> next = s.loader(name, &error);
  if (!next) {
    Log::Error("Scene '" + name + "' couldn't be loaded: " + error);
    return false;
  }
  SetActiveScene(std::move(next));
  return true;
}

void SceneManager::Shutdown() {
  S().pending = false;
  SetActiveScene(nullptr);
}

GameObject* NewObject(std::string name) {
  Scene* s = SceneManager::Active();
  return s ? s->CreateObject(std::move(name)) : nullptr;
}

GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  Scene* s = SceneManager::Active();
  return s ? s->Instantiate(original, parent, &position, &rotation) : nullptr;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  Scene* s = SceneManager::Active();
  return s ? s->Instantiate(original, parent) : nullptr;
}

void Destroy(Object* o, float delay) {
  if (!o) return;
  // Stays null for an object without a scene, and the call then does nothing.
  Scene* s = nullptr;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    s = go->scene();
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    s = c->gameObject() ? c->gameObject()->scene() : nullptr;
  }
  if (s) s->Destroy(o, delay);
}

GameObject* FindObject(std::string_view name) {
  Scene* s = SceneManager::Active();
  return s ? s->Find(name) : nullptr;
}

}  // namespace eng
