/*
 * Turns a won level into a star rating kept in the key-value store, and hides the scene's
 * "Pointers" object when a wave starts. Start subscribes to both events and marks the rating as
 * not yet worked out. The first GetStars then fixes it from the remaining life, and later calls
 * return the same number until SetStars runs again.
 */
#include "game/core/vorn_adapter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/key_value_store.h"
#include "engine/time/clock.h"
#include "game/core/game_control.h"
#include "game/core/loading_screen.h"
#include "game/core/vorn.h"

namespace vorn {

void VORNAdapter::VisitFields(eng::FieldVisitor& v) {
  v("minimumLifeFor2Stars", minimumLifeFor2Stars)("minimumLifeFor3Stars", minimumLifeFor3Stars)(
      "loadingScreenController", loadingScreenController)("modalMessage", modalMessage)("modalSprite",
                                                                                        modalSprite);
}

void VORNAdapter::Start() {
  eng::Time::SetTargetFrameRate(60);
  VORN::onGameOverE.Subscribe(this, &VORNAdapter::OnGameOver);
  VORN::onNewWaveE.Subscribe(this, &VORNAdapter::OnNewWave);
  subscribed_ = true;
  stars = -1;
}

void VORNAdapter::OnDestroy() {
  // Start may not have run before destruction, in which case there is nothing to unsubscribe.
  if (!subscribed_) return;
  VORN::onGameOverE.Unsubscribe(this, &VORNAdapter::OnGameOver);
  VORN::onNewWaveE.Unsubscribe(this, &VORNAdapter::OnNewWave);
}

int VORNAdapter::StarsFor(int life, int min2, int min3) {
  // The higher threshold is tested first: with 5 and 10, a life of 7 gives 2 and a life of 3 gives
  // 1.
  if (life >= min3) return 3;
  if (life >= min2) return 2;
  return 1;
}

void VORNAdapter::SetStars() {
  stars = StarsFor(GameControl::GetLife(), minimumLifeFor2Stars, minimumLifeFor3Stars);
}

int VORNAdapter::GetStars() {
  if (stars < 0) SetStars();
  return stars;
}

int VORNAdapter::CurrentStars() {
  if (VORNAdapter* a = Find()) return a->GetStars();
  // Without an adapter the rating uses the default thresholds and is worked out anew on each call.
  return StarsFor(GameControl::GetLife());
}

std::string VORNAdapter::StarKey() {
  std::string key = eng::SceneManager::ActiveName();
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key;
}

void VORNAdapter::OnGameOver(bool playerWon) {
  if (!playerWon) return;
  const int rating = GetStars();
  eng::KeyValueStore& store = eng::Store::Get();
  const std::string key = StarKey();
  // Only a better rating replaces the stored one: a win with 1 star leaves a stored 2 alone.
  if (!store.HasKey(key) || store.GetInt(key) < rating) {
    store.SetInt(key, rating);
    store.Commit();
  }
}

void VORNAdapter::OnNewWave(int /*wave*/) {
  if (pointersClosed) return;
  eng::Scene* scene = gameObject()->scene();
  // The flag is set only once the object is found, so until then each new wave searches again.
  if (eng::GameObject* pointers = scene ? scene->Find("Pointers") : nullptr) {
    pointers->SetActive(false);
    pointersClosed = true;
  }
}

void VORNAdapter::LoadScene(const std::string& scene) {
  LoadingScreenController::Load(loadingScreenController.get(), scene);
}

VORNAdapter* VORNAdapter::Find() {
  eng::Scene* scene = eng::SceneManager::Active();
  eng::GameObject* obj = scene ? scene->Find(kObjectName) : nullptr;
  return obj ? obj->GetComponent<VORNAdapter>() : nullptr;
}

bool VORNAdapter::SceneExists(const std::string& scene) {
  if (scene.empty()) return false;
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing.
  return std::filesystem::is_regular_file(eng::Resources::FilePath("scenes/" + scene + ".json"), ec);
}

}  // namespace vorn
