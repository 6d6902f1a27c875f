// The ability manager: energy (start, regeneration and its cap, gains past it, the cap
// operations), the cleared-wave reward, which abilities come into play and how perks grant
// and replace them, the target selection with its marker and its guard against the selecting
// tap, the readiness re-check when a pick fires, and what a pointer ray designates.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/spawning/wave.h"
#include "game/ui/camera_control.h"
#include "tests/game/abilities/abilities_test.h"

namespace vorn::test {
namespace {

// Drives the manager mainly through its static calls and reads the outcome from its fields, the
// recorded hub events, the popups and the log. Templates go into the catalogue first, because the
// manager builds its list of abilities in play when the level wakes. Tests that need a manager
// without a default marker, or with some abilities barred, build it by hand instead of through
// AbilityLevel. Time moves in steps of 0.02 s, and picks have to wait out a short guard after a
// selection. TargetingTest adds a camera and ground for the checks with pointer rays.
class AbilityManagerTest : public AbilityWorld {};

TEST_F(AbilityManagerTest, EnergyRegeneratesPastOneOnlyUpToTheCapWhileGainsMayPassIt) {
  Template(1);
  Options o;
  o.full = false;
  o.regen = 2;  // 0.04 per step: the cache reaches 1 after 25 steps, passes it at 26
  AbilityLevel(o);
  EXPECT_EQ(AbilityManager::GetRsc(), 0);
  // AbilityLevel has already run two steps. 24 steps of 0.04 make 0.96, still short of a whole
  // point.
  Step(22);  // 24 steps since the start
  EXPECT_EQ(AbilityManager::GetRsc(), 0) << "not credited at or below 1";
  // 28 steps make 1.12, which passes 1 once and so credits a single point.
  Step(4);
  EXPECT_EQ(AbilityManager::GetRsc(), 1);
  EXPECT_EQ(abEvents.energy.back(), 1);

  // Two seconds at 2 per second would bring 4 points; the cap lets one of them in.
  abm->rsc = 99;
  Seconds(2);
  EXPECT_EQ(AbilityManager::GetRsc(), 100) << "up to the cap";
  AbilityManager::GainRsc(15);
  EXPECT_EQ(AbilityManager::GetRsc(), 115) << "a wave bonus passes the cap";
  // Energy above the cap is left alone: it does not grow, and it is not pulled back down either.
  Seconds(2);
  EXPECT_EQ(AbilityManager::GetRsc(), 115) << "and nothing regenerates above it";

  Wave wave;
  wave.abilityRscGainOnCleared = 7;
  wave.Cleared();
  EXPECT_EQ(AbilityManager::GetRsc(), 122) << "a cleared wave pays its energy";
  // 122 of 100: the ratio is not held at 1.
  EXPECT_FLOAT_EQ(AbilityManager::GetRscRatio(), 1.22f);
}

TEST_F(AbilityManagerTest, TheEnergyStartsFullOneFrameAfterCreation) {
  Template(1);
  AbilityLevel();
  EXPECT_EQ(AbilityManager::GetRsc(), 100);
  ASSERT_FALSE(abEvents.energy.empty());
  // The first event already carries the full amount, so a listener hears no lower value before it.
  EXPECT_EQ(abEvents.energy.front(), 100);
  EXPECT_EQ(Ab(0).instanceID, 0) << "initialised with its index";
}

TEST_F(AbilityManagerTest, WithoutADefaultMarkerSelectionWarnsOnceAndGoesOnWithoutOne) {
  Template(1).stats.cooldown = 0;
  // Built by hand because AbilityLevel sets a default marker, the very thing that has to be absent
  // here.
  gc = Control(20);
  Bank({100, 0});
  abm = Building().CreateObject("AbilityManager")->AddComponent<AbilityManager>();
  Wake();
  Step(2);
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning, "no default target marker"));
  AbilityManager::SelectAbility(0);
  EXPECT_TRUE(AbilityManager::InTargetSelectionMode());
  // 12 steps are 0.24 s, enough to get past the guard against the selecting tap.
  Step(12);
  // Index -1 stands for the ability that is waiting for its target.
  AbilityManager::ActivateAbility(-1, eng::Vec3(0));
  EXPECT_EQ(Ab(0).useCount, 1);
  EXPECT_FLOAT_EQ(Ab(0).GetCDRatio(), 1) << "a zero cooldown reads as ready, not as a division by 0";
}

TEST_F(AbilityManagerTest, CapOperationsMoveTheEnergyWithTheCap) {
  Template(1);
  AbilityLevel();
  struct Case {
    int rsc, cap;
    // The manager's cap operations are static, so lambdas without a capture fit a plain function
    // pointer.
    void (*op)();
    int wantRsc, wantCap;
  };
  // A raised cap brings the same amount of energy: 40 + (150 - 100) = 90. Lowering it by an amount
  // only trims what no longer fits: 95 comes down to the new cap of 80, not to 75. Lowering it by
  // a factor takes the lost capacity off the energy: 10 - 50 stops at 0.
  const Case cases[] = {
      {40, 100, [] { AbilityManager::MultiplyRscCap(1.5f); }, 90, 150},
      {95, 100, [] { AbilityManager::ModifyRscCap(-20); }, 80, 80},
      {50, 100, [] { AbilityManager::ModifyRscCap(20); }, 70, 120},
      // A factor below 1 never leaves the energy below empty.
      {10, 100, [] { AbilityManager::MultiplyRscCap(0.5f); }, 0, 50},
      {10, 25, [] { AbilityManager::MultiplyRscCap(0.5f); }, 0, 12},  // 12.5 rounds to 12
  };
  for (const Case& c : cases) {
    // Both fields are written directly, so no case depends on the one before.
    abm->rsc = c.rsc;
    abm->rscCap = c.cap;
    c.op();
    EXPECT_EQ(AbilityManager::GetRsc(), c.wantRsc) << c.rsc << "/" << c.cap;
    EXPECT_EQ(AbilityManager::GetRscCap(), c.wantCap) << c.rsc << "/" << c.cap;
    EXPECT_EQ(abEvents.energy.back(), c.wantRsc);
  }
  // A cap of 0 has to be caught before the division.
  abm->rscCap = 0;
  EXPECT_EQ(AbilityManager::GetRscRatio(), 0) << "no cap, no fraction";
}

TEST_F(AbilityManagerTest, HiddenAndUnavailableAbilitiesStayOutAndPerksGrantOrReplace) {
  Template(1, "A");
  Template(2, "B");
  Template(3, "Hidden").hideInInspector = true;
  Template(4, "Unavailable");
  Template(5, "Replacement").hideInInspector = true;
  gc = Control(20);
  Bank({100, 0});
  // Made by hand because the list of barred ids has to be set before the level wakes, and
  // AbilityLevel creates and wakes the manager in one go.
  abm = Building().CreateObject("AbilityManager")->AddComponent<AbilityManager>();
  abm->unavailablePrefabIDList = {4};
  Wake();
  Step(2);
  // Only A and B remain: two entries are hidden and one is barred.
  ASSERT_EQ(abm->abilityList.size(), 2u);
  EXPECT_EQ(Ab(1).name, "B");

  // A grant brings in a hidden ability; -1 replaces nothing, so it goes to the end and its
  // position becomes its instance id.
  AbilityManager::AddAbility(3, -1);
  ASSERT_EQ(abm->abilityList.size(), 3u);
  EXPECT_EQ(Ab(2).name, "Hidden");
  EXPECT_EQ(Ab(2).instanceID, 2);

  // A mark on another ability, to show that a replacement does not rebuild the whole list.
  Ab(0).useCount = 1;
  // The 2 is a prefab id, not an index: B stands at index 1, and the new ability takes that slot
  // and its instance id.
  AbilityManager::AddAbility(5, 2);  // replaces "B"
  ASSERT_EQ(abm->abilityList.size(), 3u) << "replaced in place";
  EXPECT_EQ(Ab(1).name, "Replacement");
  EXPECT_EQ(Ab(1).instanceID, 1);
  EXPECT_EQ(Ab(0).useCount, 1) << "the others are untouched";

  AbilityManager::AddAbility(1, 42);
  EXPECT_EQ(abm->abilityList.size(), 4u) << "a replace id not in play appends";
  // Appending, replacing and the fallback to appending each raise one event. The pointer recorded
  // for the replacement still matches slot 1 after the later append.
  ASSERT_EQ(abEvents.added.size(), 3u);
  EXPECT_EQ(abEvents.added[1], &Ab(1));

  // Cleared so that the message found below must come from this grant.
  w.log().Clear();
  AbilityManager::AddAbility(77, -1);
  EXPECT_EQ(abm->abilityList.size(), 4u) << "an unknown ability is not granted";
  EXPECT_EQ(abEvents.added.size(), 3u);
  EXPECT_TRUE(w.log().Contains("Invalid prefabID?"));
}

TEST_F(AbilityManagerTest, ThePickThatSelectedDoesNotFireAndGameSpeedDoesNotStretchTheGuard) {
  // Without a cooldown the same ability can fire in both rounds.
  Template(1).stats.cooldown = 0;
  AbilityLevel();
  UnitCreep* c = Creep(eng::Vec3(0));
  // At a scale of 0.001 the 12 steps cover only 0.00024 s of game time, so the second round passes
  // only if the guard runs on real time.
  for (float scale : {1.0f, 0.001f}) {
    SCOPED_TRACE(scale);
    eng::Time::SetTimeScale(scale);
    AbilityManager::SelectAbility(0);
    ASSERT_TRUE(AbilityManager::InTargetSelectionMode());
    AbilityManager::ActivateAbility(-1, eng::Vec3(0));
    EXPECT_TRUE(AbilityManager::InTargetSelectionMode()) << "ignored: the selection stays";
    // The count carries over between the rounds: the second one starts at 1 and ends at 2.
    EXPECT_EQ(Ab(0).useCount, scale == 1 ? 0 : 1);
    Step(12);  // 0.24 s of real time
    AbilityManager::ActivateAbility(-1, eng::Vec3(0));
    EXPECT_FALSE(AbilityManager::InTargetSelectionMode());
    EXPECT_EQ(Ab(0).useCount, scale == 1 ? 1 : 2);
  }
  eng::Time::SetTimeScale(1);
  // The strike lands in a fixed step, so a few are run at normal speed before the hit points are
  // read.
  Step(2);
  EXPECT_LT(c->hp, 100);
  AbilityManager::ActivateAbility(-1, eng::Vec3(0));
  EXPECT_EQ(Ab(0).useCount, 2) << "nothing pending, nothing fires";
}

TEST_F(AbilityManagerTest, APickThatIsNoLongerPaidForIsRefusedWithItsReason) {
  Template(1).cost = 60;
  AbilityLevel();
  AbilityManager::SelectAbility(0);
  // Past the guard, so that the pick is judged on its price and not simply ignored.
  Step(12);
  // The ability was affordable when selected, 60 of 100, but is not when it fires: 50 are left.
  // The refusal also ends the selection.
  AbilityManager::SpendRsc(50);  // spent elsewhere while it waited for its target
  AbilityManager::ActivateAbility(-1, eng::Vec3(0));
  EXPECT_EQ(Ab(0).useCount, 0);
  EXPECT_EQ(AbilityManager::GetRsc(), 50) << "nothing paid, never below 0";
  EXPECT_EQ(events.popups, (std::vector<std::string>{"Insufficient resource"}));
  EXPECT_FALSE(AbilityManager::InTargetSelectionMode());
}

// A camera straight above the origin and ground on the terrain layer.
class TargetingTest : public AbilityManagerTest {
 protected:
  void SetUpLevel() {
    // World points are turned into pixels and back into rays, which needs a known screen size.
    eng::Input::SetScreenSize(1366, 768);
    eng::GameObject* cam = Building().CreateObject("MainCamera");
    cam->transform()->SetPosition(eng::Vec3(0, 20, 0));
    cam->transform()->SetEulerAngles(eng::Vec3(90, 0, 0));
    cam->AddComponent<eng::Camera>();
    eng::GameObject* ground = Building().CreateObject("Ground");
    ground->SetLayer(VORN::GetLayerTerrain());
    // Centred at -0.5 and 1 high, the ground has its top at y = 0, so a ray aimed at a world point
    // with y = 0 meets it right there.
    ground->transform()->SetPosition(eng::Vec3(0, -0.5f, 0));
    ground->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(20, 1, 20));
    // The reference points into the catalogue's vector, and the next Template call may move that
    // vector, so finish with one template before making another.
    Ability& spot = Template(1, "Spot");
    spot.stats.aoeRange = 1.5f;
    own = Building().CreateObject("OwnMarker");
    spot.tgtSelectIndicator = own;
    Template(2, "Needs a creep").requireUnitAsTarget = true;
    Ability& tower = Template(3, "Needs a tower");
    tower.requireUnitAsTarget = true;
    tower.targetType = Ability::_TargetType::Friendly;
    // Comes last: the abilities are in play from here on, at index 0 for the spot, 1 for the creep
    // and 2 for the tower.
    AbilityLevel();
  }
  // The pointer's ray at the screen point of a world point, as the interface makes it.
  static eng::Ray Pointer(const eng::Vec3& world) {
    eng::Camera* cam = CameraControl::GetMainCam();
    return cam->ScreenPointToRay(cam->WorldToScreenPoint(world));
  }
  eng::GameObject* own = nullptr;
};

TEST_F(TargetingTest, TheRayFindsGroundOrTheUnitTheAbilityNeeds) {
  SetUpLevel();
  UnitCreep* creep = Creep(eng::Vec3(3, 0, 3));
  // A unit's child collider counts as the unit; a creep-layer body of no unit does not.
  eng::GameObject* part = w.scene().CreateObject("Shield", creep->transform());
  // On the creep layer and above the creep's centre, so the ray from overhead can meet this
  // collider; the result must still name the creep it hangs on.
  part->SetLayer(VORN::GetLayerCreep());
  part->transform()->SetLocalPosition(eng::Vec3(0, 0.5f, 0));
  part->AddComponent<eng::SphereCollider>()->SetRadius(0.3f);
  eng::GameObject* stray = w.scene().CreateObject("Stray");
  stray->SetLayer(VORN::GetLayerCreep());
  stray->transform()->SetPosition(eng::Vec3(-3, 0, -3));
  stray->AddComponent<eng::SphereCollider>()->SetRadius(0.3f);

  struct Case {
    const char* what;
    int idx;
    eng::Vec3 at;
    bool valid;
    bool unit;
  };
  const Case cases[] = {
      {"ground for a spot", 0, eng::Vec3(1, 0, 2), true, false},
      {"a creep for a spot ability is ground under it", 0, eng::Vec3(3, 0, 3), true, false},
      {"ground for a unit ability", 1, eng::Vec3(1, 0, 2), false, false},
      {"the creep", 1, eng::Vec3(3, 0, 3), true, true},
      {"a body of no unit", 1, eng::Vec3(-3, 0, -3), false, false},
      {"no creep for a tower ability", 2, eng::Vec3(3, 0, 3), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TargetingInfo info = AbilityManager::OnCursorDown(Pointer(c.at), c.idx);
    EXPECT_EQ(info.valid, c.valid);
    EXPECT_EQ(info.tgtUnit.get() != nullptr, c.unit);
    if (c.unit) {
      EXPECT_EQ(info.tgtUnit.get(), creep);
    }
    // The position is compared for ground picks; for unit picks the unit itself is what counts.
    if (!c.unit && c.valid) {
      EXPECT_NEAR(info.pos.x, c.at.x, 1e-3);
    }
  }
  // The index -1 is refused while nothing is selected and accepted once SelectAbility has made an
  // ability pending.
  EXPECT_FALSE(AbilityManager::OnCursorDown(Pointer(eng::Vec3(0)), -1).valid) << "nothing pending";
  AbilityManager::SelectAbility(1);
  EXPECT_TRUE(AbilityManager::OnCursorDown(Pointer(eng::Vec3(3, 0, 3)), -1).valid) << "-1 is the pending one";
  // Off the ground: nothing hit.
  EXPECT_FALSE(AbilityManager::OnCursorDown(Pointer(eng::Vec3(40, 0, 0)), 0).valid);
}

TEST_F(TargetingTest, TheMarkerFollowsThePointerScaledToTheRadiusAndHidesOnClear) {
  SetUpLevel();
  AbilityManager::SelectAbility(0);
  eng::GameObject* marker = abm->activeTgtSelectIndicator.get();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_NE(marker, own) << "the ability's copy of its own marker";
  EXPECT_NE(marker, abm->tgtSelectIndicator.get()) << "not the default";
  // The authored radius of 1.5 becomes the marker's scale.
  EXPECT_FLOAT_EQ(marker->transform()->localScale().x, 1.5f);
  const eng::Vec3 at = CameraControl::GetMainCam()->WorldToScreenPoint(eng::Vec3(2, 0, -1));
  eng::Input::InjectMousePosition(eng::Vec2(at.x, at.y));
  // The marker moves in the manager's frame, not when the pointer position is set, so one step is
  // needed.
  Step(1);
  EXPECT_NEAR(marker->transform()->position().x, 2, 1e-3);
  EXPECT_NEAR(marker->transform()->position().z, -1, 1e-3);
  AbilityManager::ClearSelect();
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_EQ(AbilityManager::GetPendingTargetAbilityIndex(), -1);
}

}  // namespace
}  // namespace vorn::test
