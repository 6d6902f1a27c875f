// The world overlays: health bars following their units and going back to the pool when a unit
// dies, is destroyed or goes back to the object pool; when a bar is hidden; the pools growing;
// floating texts rising and fading with their colours; construction bars; the drop label.
// The screen is half the reference width, so a missing interface scale shows as a position off
// by a factor of two.

#include <gtest/gtest.h>

#include "engine/time/clock.h"
#include "engine/ui/slider.h"
#include "game/core/object_pool_manager.h"
#include "game/ui/ui_overlay.h"
#include "tests/game/ui/ui_level_test.h"

namespace vorn::test {
namespace {

// Builds a small authored overlay by hand for each test, on top of the level that the base fixture
// sets up. A test calls Build, then one of the Add helpers or its own wiring, then Start, because
// the components read their authored items and fill their pools when the level starts. Events are
// then raised through VORN or by building a tower, and frames are stepped by hand. Positions are
// checked by comparing an item's local position with the projected world point times kScale.
class UIOverlayTest : public UILevel {
 protected:
  static constexpr float kScale = 2;  // 1366 reference units over a 683-pixel screen

  // Set in the constructor so that the screen size is in place before a test calls Build.
  UIOverlayTest() { eng::Input::SetScreenSize(683, 384); }

  // A full-screen container with its origin at the bottom-left holding one authored item.
  eng::GameObject* Container(const std::string& name) {
    // Stretched anchors with a zero size delta give the container the size of its parent, so the
    // local positions of its items cover the whole canvas.
    eng::GameObject* go = Box(name, {0, 0}, {0, 0}, canvasObj, false);
    eng::RectTransform* r = eng::RectTransform::Of(go);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    return go;
  }
  eng::Slider* Bar(const std::string& name, eng::GameObject* parent) {
    eng::GameObject* go = Box(name, {0, 0}, {50, 8}, parent);
    eng::GameObject* fill = Box("Fill", {0, 0}, {50, 8}, go);
    // The slider sits on the outer object and only points at its fill child, so the caller can use
    // the returned component's object as the whole item.
    auto* s = go->AddComponent<eng::Slider>();
    s->fillRect = eng::RectTransform::Of(fill);
    return s;
  }

  // Health overlay: item children Background, Fill, Shield (index 2).
  void AddHP(bool withShield = true) {
    eng::GameObject* c = Container("HPOverlay");
    eng::GameObject* item = Box("HPItem", {0, 0}, {50, 8}, c, false);
    // The order of these calls fixes the child indices: Background is 0, Fill is 1 and the
    // optional Shield is 2. The GetChild(1) below depends on it, so a new child must go after
    // them.
    Box("Background", {0, 0}, {50, 8}, item);
    Box("Fill", {0, 0}, {50, 8}, item);
    auto* hpSlider = item->AddComponent<eng::Slider>();
    hpSlider->fillRect = eng::RectTransform::Of(item->transform()->GetChild(1)->gameObject());
    if (withShield) Bar("Shield", item);
    hp = c->AddComponent<UIOverlayHP>();
    // Assigned after AddComponent but before Start, which is when the pool is filled from this
    // item.
    hp->rootOverlayItem = item;
  }
  void AddText() {
    eng::GameObject* c = Container("TextOverlay");
    eng::GameObject* item = Box("TextItem", {0, 0}, {100, 40}, c, false);
    // The shadow is created before the text, so it is child 0 and the label is child 1.
    Box("Shadow", {0, 0}, {100, 40}, item, false)->AddComponent<eng::Text>();
    Box("Text", {0, 0}, {100, 40}, item, false)->AddComponent<eng::Text>();
    texts = c->AddComponent<UIOverlayText>();
    texts->rootOverlayItem = item;
    // Both colours differ from each other and from white, so the colour test can tell which one a
    // text took.
    texts->effectiveColor = eng::Color(0, 1, 0, 1);
    texts->notEffectiveColor = eng::Color(0.5f, 0.5f, 0.5f, 1);
  }
  void AddConstruct() {
    eng::GameObject* c = Container("ConstructOverlay");
    construct = c->AddComponent<UIOverlayConstruct>();
    construct->rootOverlayItem = Bar("ConstructItem", c)->gameObject();
  }

  // A creep standing at pos with these hit points and shield out of their full values.
  UnitCreep* Creep(eng::Vec3 pos, float hpNow, float hpFull, float shNow = 0, float shFull = 0) {
    // The current hit points go through CreepAt, while the full values are written to statsList
    // afterwards. The two can therefore differ, which is what makes a bar partly empty.
    UnitCreep* c = CreepAt(pos, hpNow);
    c->statsList[0].hp = hpFull;
    c->statsList[0].sh = shFull;
    c->sh = shNow;
    return c;
  }

  // Drops z, since the interface items are compared in the plane of the canvas only.
  static eng::Vec2 Local(const eng::GameObject* go) {
    const eng::Vec3 p = go->transform()->localPosition();
    return eng::Vec2(p.x, p.y);
  }
  // Where an item over world point p belongs, in interface units.
  static eng::Vec2 Expected(eng::Vec3 p) { return Screen(p) * kScale; }

  // Returns the item bound to the unit, or null when no bar follows it. It reads hp, so AddHP must
  // have run first.
  UIHPOverlayItem* ItemOf(Unit* u) {
    for (UIHPOverlayItem& it : hp->overlayItemList)
      if (it.unit == u) return &it;
    return nullptr;
  }

  // Each pointer stays null until its Add helper has run, and a test fills just the one it needs.
  UIOverlayHP* hp = nullptr;
  UIOverlayText* texts = nullptr;
  UIOverlayConstruct* construct = nullptr;
};

// The tolerance is a hundredth of an interface unit, which absorbs rounding but not a missing
// scale or offset.
void ExpectNear(eng::Vec2 a, eng::Vec2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 0.01f) << what;
  EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

// Runs four ways for a unit to leave through the same steps: announce, follow, leave, freed. All
// cases share one pool, so a bar that failed to come back would also make the next case miss item
// 0.
TEST_F(UIOverlayTest, AHealthBarFollowsItsUnitAndGoesBackToThePoolWhenTheUnitLeaves) {
  Build();
  AddHP();
  Start();
  // The count includes the authored item, so 29 of the 30 are clones.
  ASSERT_EQ(hp->overlayItemList.size(), 30u);
  EXPECT_EQ(hp->overlayItemList[0].thisObj.get(), hp->rootOverlayItem.get())
      << "the authored item is the first";

  UnitCreep* pooled = Template("Grunt", 100, 0);
  struct Case {
    const char* what;
    bool fromPool;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*leave)(UnitCreep* c);
  };
  const Case cases[] = {
      {"out of hit points", false, [](UnitCreep* c) { c->hp = 0; }},
      {"destroyed", false, [](UnitCreep* c) { c->gameObject()->scene()->Destroy(c->gameObject()); }},
      {"inactive", false, [](UnitCreep* c) { c->gameObject()->SetActive(false); }},
      {"back in the object pool", true, [](UnitCreep* c) { ObjectPoolManager::Unspawn(c->gameObject()); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    UnitCreep* c = nullptr;
    if (k.fromPool) {
      eng::GameObject* go =
          ObjectPoolManager::Spawn(pooled->gameObject(), eng::Vec3(1, 0, 2), eng::math::Identity());
      ASSERT_TRUE(go);
      c = go->GetComponent<UnitCreep>();
      // A spawned creep does not go through the Creep helper, so its hit points are set here.
      c->hp = 50;
    } else {
      c = Creep(eng::Vec3(1, 0, 2), 50, 100);
    }
    // The bar is bound and placed inside this call. The checks up to the move run without a frame
    // in between.
    VORN::OnNewUnit(c);
    UIHPOverlayItem* item = ItemOf(c);
    ASSERT_TRUE(item);
    EXPECT_EQ(item, &hp->overlayItemList[0]) << "the first free item";
    EXPECT_TRUE(item->thisObj->activeSelf());
    // The bar's point is half a unit above the unit's position, so a creep at (1, 0, 2) is
    // compared with (1, 0.5, 2).
    ExpectNear(Local(item->thisObj.get()), Expected(eng::Vec3(1, 0.5f, 2)), "placed at once");

    c->transform()->SetPosition(eng::Vec3(-2, 0, -1));
    Step(1);
    ExpectNear(Local(item->thisObj.get()), Expected(eng::Vec3(-2, 0.5f, -1)), "follows");

    k.leave(c);
    Step(2);  // a destroyed object goes at the end of the frame
    // A pooled creep still exists after it leaves, so its bar has to notice the inactive object
    // and cannot wait for the unit reference to turn null.
    if (k.fromPool) {
      ASSERT_TRUE(c && !c->gameObject()->activeSelf()) << "kept by the pool";
    }
    EXPECT_TRUE(item->IsFree());
    EXPECT_FALSE(item->thisObj->activeSelf());
    EXPECT_EQ(hp->BusyCount(), 0);
  }
  EXPECT_EQ(hp->overlayItemList.size(), 30u) << "freed items were reused";
}

// The columns alpha, hpBar and shBar are the expected results. A bar is hidden through its canvas
// group's alpha and keeps its item, so its sliders are still checked when alpha is 0. For example,
// a shield of 5 out of 20 gives 0.25 and shows the bar although health is full. The last row has
// full hit points of 0, where the bar must read 0 and not the quotient 5/0.
TEST_F(UIOverlayTest, AFullBarIsHiddenUnlessAlwaysShown) {
  struct Case {
    const char* what;
    float hpNow, hpFull, shNow, shFull;
    bool always;
    float alpha, hpBar, shBar;
  };
  const Case cases[] = {
      {"full health, no shield", 100, 100, 0, 0, false, 0, 1, 0},
      {"full health, full shield", 100, 100, 20, 20, false, 0, 1, 1},
      {"full health, shield hit", 100, 100, 5, 20, false, 1, 1, 0.25f},
      {"full shield, health hit", 40, 100, 20, 20, false, 1, 0.4f, 1},
      {"health hit, shield gone", 40, 100, 0, 20, false, 1, 0.4f, 0},
      {"always shown", 100, 100, 0, 0, true, 1, 1, 0},
      {"full health of 0", 5, 0, 0, 0, false, 1, 0, 0},
  };
  Build();
  AddHP();
  Start();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Set before the unit is announced, so the whole life of this bar runs under the case's
    // setting.
    control->alwaysShowHPOverlay = k.always;
    UnitCreep* c = Creep(eng::Vec3(0, 0, 1), k.hpNow, k.hpFull, k.shNow, k.shFull);
    VORN::OnNewUnit(c);
    Step(1);
    UIHPOverlayItem* item = ItemOf(c);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->canvasG->alpha, k.alpha);
    EXPECT_FLOAT_EQ(item->slider->value(), k.hpBar);
    EXPECT_NEAR(item->sliderSH->value(), k.shBar, 0.01f) << "shields regenerate a little each step";
    // Frees the item before the next case, so the bars of earlier creeps do not pile up in the
    // pool.
    c->gameObject()->SetActive(false);
    Step(1);
  }

  // The first hit shows a hidden bar.
  control->alwaysShowHPOverlay = false;
  UnitCreep* c = Creep(eng::Vec3(0, 0, 1), 100, 100);
  VORN::OnNewUnit(c);
  Step(1);
  UIHPOverlayItem* item = ItemOf(c);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->canvasG->alpha, 0);
  // Changes the hit points directly, with no event raised, so the bar has to find the change by
  // itself in the next frame: 90 of 100 gives 0.9.
  c->hp = 90;
  Step(1);
  EXPECT_EQ(item->canvasG->alpha, 1);
  EXPECT_FLOAT_EQ(item->slider->value(), 0.9f);
}

// The pool starts with 30 items, so the 31st creep forces one clone. No shield bar is authored
// here, which also covers items whose shield slider stays null.
TEST_F(UIOverlayTest, TheHealthPoolGrowsWhenEveryItemIsBusyAndAUnitAnnouncedTwiceKeepsOneBar) {
  Build();
  AddHP(false);
  Start();
  std::vector<UnitCreep*> creeps;
  for (int i = 0; i < 31; ++i) {
    creeps.push_back(Creep(eng::Vec3(0, 0, 0.1f * i), 50, 100));
    VORN::OnNewUnit(creeps.back());
  }
  ASSERT_EQ(hp->overlayItemList.size(), 31u);
  EXPECT_EQ(hp->BusyCount(), 31);
  UIHPOverlayItem& last = hp->overlayItemList.back();
  EXPECT_EQ(last.unit.get(), creeps.back());
  // The clone must hang under the same container as the authored item, or its local position would
  // be measured from a different origin.
  EXPECT_EQ(last.thisObj->transform()->parent(), hp->rootOverlayItem->transform()->parent());
  EXPECT_TRUE(last.thisObj->activeSelf());
  EXPECT_FALSE(last.sliderSH) << "no shield bar authored: none found";

  // Taken again from the object pool and announced before its bar saw it leave.
  VORN::OnNewUnit(creeps[3]);
  // Still 31 after creeps[3] was announced a second time: its existing item is kept, and neither a
  // second item nor another clone is taken.
  EXPECT_EQ(hp->BusyCount(), 31);
  EXPECT_EQ(hp->overlayItemList.size(), 31u);

  for (UnitCreep* c : creeps) c->gameObject()->SetActive(false);
  Step(1);
  EXPECT_EQ(hp->BusyCount(), 0);
  EXPECT_EQ(hp->overlayItemList.size(), 31u) << "never shrinks";
}

// Each attack type picks a colour and a font size: 1 takes effectiveColor at size 38, -1 takes
// notEffectiveColor at size 32, and both 0 and the unlisted 7 fall back to white at size 34.
TEST_F(UIOverlayTest, AFloatingTextRisesFadesAndTakesTheColourOfItsAttack) {
  Build();
  control->showTextOverlay = true;
  AddText();
  Start();
  ASSERT_EQ(texts->overlayItemList.size(), 30u);

  struct Case {
    int attackType;
    eng::Color color;
    int size;
  };
  const Case cases[] = {{1, eng::Color(0, 1, 0, 1), 38},
                        {-1, eng::Color(0.5f, 0.5f, 0.5f, 1), 32},
                        {0, eng::Color(1, 1, 1, 1), 34},
                        {7, eng::Color(1, 1, 1, 1), 34}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.attackType);
    VORN::TextOverlay("12", eng::Vec3(0, 0, 1), k.attackType);
    const UITextOverlayItem& it = texts->overlayItemList[0];
    ASSERT_TRUE(it.IsActive());
    EXPECT_EQ(it.label->text, "12");
    EXPECT_EQ(it.label->color, k.color);
    EXPECT_EQ(it.label->fontSize, k.size);
    EXPECT_EQ(it.shadow->text, "12");
    EXPECT_EQ(it.shadow->fontSize, k.size);
    // Switching the object off frees the item, so the next case gets item 0 again.
    it.thisObj->SetActive(false);
  }

  // 0.75 s: opaque for 0.5 s, then fading out; 0.4 units a second up.
  VORN::TextOverlay("5", eng::Vec3(1, 0, 1), 0);
  const UITextOverlayItem& it = texts->overlayItemList[0];
  const float y0 = it.targetPos.y;
  // The text was given height 0 but starts half a frame's time above it. With frames of 0.02 s
  // that is 0.01.
  EXPECT_NEAR(y0, 0.5f * static_cast<float>(eng::Time::deltaTime()), 1e-6f);
  // 24 frames of 0.02 s stop just short of the 0.5 s at which the fade begins.
  Step(24);  // 0.48 s
  EXPECT_EQ(it.canvasG->alpha, 1);
  ExpectNear(Local(it.thisObj.get()), Expected(it.targetPos), "placed at its point");
  Step(6);  // 0.6 s
  // At 0.6 s there are 0.15 s left of the 0.75 s. The fade takes the last quarter of a second, so
  // alpha is the time left times 4, here 0.6.
  EXPECT_NEAR(it.canvasG->alpha, 4 * 0.15f, 1e-3f);
  ASSERT_TRUE(it.IsActive());
  // 38 frames in all make 0.76 s, the first frame past the lifetime, so the item has just been
  // switched off.
  Step(8);  // 0.76 s
  EXPECT_FALSE(it.IsActive());
  // Measured from y0 and over 0.76 s, because the last frame still moves the text: 0.4 times 0.76
  // is 0.304.
  EXPECT_NEAR(it.targetPos.y - y0, 0.4f * 0.76f, 1e-3f) << "about 0.3 units in all";

  // More texts at once than the pool holds.
  for (int i = 0; i < 31; ++i) VORN::TextOverlay("1", eng::Vec3(0), 0);
  // The earlier text has ended and left its item free, so 31 texts take the 30 items and one
  // clone.
  EXPECT_EQ(texts->overlayItemList.size(), 31u);
  EXPECT_EQ(texts->ActiveCount(), 31);
  Seconds(1);
  EXPECT_EQ(texts->ActiveCount(), 0);
  VORN::TextOverlay("1", eng::Vec3(0), 0);
  EXPECT_EQ(texts->overlayItemList.size(), 31u);
}

// Checks that numbers alive at the same time over the same point do not cover each other, by
// comparing every pair and not just neighbours. The lift that keeps them apart is stackLift, which
// must be 0 for a text with nothing in its way.
TEST_F(UIOverlayTest, TextsShownTogetherOverOneCreepStackALineApart) {
  Build();
  control->showTextOverlay = true;
  AddText();
  Start();
  // Hits on one creep a frame or two apart, then one on a creep far to the side.
  const eng::Vec3 creep(0, 0, 1);
  std::vector<const UITextOverlayItem*> hits;
  // Each string is different, since the item that shows a hit is found by its text.
  for (const char* damage : {"12", "7", "130", "9"}) {
    VORN::TextOverlay(damage, creep, 0);
    for (const UITextOverlayItem& it : texts->overlayItemList)
      if (it.IsActive() && it.label->text == damage) hits.push_back(&it);
    // Two frames are 0.04 s, so all four texts are still opaque and in place when they are
    // compared.
    Step(2);
  }
  ASSERT_EQ(hits.size(), 4u);
  for (std::size_t i = 0; i < hits.size(); ++i)
    for (std::size_t j = i + 1; j < hits.size(); ++j) {
      // The taller text of the pair sets the distance needed, as font sizes may differ. The small
      // allowance covers rounding.
      const float line = std::max(hits[i]->Extent().y, hits[j]->Extent().y);
      EXPECT_GE(std::fabs(Local(hits[i]->thisObj.get()).y - Local(hits[j]->thisObj.get()).y), line - 0.01f)
          << hits[i]->label->text << " and " << hits[j]->label->text;
    }
  EXPECT_GT(hits[0]->Extent().y, 20) << "a line is about a font size";
  VORN::TextOverlay("55", eng::Vec3(4, 0, 1), 0);
  const UITextOverlayItem& aside =
      *std::find_if(texts->overlayItemList.begin(), texts->overlayItemList.end(),
                    [](const UITextOverlayItem& it) { return it.label->text == "55"; });
  // This text appears while the stack is still up, so a lift that looked at height alone would
  // move it too.
  EXPECT_EQ(aside.stackLift, 0) << "nothing to clear beside it";
  ExpectNear(Local(aside.thisObj.get()), Expected(aside.targetPos), "at its own point");
  // Once the stack has faded, the next number starts at the creep again.
  Seconds(1);
  VORN::TextOverlay("3", creep, 0);
  EXPECT_EQ(texts->ActiveCount(), 1);
  // Item 0 carried a hit of the old stack, so this also shows that a lift is not carried over when
  // an item is reused.
  EXPECT_EQ(texts->overlayItemList[0].stackLift, 0);
}

// Leaves showTextOverlay at its default. The component then disables itself at the start and
// creates no pool, so announcements before and after the first frame must both be dropped without
// touching the empty list.
TEST_F(UIOverlayTest, FloatingTextsAreOffUnlessTheLevelShowsThem) {
  Build();
  AddText();
  VORN::TextOverlay("early", eng::Vec3(0), 0);  // before the first frame
  Start();
  EXPECT_FALSE(texts->enabled());
  EXPECT_TRUE(texts->overlayItemList.empty());
  VORN::TextOverlay("9", eng::Vec3(0), 1);
  EXPECT_TRUE(texts->overlayItemList.empty());
  EXPECT_FALSE(texts->rootOverlayItem->activeSelf());
}

// Follows construction bars from building to finished towers and then through a sale. The pool
// starts with two items, so three towers at once make it grow by one, and the sale must reuse an
// item.
TEST_F(UIOverlayTest, AConstructionBarShowsTheProgressUnderItsTowerUntilItEnds) {
  Options o;
  // Enough of the first resource to pay for all three towers.
  o.stock = {500, 0};
  Build(o);
  AddConstruct();
  Start();
  ASSERT_EQ(construct->overlayItemList.size(), 2u);
  EXPECT_FALSE(construct->overlayItemList[1].thisObj->activeSelf());

  // Three at once: one more than the pool holds (build duration 0.5 s).
  UnitTower* a = BuildOn(cannon, 0);
  UnitTower* b = BuildOn(cannon, 6);
  UnitTower* c = BuildOn(archer, 12);
  ASSERT_TRUE(a && b && c);
  ASSERT_EQ(construct->overlayItemList.size(), 3u);
  const UIConstructOverlayItem& ic = construct->overlayItemList[2];
  EXPECT_EQ(ic.tower.get(), c);
  EXPECT_TRUE(ic.thisObj->activeSelf());
  // The bar copies the tower's own status, so the two are compared directly and no expected number
  // is written here.
  EXPECT_NEAR(ic.slider->value(), c->GetConstructionStatus(), 1e-6f);
  EXPECT_LT(ic.slider->value(), 1);
  const eng::Vec2 s = Screen(c->GetPos());
  // The 20 is subtracted in screen pixels and then scaled, so at this screen size the bar sits 40
  // interface units below the tower.
  ExpectNear(Local(ic.thisObj.get()), eng::Vec2(s.x, s.y - 20) * kScale, "20 pixels below, then scaled");

  const float before = ic.slider->value();
  Step(5);
  EXPECT_GT(ic.slider->value(), before);
  ASSERT_TRUE(StepUntil([&] { return !c->InConstruction(); }));
  // The bars see that a tower has finished only when they next update, hence one more frame after
  // the wait.
  Step(1);
  for (const UIConstructOverlayItem& it : construct->overlayItemList) {
    EXPECT_FALSE(it.tower);
    EXPECT_FALSE(it.thisObj->activeSelf());
  }

  // A sale counts down in a free item.
  ASSERT_TRUE(c->Sell());
  Step(1);
  const auto busy = std::count_if(construct->overlayItemList.begin(), construct->overlayItemList.end(),
                                  [&](const UIConstructOverlayItem& it) { return it.tower == c; });
  // Counting matches finds both a missing bar and a tower shown twice.
  EXPECT_EQ(busy, 1);
  EXPECT_EQ(construct->overlayItemList.size(), 3u);
}

// Drives a real drag: first over a place with no node, then over a node, then out of the drag. The
// label object stays on for the whole drag, and over a valid spot only its text is emptied.
TEST_F(UIOverlayTest, TheDropLabelReadsInvalidPosOnlyOverAnInvalidSpot) {
  Options o;
  o.buildMode = UIControl::_BuildMode::DragNDrop;
  Build(o);
  eng::GameObject* c = Container("DnDStatus");
  eng::GameObject* labelObj = Box("Label", {0, 0}, {100, 30}, c, false);
  auto* label = labelObj->AddComponent<eng::Text>();
  labelObj->SetActive(false);
  auto* dnd = c->AddComponent<UIDnDStatusOverlay>();
  // Wired before Start, so the component has its label when it first runs.
  dnd->dndLabel = label;
  Start();
  ASSERT_TRUE(c->activeSelf());

  // The pointer is moved before the tower is created, so the drag starts over an invalid spot.
  MoveTo(Nowhere());
  UnitTower* t = TowerManager::CreateDragNDropTower(cannon);
  ASSERT_TRUE(t);
  Seconds(TowerManager::kDnDGuard + 2 * kStep);  // the drag follows the pointer after its guard
  EXPECT_TRUE(labelObj->activeSelf());
  EXPECT_EQ(label->text, "Invalid Pos");
  const eng::Vec2 s = Screen(t->GetPos());
  // Here the offset is added after scaling, unlike the construction bar's. A tower at pixel height
  // 100 puts the label at 250, not 300.
  ExpectNear(Local(labelObj), s * kScale + eng::Vec2(0, 50), "50 units above the tower");

  MoveTo(NodeScreen(12));
  Step(1);
  ASSERT_TRUE(TowerManager::DnDHasValidPos());
  EXPECT_EQ(label->text, "");

  TowerManager::ExitDragNDropPhase();
  // Ending the drag is given the same wait as starting it before the label is checked.
  Seconds(TowerManager::kDnDGuard + 2 * kStep);
  EXPECT_FALSE(labelObj->activeSelf());
}

// Sets no build mode, so the default applies. The component must switch off its whole container,
// not just the label inside it.
TEST_F(UIOverlayTest, TheDropLabelSwitchesItselfOffInPointAndBuild) {
  Build();
  eng::GameObject* c = Container("DnDStatus");
  auto* label = Box("Label", {0, 0}, {100, 30}, c, false)->AddComponent<eng::Text>();
  c->AddComponent<UIDnDStatusOverlay>()->dndLabel = label;
  Start();
  EXPECT_FALSE(c->activeSelf());
}

}  // namespace
}  // namespace vorn::test
