/*
 * Builds the level map from stored progress and wires the menu's buttons; a second small component
 * leads back to a named scene. Start sets the listeners, matches the sound buttons to the stored
 * volume and calls FillMap, which turns CollectWon's list into a plan through PlanMap and makes
 * the banners from it. CollectWon and PlanMap are static and touch no scene objects, so the map's
 * rules can run on plain data. The two components meet in the store: Leave writes the open-map key
 * and the menu's Start consumes it.
 */
#include "game/frontend/main_menu.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/key_value_store.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/core/loading_screen.h"
#include "game/core/vorn_adapter.h"
#include "game/ui/ui_modal.h"
#include "game/ui/ui_screen.h"

namespace vorn {

void MainMenuController::VisitFields(eng::FieldVisitor& v) {
  v("startButton", startButton)("musicOn", musicOn)("musicOff", musicOff)("homeButton", homeButton)(
      "perkButton", perkButton)("perkMenuScene", perkMenuScene)("mapMenu", mapMenu)(
      "audioSource", audioSource)("levelButtonClickedSound", levelButtonClickedSound)(
      "levelMapButtons", levelMapButtons)("finishedLevel1Star", finishedLevel1Star)(
      "finishedLevel2Star", finishedLevel2Star)("finishedLevel3Star", finishedLevel3Star)(
      "unfinishedLevel", unfinishedLevel)("inDevelopmentBanner", inDevelopmentBanner)(
      "lockedLevel", lockedLevel)("inDevelopmentLevel", inDevelopmentLevel)("exitModal", exitModal)(
      "loadingScreenController", loadingScreenController);
}

std::vector<MainMenuController::LevelSuccessInfo> MainMenuController::CollectWon(
    const eng::KeyValueStore& store) {
  std::vector<LevelSuccessInfo> won;
  // Each possible key is probed in turn, so gaps are kept and the order is ascending: keys for
  // levels 1 and 3 give two entries. The key's presence marks the win, and its value is the star
  // count.
  for (int n = 1; n <= kMaxLevel; ++n) {
    const std::string key = LevelScene(n);
    if (store.HasKey(key)) won.push_back({n, store.GetInt(key)});
  }
  return won;
}

std::vector<MainMenuController::SlotPlan> MainMenuController::PlanMap(
    const std::vector<LevelSuccessInfo>& won, int slotCount, int inDevelopmentLevel,
    const std::function<bool(int)>& exists, int* highestPlayable) {
  std::vector<SlotPlan> plan;
  int highestWon = 0;
  for (const LevelSuccessInfo& w : won) {
    const Banner b = w.star == 1   ? Banner::Finished1Star
                     : w.star == 2 ? Banner::Finished2Star
                                   : Banner::Finished3Star;
    // A won level keeps its stars when its scene is missing, but cannot be clicked.
    plan.push_back({w.level, b, exists(w.level)});
    highestWon = std::max(highestWon, w.level);
  }
  // The next level; slots whose scene is missing are not yet available and passed over.
  int next = highestWon + 1;
  // Example: level 1 won, five slots, no slot in development, scenes 1, 3 and 4 present. Slot 2 is
  // passed over, slot 3 becomes Unfinished and the highest playable, slot 4 is Locked and slot 5
  // InDevelopment.
  while (next <= slotCount && next != inDevelopmentLevel && !exists(next))
    plan.push_back({next++, Banner::InDevelopment, false});
  // Past the slots there is nothing to play: the highest playable is then the one after the
  // highest won, as without missing scenes.
  int highest = highestWon + 1;
  if (next <= slotCount) {
    // Unlike a missing scene, inDevelopmentLevel stops the search: its slot cannot be clicked, and
    // later slots that have a scene are locked.
    const bool playable = next != inDevelopmentLevel && exists(next);
    plan.push_back({next, playable ? Banner::Unfinished : Banner::InDevelopment, playable});
    highest = next;
  }
  for (int k = next + 1; k <= slotCount; ++k)
    plan.push_back({k, exists(k) ? Banner::Locked : Banner::InDevelopment, false});
  if (highestPlayable) *highestPlayable = highest;
  return plan;
}

void MainMenuController::Start() {
  eng::Time::SetTargetFrameRate(60);
  eng::Application::SetSleepTimeoutNever(true);

  if (startButton) startButton->onClick.SetListener([this] { OpenMap(); });
  if (homeButton) homeButton->onClick.SetListener([this] { CloseMap(); });
  if (musicOn) musicOn->onClick.SetListener([this] { SetSound(false); });
  if (musicOff) musicOff->onClick.SetListener([this] { SetSound(true); });
  if (perkButton) perkButton->onClick.SetListener([this] { LoadScene(perkMenuScene); });

  const float volume = AudioManager::GetVolumeSFX();
  eng::AudioListener::SetVolume(volume);
  // Each button stands for the current state, not for the action: musicOn is visible while sound
  // is on, and its click turns sound off.
  if (musicOn) musicOn->gameObject()->SetActive(volume != 0);
  if (musicOff) musicOff->gameObject()->SetActive(volume == 0);

  // Has to come before the scroll test at the end of Start, because it sets highestPlayable_.
  FillMap();

  eng::KeyValueStore& store = eng::Store::Get();
  // Only the key's presence is tested. Deleting it and committing limits the request to one visit.
  if (store.HasKey(kOpenMapKey)) {
    OpenMap();
    store.DeleteKey(kOpenMapKey);
    store.Commit();
  }
  // The map's second screen holds the middle levels.
  if (highestPlayable_ >= 4 && highestPlayable_ <= 10 && levelMapButtons)
    if (eng::RectTransform* r = eng::RectTransform::Of(levelMapButtons.get())) r->SetAnchoredPosition({0, 0});
}

void MainMenuController::Update() {
  if (!eng::Input::GetKeyDown(eng::KeyCode::Escape)) return;
  // An open window (the exit confirmation itself) answers the key first.
  if (UIScreen::HandleBack() || !exitModal) return;
  // The field is typed as UIScreen, so the cast finds out whether the window has UIExitModal's own
  // Show; another kind of screen is faded in through the base call.
  if (auto* exit = dynamic_cast<UIExitModal*>(exitModal.get()))
    exit->Show();
  else
    exitModal->_Show(UIScreen::kFadeDuration);
}

int MainMenuController::SlotCount() const {
  if (!levelMapButtons) return 0;
  // Counting stops at the first missing name, so slots must be numbered without gaps: Level1,
  // Level2 and Level4 count as 2.
  int n = 0;
  while (levelMapButtons->transform()->Find("Level" + std::to_string(n + 1))) ++n;
  return n;
}

eng::GameObject* MainMenuController::BannerTemplate(Banner b) const {
  switch (b) {
    case Banner::Finished1Star:
      return finishedLevel1Star.get();
    case Banner::Finished2Star:
      return finishedLevel2Star.get();
    case Banner::Finished3Star:
      return finishedLevel3Star.get();
    case Banner::Unfinished:
      return unfinishedLevel.get();
    case Banner::InDevelopment:
      return inDevelopmentBanner.get();
    case Banner::Locked:
      return lockedLevel.get();
  }
  return nullptr;
}

void MainMenuController::FillMap() {
  const auto exists = [](int level) { return VORNAdapter::SceneExists(LevelScene(level)); };
  const std::vector<SlotPlan> plan =
      PlanMap(CollectWon(eng::Store::Get()), SlotCount(), inDevelopmentLevel, exists, &highestPlayable_);
  eng::Scene* scene = gameObject()->scene();
  for (const SlotPlan& slot : plan) {
    eng::GameObject* tmpl = BannerTemplate(slot.banner);
    // An unset template costs only this slot its banner; the rest of the map is still filled.
    if (!tmpl || !scene) continue;
    eng::Transform* parent =
        levelMapButtons ? levelMapButtons->transform()->Find("Level" + std::to_string(slot.level)) : nullptr;
    eng::GameObject* banner = scene->Instantiate(*tmpl, parent);
    if (!banner) continue;
    banner->SetName(tmpl->name());  // the banner's kind, as the template names it
    if (eng::Transform* t = banner->transform()->Find("Text"))
      if (auto* label = t->gameObject()->GetComponent<eng::Text>()) label->text = std::to_string(slot.level);
    if (auto* button = banner->GetComponent<eng::Button>()) {
      button->interactable = slot.clickable;
      // The level is captured by value because the plan is gone by the time a click arrives.
      if (slot.clickable) button->onClick.SetListener([this, level = slot.level] { OnLevelClicked(level); });
    }
    banners_.emplace_back(slot.level, banner);
  }
}

void MainMenuController::OnLevelClicked(int level) {
  if (audioSource && levelButtonClickedSound) {
    audioSource->clip = levelButtonClickedSound;
    audioSource->Play();
  }
  LoadScene(LevelScene(level));
}

// Switching off and on again gives kSoundOnVolume, not the volume that was set before.
void MainMenuController::SetSound(bool on) {
  AudioManager::SetVolumeSFX(on ? kSoundOnVolume : 0);
  eng::Store::Get().Commit();  // a switch, not a drag: kept at once
  if (musicOn) musicOn->gameObject()->SetActive(on);
  if (musicOff) musicOff->gameObject()->SetActive(!on);
}

bool MainMenuController::SoundOn() const {
  return AudioManager::GetVolumeSFX() != 0;
}

void MainMenuController::OpenMap() {
  if (mapMenu) mapMenu->SetActive(true);
}

void MainMenuController::CloseMap() {
  if (mapMenu) mapMenu->SetActive(false);
}

void MainMenuController::LoadScene(const std::string& scene) {
  LoadingScreenController::Load(loadingScreenController.get(), scene);
}

void Example_PerkMenu_LoadScene::Start() {
  if (eng::Button* b = backButton.get()) b->onClick.SetListener([this] { Leave(); });
}

void Example_PerkMenu_LoadScene::Update() {
  // R works without a backButton, while Escape leaves only when one is assigned.
  if (eng::Input::GetKeyDown(eng::KeyCode::R) || (backButton && eng::Input::GetKeyDown(eng::KeyCode::Escape)))
    Leave();
}

void Example_PerkMenu_LoadScene::Leave() {
  if (sceneToLoad.empty()) return;
  if (openMap) {
    // The key is committed before the scene change so that the menu's Start can find it.
    eng::KeyValueStore& store = eng::Store::Get();
    store.SetString(MainMenuController::kOpenMapKey, "");
    store.Commit();
  }
  eng::SceneManager::LoadScene(sceneToLoad);
}

}  // namespace vorn
