#pragma once
// Moving textures on a renderer's material: a flip-book over a grid of tiles
// (AnimateTiledTexture, on game time) and a steady scroll (ScrollingUVs, e.g. a river).
// A tile count of 0 or less plays as 1 (said once).

#include <string>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/time/routine.h"

namespace vorn {

class AnimateTiledTexture : public eng::Behaviour {
  ENG_COMPONENT(AnimateTiledTexture)

 public:
  int columns = 2;
  int rows = 2;
  float framesPerSecond = 10;
  int index = 0;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  eng::Routine Flip();
};

class ScrollingUVs : public eng::Behaviour {
  ENG_COMPONENT(ScrollingUVs)

 public:
  int materialIndex = 0;  // renderers here have one material: only 0 is drawn
  eng::Vec2 uvAnimationRate{1, 0};
  std::string textureName = "_MainTex";
  bool ScrollBump = true;
  std::string bumpName = "_BumpMap";
  eng::Vec2 uvOffset{0};

  void VisitFields(eng::FieldVisitor& v) override;
  void LateUpdate() override;
};

}  // namespace vorn
