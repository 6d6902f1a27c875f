/*
 * Drives the active scene through one frame per call, while the newest Application registers
 * itself and its clock globally so that static calls can reach them.
 */
#include "engine/app/application.h"

#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"

namespace eng {

namespace {
Application* g_current = nullptr;
bool g_sleepNever = false;
}  // namespace

Application::Application() {
  g_current = this;
  Time::SetClock(&clock_);
}

Application::~Application() {
  // An older instance destroyed after a newer one was made must not unhook the newer one's clock.
  if (g_current == this) {
    g_current = nullptr;
    Time::SetClock(nullptr);
  }
}

Application* Application::Current() {
  return g_current;
}
void Application::Quit() {
  if (g_current) g_current->quit_ = true;
}
bool Application::QuitRequested() {
  return g_current && g_current->quit_;
}
void Application::SetSleepTimeoutNever(bool never) {
  g_sleepNever = never;
}

void Application::Frame(double realDt) {
  if (window_) window_->PollEvents();
  Input::BeginFrame();
  clock_.BeginFrame(realDt);
  if (Scene* s = SceneManager::Active()) {
    s->RunPendingStarts();
    // May run several times in a frame or not at all, as the clock decides.
    while (clock_.BeginFixedStep()) {
      s->FixedUpdate();
      clock_.EndFixedStep();
    }
    s->Update();
    s->ResumeRoutines();
    s->LateUpdate();
  }
  for (auto& fn : frameHooks_) fn();
  if (window_) {
    if (render_) {
      if (Scene* s = SceneManager::Active())
        render_->Render(*s, window_->framebufferWidth(), window_->framebufferHeight());
    }
    window_->SwapBuffers();
  }
  // Fetched again because scripts or hooks may have changed the active scene since the updates.
  if (Scene* s = SceneManager::Active()) s->EndOfFrame();
  SceneManager::ProcessPendingLoad();
}

}  // namespace eng
