#pragma once
// The main menu ("Map"): the title screen with its start, sound and perk buttons, and the
// level map with one banner per level slot: the stars of a won level, the next playable one,
// one not yet available, or locked. Progress is only the store's "level" + n keys (1 to 99);
// the "OpenMap" key, left by a won level's Continue, opens the map at once and is deleted.
//
// A slot's level is playable only when its scene ("level" + n) is in the asset folder: a slot
// without one shows the not-yet-available banner and is passed over when finding the next
// playable level, so a missing level never blocks the ones after it and no banner loads a
// scene that is not there.
//
// Authored fields: the buttons "startButton", "homeButton", "musicOn", "musicOff",
// "perkButton" (opens `perkMenuScene`); "mapMenu" (the map panel), "levelMapButtons" (its
// slots "Level1", "Level2", ...), the banner templates "finishedLevel1Star" ...
// "finishedLevel3Star", "unfinishedLevel", "inDevelopmentBanner", "lockedLevel" (a banner's
// child "Text" gets the level number); "inDevelopmentLevel"; "audioSource" and
// "levelButtonClickedSound" (the click); "exitModal"; "loadingScreenController".

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"

namespace eng {
class AudioSource;
class KeyValueStore;
}  // namespace eng

namespace vorn {

class LoadingScreenController;
class UIScreen;

class MainMenuController : public eng::Behaviour {
  ENG_COMPONENT(MainMenuController)

 public:
  static constexpr const char* kOpenMapKey = "OpenMap";
  static constexpr int kMaxLevel = 99;
  // The stored effect volume the sound switch turns back on to.
  static constexpr float kSoundOnVolume = 0.5f;

  struct LevelSuccessInfo {
    int level = 0;
    int star = 0;
  };
  enum class Banner { Finished1Star, Finished2Star, Finished3Star, Unfinished, InDevelopment, Locked };
  struct SlotPlan {
    int level = 0;
    Banner banner = Banner::Locked;
    bool clickable = false;
  };

  eng::Ref<eng::Button> startButton;
  eng::Ref<eng::Button> musicOn;
  eng::Ref<eng::Button> musicOff;
  eng::Ref<eng::Button> homeButton;
  eng::Ref<eng::Button> perkButton;
  std::string perkMenuScene = "PerkMenu";
  eng::Ref<eng::GameObject> mapMenu;
  eng::Ref<eng::AudioSource> audioSource;
  eng::AssetRef<eng::AudioClip> levelButtonClickedSound;
  eng::Ref<eng::GameObject> levelMapButtons;
  eng::Ref<eng::GameObject> finishedLevel1Star;
  eng::Ref<eng::GameObject> finishedLevel2Star;
  eng::Ref<eng::GameObject> finishedLevel3Star;
  eng::Ref<eng::GameObject> unfinishedLevel;
  eng::Ref<eng::GameObject> inDevelopmentBanner;
  eng::Ref<eng::GameObject> lockedLevel;
  int inDevelopmentLevel = 0;
  eng::Ref<UIScreen> exitModal;
  eng::Ref<LoadingScreenController> loadingScreenController;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  // The won levels in the store, in increasing level number.
  static std::vector<LevelSuccessInfo> CollectWon(const eng::KeyValueStore& store);
  // The banner of every slot 1..slotCount, and of won levels beyond the slots. `exists` tells
  // whether a level's scene is there. *highestPlayable gets the next playable level (0: none).
  static std::vector<SlotPlan> PlanMap(const std::vector<LevelSuccessInfo>& won, int slotCount,
                                       int inDevelopmentLevel, const std::function<bool(int)>& exists,
                                       int* highestPlayable);
  static std::string LevelScene(int level) { return "level" + std::to_string(level); }

  // Sound on or off (stored as effect volume 0.5 or 0).
  void SetSound(bool on);
  bool SoundOn() const;
  void OpenMap();
  void CloseMap();
  // Through the loading screen when there is one.
  void LoadScene(const std::string& scene);
  int HighestPlayableLevel() const { return highestPlayable_; }
  // The banner made in each slot, by level number (tests and tools).
  const std::vector<std::pair<int, eng::Ref<eng::GameObject>>>& Banners() const { return banners_; }

 private:
  void FillMap();
  eng::GameObject* BannerTemplate(Banner b) const;
  void OnLevelClicked(int level);
  int SlotCount() const;

  int highestPlayable_ = 0;
  std::vector<std::pair<int, eng::Ref<eng::GameObject>>> banners_;
};

// The scene-reload shortcut: the R key loads `sceneToLoad` directly (a developer's key; it
// does nothing while the name is empty).
class Example_PerkMenu_LoadScene : public eng::Behaviour {
  ENG_COMPONENT(Example_PerkMenu_LoadScene)

 public:
  std::string sceneToLoad;
  // Optional: a button that leaves to sceneToLoad, as the Back (Escape) key does on a phone.
  eng::Ref<eng::Button> backButton;
  // Leaves the main menu's open-map key first, so that the menu opens on its level map.
  bool openMap = false;
  void VisitFields(eng::FieldVisitor& v) override {
    v("sceneToLoad", sceneToLoad)("backButton", backButton)("openMap", openMap);
  }
  void Start() override;
  void Update() override;

 private:
  void Leave();
};

}  // namespace vorn
