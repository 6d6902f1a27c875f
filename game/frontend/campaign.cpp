#include "game/frontend/campaign.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "game/core/game_control.h"
#include "game/frontend/main_menu.h"
#include "game/spawning/spawn_manager.h"
#include "game/ui/ui_game_over_screen.h"

namespace vorn {

void Campaign::End(Next how, std::string why) {
  next_ = how;
  why_ = std::move(why);
}

bool Campaign::InLevel() {
  return GameControl::instance && !GameControl::IsGameOver();
}

void Campaign::Frame() {
  if (Ended()) return;
  // One click per visit to the menu: the campaign only comes back to it through a level.
  if (InLevel()) clicked_ = false;
  MainMenuController* menu = eng::FindObjectOfType<MainMenuController>();
  // The controller's Start has filled the map by the first frame hook.
  if (!menu || clicked_) return;
  clicked_ = true;
  const int level = menu->HighestPlayableLevel();
  eng::Button* banner = nullptr;
  for (const auto& [n, obj] : menu->Banners())
    if (n == level && obj) banner = obj->GetComponent<eng::Button>();
  if (!banner || !banner->interactable) {
    End(Next::Done, level_ == 0 ? std::string("the map offers no level to play")
                                : "the map offers no level after level" + std::to_string(level_));
    return;
  }
  // The title screen's Play opens the map; after a Continue it is open already.
  if (menu->mapMenu && !menu->mapMenu->activeInHierarchy() && menu->startButton) menu->startButton->Press();
  if (level != level_) losses_ = 0;
  level_ = level;
  banner->Press();
}

Campaign::Next Campaign::AfterLevel() {
  if (Ended()) return next_;
  const std::string scene = eng::SceneManager::ActiveName();
  UIGameOverScreen* screen = UIGameOverScreen::instance.get();
  const bool won = GameControl::HasPlayerWon();
  if (!won && SpawnManager::IsEndlessMode()) {
    End(Next::Done, scene + " is endless: the campaign ends with it");
    return next_;
  }
  if (!won && ++losses_ > kRestarts) {
    End(Next::Failed, scene + " lost " + std::to_string(losses_) + " times in a row");
    return next_;
  }
  UIButton* button = screen ? (won ? &screen->buttonContinue : &screen->buttonRestart) : nullptr;
  if (!screen || !UIGameOverScreen::IsActive() || !button->button) {
    End(Next::Failed, scene + ": no game-over screen with " + (won ? "Continue" : "Restart") + " to press");
    return next_;
  }
  if (won) losses_ = 0;
  button->button->Press();
  return next_;
}

}  // namespace vorn
