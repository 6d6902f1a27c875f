#pragma once
// The level's link to the front end, on the scene object named "VORN": rates a win with 1 to
// 3 stars from the life left and keeps the best rating per level in the store ("level" + the
// level number, from the scene name in lower case), loads scenes through the loading screen
// for the game control, carries the level's opening message for the message window, and hides
// the level's hint pointers (a scene object "Pointers") once the first wave starts.
//
// Authored fields: "minimumLifeFor2Stars", "minimumLifeFor3Stars", "loadingScreenController"
// (may be unset: scenes then load directly), "modalMessage", "modalSprite" (a texture path).

#include <string>

#include "engine/scene/component.h"

namespace vorn {

class LoadingScreenController;

class VORNAdapter : public eng::Behaviour {
  ENG_COMPONENT(VORNAdapter)

 public:
  static constexpr const char* kObjectName = "VORN";
  static constexpr int kDefaultLifeFor2Stars = 7;
  static constexpr int kDefaultLifeFor3Stars = 15;

  int minimumLifeFor2Stars = kDefaultLifeFor2Stars;
  int minimumLifeFor3Stars = kDefaultLifeFor3Stars;
  eng::Ref<LoadingScreenController> loadingScreenController;
  std::string modalMessage;
  std::string modalSprite;
  int stars = -1;
  bool pointersClosed = false;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

  // The rating of this play, computed from the current life on first use.
  int GetStars();
  void SetStars();
  // Through the loading screen when there is one.
  void LoadScene(const std::string& scene);

  // The adapter of the active scene's "VORN" object, or nullptr.
  static VORNAdapter* Find();
  // 3 at or above min3, 2 at or above min2, else 1.
  static int StarsFor(int life, int min2 = kDefaultLifeFor2Stars, int min3 = kDefaultLifeFor3Stars);
  // The rating of this play: the adapter's, or the default rule on the current life without one.
  static int CurrentStars();
  // The store key of the active scene's rating ("level2").
  static std::string StarKey();
  // A scene of that name is in the asset folder.
  static bool SceneExists(const std::string& scene);

 private:
  void OnGameOver(bool playerWon);
  void OnNewWave(int wave);
  bool subscribed_ = false;
};

}  // namespace vorn
