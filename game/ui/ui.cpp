/*
 * Offers static interface helpers for scaling, pointer tests, cloning, number text and sprites,
 * and runs fades of canvas groups. A fade needs a live component to run its routine, so StartFade
 * calls Init, which creates one in the active scene if none is registered. That component's fades_
 * list pairs each group with its running routine, which lets StopFade find and end an earlier fade
 * before a new one starts.
 */
#include "game/ui/ui.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_control.h"

namespace vorn {

void UI::Init() {
  if (instance) return;
  eng::Scene* scene = eng::SceneManager::Active();
  if (!scene) return;
  scene->CreateObject("UI_Utility")->AddComponent<UI>();
}

void UI::Awake() {
  // The first component keeps the role; a later one does not take over the running fades.
  if (!instance) instance = this;
}

void UI::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void UI::ResetStatics() {
  instance = nullptr;
}

float UI::GetScaleReferenceWidth() {
  return UIControl::GetScaleReferenceWidth();
}

float UI::GetScaleFactor() {
  return eng::Canvas::ScaleFactorFor(eng::Input::screenWidth(), GetScaleReferenceWidth());
}

bool UI::IsCursorOnUI(int inputID) {
  // A negative id means the mouse, so while the screen is touched the first finger's id is used
  // instead.
  if (inputID < 0 && eng::Input::touchCount() > 0) inputID = eng::Input::GetTouch(0).fingerId;
  return eng::EventSystem::IsPointerOverGameObject(inputID);
}

eng::GameObject* UI::Clone(eng::GameObject* srcObj, const std::string& name, eng::Vec3 posOffset) {
  if (!srcObj || !srcObj->scene()) return nullptr;
  eng::Transform* srcT = srcObj->transform();
  eng::GameObject* copy = srcObj->scene()->Instantiate(*srcObj, srcT->parent());
  copy->SetName(name.empty() ? srcObj->name() : name);
  eng::Transform* t = copy->transform();
  // The offset is in the parent's local space, since the copy shares the source's parent.
  t->SetLocalPosition(srcT->localPosition() + posOffset);
  t->SetLocalScale(srcT->localScale());
  return copy;
}

eng::Vec3 UI::GetCorner(eng::RectTransform* rectT, int corner) {
  if (!rectT) return eng::Vec3(0);
  // Out-of-range corners take the nearest valid index, so 7 reads corner 3.
  return rectT->GetWorldCorners()[static_cast<std::size_t>(std::clamp(corner, 0, 3))];
}

std::string UI::IntToString(int val) {
  if (val < 1000) return std::to_string(val);
  // The padding keeps zeros after the comma: 1005 becomes "1,005", not "1,5".
  return fmt::format("{},{:03}", val / 1000, val % 1000);
}

void UI::SetSprite(eng::Image* img, const std::string& path) {
  if (!img) return;
  eng::Sprite s;
  s.name = path;
  s.texture = path;
  img->SetSprite(&s);
}

eng::Routine UI::WaitForRealSeconds(float time) {
  co_await eng::WaitRealSeconds(time);
}

void UI::FadeIn(eng::CanvasGroup* cg, float duration, eng::GameObject* obj) {
  StartFade(cg, duration, 0, 1, obj);
}

void UI::FadeOut(eng::CanvasGroup* cg, float duration, eng::GameObject* obj) {
  StartFade(cg, duration, 1, 0, obj);
}

void UI::Fade(eng::CanvasGroup* cg, float duration, float startValue, float endValue) {
  StartFade(cg, duration, startValue, endValue, nullptr);
}

void UI::StartFade(eng::CanvasGroup* cg, float duration, float startValue, float endValue,
                   eng::GameObject* obj) {
  if (!cg) return;
  Init();
  UI* ui = instance.get();
  if (!ui) return;
  // Two routines on one group would both write its alpha each frame, so the old one has to end
  // first.
  StopFade(cg);
  eng::RoutineHandle h = ui->StartRoutine(FadeRoutine(cg, duration, startValue, endValue, obj));
  if (h.IsRunning()) ui->fades_.emplace_back(cg, h);
}

void UI::StopFade(eng::CanvasGroup* cg) {
  UI* ui = instance.get();
  if (!ui) return;
  auto& fades = ui->fades_;
  for (auto& f : fades)
    if (f.first.get() == cg) f.second.Stop();
  // Also drops entries whose group is gone or whose fade has finished, which keeps the list from
  // growing.
  std::erase_if(fades, [cg](auto& f) { return !f.first || f.first.get() == cg || !f.second.IsRunning(); });
}

// Holds references rather than raw pointers, because the group or object may be destroyed while
// the routine waits between frames.
eng::Routine UI::FadeRoutine(eng::Ref<eng::CanvasGroup> cg, float duration, float startValue, float endValue,
                             eng::Ref<eng::GameObject> obj) {
  const float rate = 1 / duration;  // infinite for 0: the end value shows from the next frame
  if (endValue > 0 && obj) obj->SetActive(true);
  float p = 0;
  while (true) {
    if (!cg) co_return;
    cg->alpha = startValue + (endValue - startValue) * std::clamp(p, 0.f, 1.f);
    // Real time keeps fades moving while the game is paused: with a duration of 0.5 the rate is 2,
    // so 0.25 s brings p to 0.5.
    p += eng::Time::unscaledDeltaTime() * rate;
    co_await eng::NextFrame();
    if (!cg) co_return;
    // With a duration of 0, p becomes infinite, or NaN if the frame time is 0 as well; a NaN fails
    // p >= 1 and would loop forever without its own test.
    if (p >= 1 || std::isnan(p)) {
      cg->alpha = endValue;
      // Switched off only at the end, so a fade-out stopped midway leaves the object active.
      if (endValue <= 0 && obj) obj->SetActive(false);
      co_return;
    }
  }
}

}  // namespace vorn
