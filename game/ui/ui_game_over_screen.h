#pragma once
// The end of a level: "Level Completed " with the star rating of the play, or "Game Over" with
// a skull; continue (on a win only), restart and main menu. It does not pause the game; while
// it is open the Back key does nothing.
//
// Authored fields (object references): "lbGameOverMsg", "buttonContinue", "buttonRestart",
// "buttonMainMenu", "skull", "oneStar", "twoStars", "threeStars".

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/ui/ui_object.h"
#include "game/ui/ui_screen.h"

namespace eng {
class Text;
}

namespace vorn {

class UIGameOverScreen : public UIScreen {
  ENG_COMPONENT(UIGameOverScreen)

 public:
  eng::Ref<eng::Text> lbGameOverMsg;
  UIButton buttonContinue;
  UIButton buttonRestart;
  UIButton buttonMainMenu;
  eng::Ref<eng::GameObject> skull;
  eng::Ref<eng::GameObject> oneStar;
  eng::Ref<eng::GameObject> twoStars;
  eng::Ref<eng::GameObject> threeStars;

  static inline eng::Ref<UIGameOverScreen> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Show(bool playerWon);
  static void Hide();
  static bool IsActive();

  static void ResetStatics() { instance = nullptr; }

 private:
  void _ShowResult(bool playerWon);
  bool shown_ = false;
};

}  // namespace vorn
