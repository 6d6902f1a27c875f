/*
 * Answers what drawing and hit testing ask of an element, combining its own colour and flags with
 * its root canvas and enclosing canvas groups.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const {
  return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
  return Canvas::RootCanvasOf(gameObject());
}

Color Graphic::drawColor() const {
  Color c = color;
  c.a *= CanvasGroup::EffectiveAlpha(gameObject());
  return c;
}

bool Graphic::IsRaycastable() const {
  return raycastTarget && isActiveAndEnabled() && CanvasGroup::BlocksRaycasts(gameObject()) &&
         CanvasGroup::EffectiveAlpha(gameObject()) > 0;
}

bool Graphic::ContainsScreenPoint(Vec2 screen) const {
  const Canvas* c = canvas();
  if (!c) return false;
  RectTransform* rt = rectTransform();
  // The point goes from screen pixels to the canvas's world space, then into local space, where
  // the rectangle is defined.
  return rt->rect().Contains(rt->WorldToLocal(c->ScreenToWorldPoint(screen)));
}

}  // namespace eng
