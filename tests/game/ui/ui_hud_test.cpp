// The HUD: life with and without a cap, waves with their total, one cloned item per currency,
// the sections a level without abilities or perks hides, a scene that is no level, fast
// forward, and the spawn button with its countdown.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/time/clock.h"
#include "engine/ui/slider.h"
#include "game/abilities/ability_manager.h"
#include "game/content/rsc_db.h"
#include "game/ui/ui_hud.h"
#include "game/ui/ui_hud_button.h"
#include "game/ui/ui_next_wave.h"
#include "tests/game/ui/ui_level_test.h"

namespace vorn::test {
namespace {

// Builds a HUD bar and a spawn corner in code on top of a level, then checks what they show as
// life, currencies, ability energy, waves and game speed change. A test calls Build first, adds
// the HUD, waves or next-wave row it needs, and only then calls Start or Wake, so that the objects
// are wired before the level runs. After that it drives the game through static calls or injected
// clicks and reads back labels, sliders and active flags. The helpers fill the shared pointers,
// which stay null in a test that skips the helper.
class UIHUDTest : public UILevel {
 protected:
  // The HUD bar and the spawn corner, added to the level before it starts.
  void AddHUD() {
    // The bar is 68 high from y = 700, so it ends at 768, the height of the screen that the
    // fixture sets. It has no image of its own, like the other plain containers here.
    eng::GameObject* hudObj = Box("HUD", {0, 700}, {1366, 68}, canvasObj, false);
    eng::GameObject* bar = Box("Bar", {0, 0}, {1366, 68}, hudObj, false);
    wave = Item("Wave", bar);
    spaceWave = Box("SpaceWave", {0, 0}, {10, 10}, bar, false);
    life = Item("Life", bar);
    spaceLife = Box("SpaceLife", {0, 0}, {10, 10}, bar, false);
    rsc = Item("Rsc", bar);
    spaceRsc = Box("SpaceRsc", {0, 0}, {10, 10}, bar, false);
    energy = Box("Energy", {0, 0}, {100, 20}, bar);
    energySlider = energy->AddComponent<eng::Slider>();
    energyIcon = Box("Image", {0, 0}, {20, 20}, energy);
    energyLabel = Box("Text", {20, 0}, {80, 20}, energy, false);
    energyLabel->AddComponent<eng::Text>();
    spaceAbility = Box("SpaceAbility", {0, 0}, {10, 10}, bar, false);
    perk = Item("Perk", bar);

    hud = hudObj->AddComponent<UIHUD>();
    hud->waveItem.rootObj = wave;
    hud->spaceObjWave = spaceWave;
    hud->lifeItem.rootObj = life;
    hud->spaceObjLife = spaceLife;
    // The list starts with a single item whatever the number of currencies; the currency test
    // relies on the HUD growing it from this one.
    hud->rscItemList = {UIObject(rsc)};
    hud->spaceObjRsc = spaceRsc;
    hud->sliderAbilityRsc = energySlider;
    hud->imgAbilityRsc = energyIcon->GetComponent<eng::Image>();
    hud->lbAbilityRsc = energyLabel->GetComponent<eng::Text>();
    hud->spaceObjAbility = spaceAbility;
    hud->perkRscItem.rootObj = perk;

    eng::GameObject* corner = Box("Spawn", {1100, 0}, {266, 200}, canvasObj, false);
    // The corner's parts must not overlap, because the tests click at their centres: this button
    // covers y 0 to 80, the timer starts at 90 and the two lower buttons at 110, side by side from
    // x = 0 and x = 100.
    spawnButton = ButtonObj("ButtonSpawn", {0, 0}, corner);
    eng::GameObject* timer = Box("SpawnTimer", {0, 90}, {200, 10}, corner);
    timerSlider = timer->AddComponent<eng::Slider>();
    ffButton = ButtonObj("ButtonFF", {0, 110}, corner);
    perkButton = ButtonObj("ButtonPerk", {100, 110}, corner);
    hudButton = corner->AddComponent<UIHUDButton>();
    hudButton->buttonSpawn.rootObj = spawnButton;
    hudButton->sliderSpawnTimer = timerSlider;
    hudButton->buttonFF.rootObj = ffButton;
    hudButton->buttonPerk.rootObj = perkButton;
  }

  // Gives the root an "Image" and a "Text" child, the parts that the tests later read as imgMain
  // and lbMain of a UIObject made from the root alone.
  eng::GameObject* Item(const std::string& name, eng::GameObject* parent) {
    eng::GameObject* go = Box(name, {0, 0}, {120, 60}, parent, false);
    Box("Image", {0, 0}, {60, 60}, go);
    Box("Text", {60, 0}, {60, 60}, go, false)->AddComponent<eng::Text>();
    return go;
  }
  eng::GameObject* ButtonObj(const std::string& name, eng::Vec2 at, eng::GameObject* parent) {
    eng::GameObject* go = Box(name, at, {90, 80}, parent);
    go->AddComponent<eng::Button>();
    Box("Text", {0, 0}, {90, 80}, go, false)->AddComponent<eng::Text>();
    return go;
  }
  // Three waves of two creeps on a road past the platform, each leaving 5 s to the next.
  void AddWaves() {
    // The road runs along z = 10, clear of the 5 x 5 platform at the origin, so the creeps never
    // cross the nodes.
    UnitCreep* grunt = Template("Grunt", 100, 1);
    Path* road = MakePath("Road", {eng::Vec3(-20, 0, 10), eng::Vec3(20, 0, 10)});
    spawner = Spawner(SpawnManager::_SpawnCDType::Spawned,
                      {WaveOf({Sub(grunt, 2, 0.2f, road)}, 5), WaveOf({Sub(grunt, 2, 0.2f, road)}, 5),
                       WaveOf({Sub(grunt, 2, 0.2f, road)}, 5)});
  }

  // The next wave's row: an "Item" (icon and count) under "NextWave".
  UINextWave* AddNextWave() {
    nextRow = Box("NextWave", {900, 150}, {400, 40}, canvasObj, false);
    eng::GameObject* item = Item("Item", nextRow);
    // The component sits on the canvas and not on the row it controls, so hiding the row does not
    // deactivate the component that has to show it again.
    auto* n = canvasObj->AddComponent<UINextWave>();
    n->row = nextRow;
    n->item = item;
    return n;
  }
  // What the row shows: the text of each shown item, with "+icon" when its image is shown.
  std::vector<std::string> NextShown(const UINextWave& n) const {
    // An empty result means either that the row is hidden or that none of its items is active; the
    // two are not told apart.
    std::vector<std::string> out;
    if (!nextRow->activeSelf()) return out;
    for (const UIObject& it : n.items)
      if (it.rootObj->activeSelf()) out.push_back(it.lbMain->text + (it.imgMain->enabled() ? " +icon" : ""));
    return out;
  }

  static std::string Label(eng::GameObject* item) { return UIObject(item).lbMain->text; }
  eng::Vec2 Centre(eng::GameObject* go) {
    // The layout is brought up to date first, or the corners could be those of an earlier frame.
    // Corners 0 and 2 are diagonal, so their mean is the centre, which is then turned into the
    // screen point that Click expects.
    eng::Canvas::ForceUpdateCanvases();
    const auto c = eng::RectTransform::Of(go)->GetWorldCorners();
    return canvas->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
  }

  eng::GameObject *wave = nullptr, *spaceWave = nullptr, *life = nullptr, *spaceLife = nullptr,
                  *rsc = nullptr, *spaceRsc = nullptr, *energy = nullptr, *spaceAbility = nullptr,
                  *perk = nullptr;
  eng::Slider* energySlider = nullptr;
  eng::GameObject *energyIcon = nullptr, *energyLabel = nullptr;
  eng::GameObject *spawnButton = nullptr, *ffButton = nullptr, *perkButton = nullptr;
  eng::Slider* timerSlider = nullptr;
  UIHUD* hud = nullptr;
  UIHUDButton* hudButton = nullptr;
  SpawnManager* spawner = nullptr;
  eng::GameObject* nextRow = nullptr;
};

TEST_F(UIHUDTest, LifeShowsItsCapAndWavesTheirTotal) {
  Build();
  // The values are set after Build has made the game control and before Start, so the first label
  // already shows 7 of 20.
  gc->capLife = true;
  gc->lifeCap = 20;
  gc->life = 7;
  AddHUD();
  AddWaves();
  Start();
  EXPECT_EQ(Label(life), "7 / 20");
  EXPECT_EQ(Label(wave), "1 / 3");
  GameControl::LostLife(2);
  EXPECT_EQ(Label(life), "5 / 20");
  // Writing the field is followed by a life change, and the label is read only after that: 5 + 1
  // gives a bare "6".
  gc->capLife = false;
  GameControl::GainLife(1);
  EXPECT_EQ(Label(life), "6") << "without a cap the number alone";
  // The event is raised directly and no wave is spawned, so the label is shown to follow the
  // number carried by the event, even 12 where only three waves exist.
  VORN::OnNewWave(2);
  EXPECT_EQ(Label(wave), "2 / 3");
  spawner->endlessMode = true;
  VORN::OnNewWave(12);
  EXPECT_EQ(Label(wave), "12") << "an endless level has no total";
}

TEST_F(UIHUDTest, EachCurrencyGetsAnItemClonedFromTheFirst) {
  // Two stock entries mean two currencies, so the single item wired by AddHUD has to become two.
  Build({.stock = {100, 5}});
  Rsc_DB::Init().rscList.at(0).icon = "textures/icons/gold";
  Rsc_DB::Init().rscList.at(1).icon = "textures/icons/crystal";
  AddHUD();
  Start();
  ASSERT_EQ(hud->rscItemList.size(), 2u);
  eng::GameObject* second = hud->rscItemList[1].rootObj.get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, rsc);
  EXPECT_EQ(second->name(), "Rsc");
  EXPECT_EQ(second->transform()->parent(), rsc->transform()->parent());
  // The clone must come directly after its source among the siblings; appended at the end of the
  // bar it would land behind the energy and perk sections.
  EXPECT_EQ(second->transform()->GetSiblingIndex(), rsc->transform()->GetSiblingIndex() + 1);
  EXPECT_EQ(hud->rscItemList[0].imgMain->sprite.texture, "textures/icons/gold");
  EXPECT_EQ(hud->rscItemList[1].imgMain->sprite.texture, "textures/icons/crystal");
  EXPECT_EQ(Label(rsc), "100");
  EXPECT_EQ(Label(second), "5");
  // Amounts are matched to currencies by index: 100 + 7 = 107 and 5 + 1 = 6, then 107 - 50 = 57
  // for the first.
  RscManager::GainRsc(std::vector<int>{7, 1});
  EXPECT_EQ(Label(rsc), "107");
  EXPECT_EQ(Label(second), "6");
  RscManager::SpendRsc(std::vector<int>{50, 0});
  EXPECT_EQ(Label(rsc), "57");
}

TEST_F(UIHUDTest, SectionsWithoutTheirManagerAreHidden) {
  Build();
  AddHUD();
  Start();
  EXPECT_FALSE(energy->activeSelf()) << "no ability manager";
  EXPECT_FALSE(spaceAbility->activeSelf());
  EXPECT_FALSE(perk->activeSelf()) << "no perk manager";
  EXPECT_FALSE(spaceRsc->activeSelf()) << "the spacer before the hidden perk item";
  EXPECT_TRUE(spaceLife->activeSelf());
  EXPECT_FALSE(perkButton->activeSelf());
}

TEST_F(UIHUDTest, AbilityEnergyShowsItsAmountAndCap) {
  Build();
  auto* abilities = Building().CreateObject("AbilityManager")->AddComponent<AbilityManager>();
  // Starting without a full store and with no regeneration keeps the amount at exactly 30 through
  // the frames that Start runs. The slider is the fraction of the cap: 30 / 120 = 0.25, and after
  // a gain of 30, 60 / 120 = 0.5.
  abilities->startWithFullRsc = false;
  abilities->rsc = 30;
  abilities->rscCap = 120;
  abilities->rscRegenRate = 0;
  AddHUD();
  Start();
  EXPECT_TRUE(energy->activeSelf());
  EXPECT_TRUE(spaceRsc->activeSelf()) << "the energy follows the currencies";
  EXPECT_FALSE(spaceAbility->activeSelf()) << "nothing follows the energy without a perk item";
  EXPECT_EQ(hud->lbAbilityRsc->text, "30/120");
  EXPECT_NEAR(energySlider->value(), 0.25f, 1e-4);
  AbilityManager::GainRsc(30);
  EXPECT_EQ(hud->lbAbilityRsc->text, "60/120");
  EXPECT_NEAR(energySlider->value(), 0.5f, 1e-4);
}

TEST_F(UIHUDTest, AbilitiesPaidWithTheCurrenciesShowNoEnergy) {
  Build();
  // Here a manager does exist, unlike in the test of missing managers; it is the cost setting
  // alone that hides the energy section.
  Building().CreateObject("AbilityManager")->AddComponent<AbilityManager>()->useRscManagerForCost = true;
  AddHUD();
  Start();
  EXPECT_FALSE(energy->activeSelf());
  EXPECT_FALSE(spaceAbility->activeSelf());
}

TEST_F(UIHUDTest, OutsideALevelOnlyTheButtonsRemain) {
  Build();
  // Set before Start, so the HUD comes up already knowing that the scene is no level.
  control->isGameScene = false;
  AddHUD();
  Start();
  for (eng::GameObject* go : {wave, life, spaceWave, spaceLife, rsc, spaceRsc})
    EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(hud->rscItemList.size(), 1u) << "no currency clones";
  EXPECT_TRUE(ffButton->activeSelf());
}

TEST_F(UIHUDTest, FastForwardTogglesBetweenOneAndThree) {
  Build();
  AddHUD();
  Start();
  struct Case {
    float before, after;
    const char* label;
  };
  // Only a speed of exactly 1 goes up to 3; the other speeds tried, slower or faster, fall back to
  // 1. The label shows the speed now in force, not the one the next click would give.
  for (const Case c : {Case{1, 3, ">>"}, Case{3, 1, ">"}, Case{0.5f, 1, ">"}, Case{2, 1, ">"}}) {
    SCOPED_TRACE(c.before);
    eng::Time::SetTimeScale(c.before);
    Click(Centre(ffButton));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.after);
    EXPECT_EQ(Label(ffButton), c.label);
  }
  // The time scale is global state, so it is put back for the tests that run afterwards.
  eng::Time::SetTimeScale(1);
}

TEST_F(UIHUDTest, TheSpawnButtonCallsTheNextWaveAndCountsDownToTheOneAfter) {
  Build();
  AddHUD();
  AddWaves();
  Wake();  // not started: the button calls the first wave
  // Start is not used because it would also start the game, so its wait for the tower manager's
  // drop guard is repeated here before the first click.
  Seconds(TowerManager::kDnDGuard + 2 * kStep);
  ASSERT_TRUE(spawnButton->activeSelf());
  EXPECT_FALSE(timerSlider->gameObject()->activeSelf());

  Click(Centre(spawnButton));
  EXPECT_EQ(hub.newWaves, (std::vector<int>{1}));
  EXPECT_FALSE(spawnButton->activeSelf());
  EXPECT_EQ(Label(wave), "1 / 3");

  ASSERT_TRUE(StepUntil([&] { return hub.countDowns > 0; }, 5));
  EXPECT_TRUE(hudButton->coutingDown);
  EXPECT_TRUE(timerSlider->gameObject()->activeSelf());
  EXPECT_TRUE(spawnButton->activeSelf()) << "the next call is allowed";
  // The countdown moves in frame steps, so the small margin lets the loop stop on the frame that
  // reaches 4.5 s despite rounding. Of the 5 s between waves, 4.5 are left, hence a slider value
  // of 4.5 / 5 = 0.9.
  ASSERT_TRUE(StepUntil([&] { return SpawnManager::GetTimeToNextWave() <= 4.5f + 1e-3f; }, 5));
  EXPECT_EQ(Label(spawnButton), "Ready (4.5s)");
  EXPECT_NEAR(timerSlider->value(), 0.9f, 0.01f);

  // Nobody clicks this time: the second wave has to come from the countdown running out. One more
  // frame then lets the button and its timer catch up.
  ASSERT_TRUE(StepUntil([&] { return hub.newWaves.size() == 2; }, 6));
  Step(1);
  EXPECT_EQ(Label(spawnButton), "Ready");
  EXPECT_FALSE(timerSlider->gameObject()->activeSelf());
  EXPECT_FALSE(hudButton->coutingDown);
  EXPECT_EQ(Label(wave), "2 / 3");
}

TEST_F(UIHUDTest, TheNextWavesCreepsShowBeforeItIsCalledKindByKind) {
  Build();
  AddHUD();
  UnitCreep* grunt = Template("Grunt", 100, 1);
  UnitCreep* bat = Template("Bat", 100, 1);
  grunt->icon = "textures/icons/grunt";
  Path* road = MakePath("Road", {eng::Vec3(-20, 0, 10), eng::Vec3(20, 0, 10)});
  // Sub-waves of one kind add up; a sub-wave of no creeps or no template shows nothing.
  spawner = Spawner(SpawnManager::_SpawnCDType::Spawned,
                    {WaveOf({Sub(grunt, 2, 0.2f, road), Sub(bat, 1, 0.2f, road), Sub(grunt, 3, 0.2f, road),
                             Sub(bat, 0, 0.2f, road), Sub(nullptr, 4, 0.2f, road)}),
                     WaveOf({Sub(bat, 7, 0.2f, road)})});
  UINextWave* next = AddNextWave();
  Start();
  EXPECT_EQ(NextShown(*next), (std::vector<std::string>{"x5 +icon", "Bat x1"}))
      << "the first wave before it is called; a kind without an icon is named";
  SpawnManager::Spawn();
  Step(1);
  EXPECT_EQ(NextShown(*next), (std::vector<std::string>{"Bat x7"})) << "the second, once the first is called";
  // The second wave has one kind where the first had two, so the item made for the second kind is
  // still in the list and must be switched off, not left with its old text.
  EXPECT_FALSE(next->items[1].rootObj->activeSelf()) << "an item left over is hidden";
  Seconds(6);  // the countdown calls the last wave
  // The index counts from zero, so 1 is the second and last wave.
  ASSERT_EQ(SpawnManager::GetCurrentWaveIndex(), 1);
  EXPECT_TRUE(NextShown(*next).empty()) << "no wave left to call: the row is hidden";
}

TEST_F(UIHUDTest, InAnEndlessLevelTheRowShowsTheWaveTheNextCallSpawns) {
  Build();
  AddHUD();
  // The road is 80 units long, twice that of the other wave tests, to keep the creeps on it during
  // the long wait below.
  Path* road = MakePath("Road", {eng::Vec3(-40, 0, 10), eng::Vec3(40, 0, 10)});
  // No waves are listed; with endless mode on they come from the generator, which gets two kinds
  // to choose from.
  spawner = Spawner(SpawnManager::_SpawnCDType::None, {});
  spawner->endlessMode = true;
  spawner->pathList = {road};
  for (const char* kind : {"Grunt", "Bat"})
    spawner->generator.genItemList.emplace_back(Template(kind, 1e6f, 0.5f));
  UINextWave* next = AddNextWave();
  Start();
  for (int call = 0; call < 3; ++call) {
    SCOPED_TRACE(call);
    const Wave* coming = SpawnManager::GetNextWave();
    ASSERT_NE(coming, nullptr) << "generated ahead of its call";
    std::map<std::string, int> shown;
    // The contents are counted before Spawn is called, because afterwards the next wave is a
    // different one. Counting by unit name gives the same key for the forecast and for the living
    // creeps.
    for (const UINextWave::Entry& e : UINextWave::Contents(*coming)) shown[e.creep->unitName] += e.count;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(NextShown(*next).size(), shown.size());
    SpawnManager::Spawn();
    Seconds(30);  // long enough for every sub-wave; the creeps cannot die or arrive
    std::map<std::string, int> spawned;
    // The list is copied, so destroying the creeps below cannot disturb the loop that walks over
    // it.
    const std::vector<Unit*> alive = SpawnManager::GetActiveUnitList();
    for (Unit* u : alive) spawned[u->unitName] += 1;
    EXPECT_EQ(spawned, shown) << "what the row said is what came";
    // Cleared, so the player may call the next.
    for (Unit* u : alive) static_cast<UnitCreep*>(u)->Destroyed(true, true);
    Step(2);
  }
}

}  // namespace
}  // namespace vorn::test
