/*
 * Logs the start of a level, then waits for the game-over event to log its end with a result
 * string. The handler is subscribed in Start and removed in OnDestroy, so the event does not call
 * into a destroyed object.
 */
#include "game/frontend/analytics_event_manager.h"

#include <string>

#include "engine/analytics/analytics.h"
#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "game/core/vorn.h"
#include "game/core/vorn_adapter.h"

namespace vorn {

void AnalyticsEventManager::Start() {
  eng::Analytics::LogEvent(eng::Analytics::kLevelStart,
                           {{eng::Analytics::kLevelName, eng::SceneManager::ActiveName()}});
  VORN::onGameOverE.Subscribe(this, &AnalyticsEventManager::OnGameOver);
  subscribed_ = true;
}

void AnalyticsEventManager::OnDestroy() {
  // The flag is still false when Start never ran, and then there is nothing to remove.
  if (subscribed_) VORN::onGameOverE.Unsubscribe(this, &AnalyticsEventManager::OnGameOver);
}

void AnalyticsEventManager::OnGameOver(bool playerWon) {
  std::string success = "0";
  if (playerWon) {
    if (!VORNAdapter::Find())
      eng::Log::Warning(
          "AnalyticsEventManager: no level adapter on a \"VORN\" object; rating the win by the life left");
    success = std::to_string(VORNAdapter::CurrentStars());
  }
  eng::Analytics::LogEvent(
      eng::Analytics::kLevelEnd,
      {{eng::Analytics::kLevelName, eng::SceneManager::ActiveName()}, {eng::Analytics::kSuccess, success}});
}

}  // namespace vorn
