// Preview copies of the buildable towers, and building by dragging a tower onto the field.

#include "engine/assets/resources.h"
#include "engine/render/render_types.h"
#include "tests/game/building/building_test.h"

namespace vorn::test {
namespace {

// These tests cover the hidden preview copies and the drag that turns a new tower into a standing
// one. Field sets up the scene, PointAt moves the pointer, StartDrag brings in a tower, and a
// release either places that same object or discards it with popups. While dragging, TowerManager
// keeps a static selection record in sInfo, which gives the tower its position and tells whether
// that position is valid. Pointer input takes effect in simulation steps, and a guard time around
// a drag's start and drop decides when a release counts, so the order of pressing, waiting and
// releasing matters.
class DragAndDropTest : public BuildingTest {
 protected:
  // Searches inactive children too, since the previews are hidden, and gives an empty string when
  // no renderer or material is found.
  static std::string MaterialOf(const UnitTower* t) {
    const auto* r = t->gameObject()->GetComponentInChildren<eng::MeshRenderer>(true);
    return r && r->sharedMaterial() ? r->sharedMaterial()->name : "";
  }
  static int Gold() { return RscManager::GetResourceList()[0]; }
};

TEST_F(DragAndDropTest, EveryBuildableTowerAndUpgradeHasAnInertHiddenPreview) {
  Field();
  ASSERT_EQ(IDs(TowerManager::GetBuildableList()), (std::vector<int>{kWall, kMine, kTurret, kSolo}));
  auto& samples = TowerManager::GetSampleList();
  // Samples keep the order of the buildable list, so one index names the same tower in both; the
  // tests below rely on the turret being at 2.
  ASSERT_EQ(IDs(samples), IDs(TowerManager::GetBuildableList()));
  ASSERT_EQ(IDs(TowerManager::GetUpgradeTowersList()), (std::vector<int>{kUpgrade}));
  for (const auto* list : {&samples, &TowerManager::GetUpgradeTowersList()}) {
    for (const eng::Ref<UnitTower>& s : *list) {
      SCOPED_TRACE(s->unitName);
      EXPECT_TRUE(s->isPreview);
      EXPECT_FALSE(s->gameObject()->activeSelf());
      EXPECT_EQ(s->gameObject()->layer(), VORN::GetLayerTerrain());
      EXPECT_EQ(s->transform()->parent(), manager->transform());
    }
  }
  // Samples take the transparent variant that exists; upgrade copies keep theirs.
  EXPECT_EQ(MaterialOf(samples[0].get()), "transparent_Stone");
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Info, "------ Stone False"));
  EXPECT_EQ(MaterialOf(TowerManager::GetUpgradeTowersList()[0].get()), "Stone");
  EXPECT_EQ(MaterialOf(wall), "Stone") << "the template is untouched";
  // Looked up by prefabID: sample first, then the upgrade copies, else none.
  EXPECT_EQ(TowerManager::FindFromInstantinatedTowers(kTurret), samples[2].get());
  EXPECT_EQ(TowerManager::FindFromInstantinatedTowers(kUpgrade),
            TowerManager::GetUpgradeTowersList()[0].get());
  EXPECT_EQ(TowerManager::FindFromInstantinatedTowers(99), nullptr);
  // Nothing registered, nothing built, after the previews wake.
  Step(3);
  EXPECT_TRUE(TowerManager::GetActiveTowerList()->empty());
}

TEST_F(DragAndDropTest, TheShippedTowersPreviewSeeThrough) {
  UseRealAssets();
  // Clears the database instance after the switch to real assets and before Towers and Wake, so
  // the test does not go on with one from before.
  Tower_DB::instance.reset();
  Towers(1);
  Wake();
  // Without this check an empty sample list would skip the loop and let the test pass having
  // looked at nothing.
  ASSERT_FALSE(TowerManager::GetSampleList().empty());
  for (const eng::Ref<UnitTower>& s : TowerManager::GetSampleList()) {
    ASSERT_TRUE(s);
    for (const eng::MeshRenderer* r : s->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true)) {
      SCOPED_TRACE(s->unitName + " / " + r->gameObject()->name());
      ASSERT_TRUE(r->sharedMaterial());
      // Searching backwards from position 0 can only match at the very start, which makes this a
      // prefix test.
      EXPECT_EQ(r->sharedMaterial()->name.rfind("transparent_", 0), 0u) << r->sharedMaterial()->name;
      EXPECT_TRUE(r->sharedMaterial()->transparent());
    }
  }
  for (const std::string& e : eng::Resources::Errors()) ADD_FAILURE() << e;
}

TEST_F(DragAndDropTest, UpgradesThatLeadBackMakeOneCopyEach) {
  Catalogue();
  // These links must be in place before Wake, which makes the copies. They make kUpgrade reachable
  // from solo as well and lead on from it to the turret. Each ID is copied once, and the turret
  // gets an upgrade copy although it is also a buildable tower with a sample.
  upgrade->upgradeTowerList.emplace_back(turret);
  solo->upgradeTowerList.emplace_back(upgrade);
  Towers(1);
  Wake();
  EXPECT_EQ(IDs(TowerManager::GetUpgradeTowersList()), (std::vector<int>{kUpgrade, kTurret}));
}

TEST_F(DragAndDropTest, ASampleShowsOnTheSelectionAndHides) {
  Field();
  platform->transform()->SetEulerAngles(eng::Vec3(90, 30, 0));
  UnitTower* sample = TowerManager::GetSampleList()[2].get();
  TowerManager::ShowSampleTower(kTurret, InfoAt(NodePos(12)));
  EXPECT_TRUE(sample->gameObject()->activeSelf());
  EXPECT_EQ(sample->GetPos(), NodePos(12));
  // The platform is pitched by 90 degrees to lie flat. Only its turn of 30 degrees about the
  // vertical reaches the sample, which therefore stands upright.
  EXPECT_LT(eng::math::Angle(sample->transform()->rotation(), eng::math::Euler(0, 30, 0)), 0.01f);
  EXPECT_EQ(manager->activeSampleTowerIdx, 2);
  EXPECT_EQ(SelectControl::GetSelectedUnit(), sample);
  EXPECT_EQ(ring->GetActiveUnit(), sample) << "a turret preview shows its range";
  Step(3);
  EXPECT_TRUE(TowerManager::GetActiveTowerList()->empty()) << "a shown sample is no tower";
  TowerManager::HideSampleTower();
  EXPECT_FALSE(sample->gameObject()->activeSelf());
  EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
  // Hiding leaves the index at the last sample shown, so the index alone does not tell whether one
  // is visible.
  EXPECT_EQ(manager->activeSampleTowerIdx, 2);
  // A tower without a sample is refused with a warning, nothing shown.
  TowerManager::ShowSampleTower(kUpgrade, InfoAt(NodePos(12)));
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning, "no preview of tower 4"));
  EXPECT_EQ(manager->activeSampleTowerIdx, 2);
}

TEST_F(DragAndDropTest, TheDraggedTowerFollowsThePointer) {
  Field();
  Standing(wall, 6);
  PointAt(NodePos(12));
  UnitTower* t = StartDrag(turret);
  ASSERT_TRUE(t);
  // The reference turns false once the object is destroyed, which lets the test check the discard
  // at the end without touching a dead pointer.
  const eng::Ref<UnitTower> dragged = t;
  EXPECT_TRUE(t->isPreview);
  EXPECT_TRUE(TowerManager::InDragNDropPhase());
  EXPECT_EQ(TowerManager::GetDragNDropTower(), t);
  EXPECT_EQ(SelectControl::GetSelectedUnit(), t);
  struct Case {
    const char* what;
    eng::Vec3 pointer;
    eng::Vec3 expected;
    bool valid;
  };
  // ScreenToWorldPoint takes z as the distance from the camera, so this is the point 15 units
  // along the view through node 6.
  const eng::Vec3 inFront = Cam()->ScreenToWorldPoint(Screen(NodePos(6)) + eng::Vec3(0, 0, 15));
  const std::vector<Case> cases = {
      {"onto a node", NodePos(12) + eng::Vec3(0.3f, 0, 0.2f), NodePos(12), true},
      {"onto terrain", V(8, -8), V(8, -8), false},
      {"over the occupied node: hovers in front of the camera", NodePos(6), inFront, false},
      {"back onto another node", NodePos(18), NodePos(18), true},
  };
  // The cases share one drag and run in order, so each also proves that the position and validity
  // left by the one before are replaced.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PointAt(c.pointer);
    Step(1);
    EXPECT_NEAR(t->GetPos().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(t->GetPos().z, c.expected.z, 1e-3f);
    EXPECT_EQ(TowerManager::DnDHasValidPos(), c.valid);
  }
  EXPECT_NEAR(inFront.y, 5, 1e-3f) << "15 in front of a camera 20 above";
  // The offset the input controller hands in moves the pick point.
  const eng::Vec3 s12 = Screen(NodePos(12)), s13 = Screen(NodePos(13));
  // The offset is in screen units. Set to the distance between nodes 12 and 13, it makes a pointer
  // resting on 12 pick 13.
  TowerManager::SetDragNDropOffset(eng::Vec2(s13.x - s12.x, s13.y - s12.y));
  PointAt(NodePos(12));
  Step(1);
  EXPECT_NEAR(t->GetPos().x, NodePos(13).x, 1e-3f);
  // The secondary button ends the drag without building.
  eng::Input::InjectMouseButton(1, true);
  Step(1);
  eng::Input::InjectMouseButton(1, false);
  Step(1);
  EXPECT_EQ(TowerManager::GetDragNDropTower(), nullptr);
  EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
  EXPECT_FALSE(dragged) << "discarded";
  EXPECT_EQ(TowerManager::GetActiveTowerList()->size(), 1u);
}

TEST_F(DragAndDropTest, ADropOnAValidNodeBuildsAndPays) {
  Field({25, 0});
  PointAt(NodePos(7));
  // The button goes down before the drag begins, as it does when a tower is pulled off the
  // interface, and the later release is what drops it.
  Press();
  UnitTower* t = TowerManager::CreateDragNDropTower(wall);
  // A release within the guard after the start is not read.
  Release();
  EXPECT_EQ(TowerManager::GetDragNDropTower(), t) << "released in the guard";
  Press();
  // Once the guard has run out, a release is read as the drop; the same release just before left
  // the tower in the drag.
  Seconds(TowerManager::kDnDGuard);
  Release();
  ASSERT_TRUE(t);
  EXPECT_EQ(TowerManager::GetDragNDropTower(), nullptr);
  // The dragged object itself becomes the tower and loses its preview flag, so the pointer from
  // the start of the drag stays good.
  EXPECT_TRUE(Stands(t));
  EXPECT_FALSE(t->isPreview);
  EXPECT_EQ(Node(7)->GetTower(), t);
  EXPECT_EQ(t->buildPlatform.get(), platform);
  EXPECT_EQ(t->GetPos(), NodePos(7));
  EXPECT_EQ(Gold(), 15);
  EXPECT_TRUE(t->InConstruction());
  EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
  EXPECT_TRUE(TowerManager::InDragNDropPhase()) << "the same touch stays the drag's for a moment";
  // The phase outlasts the drop by kDnDGuard although no tower is dragged any more; one step more
  // puts the check clearly past that limit.
  Seconds(TowerManager::kDnDGuard + kStep);
  EXPECT_FALSE(TowerManager::InDragNDropPhase());
  Seconds(1);
  EXPECT_FALSE(t->InConstruction());
  EXPECT_EQ(TowerManager::GetTowerCount(kWall), 1);
  EXPECT_EQ(Gold(), 15) << "paid once";
}

TEST_F(DragAndDropTest, ADropWhereNothingMayBeBuiltIsRefused) {
  Field({100, 0}, 1);
  Standing(wall, 7);
  struct Case {
    const char* what;
    eng::Vec3 at;
    UnitTower* tower;
    // Spent gold is not given back between cases, so the case that spends 95 and leaves less than
    // a wall's price of 10 has to come last. The mine after the loop needs its own 50.
    int spendFirst;  // gold spent before the drag
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"an occupied node", NodePos(7), wall, 0, {"Invalid Build Point"}},
      {"terrain", V(8, -8), wall, 0, {"Invalid Build Point"}},
      {"a node that would cut the route",
       corridor->GetNode(2)->pos,
       wall,
       0,
       {"Invalid Build Point", TowerManager::kRoadSealedMessage}},
      {"a tower the platform does not offer", NodePos(12), turret, 0, {"Invalid Build Point"}},
      {"too little gold", NodePos(12), wall, 95, {"Insufficient Gold"}},
  };
  platform->unavailablePrefabIDList = {kTurret};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RscManager::SpendRsc(std::vector<int>{c.spendFirst, 0});
    const std::size_t standing = TowerManager::GetActiveTowerList()->size();
    const int gold = Gold();
    // Clearing here ties the popups to this case; the comparison below then checks both their
    // number and their order.
    events = {};
    PointAt(c.at);
    Press();
    // Held as a reference because a refused drop destroys the tower, which shows after the next
    // step.
    const eng::Ref<UnitTower> t = StartDrag(c.tower);
    Release();
    EXPECT_EQ(events.popups, c.messages);
    EXPECT_EQ(TowerManager::GetDragNDropTower(), nullptr);
    Step(1);
    EXPECT_FALSE(t) << "the dragged tower is gone";
    EXPECT_EQ(TowerManager::GetActiveTowerList()->size(), standing);
    EXPECT_EQ(Gold(), gold);
  }
  // A mine may go where a wall may not.
  RscManager::GainRsc(std::vector<int>{50, 0});
  // This is the same cell that refused the wall for sealing the route, so only the kind of tower
  // makes the difference.
  PointAt(corridor->GetNode(2)->pos);
  Press();
  UnitTower* m = StartDrag(mine);
  Release();
  EXPECT_TRUE(Stands(m));
  EXPECT_EQ(corridor->GetNode(2)->GetTower(), m);
}

TEST_F(DragAndDropTest, ATouchDragBuildsWhereTheFingerLifts) {
  Field();
  const eng::Vec3 a = Screen(NodePos(0)), b = Screen(NodePos(24));
  eng::Input::InjectTouchBegin(0, eng::Vec2(a.x, a.y));
  Step(1);
  UnitTower* t = StartDrag(wall);
  // Moves the finger along the straight line from node 0 to node 24 in quarters, with a step after
  // each so the drag sees every position; the factor 1 lands exactly on node 24.
  for (float f : {0.25f, 0.5f, 0.75f, 1.0f}) {
    eng::Input::InjectTouchMove(0, eng::Vec2(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f));
    Step(1);
  }
  EXPECT_EQ(t->GetPos(), NodePos(24));
  eng::Input::InjectTouchEnd(0);
  Step(1);
  EXPECT_TRUE(Stands(t));
  EXPECT_EQ(Node(24)->GetTower(), t);
}

TEST_F(DragAndDropTest, ANewDragStartsWithoutTheLastDragsSelection) {
  Field();
  PointAt(NodePos(12));
  StartDrag(wall);
  ASSERT_TRUE(TowerManager::DnDHasValidPos());
  TowerManager::ExitDragNDropPhase();
  // The pointer has not moved. The new drag has no selection until it looks, and then looks
  // although the pointer stands where the last drag left it.
  UnitTower* t = TowerManager::CreateDragNDropTower(turret);
  EXPECT_FALSE(TowerManager::sInfo);
  EXPECT_FALSE(TowerManager::DnDHasValidPos());
  Seconds(TowerManager::kDnDGuard + 2 * kStep);
  EXPECT_EQ(t->GetPos(), NodePos(12)) << "under the pointer without a move";
  EXPECT_TRUE(TowerManager::DnDHasValidPos());
  Press();
  Release();
  ASSERT_TRUE(Stands(t));
  // The next drag over the same spot finds it taken.
  Press();
  const eng::Ref<UnitTower> second = StartDrag(wall);
  EXPECT_FALSE(TowerManager::DnDHasValidPos());
  Release();
  // The list was not cleared during this test, so a single entry also shows that the first drag,
  // given up, and the second, built, raised no popup.
  EXPECT_EQ(events.popups, (std::vector<std::string>{"Invalid Build Point"}));
  EXPECT_EQ(Node(12)->GetTower(), t);
  EXPECT_EQ(TowerManager::GetActiveTowerList()->size(), 1u);
  // The drag selection names this scene's platform and goes with the manager.
  EXPECT_TRUE(TowerManager::sInfo);
  eng::Destroy(manager->gameObject());
  Step(1);
  EXPECT_FALSE(TowerManager::sInfo);
}

TEST_F(DragAndDropTest, TheDropLooksAgainAtTheRoutesInsteadOfTrustingTheHover) {
  // Both rows of the corridor carry the route: one tower in a column still lets creeps by.
  Field({100, 0}, 2);
  NodeTD* low = corridor->GetNode(2);   // middle column, first row
  NodeTD* high = corridor->GetNode(7);  // the same column, second row
  ASSERT_NEAR(low->pos.x, high->pos.x, 1e-4f);
  PointAt(low->pos);
  Press();
  StartDrag(wall);
  ASSERT_TRUE(TowerManager::DnDHasValidPos()) << "the other row is open while hovering";
  // Meanwhile the other row of that column is taken.
  TowerManager::BuildTower(wall, corridor, high->ID, false, false, -1);
  Step(2);
  EXPECT_TRUE(TowerManager::DnDHasValidPos()) << "the hover record is not updated";
  // With the second row taken, a wall in the first would close the whole column. The release works
  // out the routes anew and refuses, although the hover still reads as valid.
  Release();
  EXPECT_EQ(events.popups,
            (std::vector<std::string>{"Invalid Build Point", TowerManager::kRoadSealedMessage}));
  EXPECT_EQ(low->GetTower(), nullptr) << "the route stays open";
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

TEST_F(DragAndDropTest, FreeFormTowersGoWhereTheirFootprintHasRoom) {
  Field({100, 0}, 0, true);
  // Makes one complete drag and returns two answers: whether the position was valid while
  // hovering, and a reference that turns false if the drop discarded the tower. Validity has to be
  // read before the release, because that ends the drag.
  const auto dropAt = [&](UnitTower* tmpl, const eng::Vec3& at) {
    events = {};
    PointAt(at);
    Press();
    const eng::Ref<UnitTower> t = StartDrag(tmpl);
    const bool valid = TowerManager::DnDHasValidPos();
    Release();
    Step(1);
    return std::make_pair(valid, t);
  };
  auto [valid, a] = dropAt(wall, V(6, 6));
  ASSERT_TRUE(valid);
  ASSERT_TRUE(Stands(a.get()));
  EXPECT_NEAR(eng::math::Distance(a->GetPos(), V(6, 6)), 0, 1e-3f);
  // Its own one-node platform, carried by the tower.
  ASSERT_TRUE(a->buildPlatform);
  EXPECT_NE(a->buildPlatform.get(), platform);
  // Being a child of the tower, the platform moves and goes away with it.
  EXPECT_EQ(a->buildPlatform->transform()->parent(), a->transform());
  EXPECT_EQ(a->buildPlatform->GetNode(0)->GetTower(), a.get());
  EXPECT_EQ(Gold(), 90);

  struct Case {
    const char* what;
    UnitTower* tower;
    eng::Vec3 at;
    bool builds;
  };
  // The first tower stands at x = 6, so 6.6 puts the centres 0.6 apart and 7.1 puts them 1.1
  // apart. Order matters: the second solo is refused only because the first has been built by
  // then.
  const std::vector<Case> cases = {
      {"overlapping the first", wall, V(6.6f, 6), false},
      {"just clear of it", wall, V(7.1f, 6), true},
      {"the one tower of a limited type", solo, V(-6, 6), true},
      {"a second of that type", solo, V(-6, -6), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int gold = Gold();
    auto [ok, t] = dropAt(c.tower, c.at);
    EXPECT_EQ(ok, c.builds);
    EXPECT_EQ(static_cast<bool>(t), c.builds);
    EXPECT_EQ(Gold(), c.builds ? gold - 10 : gold);
    if (!c.builds) {
      EXPECT_EQ(events.popups, (std::vector<std::string>{"Invalid Build Point"}));
    }
  }
  // The first wall and the two cases that build make three; the refused ones leave nothing behind.
  EXPECT_EQ(TowerManager::GetActiveTowerList()->size(), 3u);
}

TEST_F(DragAndDropTest, PerksGrantAndSwapPreviewsWithTheirTowers) {
  Field();
  TowerManager::AddBuildable(kUpgrade, -1);  // appended
  TowerManager::AddBuildable(kWall, kMine);  // swapped in at the mine's place
  // The swap changes index 1 in place and the grant lands at index 4, which are the two previews
  // examined below. The same ID may stand in the list twice.
  EXPECT_EQ(IDs(TowerManager::GetBuildableList()),
            (std::vector<int>{kWall, kWall, kTurret, kSolo, kUpgrade}));
  const auto& samples = TowerManager::GetSampleList();
  ASSERT_EQ(IDs(samples), IDs(TowerManager::GetBuildableList()));
  for (int i : {1, 4}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(samples[i]->isPreview);
    EXPECT_FALSE(samples[i]->gameObject()->activeSelf());
  }
  EXPECT_EQ(samples[4]->gameObject()->layer(), VORN::GetLayerTower()) << "a granted preview stays as it is";
  Step(3);
  EXPECT_TRUE(TowerManager::GetActiveTowerList()->empty());
}

TEST_F(DragAndDropTest, TheCameraDoesNotPanByDragWhileATowerIsDragged) {
  Field();
  auto* rig = w.scene().CreateObject("CameraRig")->AddComponent<CameraControl>();
  // Key and edge scrolling are switched off so that the rig is left with dragging as the way to
  // pan under test.
  rig->scrollKey = false;
  rig->scrollCursorOnEdge = false;
  Step(1);
  PointAt(NodePos(7));
  StartDrag(wall);
  Press();
  EXPECT_FALSE(rig->IsDragScrolling());
  Release();
  ASSERT_NE(Node(7)->GetTower(), nullptr);
  // The phase stays on for the guard time after a drop, so the test waits that out before
  // expecting the camera to pan.
  Seconds(TowerManager::kDnDGuard + kStep);
  Press();
  EXPECT_TRUE(rig->IsDragScrolling()) << "back on after the drop";
  Release();
  // And after a drag given up.
  StartDrag(wall);
  TowerManager::ExitDragNDropPhase();
  // After giving up a drag the next press pans at once, with no wait as after the drop.
  Press();
  EXPECT_TRUE(rig->IsDragScrolling());
}

TEST_F(DragAndDropTest, TheGuardFollowsDragsOnly) {
  Field();
  EXPECT_FALSE(TowerManager::InDragNDropPhase()) << "no drag yet";
  TowerManager::CreateDragNDropTower(wall);
  TowerManager::ExitDragNDropPhase();
  // The dragged tower is already gone here, so only the time since the drag began keeps the phase
  // on.
  EXPECT_TRUE(TowerManager::InDragNDropPhase()) << "just started";
  Seconds(TowerManager::kDnDGuard + kStep);
  EXPECT_FALSE(TowerManager::InDragNDropPhase());
}

}  // namespace
}  // namespace vorn::test
