#include "game/ui/ui_placement.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/ui/ui_ability_button.h"
#include "game/ui/ui_hud.h"
#include "game/ui/ui_hud_button.h"

namespace vorn {

namespace {

bool Inside(const eng::Rect& box, const eng::Rect& bounds) {
  constexpr float kSlack = 0.01f;
  return box.x >= bounds.x - kSlack && box.y >= bounds.y - kSlack &&
         box.x + box.width <= bounds.x + bounds.width + kSlack &&
         box.y + box.height <= bounds.y + bounds.height + kSlack;
}

// v moved so that [v, v + len] lies in [lo, hi] (at lo when it cannot).
float ClampSpan(float v, float len, float lo, float hi) {
  return std::max(lo, std::min(v, hi - len));
}

// Shown unless an opacity group on the way up has faded it out.
bool Visible(const eng::GameObject* go) {
  for (const eng::Transform* t = go->transform(); t; t = t->parent())
    if (const auto* cg = t->gameObject()->GetComponent<eng::CanvasGroup>(); cg && cg->alpha <= 0)
      return false;
  return true;
}

}  // namespace

float UIPlacement::OverlapArea(const eng::Rect& a, const eng::Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

bool UIPlacement::Overlap(const eng::Rect& a, const eng::Rect& b) {
  return OverlapArea(a, b) > 0;
}

eng::Rect UIPlacement::Union(const eng::Rect& a, const eng::Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return eng::Rect{x0, y0, x1 - x0, y1 - y0};
}

eng::Rect UIPlacement::WorldRect(eng::RectTransform* r) {
  if (!r) return {};
  const auto c = r->GetWorldCorners();
  const float x0 = std::min(c[0].x, c[2].x), y0 = std::min(c[0].y, c[2].y);
  return eng::Rect{x0, y0, std::max(c[0].x, c[2].x) - x0, std::max(c[0].y, c[2].y) - y0};
}

eng::Rect UIPlacement::ScreenRect(const eng::GameObject* onCanvas) {
  eng::Canvas* canvas = onCanvas ? eng::Canvas::RootCanvasOf(onCanvas) : nullptr;
  return canvas ? WorldRect(eng::RectTransform::Of(canvas->gameObject())) : eng::Rect{};
}

eng::Vec2 UIPlacement::Beside(eng::Vec2 size, const eng::Rect& around, std::span<const eng::Rect> avoid,
                              const eng::Rect& bounds, float gap) {
  const eng::Vec2 c = around.center();
  const float y = ClampSpan(c.y - size.y / 2, size.y, bounds.y, bounds.y + bounds.height);
  const float x = ClampSpan(c.x - size.x / 2, size.x, bounds.x, bounds.x + bounds.width);
  const eng::Vec2 right(around.x + around.width + gap, y), left(around.x - gap - size.x, y);
  const bool rightFirst = c.x < bounds.center().x;
  const eng::Vec2 sides[] = {rightFirst ? right : left, rightFirst ? left : right,
                             eng::Vec2(x, around.y - gap - size.y),
                             eng::Vec2(x, around.y + around.height + gap)};
  eng::Vec2 best = sides[0];
  float bestCover = -1;
  for (const eng::Vec2& at : sides) {
    const eng::Rect box{at.x, at.y, size.x, size.y};
    float cover = OverlapArea(box, around);
    for (const eng::Rect& a : avoid) cover += OverlapArea(box, a);
    const bool inside = Inside(box, bounds);
    // Off the screen counts as covering what is cut off.
    if (!inside) cover += size.x * size.y - OverlapArea(box, bounds);
    if (cover <= 0 && inside) return at;
    if (bestCover < 0 || cover < bestCover) {
      best = at;
      bestCover = cover;
    }
  }
  return eng::Vec2(ClampSpan(best.x, size.x, bounds.x, bounds.x + bounds.width),
                   ClampSpan(best.y, size.y, bounds.y, bounds.y + bounds.height));
}

eng::Vec2 UIPlacement::Nudge(const eng::Rect& box, std::span<const eng::Rect> avoid,
                             const eng::Rect& bounds) {
  eng::Vec2 shift(ClampSpan(box.x, box.width, bounds.x, bounds.x + bounds.width) - box.x,
                  ClampSpan(box.y, box.height, bounds.y, bounds.y + bounds.height) - box.y);
  const float middle = bounds.center().y;
  float down = 0, up = 0;
  for (const eng::Rect& a : avoid) {
    const eng::Rect moved{box.x + shift.x, box.y + shift.y, box.width, box.height};
    if (!Overlap(moved, a)) continue;
    if (a.center().y > middle)
      down = std::max(down, moved.y + moved.height - a.y);
    else
      up = std::max(up, a.y + a.height - moved.y);
  }
  shift.y += up - down;
  shift.y = ClampSpan(box.y + shift.y, box.height, bounds.y, bounds.y + bounds.height) - box.y;
  return shift;
}

std::vector<eng::Rect> UIPlacement::ShownRects(std::span<eng::GameObject* const> roots) {
  std::vector<eng::Rect> out;
  for (eng::GameObject* root : roots)
    if (root && root->activeInHierarchy())
      for (eng::Image* img : root->GetComponentsInChildren<eng::Image>())
        if (img->enabled() && Visible(img->gameObject()))
          out.push_back(WorldRect(eng::RectTransform::Of(img->gameObject())));
  return out;
}

std::vector<eng::Rect> UIPlacement::HudRects() {
  std::vector<eng::GameObject*> roots;
  auto add = [&roots](eng::GameObject* go) {
    if (go && std::find(roots.begin(), roots.end(), go) == roots.end()) roots.push_back(go);
  };
  if (UIHUD::instance) add(UIHUD::instance->gameObject());
  for (UIHUDButton* b : eng::FindObjectsOfType<UIHUDButton>()) add(b->gameObject());
  if (UIAbilityButton::instance) add(UIAbilityButton::instance->gameObject());
  return ShownRects(roots);
}

}  // namespace vorn
