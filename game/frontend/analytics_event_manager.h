#pragma once
// Reports every play of a level to the analytics sink: a level-start event on the level's
// first frame (the level's scene name), and a level-end event at the game over with the
// level name and the result, "1" to "3" stars for a win (the level adapter's rating) or "0"
// for a loss. A restarted level is a new play and reports a new start.

#include "engine/scene/component.h"

namespace vorn {

class AnalyticsEventManager : public eng::Behaviour {
  ENG_COMPONENT(AnalyticsEventManager)

 public:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnGameOver(bool playerWon);
  bool subscribed_ = false;
};

}  // namespace vorn
