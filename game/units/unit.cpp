/*
 * Holds what towers and creeps have in common: set-up, checks of authored data, the fixed step,
 * effective stats and animation. Awake prepares the stat blocks, shoot points, neutral effect
 * totals and animator that the rest relies on. Each fixed step then runs effects, shield and
 * health changes, cooldowns and, for turrets, targeting and attack, in that order. The stat
 * getters combine the current level's block with the effect totals and the perks at each call, so
 * a change of level or effect shows at the next read.
 */
#include "game/units/unit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/math.h"
#include "engine/render/animator.h"
#include "engine/time/clock.h"
#include "game/content/content_check.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/effect_db.h"
#include "game/units/shoot_object.h"

namespace vorn {

// The array is static because the returned span only points at it. The same holds for the two
// functions below.
std::span<const char* const> EnumNames(Unit::_TargetGroup*) {
  static const char* const names[] = {"All", "Ground", "Air"};
  return names;
}

std::span<const char* const> EnumNames(Unit::_UnitType*) {
  static const char* const names[] = {"Tower", "Creep"};
  return names;
}

std::span<const char* const> EnumNames(Unit::_TargetMode*) {
  static const char* const names[] = {"NearestToDestination", "NearestToSelf", "MostHP", "LeastHP", "Random"};
  return names;
}

// Besides authored settings this covers run-time state such as hp, sh, the cooldowns and
// instanceID.
void Unit::VisitFields(eng::FieldVisitor& v) {
  v("resetTargetOnAttack", resetTargetOnAttack)("prefabID", prefabID)("instanceID", instanceID)(
      "unitName", unitName)("icon", icon)("desp", desp)("canBeAttacked", canBeAttacked)(
      "canBeTargeted", canBeTargeted)("unitRadius", unitRadius)("targetPoint", targetPoint);
  v("hp", hp)("sh", sh)("shStagger", shStagger)("cooldown", cooldown)("cooldownAOE", cooldownAOE)(
      "cooldownMine", cooldownMine)("cooldownRsc", cooldownRsc)("level", level)("statsList", statsList)(
      "effectImmunityList", effectImmunityList);
  v("shootObject", shootObject)("shootPoint", shootPoint)("shootPointSpacing", shootPointSpacing)(
      "shootEffObj_AOE", shootEffObj_AOE)("shootEffObj_Resource", shootEffObj_Resource)(
      "shootEffObj_Mine", shootEffObj_Mine)("shootEffectDuration", shootEffectDuration);
  v("turretPivot", turretPivot)("barrelPivot", barrelPivot)("aimInXAxis", aimInXAxis)(
      "snapAiming", snapAiming)("aimSpeed", aimSpeed)("targetMode", targetMode)(
      "targetCountPerAttack", targetCountPerAttack)("useLOSTargeting", useLOSTargeting)(
      "targetingFov", targetingFov)("targetingDir", targetingDir);
  v("animatorT", animatorT)("clipIdle", clipIdle)("clipHit", clipHit)("clipDestroyed", clipDestroyed)(
      "clipAttack", clipAttack)("animationAttackDelay", animationAttackDelay)("clipMove", clipMove)(
      "clipSpawn", clipSpawn)("clipDestination", clipDestination)("clipConstruct", clipConstruct)(
      "clipDeconstruct", clipDeconstruct);
}

void Unit::CheckFields(eng::FieldCheck& check) {
  if (statsList.empty()) {
    check.Error("statsList", "is empty; a unit needs a block for each level (using one of defaults)");
    // A default block is added after the error so that the loop and the level check below have
    // something to work on.
    statsList.emplace_back();
  }
  Stats::Uses use;
  // These conditions must stay equal to those in Awake, or a value would be repaired at run time
  // without being reported here, or the reverse.
  use.cooldown = IsTurret() || IsAOE() || IsResource() || IsSpawner();  // as Awake repairs them
  use.hit = IsTurret() || IsAOE() || IsMine();
  use.aoe = IsAOE();
  use.mine = IsMine();
  use.rsc = IsResource();
  for (std::size_t i = 0; i < statsList.size(); ++i)
    statsList[i].CheckUnitLevel(check, "statsList/" + std::to_string(i) + "/", use);
  // A level counts from 0: with three blocks, 0 to 2 are valid.
  check.Index("level", level, statsList.size(), "its statsList");
  content_check::EffectIDs(check, "effectImmunityList", effectImmunityList);
  check.Within("unitRadius", unitRadius, 0, kMaxUnitRadius, 0.25f);
  if (IsTurret()) check.Within("targetCountPerAttack", targetCountPerAttack, 1, kMaxTargetsPerAttack, 1);
  if (IsTurret() && !shootObject) check.Error("shootObject", "is none; a turret needs a shot to attack with");
  // Pointers to the unit's own clips, each with a path prefix ending in a slash, as for the stat
  // blocks.
  const std::pair<const char*, eng::AnimationClip*> clips[] = {{"clipIdle/", &clipIdle},
                                                               {"clipHit/", &clipHit},
                                                               {"clipDestroyed/", &clipDestroyed},
                                                               {"clipAttack/", &clipAttack},
                                                               {"clipMove/", &clipMove},
                                                               {"clipSpawn/", &clipSpawn},
                                                               {"clipDestination/", &clipDestination},
                                                               {"clipConstruct/", &clipConstruct},
                                                               {"clipDeconstruct/", &clipDeconstruct}};
  for (const auto& [at, clip] : clips) clip->CheckFields(check, at);
}

// ---- creation and the fixed step

void Unit::Awake() {
  thisT = transform();
  thisObj = gameObject();
  NoteRadius();

  // Comes before the repair loop, so that the added default block is verified and gets its
  // resource lists fitted.
  if (statsList.empty()) statsList.emplace_back();
  const bool checkCD = IsTurret() || IsAOE() || IsResource() || IsSpawner();
  const bool checkHit = IsTurret() || IsAOE() || IsMine();
  for (Stats& s : statsList) s.VerifyBaseStats(true, checkCD, checkHit);

  // Dead entries go first, so that a list of only dead entries still fires from the unit.
  std::erase_if(shootPoint, [](const eng::Ref<eng::Transform>& p) { return !p; });
  // From here on there is at least one shoot point.
  if (shootPoint.empty()) shootPoint.emplace_back(transform());

  // The neutral totals, deltas at 0 and factors at 1, make the getters return the base value:
  // (base + 0) * 1. They must be set before a getter is called.
  activeEffectMod = Effect();
  activeEffectMod.SetAsModifier(true);
  activeEffectMul = Effect();
  activeEffectMul.SetAsMultiplier(true);

  if (IsTurret()) targetCountPerAttack = std::max(1, targetCountPerAttack);
  // A unit that snaps, or has no pivot to turn, counts as aimed from the start and has no turning
  // to wait for.
  aimed = snapAiming || !turretPivot;
  // The rest pose is read from the pivots as authored, so this has to happen before anything turns
  // them.
  if (turretPivot) turretDefaultRot = turretPivot->localRotation();
  if (barrelPivot) barrelDefaultRot = barrelPivot->localRotation();

  InitAnimation();
}

// Only a tower starts itself from here; a creep gets no Init by this route.
void Unit::Start() {
  if (IsTower()) StartRoutine(InitOnNextFrame());
}

// Suspends once, so Init runs in the frame after Start and not inside it.
eng::Routine Unit::InitOnNextFrame() {
  co_await eng::NextFrame();
  Init();
}

void Unit::FixedUpdate() {
  NoteRadius();  // a radius changed at run time widens the range queries from the next one
  UnitFixedStep(eng::Time::fixedDeltaTime());
}

// The early returns set what each state stops. A preview, a paused game or one not yet started
// stops everything; construction stops regeneration, drains, cooldowns and attacks; a stun stops
// only cooldowns and attacks, so a stunned unit still regenerates and can still be drained to
// death.
void Unit::UnitFixedStep(float dt) {
  if (IsPreview() || !GameControl::HasGameStarted() || GameControl::IsGamePaused()) return;

  // Effects count down first, also on a stunned unit or one in construction.
  IterateEffect();

  if (!InConstruction() && !IsDestroyed()) {
    // The shield starts to regenerate in the same step in which the stagger runs out.
    if (shStagger > 0) shStagger -= dt;
    // Not capped: one step's regeneration may end a little above the full shield.
    if (shStagger <= 0 && sh < GetFullSH()) sh += GetSHRegen() * dt;
    // The effects' shield rate ignores both the stagger and the full-shield test above.
    sh += GetEffSHRate() * dt;

    const float r = GetEffHPRate();
    if (r > 0) {
      hp += r * dt;  // not capped at full either
    } else if (r < 0) {
      // A drain takes the shield first.
      float d = -r * dt;
      // Example: a rate of -10 with dt 0.02 drains 0.2. A shield of 0.5 absorbs it all and drops
      // to 0.3; a shield of 0.05 is used up and the other 0.15 comes off hp.
      if (sh > 0 && d < sh) {
        sh -= d;
        d = 0;
      } else if (sh > 0) {
        d -= sh;
        sh = 0;
      }
      if (d != 0) {
        hp -= d;
        if (hp <= 0) {
          // The return keeps a unit that has just died from going on to its cooldowns and an
          // attack.
          Destroyed(true, true);
          return;
        }
      }
    }
  }

  if (IsStunned() || InConstruction() || IsDestroyed()) return;

  // A cooldown may end slightly below 0, for example 0.01 less a dt of 0.02, so code that asks
  // whether it has run out must test for 0 or less.
  if (cooldown > 0) cooldown -= dt;
  if (cooldownAOE > 0) cooldownAOE -= dt;
  if (cooldownMine > 0) cooldownMine -= dt;
  const bool betweenWaves = SpawnManager::IsBetweenWaves();
  // Production stands still between waves, while the other cooldowns go on.
  if (cooldownRsc > 0 && !betweenWaves) cooldownRsc -= dt;

  if (IsTurret()) {
    // Scanning comes first so that the attack works with the target as it is in this step.
    ScanForTarget();
    Attack();
  }
}

// Heading in degrees from 0 up to 360, measured from +z towards +x: facing +x gives 90, and facing
// -x gives -90, which wraps to 270. A forward that points straight up or down has no heading and
// gives 0.
float Unit::GetMoveAngle() const {
  const eng::Vec3 f = GetT()->forward();
  if (f.x == 0 && f.z == 0) return 0;
  return eng::math::Repeat(eng::math::Atan2(f.x, f.z) * eng::kRad2Deg, 360.0f);
}

// ---- effective stats

namespace {

// The getter macro builds the names of these three functions by pasting its last argument after
// "Clamp", so renaming one means changing the stat list as well.
float ClampNone(float v) {
  return v;
}
float ClampAtLeast0(float v) {
  return std::max(0.0f, v);
}
float ClampZeroToOne(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// The level is clamped into the list, so level 5 with three blocks reads the last one. Without
// blocks the shared default is returned, which holds the defaults of Stats (hp 5, for one) and not
// zeros. The reference points into statsList and does not survive a change to the list's size.
const Stats& Unit::CurrentStats() const {
  static const Stats kNone;
  if (statsList.empty()) return kNone;
  const int i = std::clamp(level, 0, static_cast<int>(statsList.size()) - 1);
  return statsList[static_cast<std::size_t>(i)];
}

// Makes three getters for each stat. Deltas of effects and perks are added to the base first, then
// both factors multiply the sum, and the clamp comes last. Base 10 with deltas 2 and 3 and factors
// 1.5 and 2 gives (10 + 5) * 3 = 45. The 0 and 1 handed to the perk queries are the neutral
// values.
#define VORN_DEFINE_STAT_GETTER(G, field, M, perk, clamp)                                        \
  float Unit::GetMod##M() const {                                                                \
    return activeEffectMod.stats.field + UnitPerkQuery::GetMod(UnitPerkStat::perk, prefabID, 0); \
  }                                                                                              \
  float Unit::GetMul##M() const {                                                                \
    return activeEffectMul.stats.field * UnitPerkQuery::GetMul(UnitPerkStat::perk, prefabID, 1); \
  }                                                                                              \
  float Unit::Get##G() const {                                                                   \
    return Clamp##clamp((CurrentStats().field + GetMod##M()) * GetMul##M());                     \
  }
VORN_UNIT_STAT_GETTERS(VORN_DEFINE_STAT_GETTER)
#undef VORN_DEFINE_STAT_GETTER

float Unit::GetModSpeed() const {
  // Speed is written out by hand because it takes no perk part; GetSpeed has a creep factor
  // instead, and no clamp.
  return activeEffectMod.stats.speed;
}
float Unit::GetMulSpeed() const {
  return activeEffectMul.stats.speed;
}
float Unit::GetSpeed() const {
  return (CurrentStats().speed + GetModSpeed()) * GetMulSpeed() * GetCreepSpeedMul();
}

// Can exceed 1, since regeneration is not capped at full. A full value of 0 gives 0 instead of a
// division by zero.
float Unit::GetHPRatio() const {
  const float full = GetFullHP();
  return full > 0 ? hp / full : 0;
}

float Unit::GetSHRatio() const {
  const float full = GetFullSH();
  return full > 0 ? sh / full : 0;
}

// Looks at the level's own value only; effects and perks play no part in it.
bool Unit::GetImmunedToCrit() const {
  return CurrentStats().critReduc == std::numeric_limits<float>::infinity();
}

// Works on a copy, so the level's block stays as authored. The order is that of the stat getters,
// deltas before factors: 10 with +2 and a factor of 1.5 yields 18, not 17.
std::vector<float> Unit::GetRscGain() const {
  std::vector<float> list = CurrentStats().rscGain;
  RscManager::ApplyModifier(list, activeEffectMod.stats.rscGain);
  RscManager::ApplyModifier(list, UnitPerkQuery::GetModRscGain(prefabID));
  RscManager::ApplyMultiplier(list, activeEffectMul.stats.rscGain);
  RscManager::ApplyMultiplier(list, UnitPerkQuery::GetMulRscGain(prefabID));
  return list;
}

// A unit hidden in the hierarchy counts as destroyed whatever its hp, which covers one that has
// been switched off.
bool Unit::IsDestroyed() const {
  return hp <= 0 || !GetObj()->activeInHierarchy();
}

eng::Vec3 Unit::GetPos() const {
  return GetT()->position();
}

eng::Vec3 Unit::GetTargetPoint() const {
  return targetPoint ? targetPoint->position() : GetPos();
}

std::string Unit::GetStatsDescription() const {
  using eng::math::FormatGeneral;
  return "Damage: " + FormatGeneral(GetDamageMin()) + "-" + FormatGeneral(GetDamageMax()) +
         "\nCooldown: " + FormatGeneral(GetCooldown()) + "s\n";
}

// ---- animation

eng::Animator* Unit::GetAnimator() const {
  return animator.get();
}

// The animator is dropped first, so a unit without one ends with null, and the animation methods
// below then do nothing.
void Unit::InitAnimation() {
  animator = nullptr;
  if (!animatorT) return;
  animator = animatorT->gameObject()->GetComponent<eng::Animator>();
  if (!animator) return;
  // The names on the left must match the placeholder clips in the animator controller, as they are
  // how a clip finds its place.
  const std::pair<const char*, const eng::AnimationClip*> roles[] = {
      {"DummyIdle", &clipIdle},
      {"DummyHit", &clipHit},
      {"DummyAttack", &clipAttack},
      {"DummyDestroyed", &clipDestroyed},
      {"DummyMove", &clipMove},
      {"DummySpawn", &clipSpawn},
      {"DummyDestination", &clipDestination},
      {"DummyConstruct", &clipConstruct},
      {"DummyDeconstruct", &clipDeconstruct},
  };
  // A role without a clip keeps the controller's placeholder.
  for (const auto& [placeholder, clip] : roles)
    if (HasClip(*clip)) animator->OverrideClip(placeholder, *clip);
  RandomiseOffset();
}

// So that identical units do not move in step.
void Unit::RandomiseOffset() {
  if (animator && animator->HasParameter("Offset", eng::AnimatorParameterType::Float))
    animator->SetFloat("Offset", eng::Random::Value());
}

// A controller without the parameter simply does not animate that event.
void Unit::SetAnimTrigger(const char* name) {
  // Uses the animator without a null check, as SetAnimBool does, so callers must test it first.
  if (animator->HasParameter(name, eng::AnimatorParameterType::Trigger)) animator->SetTrigger(name);
}

void Unit::SetAnimBool(const char* name, bool value) {
  if (animator->HasParameter(name, eng::AnimatorParameterType::Bool)) animator->SetBool(name, value);
}

void Unit::AnimPlayMove(float speed) {
  if (animator && animator->HasParameter("Speed", eng::AnimatorParameterType::Float))
    animator->SetFloat("Speed", speed);
}

void Unit::AnimPlayHit() {
  if (animator && HasClip(clipHit)) SetAnimTrigger("Hit");
}

// Returns how long the clip runs, so that the caller can wait for it; 0 means there is nothing to
// wait for.
float Unit::AnimPlayDestroyed() {
  if (!animator || !HasClip(clipDestroyed)) return 0;
  SetAnimBool("Destroyed", true);
  return clipDestroyed.length;
}

float Unit::AnimPlayAttack() {
  if (!animator) return 0;
  if (HasClip(clipAttack)) SetAnimTrigger("Attack");
  // The delay applies even when there is no attack clip; only a unit without an animator gets 0.
  return animationAttackDelay;
}

void Unit::AnimPlaySpawn() {
  if (!animator) return;
  // Drawn anew at each spawn, so a unit used again does not keep its earlier offset.
  RandomiseOffset();
  if (HasClip(clipSpawn)) SetAnimTrigger("Spawn");
}

float Unit::AnimPlayDestination() {
  if (!animator || !HasClip(clipDestination)) return 0;
  // A bool stays set, unlike a trigger, until AnimReset clears it.
  SetAnimBool("Destination", true);
  return clipDestination.length;
}

void Unit::AnimPlayConstruct() {
  if (animator && HasClip(clipConstruct)) SetAnimTrigger("Construct");
}

void Unit::AnimPlayDeconstruct() {
  if (animator && HasClip(clipDeconstruct)) SetAnimTrigger("Deconstruct");
}

// Without this a unit used again would still have the end states of its previous life set. The
// triggers are left alone, and an animator that is not yet initialised is skipped.
void Unit::AnimReset() {
  if (!animator || !animator->isInitialized()) return;
  SetAnimBool("Destroyed", false);
  SetAnimBool("Destination", false);
}

}  // namespace vorn
