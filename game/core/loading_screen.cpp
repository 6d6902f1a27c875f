#include "game/core/loading_screen.h"

#include "engine/scene/scene_manager.h"

namespace vorn {

void LoadingScreenController::Load(const std::string& scene) {
  // A second press while loading (restart, then main menu) changes nothing.
  if (loading_) return;
  loading_ = true;
  if (loadingImage) loadingImage->SetActive(true);
  StartRoutine(LoadRoutine(scene));
}

eng::Routine LoadingScreenController::LoadRoutine(std::string scene) {
  co_await eng::NextFrame();
  eng::SceneManager::LoadScene(scene);
  // The switch happens at the end of this frame; still running next frame means it failed.
  co_await eng::NextFrame();
  loading_ = false;
  if (loadingImage) loadingImage->SetActive(false);
}

void LoadingScreenController::Load(LoadingScreenController* via, const std::string& scene) {
  if (via)
    via->Load(scene);
  else
    eng::SceneManager::LoadScene(scene);
}

}  // namespace vorn
