#pragma once
// A rectangle filled with a colour, or with a sprite (engine/render/sprite.h) tinted by the
// colour. preserveAspect fits the sprite's rectangle shape (a sprite with a zero rectangle,
// i.e. the whole texture, has no known shape here and is stretched). Filled images draw only
// a fillAmount fraction of themselves (cooldown wipes, bars).

#include <span>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace eng {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
std::span<const char* const> EnumNames(ImageType*);
std::span<const char* const> EnumNames(FillMethod*);

class Image final : public Graphic {
  ENG_COMPONENT(Image)

 public:
  Sprite sprite;  // empty: plain colour
  bool preserveAspect = false;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top,
  // 3 left (where the sweep starts).
  int fillOrigin = 0;
  bool fillClockwise = true;

  void VisitFields(FieldVisitor& v) override;

  void SetSprite(const Sprite* s) { sprite = s ? *s : Sprite{}; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = math::Clamp01(f); }

  // Where the image is drawn in local space: the rectangle, shrunk to the sprite's aspect
  // (around the pivot) with preserveAspect.
  Rect DrawRect() const;
  // For Filled images with a horizontal or vertical fill, the part of DrawRect drawn, and which
  // part of the sprite goes there (u0, v0, u1, v1 as fractions of the sprite's rectangle); the
  // whole of both otherwise (radial fills are the renderer's: it reads fillAmount).
  Rect FilledRect() const;
  Vec4 FilledFraction() const;

 private:
  float fillAmount_ = 1;
};

}  // namespace eng
