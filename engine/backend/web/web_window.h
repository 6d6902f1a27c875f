#pragma once
// The browser's canvas as the game's window: a WebGL2 context for the GL renderer, and the
// page's touch, mouse and key events fed to eng::Input as the desktop window feeds it (y
// flipped to a bottom-left origin, in drawing-buffer pixels). Every finger of a touch screen
// is a touch of its own, so pinch and twist work. The canvas's drawing buffer follows its
// size on the page times the device pixel ratio, checked every frame. The first touch, click
// or key also wakes the page's audio, which browsers keep silent until the user acts.

#include <memory>
#include <string>

#include "engine/app/platform.h"
#include "engine/input/key_code.h"
#include "engine/math/math.h"

namespace eng {

class WebWindow final : public Window {
 public:
  // nullptr with *error set when the page has no such canvas or no WebGL2.
  static std::unique_ptr<WebWindow> Create(const std::string& canvasSelector, std::string* error);
  ~WebWindow() override;

  bool ShouldClose() const override { return closeRequested_; }
  void PollEvents() override;
  void SwapBuffers() override {}  // the browser shows the frame when the frame callback returns
  int framebufferWidth() const override { return width_; }
  int framebufferHeight() const override { return height_; }
  void SetTitle(const std::string& title) override;
  void RequestClose() override { closeRequested_ = true; }

  // A point on the canvas in CSS pixels from its top-left corner, in drawing-buffer pixels
  // from the bottom-left.
  Vec2 ToScreen(double cssX, double cssY) const;
  const std::string& selector() const { return selector_; }

 private:
  explicit WebWindow(std::string selector) : selector_(std::move(selector)) {}
  void FollowPageSize();
  void InstallCallbacks();

  std::string selector_;
  int context_ = 0;
  int width_ = 1;
  int height_ = 1;
  double cssWidth_ = 1;
  double cssHeight_ = 1;
  bool closeRequested_ = false;
};

// The engine key for a KeyboardEvent.code ("KeyA", "Digit1", "Escape", "ArrowUp", ...).
KeyCode KeyFromDomCode(const std::string& code);
// Lets the page's audio play: call from inside a user's event.
void WakeWebAudio();

std::unique_ptr<Window> CreateWebWindow(const std::string& canvasSelector, std::string* error);

}  // namespace eng
