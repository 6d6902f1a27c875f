#pragma once
// The visible shot that carries an attack from a unit to its target: a projectile (straight or
// arcing, homing or flying to the ground spot under the target), a beam, a delayed effect at
// the target, or a lightning bolt drawn as a jagged line. Copies come from the object pool and
// go back to it when they land; every launch sets the run-time fields again, so a copy can be
// launched any number of times.
//
// A shot in flight loses its target when the target is destroyed or has been taken from the
// pool again for a new life (its instanceID changed): a homing shot then finishes at the last
// known point and deals nothing.

#include <optional>
#include <span>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/units/attack_info.h"
#include "game/units/unit.h"
#include "game/units/visual_object.h"

namespace eng {
class LineRenderer;
class TrailRenderer;
}  // namespace eng

namespace vorn {

class ShootObject : public eng::Behaviour {
  ENG_COMPONENT(ShootObject)

 public:
  enum class _Type { Projectile, Beam, Effect, Lightning };

  // Lightning bolts never take more segments than this, whatever the authored lengths.
  static constexpr int kMaxLightningSegments = 100;

  _Type type = _Type::Projectile;

  // Projectile.
  float speed = 10;
  float elevation = 2;     // peak height of the arc at full range
  float falloffRange = 1;  // distance over which the arc grows from none to full
  bool smartShoot = true;  // homing; otherwise it flies to the ground spot under the target

  std::vector<eng::Ref<eng::TrailRenderer>> trailList;  // cleared on every activation

  // Lightning.
  std::vector<eng::Ref<eng::LineRenderer>> lightningRenderers;
  float arcLength = 0.5f;  // longest segment
  float arcVariation = 1;  // shortest segment as a fraction of arcLength
  float lightningInaccuracy = 0.5f;
  float timeOfZap = 0.25f;   // seconds shown before it hits
  float randomRange = 1.5f;  // range of the random bend components
  float lightningWidth = 0.15f;
  float maxLgtDist = 1.5f;  // this close to the end, the last segment goes straight to it

  // Beam.
  std::vector<eng::Ref<eng::LineRenderer>> lines;
  float beamDuration = 0.5f;
  float startWidth = 0.25f;  // width multiplier at launch, shrinking to 0

  // Effect.
  float effectDuration = 0.5f;

  bool attachToShootPoint = false;
  float aimCooldown = 0;  // seconds the firing unit stops aiming after releasing this shot
  VisualObject effectShoot;
  VisualObject effectHit;
  eng::AssetRef<eng::AudioClip> shootSound;
  eng::AssetRef<eng::AudioClip> hitSound;

  // Set at each launch.
  eng::Ref<Unit> tgtUnit;
  float tgtRadius = 0;  // distance from the target point at which the shot counts as arrived
  eng::Vec3 targetPos{0};
  std::optional<AttackInfo> attackInfo;  // none: a shot that deals nothing
  double shootTime = 0;
  eng::Ref<eng::Transform> shootPoint;

  void VisitFields(eng::FieldVisitor& v) override;
  // A projectile's speed above 0 (one at 0 never lands), at most kMaxSpeed; times not negative;
  // a lightning bolt's segments longer than 0.
  void CheckFields(eng::FieldCheck& check) override;
  static constexpr float kMaxSpeed = 10000;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Launch carrying an attack; back to the pool at once when the attack has no target.
  void InitShoot(const AttackInfo& aInfo, eng::Transform* shootP);
  // Launch of a shot that deals nothing.
  void InitShoot(Unit* tUnit, eng::Transform* shootP);

  // Launch pitch in degrees for a turret firing this shot from sPos at tPos (negative =
  // upward); 0 for every type but Projectile, and for a zero distance.
  float GetElevationAngle(const eng::Vec3& sPos, const eng::Vec3& tPos) const;

  eng::Vec3 GetPos() const;
  eng::Quat GetRot() const;

  // Inspection (tests, tools).
  bool IsShot() const { return shot; }
  bool HasHit() const { return hit; }
  float GetEta() const { return eta; }
  float GetEffElevation() const { return effElevation; }
  float GetZapTimer() const { return zapTimer; }

 protected:
  CreationPtr<eng::GameObject> thisObj;
  CreationPtr<eng::Transform> thisT;

 private:
  void Launch(Unit* t);
  // The arc of a flight over distance d, 0 (no arc) to 1 (full elevation).
  float ArcFactor(float d) const;
  // The point on the target's radius facing the shot.
  eng::Vec3 EdgePoint() const;
  bool TargetLost() const;
  void UpdateProjectile(float dt, double now);
  void UpdateBeam(double now);
  void UpdateLightning(float dt);
  void DrawBolt(eng::LineRenderer& line, const eng::Vec3& from, const eng::Vec3& to);
  eng::Vec3 Randomize(const eng::Vec3& v, float deviation) const;
  void Hit(const eng::Vec3& hitPos);
  void HitToGround(const eng::Vec3& hitPos);
  void Land(const eng::Vec3& hitPos, bool onGround);

  float eta = 1;
  float effElevation = 1;
  eng::Vec3 offsetPos{0};
  float zapTimer = 0;
  int tgtInstanceID = -1;  // the target's life this shot was launched at
  bool shot = false;
  bool hit = false;
  // Hidden in flight with the unit it hangs from (a beam on a creep that died): the flight is
  // over, and the copy goes back to the pool when it shows again.
  bool abandoned_ = false;
};

std::span<const char* const> EnumNames(ShootObject::_Type*);

}  // namespace vorn
