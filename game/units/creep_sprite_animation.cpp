/*
 * Plays a unit's sprite frames according to the direction it moves in. Each Update turns the move
 * angle into one of eight directions, but the picture changes only when the countdown spriteCD
 * runs out, and then comes from that direction's list.
 */
#include "game/units/creep_sprite_animation.h"

#include "engine/time/clock.h"

namespace vorn {

std::span<const char* const> EnumNames(CreepSpriteAnimation::_2DDir*) {
  static const char* const names[] = {"E", "NE", "N", "NW", "W", "SW", "S", "SE"};
  return names;
}

void CreepSpriteAnimation::VisitFields(eng::FieldVisitor& v) {
  v("use2DSprite", use2DSprite)("spriteList_E", spriteList_E)("spriteList_NE", spriteList_NE)(
      "spriteList_N", spriteList_N)("spriteList_NW", spriteList_NW)("spriteList_W", spriteList_W)(
      "spriteList_SW", spriteList_SW)("spriteList_S", spriteList_S)("spriteList_SE", spriteList_SE)(
      "spriteRenderer", spriteRenderer)("spriteFrameRate", spriteFrameRate);
}

void CreepSpriteAnimation::Awake() {
  unit = GetComponent<Unit>();
  // A renderer set in the authored data wins; the one on this object is only the fallback.
  if (!spriteRenderer) spriteRenderer = GetComponent<eng::SpriteRenderer>();
}

// Angle 0 is N and 90 is E, in sectors of 45 degrees that include their upper bound: 67.5 is still
// NE, 68 is E. Whatever lies outside the seven tests is N, such as 10 or 350, but also a negative
// angle.
CreepSpriteAnimation::_2DDir CreepSpriteAnimation::GetDirection(float angle) {
  if (angle > 22.5f && angle <= 67.5f) return _2DDir::NE;
  if (angle > 67.5f && angle <= 112.5f) return _2DDir::E;
  if (angle > 112.5f && angle <= 157.5f) return _2DDir::SE;
  if (angle > 157.5f && angle <= 202.5f) return _2DDir::S;
  if (angle > 202.5f && angle <= 247.5f) return _2DDir::SW;
  if (angle > 247.5f && angle <= 292.5f) return _2DDir::W;
  if (angle > 292.5f && angle <= 337.5f) return _2DDir::NW;
  return _2DDir::N;
}

const std::vector<eng::Sprite>& CreepSpriteAnimation::GetSpriteList(_2DDir dir) const {
  switch (dir) {
    case _2DDir::E:
      return spriteList_E;
    case _2DDir::NE:
      return spriteList_NE;
    case _2DDir::N:
      return spriteList_N;
    case _2DDir::NW:
      return spriteList_NW;
    case _2DDir::W:
      return spriteList_W;
    case _2DDir::SW:
      return spriteList_SW;
    case _2DDir::S:
      return spriteList_S;
    case _2DDir::SE:
      return spriteList_SE;
  }
  return spriteList_E;
}

void CreepSpriteAnimation::Update() {
  if (!spriteRenderer || !unit) return;
  spriteDir = GetDirection(unit->GetMoveAngle());

  spriteCD -= eng::Time::deltaTime();
  if (spriteCD > 0) return;
  // A rate of 10 gives 0.1 seconds per frame. At most one frame advances per Update, however long
  // it took.
  spriteCD = 1 / spriteFrameRate;
  const std::vector<eng::Sprite>& frames = GetSpriteList(spriteDir);
  if (frames.empty()) {  // a direction without frames shows nothing
    spriteIdx = 0;
    spriteRenderer->SetSprite(nullptr);
    return;
  }
  // The index carries over when the direction changes, and the modulo fits it to the new list:
  // after index 7, a list of 4 continues at 0.
  spriteIdx = (spriteIdx + 1) % static_cast<int>(frames.size());
  spriteRenderer->SetSprite(&frames[static_cast<std::size_t>(spriteIdx)]);
}

}  // namespace vorn
