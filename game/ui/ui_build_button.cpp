/*
 * Runs the build menu in two modes: a standing row whose buttons start a tower drag, and a
 * point-and-build menu, opened for one spot, whose buttons build there. Start clones the buttons
 * from a hidden template; _Show stores the picked spot in sInfo and refills the same buttons from
 * that spot's list. The button index ties it together, and TowerAt turns it into a tower according
 * to the mode. With the pie menu on, Update lays out the ring anew each frame: ChooseRing tries
 * shapes using PieRadius and GetPieMenuPos, and the result is then nudged clear of the HUD and
 * screen edge.
 */
#include "game/ui/ui_build_button.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/building/select_control.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/rsc_manager.h"
#include "game/core/vorn.h"
#include "game/paths/build_platform.h"
#include "game/ui/camera_control.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_placement.h"
#include "game/ui/ui_tooltip.h"
#include "game/units/unit_tower.h"

namespace vorn {

void UIBuildButton::VisitFields(eng::FieldVisitor& v) {
  v("buttonLayoutGroup", buttonLayoutGroup)("buildButtons", authoredButtons_);
}

void UIBuildButton::Awake() {
  UIScreen::Awake();
  instance = this;
}

void UIBuildButton::OnDestroy() {
  // A newer menu may already have replaced instance, and then it must stay.
  if (instance.get() == this) instance = nullptr;
}

void UIBuildButton::OnEnable() {
  VORN::onNewTowerE.Subscribe(this, &UIBuildButton::OnNewTower);
}

void UIBuildButton::OnDisable() {
  VORN::onNewTowerE.Unsubscribe(this, &UIBuildButton::OnNewTower);
}

bool UIBuildButton::PointNBuild() const {
  return UIControl::UsePointNBuildMode();
}

void UIBuildButton::Start() {
  // Called before the first PointNBuild test, on which both the button wiring and the final show
  // or hide depend.
  UIControl::FitBuildModeToPlacement();
  if (buildButtons.empty())
    for (const eng::Ref<eng::GameObject>& obj : authoredButtons_) buildButtons.emplace_back(obj.get());
  if (buildButtons.empty() || !buildButtons[0].rootObj) {
    eng::Log::Warning("UIBuildButton: no template button (buildButtons) on " + gameObject()->name());
    buildButtons.clear();
  } else {
    buttonPrefab = buildButtons[0].rootObj;
    buttonPrefab->SetActive(false);
    // Emptied so that clone i lands at index i, the index of its tower in buildableList.
    buildButtons.clear();
  }

  buildableList = TowerManager::GetBuildableList();
  for (std::size_t i = 0; i < buildableList.size(); ++i) {
    UnitTower* t = buildableList[i].get();
    // A null entry still gets a button, with no icon or cost, so button and list indices stay
    // equal.
    AddBuildButton(static_cast<int>(i), t ? t->icon : "", t ? CostText(*t) : "");
  }

  // Point-and-build stays hidden until a spot is picked; the drag row is shown at once with tower
  // limits applied.
  if (PointNBuild()) {
    _Hide(true);
  } else {
    UpdateBuildableLimit();
    canvasGroup->alpha = 1;
    UIScreen::_Show(true);
  }
}

// Shows only the first resource of the cost, rounded to a whole number: 49.6 becomes "50", and an
// empty cost "0".
std::string UIBuildButton::CostText(const UnitTower& tower) {
  const std::vector<float> cost = tower.GetCost(-1);
  if (cost.empty()) return "0";
  return std::to_string(std::lround(cost[0]));
}

void UIBuildButton::AddBuildButton(int idx, const std::string& icon, const std::string& text) {
  if (!buttonPrefab) return;
  UIButton b = UIButton::Clone(buttonPrefab.get(), "Button" + std::to_string(idx));
  b.SetActive(true);
  eng::GameObject* root = b.rootObj.get();
  if (!root) return;

  const bool touch = UIControl::InTouchMode();
  const bool pointNBuild = PointNBuild();
  auto press = [this](eng::GameObject* obj, int pointer) { OnBuildButton(obj, pointer); };
  auto hover = [this](eng::GameObject* obj) { OnHoverBuildButton(obj); };
  // A finger leaves the button as it lifts: the first tap's tooltip and preview stay until
  // the second tap or another button.
  auto exit = [this](eng::GameObject* obj) {
    if (!(UIControl::InTouchMode() && touchModeButtonIdx >= 0)) OnExitBuildButton(obj);
  };
  // A mouse gets hover callbacks plus onClick. Touch in point-and-build gets onClick alone, since
  // OnBuildButton shows the hover on the first tap. Touch in drag mode gets the press callback
  // instead of a click.
  if (!touch) {
    b.SetCallback(hover, exit, nullptr, nullptr);
  } else if (pointNBuild) {
    b.SetCallback(nullptr, nullptr, nullptr, nullptr);
  } else {
    b.SetCallback(hover, exit, press, nullptr);
  }
  // True in just the cases where press was not wired above, so one tap cannot run OnBuildButton
  // twice.
  if (b.button && (!touch || pointNBuild)) {
    // The click keeps its own checked reference to the root; b is a local that is moved into the
    // list below and must not be captured by reference.
    eng::Ref<eng::GameObject> rootRef(root);
    b.button->onClick.SetListener([this, rootRef] {
      if (rootRef) OnBuildButton(rootRef.get(), -1);
    });
  }

  b.SetIcon(icon);
  if (b.lbMain) b.lbMain->text = text;
  if (b.imgHighlight) b.imgHighlight->gameObject()->SetActive(false);
  buildButtons.push_back(std::move(b));
}

// Sets which buttons accept a press from the tower count limit. Cost plays no part here;
// ShowAffordable greys for that. The loop ends at the shorter list, as buttons and towers can
// briefly differ in number.
void UIBuildButton::UpdateBuildableLimit() {
  for (std::size_t i = 0; i < buildButtons.size() && i < buildableList.size(); ++i) {
    UnitTower* t = buildableList[i].get();
    if (!t || !buildButtons[i].button) continue;
    buildButtons[i].button->interactable = TowerManager::CheckTowerCounterLimit(t->prefabID, t->limitInScene);
  }
}

// The grey overlay is display only: the button still takes a press, and OnBuildButton then refuses
// it with a message. A button without a tower is not greyed.
void UIBuildButton::ShowAffordable() {
  for (std::size_t i = 0; i < buildButtons.size(); ++i) {
    const eng::Ref<eng::Image>& grey = buildButtons[i].imgDisabled;
    if (!grey) continue;
    const UnitTower* t = TowerAt(static_cast<int>(i));
    const bool cannotPay = t && !RscManager::HasSufficientRsc(t->GetCost(-1));
    if (grey->gameObject()->activeSelf() != cannotPay) grey->gameObject()->SetActive(cannotPay);
  }
}

void UIBuildButton::OnNewTower(UnitTower* /*tower*/) {
  // Limits are matched by index against buildableList, which in point-and-build mode need not be
  // the list the buttons show.
  if (!PointNBuild()) UpdateBuildableLimit();
}

// --- static operations --------------------------------------------------------------------------

void UIBuildButton::NewBuildable(UnitTower* tower) {
  UIBuildButton* m = instance.get();
  if (!m || !tower) return;
  // The button goes to the end of the row, so it matches its tower only if the manager's list,
  // read next, has the tower at the end too.
  m->AddBuildButton(static_cast<int>(m->buildButtons.size()), tower->icon, CostText(*tower));
  m->buildableList = TowerManager::GetBuildableList();
  if (!m->PointNBuild()) m->UpdateBuildableLimit();
  UIPlacement::ArrangeBottomBars();
}

// Swaps the tower behind an index in place. The button and its callbacks stay, because they look
// the tower up by index when pressed.
void UIBuildButton::ReplaceBuildable(int idx, UnitTower* tower) {
  UIBuildButton* m = instance.get();
  if (!m || !tower || idx < 0) return;
  const auto i = static_cast<std::size_t>(idx);
  if (i < m->buildableList.size()) m->buildableList[i] = tower;
  if (i < m->buildButtons.size()) {
    m->buildButtons[i].SetIcon(tower->icon);
    if (m->buildButtons[i].lbMain) m->buildButtons[i].lbMain->text = CostText(*tower);
  }
}

void UIBuildButton::Show(SelectInfoPtr info, bool instant) {
  if (UIBuildButton* m = instance.get()) m->_Show(std::move(info), instant);
}

void UIBuildButton::Hide(bool /*instant*/) {
  UIBuildButton* m = instance.get();
  // A menu that is already closed returns here, so OnBuildMenuClose is sent only for one that was
  // open.
  if (!m || !m->gameObject()->activeInHierarchy()) return;
  if (m->PointNBuild()) TowerManager::HideSampleTower();
  // Drops a first tap, so the menu does not open for the next spot with a button already chosen.
  m->ClearTouchModeSelect();
  m->_Hide(true);
  VORN::OnBuildMenuClose();
}

bool UIBuildButton::IsActive() {
  UIBuildButton* m = instance.get();
  return m && m->gameObject()->activeInHierarchy();
}

void UIBuildButton::_Show(SelectInfoPtr info, bool /*instant*/) {
  showTime = eng::Time::time();
  sInfo = std::move(info);
  // Gathered anew at each opening and kept for the hover and ring code; a terrace added while the
  // menu is open is not avoided until the next opening.
  terraces_.clear();
  for (BuildPlatform* p : gameObject()->scene()->FindObjectsOfType<BuildPlatform>())
    terraces_.emplace_back(p);
  // Filled before the menu is shown, so it does not open with the last spot's towers.
  UpdateBuildableInfo();
  UIScreen::_Show(false);
  std::vector<UIButton*> list;
  list.reserve(buildButtons.size());
  // These point into buildButtons. A listener must not keep them, because a later push_back in
  // AddBuildButton can move the elements.
  for (UIButton& b : buildButtons) list.push_back(&b);
  VORN::OnBuildMenuOpen(list);
}

void UIBuildButton::UpdateBuildableInfo() {
  // With five buttons and a spot offering three towers, buttons 0 to 2 are filled and 3 and 4
  // hidden. No buttons are added here, so towers beyond the row's length are not shown. Without a
  // spot the count is 0 and the whole row is hidden.
  const std::size_t count = sInfo ? sInfo->GetBuildableList().size() : 0;
  for (std::size_t i = 0; i < buildButtons.size(); ++i) {
    UIButton& b = buildButtons[i];
    UnitTower* t = i < count ? sInfo->GetBuildableList()[i].get() : nullptr;
    if (!t) {
      b.SetActive(false);
      continue;
    }
    b.SetIcon(t->icon);
    if (b.lbMain) b.lbMain->text = CostText(*t);
    b.SetActive(true);
  }
  // At once: the row must not show a frame where it was for the last spot.
  UIPlacement::ArrangeBottomBars();
}

// --- the buttons --------------------------------------------------------------------------------

UnitTower* UIBuildButton::TowerAt(int idx) const {
  if (idx < 0) return nullptr;
  const auto i = static_cast<std::size_t>(idx);
  // The same index can mean different towers: 1 is the spot's second tower in this mode, and the
  // second of the full list otherwise.
  if (PointNBuild()) {
    if (!sInfo || i >= sInfo->GetBuildableList().size()) return nullptr;
    return sInfo->GetBuildableList()[i].get();
  }
  return i < buildableList.size() ? buildableList[i].get() : nullptr;
}

eng::GameObject* UIBuildButton::SpotBanner() const {
  if (!sInfo || !sInfo->platform) return nullptr;
  // Looks at direct children only, and the first match wins.
  for (eng::Transform* c : sInfo->platform->transform()->children())
    if (c->gameObject()->name() == "Banner") return c->gameObject();
  return nullptr;
}

void UIBuildButton::OnBuildButton(eng::GameObject* butObj, int /*pointerID*/) {
  // The tap that opened the menu must not also build from a button under the finger.
  if (!(eng::Time::time() > showTime)) return;
  const int idx = UI::GetItemIndex(butObj, buildButtons);
  // GetItemIndex answers 0 even for an empty list, so index 0 needs this check too.
  if (static_cast<std::size_t>(idx) >= buildButtons.size()) return;
  UIButton& b = buildButtons[static_cast<std::size_t>(idx)];
  // Tested here as well because the press callback of touch dragging does not come through
  // onClick.
  if (b.button && !b.button->interactable) return;

  const bool pointNBuild = PointNBuild();
  if (!pointNBuild && UIControl::hooks.clearAbilityButtons) UIControl::hooks.clearAbilityButtons();

  if (UIControl::InTouchMode() && pointNBuild) {
    // Tapping button 2 and then 4 moves the selection to 4; a further tap on 4 builds. The old
    // selection is cleared first, since clearing also hides the tooltip and preview that the hover
    // call is about to show.
    if (touchModeButtonIdx != idx) {
      ClearTouchModeSelect();
      touchModeButtonIdx = idx;
      if (b.imgHighlight) b.imgHighlight->gameObject()->SetActive(true);
      OnHoverBuildButton(butObj);
      return;
    }
    ClearTouchModeSelect();
  }

  UnitTower* tower = TowerAt(idx);
  if (!tower) return;
  if (!RscManager::HasSufficientRsc(tower->GetCost(-1))) {
    GameControl::InvalidAction("Insufficient Gold");
    return;
  }

  if (pointNBuild) {
    // sInfo can be followed without a test: in this mode TowerAt returns a tower only when a spot
    // is set.
    TowerManager::BuildTower(tower, sInfo->platform.get(), sInfo->nodeID, true, false, -1);
    SelectControl::ClearNode();
    // Called directly because Hide restores the banner and closes the tooltip only while a first
    // tap is held, and that was cleared above.
    OnExitBuildButton(nullptr);
    Hide();
    TowerManager::HideSampleTower();
  } else {
    SelectControl::ClearUnit();
    if (UIControl::hooks.hideTowerPanel) UIControl::hooks.hideTowerPanel();
    TowerManager::CreateDragNDropTower(tower);
  }
}

void UIBuildButton::OnHoverBuildButton(eng::GameObject* butObj) {
  const int idx = UI::GetItemIndex(butObj, buildButtons);
  if (idx >= 0 && static_cast<std::size_t>(idx) < buildableList.size())
    VORN::BuildMenuTowerSelect(buildableList[static_cast<std::size_t>(idx)].get());

  UnitTower* tower = TowerAt(idx);
  if (!tower) return;
  const bool pointNBuild = PointNBuild();
  if (pointNBuild && UIControl::UsePieMenuForBuild()) {
    // Beside the ring, where it hides neither the HUD nor the terrace the tower would stand on.
    if (UIControl::hooks.showTowerTooltipBeside) {
      // The spot's terrace first: Beside weighs every rectangle alike, the other terraces too.
      std::vector<eng::Rect> avoid = UIPlacement::HudRects();
      // A width of 0 means no rectangle could be worked out, for instance without a camera, and it
      // is left out.
      if (const eng::Rect terrace = SpotTerraceRect(); terrace.width > 0) avoid.push_back(terrace);
      for (const eng::Ref<BuildPlatform>& p : terraces_)
        if (p && sInfo && p.get() != sInfo->platform.get())
          if (const eng::Rect other = TerraceRect(p.get()); other.width > 0) avoid.push_back(other);
      UIControl::hooks.showTowerTooltipBeside(tower, RingRect(), avoid);
    }
  } else if (UIControl::hooks.showTowerTooltip) {
    eng::RectTransform* r = buildButtons[static_cast<std::size_t>(idx)].rectT.get();
    UIControl::hooks.showTowerTooltip(tower, UI::GetCorner(r, 1), 0, eng::Vec3(0, 0.25f, 0));
  }
  if (pointNBuild && sInfo) {
    // The banner gives way to the preview tower; OnExitBuildButton switches it back on.
    if (eng::GameObject* banner = SpotBanner()) banner->SetActive(false);
    TowerManager::ShowSampleTower(tower->prefabID, *sInfo);
  }
}

// The argument is unused, so callers pass null to undo whichever hover is showing.
void UIBuildButton::OnExitBuildButton(eng::GameObject* /*butObj*/) {
  UITooltip::Hide();
  if (UIControl::hooks.hideTowerTooltip) UIControl::hooks.hideTowerTooltip();
  if (PointNBuild()) {
    if (eng::GameObject* banner = SpotBanner()) banner->SetActive(true);
    TowerManager::HideSampleTower();
  }
}

void UIBuildButton::ClearTouchModeSelect() {
  // Without a first tap nothing is touched, so a tooltip opened by mouse hover survives this call.
  if (touchModeButtonIdx < 0) return;
  TowerManager::HideSampleTower();
  const auto i = static_cast<std::size_t>(touchModeButtonIdx);
  if (i < buildButtons.size() && buildButtons[i].imgHighlight)
    buildButtons[i].imgHighlight->gameObject()->SetActive(false);
  touchModeButtonIdx = -1;
  OnExitBuildButton(nullptr);
}

// --- ring layout --------------------------------------------------------------------------------

void UIBuildButton::Update() {
  ShowAffordable();
  UIPlacement::ArrangeBottomBars();
  if (!PointNBuild() || !UIControl::UsePieMenuForBuild()) return;
  // A layout group arranges its children itself, which would fight the positions set below.
  if (buttonLayoutGroup) buttonLayoutGroup->SetEnabled(false);
  if (!sInfo) return;
  eng::Camera* cam = CameraControl::GetMainCam();
  if (!cam) return;
  // Projects a point one unit above the spot and converts pixels to interface units. With a
  // reference width of 1920 on a screen 960 pixels wide the factor is 2, so x 300 becomes 600.
  const eng::Vec3 centre =
      cam->WorldToScreenPoint(sInfo->GetPos() + eng::Vec3(0, 1, 0)) * UI::GetScaleFactor();
  const int n = static_cast<int>(sInfo->GetBuildableList().size());
  const std::vector<eng::Vec3> pos = ChooseRing(n, centre, *cam);
  for (std::size_t i = 0; i < pos.size() && i < buildButtons.size(); ++i)
    if (eng::Transform* t = buildButtons[i].rootT.get()) {
      t->SetLocalPosition(pos[i]);
      t->SetLocalScale(eng::Vec3(pieScale, pieScale, 1));
    }
  // A spot near the screen's edge or under the HUD moves the whole ring, off the edge and the HUD.
  const eng::Rect ring = RingRect();
  // No button is showing, so there is nothing to move.
  if (ring.width <= 0) return;
  const std::vector<eng::Rect> hud = UIPlacement::HudRects();
  const eng::Vec2 shift = UIPlacement::Nudge(ring, hud, UIPlacement::ScreenRect(gameObject()));
  if (shift.x == 0 && shift.y == 0) return;
  // The shift is in world space, as RingRect is. It does not add up over frames, because the loop
  // above first sets each button back to its unshifted place.
  for (std::size_t i = 0; i < pos.size() && i < buildButtons.size(); ++i)
    if (eng::Transform* t = buildButtons[i].rootT.get()) t->SetPosition(t->position() + eng::Vec3(shift, 0));
}

std::vector<eng::Vec3> UIBuildButton::ChooseRing(int n, eng::Vec3 centre, eng::Camera& cam) {
  const float scale = UI::GetScaleFactor();
  const float half = 0.5f * TowerManager::GetGridSize();
  // A cell on the screen, in the menu's own space (screen point times the interface scale).
  auto cellRect = [&](const NodeTD& node) {
    eng::Rect r;
    bool any = false;
    for (const float dx : {-half, half})
      for (const float dz : {-half, half}) {
        const eng::Vec3 c = cam.WorldToScreenPoint(node.pos + eng::Vec3(dx, 0, dz)) * scale;
        const eng::Rect p{c.x, c.y, 0, 0};
        // The first corner starts the rectangle; joining it to the default one would stretch the
        // result to the origin.
        r = any ? UIPlacement::Union(r, p) : p;
        any = true;
      }
    return r;
  };
  // Far enough out that no button covers the cell built on, whatever the camera's zoom.
  float cellReach = 0;
  if (const NodeTD* node = sInfo->platform ? sInfo->platform->GetNode(sInfo->nodeID) : nullptr) {
    const eng::Rect cell = cellRect(*node);
    // The centre is projected from above the spot, so the cell does not lie evenly around it and
    // all four corners are measured. The farthest one counts.
    for (const eng::Vec2 corner :
         {eng::Vec2(cell.x, cell.y), eng::Vec2(cell.x + cell.width, cell.y + cell.height),
          eng::Vec2(cell.x, cell.y + cell.height), eng::Vec2(cell.x + cell.width, cell.y)})
      cellReach = std::max(cellReach, std::hypot(corner.x - centre.x, corner.y - centre.y));
  }
  // What the ring should leave free: the other terraces' cells and the HUD.
  std::vector<eng::Rect> avoid;
  for (const eng::Ref<BuildPlatform>& p : terraces_)
    if (p && p.get() != sInfo->platform.get())
      for (const NodeTD& node : p->nodeGraph) avoid.push_back(cellRect(node));
  eng::Transform* self = transform();
  // HUD and screen rectangles come in world space while ring positions are local. Both corners are
  // converted and joined, so it does not matter which of them comes out lower.
  auto toLocal = [self](const eng::Rect& w) {
    const eng::Vec3 a = self->InverseTransformPoint(eng::Vec3(w.x, w.y, 0));
    const eng::Vec3 b = self->InverseTransformPoint(eng::Vec3(w.x + w.width, w.y + w.height, 0));
    return UIPlacement::Union(eng::Rect{a.x, a.y, 0, 0}, eng::Rect{b.x, b.y, 0, 0});
  };
  for (const eng::Rect& h : UIPlacement::HudRects()) avoid.push_back(toLocal(h));
  const eng::Rect screen = toLocal(UIPlacement::ScreenRect(gameObject()));

  // The plain ring first (open straight down), each shape turned a step at a time either way:
  // a half ring, smaller buttons, a third of a ring, a wider ring. The first that covers
  // nothing wins, else the one covering least.
  struct Shape {
    // cutoff is the angle left open in degrees, grow is extra radius in button heights, and size
    // scales the buttons.
    float cutoff, grow, size;
  };
  constexpr Shape kShapes[] = {{kPieCutoff, 0, 1}, {180, 0, 1},    {kPieCutoff, 0, 0.8f},
                               {180, 0, 0.8f},     {240, 0, 0.8f}, {kPieCutoff, 0.5f, 1}};
  const eng::Vec2 full = ButtonSize();
  std::vector<eng::Vec3> best;
  float bestCover = -1;
  for (const Shape& shape : kShapes)
    for (int k = 0; k < 24; ++k) {
      const eng::Vec2 box = full * shape.size;
      // k = 0, 1, 2, 3, 4 gives turns of 0, 15, -15, 30 and -30 degrees, reaching 180 at k = 23.
      // The whole circle is covered, with the smallest turns tried first.
      const float turn = 15.f * static_cast<float>((k + 1) / 2) * (k % 2 ? 1.f : -1.f);
      // Half the button's diagonal is added, so not even a corner reaches the cell: an 80 by 60
      // button adds 50.
      const float floor = cellReach + 0.5f * std::hypot(box.x, box.y);
      const float radius =
          shape.grow * box.y + PieRadius(n, shape.cutoff, box + eng::Vec2(kPieGap, kPieGap), floor, turn);
      std::vector<eng::Vec3> pos = GetPieMenuPos(n, centre, shape.cutoff, kPieSize, radius, turn);
      float cover = 0;
      for (const eng::Vec3& c : pos) {
        const eng::Rect r{c.x - box.x / 2, c.y - box.y / 2, box.x, box.y};
        for (const eng::Rect& a : avoid) cover += UIPlacement::OverlapArea(r, a);
        // The part of a button off the screen counts as covered: if 3600 of an 80 by 60 button's
        // 4800 is on screen, this adds 1200.
        cover += box.x * box.y - UIPlacement::OverlapArea(r, screen);
      }
      // The strict comparison keeps the earlier shape on a tie. pieScale has to change together
      // with best, because Update scales the buttons by it.
      if (bestCover < 0 || cover < bestCover) {
        best = std::move(pos);
        bestCover = cover;
        pieRadius = radius;
        pieScale = shape.size;
      }
      // With one or two buttons GetPieMenuPos ignores cutoff, radius and turn, so further tries
      // would give the same places.
      if (bestCover <= 0 || n <= 2) return best;
    }
  return best;
}

eng::Rect UIBuildButton::RingRect() const {
  eng::Rect out;
  bool any = false;
  for (const UIButton& b : buildButtons) {
    // Hidden buttons keep old positions and would stretch the bounds.
    if (!b.rootObj || !b.rootObj->activeSelf() || !b.rectT) continue;
    const eng::Rect r = UIPlacement::WorldRect(b.rectT.get());
    out = any ? UIPlacement::Union(out, r) : r;
    any = true;
  }
  return out;
}

eng::Rect UIBuildButton::SpotTerraceRect() const {
  return sInfo ? TerraceRect(sInfo->platform.get()) : eng::Rect{};
}

// Projects cell corners as ChooseRing does, but ends in world space through the root canvas, to
// match the HUD and ring rectangles the tooltip is placed against. Gives an empty rectangle
// without a terrace, camera or canvas.
eng::Rect UIBuildButton::TerraceRect(const BuildPlatform* terrace) const {
  eng::Camera* cam = CameraControl::GetMainCam();
  eng::Canvas* canvas = eng::Canvas::RootCanvasOf(gameObject());
  if (!terrace || !cam || !canvas) return {};
  const float half = 0.5f * TowerManager::GetGridSize();
  eng::Rect out;
  bool any = false;
  for (const NodeTD& n : terrace->nodeGraph)
    for (const float dx : {-half, half})
      for (const float dz : {-half, half}) {
        const eng::Vec3 s = cam->WorldToScreenPoint(n.pos + eng::Vec3(dx, 0, dz));
        const eng::Vec3 w = canvas->ScreenToWorldPoint(eng::Vec2(s.x, s.y));
        const eng::Rect p{w.x, w.y, 0, 0};
        out = any ? UIPlacement::Union(out, p) : p;
        any = true;
      }
  return out;
}

// The first button with a rectangle stands for the whole ring, since they are clones of one
// template.
eng::Vec2 UIBuildButton::ButtonSize() const {
  for (const UIButton& b : buildButtons)
    if (eng::RectTransform* r = b.rectT.get()) return r->rect().size();
  return eng::Vec2(0, 0);
}

float UIBuildButton::PieRadius(int n, float cutoff, eng::Vec2 box, float floor, float turn) {
  if (n <= 2) return floor;
  // An open ring has a button at each end, so n buttons span n - 1 steps: cutoff 180 with four
  // buttons gives 60 degrees. A closed ring has n steps, so four buttons give 90.
  const float step = cutoff > 0 ? (360 - cutoff) / static_cast<float>(n - 1) : 360 / static_cast<float>(n);
  constexpr float kDeg = 3.14159265f / 180;
  // Two boxes at angles a and b of a ring of radius r are apart when r |sin a - sin b| >= width
  // or r |cos a - cos b| >= height: the radius is the largest such need over all pairs.
  float r = floor;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const float a = (turn + cutoff / 2 + static_cast<float>(i) * step) * kDeg;
      const float b = (turn + cutoff / 2 + static_cast<float>(j) * step) * kDeg;
      const float dx = std::abs(std::sin(a) - std::sin(b)), dy = std::abs(std::cos(a) - std::cos(b));
      // Being apart on one axis is enough, hence the smaller need. Boxes 90 wide at 90 and 270
      // degrees have dx 2 and need radius 45; their dy is about 0, so 1e9 takes the height out of
      // the choice.
      const float need = std::min(dx > 1e-4f ? box.x / dx : 1e9f, dy > 1e-4f ? box.y / dy : 1e9f);
      r = std::max(r, need);
    }
  return r;
}

std::vector<eng::Vec3> UIBuildButton::GetPieMenuPos(int n, eng::Vec3 centre, float cutoff, float size,
                                                    float radius, float turn) {
  std::vector<eng::Vec3> out;
  if (n <= 0) return out;
  const float scale = UI::GetScaleFactor();
  if (n == 1) {
    out.push_back(centre + eng::Vec3(0, scale * size, 0));
    return out;
  }
  if (n == 2) {
    // One button to each side, slightly raised: with scale 2 and size 100 they stand 200 right and
    // left of the centre and 20 above it.
    out.push_back(centre + scale * eng::Vec3(size, 10, 0));
    out.push_back(centre + scale * eng::Vec3(-size, 10, 0));
    return out;
  }
  // Made once as a child of the menu and reused on later frames as the pivot the ring turns about.
  if (!piePosDummyT) {
    eng::GameObject* dummy = gameObject()->scene()->CreateObject("PiePosDummy", transform());
    piePosDummyT = dummy->transform();
  }
  eng::Transform* d = piePosDummyT.get();
  d->SetLocalPosition(centre);
  d->SetLocalEulerAngles(eng::Vec3(0, 0, turn + cutoff / 2));
  const float step = cutoff > 0 ? (360 - cutoff) / static_cast<float>(n - 1) : 360 / static_cast<float>(n);
  // The arm points down, so angle 0 is straight below and starting at half the cutoff centres the
  // opening there. With cutoff 90, four buttons and no turn, the angles are 45, 135, 225 and 315.
  const eng::Vec3 arm(0, -radius, 0);
  for (int i = 0; i < n; ++i) {
    // In the menu's own space, so the buttons' local positions follow.
    out.push_back(d->localPosition() + d->localRotation() * arm);
    d->SetLocalRotation(d->localRotation() * eng::math::Euler(eng::Vec3(0, 0, step)));
  }
  return out;
}

}  // namespace vorn
