#pragma once
// A level with its interface, built in code: the tower level of the tower tests (one 5 x 5
// platform at the origin, nodes 0..24, node 12 in the middle) seen from a camera straight
// above, a small tower catalogue, the input controller, the selection display, a canvas with
// an event system and a build menu made from one template button, and recorders of the hub
// events and of the panels the controller reaches through its hooks. The pointer is driven by
// injected mouse and touch input on world points and on interface elements.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/building/select_control.h"
#include "game/ui/camera_control.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_control.h"
#include "game/units/range_indicator.h"
#include "tests/game/building/towers_test.h"

namespace vorn::test {

// What the controller asked of the panels that are reached through its hooks.
struct PanelLog {
  std::vector<UnitTower*> towerPanelShown;
  int towerPanelHidden = 0;
  std::vector<UnitTower*> tooltipShown;
  std::vector<eng::Vec3> tooltipPos;
  std::vector<int> tooltipPivot;
  std::vector<eng::Rect> tooltipAround;  // beside the ring: next to what, clear of what
  std::vector<std::vector<eng::Rect>> tooltipAvoid;
  int abilityButtonsCleared = 0;
  std::vector<bool> gameOver;
  // A fake ability manager: which points are valid targets, and what was fired where.
  bool targetValid = true;
  std::vector<std::pair<int, eng::Vec3>> activated;
  std::vector<int> selected;

  static inline PanelLog* current = nullptr;

  void Install() {
    current = this;
    UIHooks& h = UIControl::hooks;
    h.showTowerPanel = [](UnitTower* t) { current->towerPanelShown.push_back(t); };
    h.hideTowerPanel = [] { ++current->towerPanelHidden; };
    h.showTowerTooltip = [](UnitTower* t, eng::Vec3 pos, int pivot, eng::Vec3 offset) {
      current->tooltipShown.push_back(t);
      current->tooltipPos.push_back(pos + offset);
      current->tooltipPivot.push_back(pivot);
    };
    h.showTowerTooltipBeside = [](UnitTower* t, const eng::Rect& around, std::span<const eng::Rect> avoid) {
      current->tooltipShown.push_back(t);
      current->tooltipAround.push_back(around);
      current->tooltipAvoid.emplace_back(avoid.begin(), avoid.end());
    };
    h.clearAbilityButtons = [] { ++current->abilityButtonsCleared; };
    h.showGameOver = [](bool won) { current->gameOver.push_back(won); };
  }
  void InstallAbilityManager() {
    UIHooks& h = UIControl::hooks;
    h.abilityPresent = [] { return true; };
    h.abilitySelect = [](int idx) { current->selected.push_back(idx); };
    h.abilityOnCursorDown = [](eng::Vec3 cursor, int, eng::Vec3* pos) {
      *pos = cursor;
      return current->targetValid;
    };
    h.abilityActivate = [](int idx, eng::Vec3 pos) { current->activated.emplace_back(idx, pos); };
  }
};

struct MenuLog {
  int opened = 0;
  int closed = 0;
  std::vector<UnitTower*> towerSelected;
  std::size_t lastOpenButtons = 0;
  void OnOpen(const std::vector<UIButton*>& b) {
    ++opened;
    lastOpenButtons = b.size();
  }
  void OnClose() { ++closed; }
  void OnTowerSelect(UnitTower* t) { towerSelected.push_back(t); }
};

class UILevel : public TowerWorld {
 protected:
  static constexpr int kCannon = 10, kArcher = 11, kMine = 12, kSolo = 13;

  struct Options {
    UIControl::_BuildMode buildMode = UIControl::_BuildMode::PointNBuild;
    bool touchMode = false;
    bool pie = false;
    std::vector<int> stock = {100, 0};
    bool freeForm = false;
    bool controllerLast = false;  // after the interface in the scene
  };

  UILevel() {
    eng::Input::SetScreenSize(1366, 768);
    VORN::onBuildMenuOpenE.Subscribe(&menuLog, &MenuLog::OnOpen);
    VORN::onBuildMenuCloseE.Subscribe(&menuLog, &MenuLog::OnClose);
    VORN::onBuildMenuTowerSelectE.Subscribe(&menuLog, &MenuLog::OnTowerSelect);
  }
  ~UILevel() override { PanelLog::current = nullptr; }

  // The catalogue in build-list order: two plain towers, a mine and one allowed once.
  void Catalogue() {
    cannon = TowerTemplate("Cannon", kCannon, {10}, 0.5f, {30, 0});
    archer = TowerTemplate("Archer", kArcher, {10}, 0.5f, {50, 0});
    mine = TowerTemplate("Mine", kMine, {10}, 0.5f, {20.4f, 0});
    mine->isMine = true;
    solo = TowerTemplate("Solo", kSolo, {10}, 0.5f, {10, 0});
    solo->limitInScene = 1;
    cannon->icon = "textures/icons/cannon";
    for (UnitTower* t : {cannon, archer, mine, solo}) Tower_DB::instance->unitList.emplace_back(t);
  }

  // Everything but what a test adds before calling Start().
  void Build() { Build(Options{}); }
  void Build(const Options& o) {
    Catalogue();
    gc = Control(20);
    Bank(o.stock);
    manager = Towers(1);
    manager->freeFormMode = o.freeForm;
    platform = Platform(eng::Vec3(0), 5, 5);
    platform->gameObject()->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(1, 1, 0.1f));
    banner = Building().CreateObject("Banner", platform->transform());

    eng::GameObject* cam = Building().CreateObject("MainCamera");
    cam->transform()->SetPosition(eng::Vec3(0, 20, 0));
    cam->transform()->SetEulerAngles(eng::Vec3(90, 0, 0));
    cam->AddComponent<eng::Camera>();

    eng::GameObject* ringObj = Building().CreateObject("Range");
    ringObj->AddComponent<eng::LineRenderer>();
    auto* ring = ringObj->AddComponent<RangeIndicator>();
    marker = Building().CreateObject("NodeMarker");
    select = Building().CreateObject("SelectControl")->AddComponent<SelectControl>();
    select->rIndicator = ring;
    select->nIndicator = marker;

    if (!o.controllerLast) Controller(o);

    canvasObj = Building().CreateObject("Canvas");
    canvas = canvasObj->AddComponent<eng::Canvas>();
    Building().CreateObject("EventSystem")->AddComponent<eng::EventSystem>();

    eng::GameObject* menuObj = Box("BuildMenu", {0, 0}, {0, 0}, canvasObj, false);
    eng::RectTransform* r = eng::RectTransform::Of(menuObj);
    // Full screen with its origin at the bottom-left: ring positions are screen points.
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    r->SetPivot({0, 0});
    auto* layout = menuObj->AddComponent<eng::HorizontalLayoutGroup>();
    layout->childAlignment = eng::TextAnchor::LowerCenter;
    layout->spacing = 10;
    eng::GameObject* tmpl = Box("ButtonTemplate", {0, 0}, {80, 80}, menuObj);
    tmpl->AddComponent<eng::Button>();
    Box("Image", {0, 0}, {80, 60}, tmpl);
    eng::GameObject* text = Box("Text", {0, 60}, {80, 20}, tmpl, false);
    text->AddComponent<eng::Text>();
    Box("Highlight", {0, 0}, {80, 80}, tmpl)->SetActive(false);
    menu = menuObj->AddComponent<UIBuildButton>();
    menu->buttonLayoutGroup = layout;
    menu->buildButtons = {UIButton(tmpl)};
    if (o.controllerLast) Controller(o);

    panels.Install();
  }

  void Controller(const Options& o) {
    control = Building().CreateObject("UIControl")->AddComponent<UIControl>();
    control->buildMode = o.buildMode;
    control->touchMode = o.touchMode;
    control->usePieMenuForBuild = o.pie;
  }

  void Start() {
    Wake();
    GameControl::StartGame();
    // The tower manager's drop guard also covers the first moments of the program.
    Seconds(TowerManager::kDnDGuard + 2 * kStep);
  }

  // A rectangle under parent, placed by its bottom-left corner in canvas units.
  eng::GameObject* Box(const std::string& name, eng::Vec2 bottomLeft, eng::Vec2 size, eng::GameObject* parent,
                       bool withImage = true) {
    eng::GameObject* go = Building().CreateObject(name, parent->transform());
    eng::RectTransform* r = eng::RectTransform::Of(go);
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(bottomLeft);
    if (withImage) go->AddComponent<eng::Image>();
    return go;
  }

  // --- where things are on screen ---
  static eng::Vec2 Screen(const eng::Vec3& world) {
    const eng::Vec3 s = CameraControl::GetMainCam()->WorldToScreenPoint(world);
    return eng::Vec2(s.x, s.y);
  }
  eng::Vec2 NodeScreen(int node) const { return Screen(NodePos(node)); }
  // The centre of a build button on screen.
  eng::Vec2 ButtonScreen(int i) {
    eng::Canvas::ForceUpdateCanvases();
    eng::RectTransform* r = menu->buildButtons.at(static_cast<std::size_t>(i)).rectT.get();
    const auto c = r->GetWorldCorners();
    return canvas->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
  }
  // Off the platform, on nothing.
  static eng::Vec2 Nowhere() { return eng::Vec2(1300, 700); }

  // --- pointer actions, each followed by one frame ---
  void MoveTo(eng::Vec2 p) {
    eng::Input::InjectMousePosition(p);
    Step(1);
  }
  void Click(eng::Vec2 p, int button = 0) {
    MoveTo(p);
    eng::Input::InjectMouseButton(button, true);
    Step(1);
    eng::Input::InjectMouseButton(button, false);
    Step(1);
  }
  void Tap(eng::Vec2 p, int finger = 0) {
    eng::Input::InjectTouchBegin(finger, p);
    Step(1);
    eng::Input::InjectTouchEnd(finger);
    Step(1);
  }

  // --- state ---
  int Gold() const { return RscManager::GetResourceList().at(0); }
  std::vector<UnitTower*> Standing() const {
    std::vector<UnitTower*> out;
    if (const auto* list = TowerManager::GetActiveTowerList())
      for (const eng::Ref<UnitTower>& t : *list) out.push_back(t.get());
    return out;
  }
  static bool MenuOpen() { return UIBuildButton::IsActive(); }
  // The ids of the towers whose buttons show.
  std::vector<int> ShownTowers() const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < menu->buildButtons.size(); ++i) {
      const UIButton& b = menu->buildButtons[i];
      if (!b.rootObj || !b.rootObj->activeSelf()) continue;
      const auto& list = UIControl::UsePointNBuildMode() && menu->sInfo ? menu->sInfo->GetBuildableList()
                                                                        : menu->buildableList;
      ids.push_back(i < list.size() && list[i] ? list[i]->prefabID : -1);
    }
    return ids;
  }
  std::string CostLabel(int i) const {
    return menu->buildButtons.at(static_cast<std::size_t>(i)).lbMain->text;
  }
  bool Highlighted(int i) const {
    return menu->buildButtons.at(static_cast<std::size_t>(i)).imgHighlight->gameObject()->activeSelf();
  }
  bool MarkerShown() const { return marker->activeSelf(); }

  UnitTower* cannon = nullptr;
  UnitTower* archer = nullptr;
  UnitTower* mine = nullptr;
  UnitTower* solo = nullptr;
  eng::GameObject* banner = nullptr;
  eng::GameObject* marker = nullptr;
  SelectControl* select = nullptr;
  UIControl* control = nullptr;
  eng::GameObject* canvasObj = nullptr;
  eng::Canvas* canvas = nullptr;
  UIBuildButton* menu = nullptr;
  PanelLog panels;
  MenuLog menuLog;
};

}  // namespace vorn::test
