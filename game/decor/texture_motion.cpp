/*
 * Moves textures by changing offsets on the renderer's shared material. The flip-book sets its
 * tile scale once in Start and then steps the offset from a routine; the scroll adds to uvOffset
 * in each LateUpdate and writes the sum out. Both skip the write when there is no renderer or
 * material.
 */
#include "game/decor/texture_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/time/clock.h"

namespace vorn {

namespace {
eng::Material* SharedMaterialOf(const eng::Component& c) {
  const eng::Renderer* r = c.GetComponent<eng::Renderer>();
  return r ? r->sharedMaterial() : nullptr;
}
}  // namespace

void AnimateTiledTexture::VisitFields(eng::FieldVisitor& v) {
  v("columns", columns)("rows", rows)("framesPerSecond", framesPerSecond)("index", index);
}

void AnimateTiledTexture::Start() {
  if (columns <= 0 || rows <= 0 || framesPerSecond <= 0) {
    eng::Log::Warning("AnimateTiledTexture on \"" + name() +
                      "\": columns, rows and framesPerSecond must be above 0;"
                      " it plays one tile at 10 frames a second");
    // Must come before Flip starts: it takes a remainder by columns * rows and divides by
    // framesPerSecond, so a zero would break it.
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    if (framesPerSecond <= 0) framesPerSecond = 10;
  }
  if (eng::Material* m = SharedMaterialOf(*this))
    m->SetMainTextureScale(eng::Vec2(1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows)));
  StartRoutine(Flip());
}

eng::Routine AnimateTiledTexture::Flip() {
  for (;;) {
    index = (index + 1) % (columns * rows);
    if (eng::Material* m = SharedMaterialOf(*this)) {
      // With 2 columns and 2 rows, index 3 gives u = 1.5, cut to 0.5, and row 3 / 2 = 1, an offset
      // of 0.5.
      const float u = static_cast<float>(index) / static_cast<float>(columns);
      m->SetMainTextureOffset(
          eng::Vec2(u - std::floor(u), static_cast<float>(index / columns) / static_cast<float>(rows)));
    }
    co_await eng::WaitSeconds(1.0 / framesPerSecond);
  }
}

void ScrollingUVs::VisitFields(eng::FieldVisitor& v) {
  v("materialIndex", materialIndex)("uvAnimationRate", uvAnimationRate)("textureName", textureName)(
      "ScrollBump", ScrollBump)("bumpName", bumpName);
}

void ScrollingUVs::LateUpdate() {
  // Counted even while the renderer is off, so the scroll resumes where it would have been.
  uvOffset += uvAnimationRate * eng::Time::deltaTime();
  eng::Renderer* r = GetComponent<eng::Renderer>();
  if (!r || !r->enabled() || materialIndex != 0) return;
  // The shared material: every renderer that uses it (a whole river) scrolls together.
  eng::Material* m = r->sharedMaterial();
  if (!m) return;
  m->SetTextureOffset(textureName, uvOffset);
  if (ScrollBump) m->SetTextureOffset(bumpName, uvOffset);
}

}  // namespace vorn
