#pragma once
// Message windows. UIModal shows the level's opening message (from the level adapter on the
// "VORN" object) and the tutorials' scripted messages; UIExitModal asks whether to quit.
// Both are modals (Back closes them); the opening message and exit confirmation pause, a
// scripted message pauses when asked to. Closing a message window raises PopupModalClosed on
// the hub every time (the tutorials wait for it).
//
// UIModal authored fields: "title", "textMessage" (texts), "image", "button" (the OK button).
// UIExitModal: "yesButton", "noButton".

#include <string>

#include "engine/scene/component.h"
#include "game/ui/ui_screen.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace vorn {

class UIModal : public UIScreen {
  ENG_COMPONENT(UIModal)

 public:
  eng::Ref<eng::Text> title;
  eng::Ref<eng::Text> textMessage;
  eng::Ref<eng::Image> image;
  eng::Ref<eng::Button> button;
  bool resumeTime = false;

  static inline eng::Ref<UIModal> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // A scripted message; stopTime pauses the game until it is closed.
  static void ShowModal(const std::string& titleTxt, const std::string& text, const std::string& sprite,
                        bool stopTime);
  static void HideTrainingModal();
  static bool IsShown();

  // The OK button: closes the window the way it was opened.
  void OkButtonButtonClicked();

  static void ResetStatics() { instance = nullptr; }

 protected:
  bool OnBack() override;

 private:
  void ShowOpening(const std::string& text, const std::string& sprite);
  void Close();
  void SetContent(const std::string& titleTxt, const std::string& text, const std::string& sprite);
  bool training_ = false;  // a scripted message is shown
};

class UIExitModal : public UIScreen {
  ENG_COMPONENT(UIExitModal)

 public:
  eng::Ref<eng::Button> yesButton;
  eng::Ref<eng::Button> noButton;

  static inline eng::Ref<UIExitModal> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Show();
  void Hide();

  static void ResetStatics() { instance = nullptr; }

 protected:
  bool OnBack() override;
};

}  // namespace vorn
