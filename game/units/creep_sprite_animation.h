#pragma once
// The directional sprite animation of a 2D creep: the creep's heading picks one of eight
// frame lists (east, north-east, ... south-east) and the frames of that list play in a loop
// on a sprite renderer.

#include <span>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "game/units/unit.h"

namespace vorn {

class CreepSpriteAnimation : public eng::Behaviour {
  ENG_COMPONENT(CreepSpriteAnimation)

 public:
  enum class _2DDir { E, NE, N, NW, W, SW, S, SE };

  bool use2DSprite = false;  // authored; not read
  std::vector<eng::Sprite> spriteList_E;
  std::vector<eng::Sprite> spriteList_NE;
  std::vector<eng::Sprite> spriteList_N;
  std::vector<eng::Sprite> spriteList_NW;
  std::vector<eng::Sprite> spriteList_W;
  std::vector<eng::Sprite> spriteList_SW;
  std::vector<eng::Sprite> spriteList_S;
  std::vector<eng::Sprite> spriteList_SE;
  eng::Ref<eng::SpriteRenderer> spriteRenderer;  // the creep's own when none
  float spriteFrameRate = 10;                    // frames per second

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  // The frame list for a heading in degrees clockwise from the world's forward axis (0..360):
  // north takes up to 22.5 and above 337.5, each other direction the 45 degrees around it,
  // boundaries going to the direction before (22.5 is north, 67.5 north-east).
  static _2DDir GetDirection(float angle);
  const std::vector<eng::Sprite>& GetSpriteList(_2DDir dir) const;

  _2DDir GetSpriteDir() const { return spriteDir; }
  int GetSpriteIdx() const { return spriteIdx; }

 private:
  CreationRef<Unit> unit;
  float spriteCD = 0;
  int spriteIdx = 0;
  _2DDir spriteDir = _2DDir::E;
};

std::span<const char* const> EnumNames(CreepSpriteAnimation::_2DDir*);

}  // namespace vorn
