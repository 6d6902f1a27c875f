/*
 * Works out where an image is drawn and which part of its sprite goes there. FilledRect cuts the
 * fill out of DrawRect's result and FilledFraction makes the same cut in sprite fractions, so the
 * two must change together or the sprite is distorted.
 */
#include "engine/ui/image.h"

namespace eng {

std::span<const char* const> EnumNames(ImageType*) {
  static const char* const n[] = {"Simple", "Filled"};
  return n;
}
std::span<const char* const> EnumNames(FillMethod*) {
  static const char* const n[] = {"Horizontal", "Vertical", "Radial360"};
  return n;
}

void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v("sprite", sprite)("preserveAspect", preserveAspect)("imageType", imageType)("fillMethod", fillMethod)(
      "fillOrigin", fillOrigin)("fillClockwise", fillClockwise)("fillAmount", fillAmount_);
}

Rect Image::DrawRect() const {
  const RectTransform* rt = rectTransform();
  Rect r = rt->rect();
  const Vec2 spriteSize(sprite.rect.z, sprite.rect.w);
  if (!preserveAspect || sprite.empty() || spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 ||
      r.height <= 0)
    return r;
  const float spriteAspect = spriteSize.x / spriteSize.y;
  const Vec2 pivot = rt->pivot();
  // A rectangle wider than the sprite keeps its height. A 200 x 100 rectangle with a square sprite
  // gets w = 100, and a pivot of 0.5 moves x by 50.
  if (r.width / r.height > spriteAspect) {
    const float w = r.height * spriteAspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    const float h = r.width / spriteAspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

Rect Image::FilledRect() const {
  Rect r = DrawRect();
  if (imageType != ImageType::Filled || fillMethod == FillMethod::Radial360) return r;
  // Clamped here too, because VisitFields hands out the field directly, past SetFillAmount.
  const float f = math::Clamp01(fillAmount_);
  if (fillMethod == FillMethod::Horizontal) {
    const float w = r.width * f;
    if (fillOrigin == 1) r.x += r.width - w;
    r.width = w;
  } else {
    const float h = r.height * f;
    if (fillOrigin == 1) r.y += r.height - h;
    r.height = h;
  }
  return r;
}

Vec4 Image::FilledFraction() const {
  Vec4 uv(0, 0, 1, 1);
  if (imageType != ImageType::Filled || fillMethod == FillMethod::Radial360) return uv;
  const float f = math::Clamp01(fillAmount_);
  if (fillMethod == FillMethod::Horizontal) {
    const float w = (uv.z - uv.x) * f;
    // At f = 0.25, origin 1 keeps u from 0.75 to 1; other values keep 0 to 0.25.
    if (fillOrigin == 1)
      uv.x = uv.z - w;
    else
      uv.z = uv.x + w;
  } else {
    const float h = (uv.w - uv.y) * f;
    if (fillOrigin == 1)
      uv.y = uv.w - h;
    else
      uv.w = uv.y + h;
  }
  return uv;
}

}  // namespace eng
