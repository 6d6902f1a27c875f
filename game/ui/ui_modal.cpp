/*
 * Runs two modal windows, one for messages and one for confirming a quit. Opening goes through
 * EnterModal and _Show, closing through LeaveModal and _Hide, and IsModalOpen guards the closing
 * paths so that they act on an open window only. For the message window the OK button and Back
 * share one path, which ends in Close and the hub's closed event; the exit window raises no such
 * event.
 */
#include "game/ui/ui_modal.h"

#include "engine/app/application.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/vorn.h"
#include "game/core/vorn_adapter.h"
#include "game/ui/ui.h"

namespace vorn {

void UIModal::VisitFields(eng::FieldVisitor& v) {
  v("title", title)("textMessage", textMessage)("image", image)("button", button);
}

void UIModal::Awake() {
  UIScreen::Awake();
  instance = this;
}

void UIModal::OnDestroy() {
  UIScreen::OnDestroy();
  if (instance.get() == this) instance = nullptr;
}

void UIModal::Start() {
  // A scripted message shown before this first frame stays.
  if (!IsModalOpen()) _Hide(true);
  if (button) button->onClick.SetListener([this] { OkButtonButtonClicked(); });
  // A scripted message that is already open wins: the level's opening message is then skipped, not
  // queued.
  if (IsModalOpen()) return;
  VORNAdapter* adapter = VORNAdapter::Find();
  if (adapter && !adapter->modalMessage.empty()) ShowOpening(adapter->modalMessage, adapter->modalSprite);
}

void UIModal::SetContent(const std::string& titleTxt, const std::string& text, const std::string& sprite) {
  // An empty title keeps the text the label already has, whereas an empty message text does clear
  // its label.
  if (title && !titleTxt.empty()) title->text = titleTxt;
  if (textMessage) textMessage->text = text;
  if (eng::Image* img = image.get()) {
    img->preserveAspect = true;
    img->gameObject()->SetActive(!sprite.empty());
    if (!sprite.empty()) UI::SetSprite(img, sprite);
  }
}

void UIModal::ShowOpening(const std::string& text, const std::string& sprite) {
  training_ = false;
  SetContent("", text, sprite);
  EnterModal(true);
  _Show(false);
}

void UIModal::ShowModal(const std::string& titleTxt, const std::string& text, const std::string& sprite,
                        bool stopTime) {
  UIModal* m = instance.get();
  if (!m) return;
  m->resumeTime = stopTime;
  m->training_ = true;
  m->EnterModal(stopTime);
  m->SetContent(titleTxt, text, sprite);
  m->_Show(false);
}

void UIModal::HideTrainingModal() {
  UIModal* m = instance.get();
  if (!m || !m->IsModalOpen()) return;
  // Cleared before Close, because Close raises the closed event: a handler that opens the next
  // scripted message sets the flag again, and clearing it afterwards would undo that.
  m->training_ = false;
  m->Close();
}

bool UIModal::IsShown() {
  return instance && instance->IsModalOpen();
}

void UIModal::OkButtonButtonClicked() {
  if (!IsModalOpen()) return;
  if (training_) {
    HideTrainingModal();
    return;
  }
  Close();
}

void UIModal::Close() {
  LeaveModal();  // the speed comes back only if this window held the game
  _Hide(false);
  // Raised last for the same reason: hiding after the event would take away a message opened by a
  // handler.
  VORN::PopupModalClosed();
}

bool UIModal::OnBack() {
  OkButtonButtonClicked();
  return true;
}

void UIExitModal::VisitFields(eng::FieldVisitor& v) {
  v("yesButton", yesButton)("noButton", noButton);
}

void UIExitModal::Awake() {
  UIScreen::Awake();
  instance = this;
}

void UIExitModal::OnDestroy() {
  UIScreen::OnDestroy();
  if (instance.get() == this) instance = nullptr;
}

void UIExitModal::Start() {
  if (!IsModalOpen()) _Hide(true);
  if (yesButton) yesButton->onClick.SetListener([] { eng::Application::Quit(); });
  if (noButton) noButton->onClick.SetListener([this] { Hide(); });
}

void UIExitModal::Show() {
  EnterModal(true);
  _Show(false);
}

void UIExitModal::Hide() {
  // Keeps LeaveModal paired with the EnterModal in Show when Hide is called on a closed window.
  if (!IsModalOpen()) return;
  LeaveModal();
  _Hide(false);
}

bool UIExitModal::OnBack() {
  Hide();
  return true;
}

}  // namespace vorn
