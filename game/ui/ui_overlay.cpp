/*
 * Draws the interface parts that follow things in the world: health bars, floating texts,
 * construction bars and the drag-and-drop label. Hub events hand a unit, text or tower to an item
 * from a pool that starts with the authored object and grows by cloning. Each LateUpdate then
 * takes one OverlayView, which holds the camera's matrix and the canvas scale, and steps the items
 * in use with it. Items give themselves back when their unit, tower or time is gone. Without a
 * camera the view is invalid, and nothing is placed.
 */
#include "game/ui/ui_overlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/building/tower_manager.h"
#include "game/core/vorn.h"
#include "game/ui/camera_control.h"
#include "game/ui/ui.h"
#include "game/ui/ui_control.h"
#include "game/units/unit.h"
#include "game/units/unit_tower.h"

namespace vorn {

namespace {

void Place(eng::GameObject* obj, const eng::Vec3& local) {
  if (obj) obj->transform()->SetLocalPosition(local);
}

// Writes the slider only on a change: an unchanged value still re-lays the fill rectangle.
void SetBar(eng::Slider* s, float v) {
  if (s && s->value() != v) s->SetValueWithoutNotify(v);
}

void SetAlpha(eng::CanvasGroup* cg, float a) {
  if (cg) cg->alpha = a;
}

eng::CanvasGroup* GroupOf(eng::GameObject* obj) {
  // Needs an object; the Init methods that call it get theirs from callers that have checked for
  // null.
  eng::CanvasGroup* cg = obj->GetComponent<eng::CanvasGroup>();
  return cg ? cg : obj->AddComponent<eng::CanvasGroup>();
}

// The pool's item i: the authored object first, then clones beside it.
eng::GameObject* PoolObject(eng::GameObject* root, bool first) {
  return first ? root : UI::Clone(root);
}

}  // namespace

OverlayView::OverlayView(eng::Camera* cam, float scale) : scale_(scale) {
  if (!cam) return;
  valid_ = true;
  // Multiplied once per view, so that all items of a frame share the product. Without a camera the
  // constructor has returned and valid_ stays unset, which is why callers ask valid() before
  // Local.
  worldToClip_ = cam->projectionMatrix() * cam->worldToCameraMatrix();
  screen_ = eng::Vec2(static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight()));
}

OverlayView OverlayView::Current() {
  return OverlayView(CameraControl::GetMainCam(), UI::GetScaleFactor());
}

eng::Vec3 OverlayView::Local(const eng::Vec3& world, eng::Vec2 pixels) const {
  const eng::Vec4 clip = worldToClip_ * eng::Vec4(world, 1);
  // Keeps the division defined for a point whose w is practically zero.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  // Maps -1..1 to 0..width, then adds the offset in screen pixels before the canvas scale is
  // applied. With clip.x 0.5, w 2, a width of 1600 and no offset: 0.25, then 0.625, then 1000
  // pixels, which a scale of 0.5 turns into 500.
  const float x = (clip.x / w + 1) * 0.5f * screen_.x + pixels.x;
  const float y = (clip.y / w + 1) * 0.5f * screen_.y + pixels.y;
  return eng::Vec3(x * scale_, y * scale_, 0);
}

// --- health bars --------------------------------------------------------------------------------

void UIHPOverlayItem::Init(eng::GameObject* obj) {
  thisObj = obj;
  rectT = eng::RectTransform::Of(obj);
  canvasG = GroupOf(obj);
  slider = obj->GetComponent<eng::Slider>();
  eng::Transform* t = obj->transform();
  // The shield slider is found by position, as the third child, so reordering the authored
  // children breaks it. With fewer children it stays null and SetBar skips it.
  sliderSH = t->childCount() > 2 ? t->GetChild(2)->gameObject()->GetComponent<eng::Slider>() : nullptr;
}

void UIHPOverlayItem::SetUnit(Unit* u) {
  unit = u;
}

void UIHPOverlayItem::Step(const OverlayView& view, bool alwaysShow) {
  Unit* u = unit.get();
  eng::GameObject* obj = thisObj.get();
  if (!obj) return;
  if (!u || u->GetHP() <= 0 || !u->GetObj()->activeInHierarchy()) {
    // Dropping the unit is what returns the item to the pool; the inactive object alone would not.
    unit = nullptr;
    if (obj->activeSelf()) obj->SetActive(false);
    return;
  }
  const float hpRatio = u->GetHPRatio();
  const float shRatio = u->GetSHRatio();
  SetBar(slider.get(), hpRatio);
  SetBar(sliderSH.get(), shRatio);
  // A shield ratio of 0 counts as full, so a unit with full health and no shield gets no bar.
  // Health 1 with shield 0.5 does show one.
  const bool full = hpRatio >= 1 && (shRatio <= 0 || shRatio >= 1);
  // The bar is hidden through alpha and its object stays active, since the item still belongs to
  // the unit. Without a group it cannot be made transparent, so it counts as shown and keeps being
  // placed.
  const bool shown = alwaysShow || !full || !canvasG;
  SetAlpha(canvasG.get(), shown ? 1.0f : 0.0f);
  // Most units are unhurt: a hidden bar is placed when it shows again.
  if (shown && view.valid())
    Place(obj, view.Local(u->GetPos() + eng::Vec3(0, UIOverlayHP::kHeightOffset, 0)));
}

void UIOverlayHP::VisitFields(eng::FieldVisitor& v) {
  v("rootOverlayItem", rootOverlayItem);
}

void UIOverlayHP::Awake() {
  MakePool();
}

void UIOverlayHP::MakePool() {
  // Makes the call repeatable: AddUnit calls it too, in case a unit is announced before the pool
  // exists.
  if (!overlayItemList.empty() || !rootOverlayItem) return;
  overlayItemList.reserve(kPoolSize);
  for (int i = 0; i < kPoolSize; ++i) {
    eng::GameObject* obj = PoolObject(rootOverlayItem.get(), i == 0);
    if (!obj) break;
    overlayItemList.emplace_back().Init(obj);
    obj->SetActive(false);
  }
}

void UIOverlayHP::OnEnable() {
  VORN::onNewUnitE.Subscribe(this, &UIOverlayHP::AddUnit);
}

void UIOverlayHP::OnDisable() {
  VORN::onNewUnitE.Unsubscribe(this, &UIOverlayHP::AddUnit);
}

UIHPOverlayItem* UIOverlayHP::FreeItem(Unit* unit) {
  // A unit taken again from the object pool can be announced again before its old item has
  // noticed it left: it keeps that item rather than getting a second bar.
  UIHPOverlayItem* free = nullptr;
  // The first free item is only remembered while the loop runs on, because the item that already
  // holds this unit may stand further back in the list.
  for (UIHPOverlayItem& item : overlayItemList) {
    if (item.unit == unit) return &item;
    if (!free && item.IsFree() && item.thisObj) free = &item;
  }
  if (free) return free;
  if (!rootOverlayItem) return nullptr;
  eng::GameObject* obj = UI::Clone(rootOverlayItem.get());
  if (!obj) return nullptr;
  // Growing the list may move its items, so the returned pointer is for immediate use and must not
  // be kept.
  UIHPOverlayItem& item = overlayItemList.emplace_back();
  item.Init(obj);
  return &item;
}

void UIOverlayHP::AddUnit(Unit* unit) {
  if (!unit) return;
  MakePool();
  UIHPOverlayItem* item = FreeItem(unit);
  if (!item) return;
  item->SetUnit(unit);
  // Stepped before it is activated, so the reused bar does not appear for a moment with the values
  // and place of its last unit.
  item->Step(OverlayView::Current(), UIControl::AlwaysShowHPOverlay());
  // A unit announced already dead is not shown.
  if (!item->IsFree()) item->thisObj->SetActive(true);
}

void UIOverlayHP::LateUpdate() {
  const OverlayView view = OverlayView::Current();
  const bool always = UIControl::AlwaysShowHPOverlay();
  // Also the free items still shown: the unit of one was destroyed since its last frame.
  for (UIHPOverlayItem& item : overlayItemList)
    if (!item.IsFree() || (item.thisObj && item.thisObj->activeSelf())) item.Step(view, always);
}

int UIOverlayHP::BusyCount() const {
  int n = 0;
  for (const UIHPOverlayItem& item : overlayItemList) n += item.IsFree() ? 0 : 1;
  return n;
}

// --- floating texts -----------------------------------------------------------------------------

void UITextOverlayItem::Init(eng::GameObject* obj) {
  thisObj = obj;
  rectT = eng::RectTransform::Of(obj);
  canvasG = GroupOf(obj);
  label = obj->GetComponent<eng::Text>();
  for (eng::Transform* c : obj->transform()->children()) {
    const std::string& name = c->gameObject()->name();
    // A Text on the object itself comes first, then the first child named "Text" that has one.
    if (name == "Text" && !label) label = c->gameObject()->GetComponent<eng::Text>();
    if (name == "Shadow" && !shadow) shadow = c->gameObject()->GetComponent<eng::Text>();
  }
}

bool UITextOverlayItem::IsActive() const {
  return thisObj && thisObj->activeSelf();
}

void UITextOverlayItem::Place(const OverlayView& view) {
  // The qualifier is needed: inside this class a plain Place would find the member, not the helper
  // above. The lift is added after the projection, so it stays the same canvas distance while the
  // text rises in the world.
  if (view.valid()) vorn::Place(thisObj.get(), view.Local(targetPos) + eng::Vec3(0, stackLift, 0));
}

eng::Vec2 UITextOverlayItem::Extent() const {
  const eng::Text* lb = label.get();
  if (!lb) return eng::Vec2(0);
  const float em = static_cast<float>(lb->fontSize);
  // Without a font to measure with, digits are about 0.6 em wide.
  const float width = lb->preferredWidth();
  const float height = lb->preferredHeight();
  // The fallback for "120" at size 34 is 0.6 * 34 * 3 = 61.2 wide and 34 high.
  return eng::Vec2(width > 0 ? width : 0.6f * em * static_cast<float>(lb->text.size()),
                   height > 0 ? height : em);
}

void UITextOverlayItem::Step(const OverlayView& view, float dt) {
  targetPos.y += 0.4f * dt;
  Place(view);
  duration -= dt;
  // Full alpha until the last quarter second, then a straight fall: 4 * 0.25 is 1, so there is no
  // jump, and 0.1 s left gives 0.4.
  const float alpha = duration > 0.25f ? 1.0f : 4 * duration;
  SetAlpha(canvasG.get(), alpha);
  // Going inactive frees the item for Show. thisObj is not checked here, so the caller must test
  // IsActive first, as LateUpdate does.
  if (alpha <= 0) thisObj->SetActive(false);
}

void UIOverlayText::VisitFields(eng::FieldVisitor& v) {
  v("rootOverlayItem", rootOverlayItem)("effectiveColor", effectiveColor)("notEffectiveColor",
                                                                          notEffectiveColor);
}

void UIOverlayText::OnEnable() {
  VORN::onTextOverlayE.Subscribe(this, &UIOverlayText::Show);
}

void UIOverlayText::OnDisable() {
  VORN::onTextOverlayE.Unsubscribe(this, &UIOverlayText::Show);
}

void UIOverlayText::Start() {
  if (!UIControl::ShowTextOverlay()) {
    if (rootOverlayItem) rootOverlayItem->SetActive(false);
    SetEnabled(false);
    return;
  }
  MakePool();
}

void UIOverlayText::MakePool() {
  if (ready_ || !rootOverlayItem) return;
  // Set even if cloning stops early; Show then makes the items it lacks one by one. The two
  // colours are copied into each item as it is made, so changing the fields later does not reach
  // existing items.
  ready_ = true;
  overlayItemList.reserve(kPoolSize);
  for (int i = 0; i < kPoolSize; ++i) {
    eng::GameObject* obj = PoolObject(rootOverlayItem.get(), i == 0);
    if (!obj) break;
    UITextOverlayItem& item = overlayItemList.emplace_back();
    item.Init(obj);
    item.effectiveColor = effectiveColor;
    item.notEffectiveColor = notEffectiveColor;
    obj->SetActive(false);
  }
}

void UIOverlayText::Show(const std::string& text, eng::Vec3 pos, int attackType) {
  // Texts raised before the first frame of a level that shows none are dropped.
  if (!ready_) {
    if (!UIControl::ShowTextOverlay()) return;
    MakePool();
    if (!ready_) return;
  }
  UITextOverlayItem* item = nullptr;
  for (UITextOverlayItem& it : overlayItemList)
    if (it.thisObj && !it.IsActive()) {
      item = &it;
      break;
    }
  if (!item) {
    eng::GameObject* obj = UI::Clone(rootOverlayItem.get());
    if (!obj) return;
    item = &overlayItemList.emplace_back();
    item->Init(obj);
    item->effectiveColor = effectiveColor;
    item->notEffectiveColor = notEffectiveColor;
  }
  item->targetPos = pos + eng::Vec3(0, 0.5f * eng::Time::deltaTime(), 0);
  item->duration = GetDuration();
  if (eng::Text* lb = item->label.get()) {
    lb->text = text;
    // 1 and -1 pick the two authored colours with a larger and a smaller font; other values give
    // white at the size between.
    if (attackType == 1) {
      lb->color = item->effectiveColor;
      lb->fontSize = 38;
    } else if (attackType == -1) {
      lb->color = item->notEffectiveColor;
      lb->fontSize = 32;
    } else {
      lb->color = eng::Color(1, 1, 1, 1);
      lb->fontSize = 34;
    }
    if (eng::Text* sh = item->shadow.get()) {
      sh->text = text;
      sh->fontSize = lb->fontSize;
    }
  }
  SetAlpha(item->canvasG.get(), 1);
  const OverlayView view = OverlayView::Current();
  // Must come after the text and font size are set, because Extent measures them, and before
  // Place, which adds the lift found here.
  Stack(*item, view);
  item->Place(view);
  item->thisObj->SetActive(true);
}

void UIOverlayText::Stack(UITextOverlayItem& item, const OverlayView& view) const {
  // A reused item still carries the lift of its last text.
  item.stackLift = 0;
  if (!view.valid()) return;
  struct Shown {
    eng::Vec3 at;
    eng::Vec2 extent;
  };
  std::vector<Shown> shown;
  for (const UITextOverlayItem& o : overlayItemList)
    if (&o != &item && o.IsActive())
      shown.push_back({view.Local(o.targetPos) + eng::Vec3(0, o.stackLift, 0), o.Extent()});
  // Lowest first: one sweep then finds the lowest free line, since the lift only grows.
  std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.at.y < b.at.y; });
  const eng::Vec3 base = view.Local(item.targetPos);
  const eng::Vec2 extent = item.Extent();
  for (const Shown& s : shown) {
    const float line = std::max(extent.y, s.extent.y);
    // Two texts clear each other sideways when their centres are at least half the summed widths
    // apart: 50 for widths of 60 and 40.
    const bool side = std::fabs(s.at.x - base.x) >= 0.5f * (extent.x + s.extent.x);
    // A text that overlaps pushes the new one to just above itself. With a base at 100, a line of
    // 40 and texts at 90 and 120 in the same column, the first sets the lift to 30 (130) and the
    // second, now 10 away, to 60 (160).
    if (!side && std::fabs(s.at.y - (base.y + item.stackLift)) < line)
      item.stackLift = s.at.y - base.y + line;
  }
}

void UIOverlayText::LateUpdate() {
  const OverlayView view = OverlayView::Current();
  const float dt = eng::Time::deltaTime();
  for (UITextOverlayItem& item : overlayItemList)
    if (item.IsActive()) item.Step(view, dt);
}

int UIOverlayText::ActiveCount() const {
  int n = 0;
  for (const UITextOverlayItem& item : overlayItemList) n += item.IsActive() ? 1 : 0;
  return n;
}

// --- construction bars --------------------------------------------------------------------------

void UIConstructOverlayItem::Init(eng::GameObject* obj) {
  thisObj = obj;
  rectT = eng::RectTransform::Of(obj);
  slider = obj->GetComponent<eng::Slider>();
}

void UIConstructOverlayItem::Step(const OverlayView& view) {
  eng::GameObject* obj = thisObj.get();
  if (!obj) return;
  UnitTower* t = tower.get();
  if (!t || !t->InConstruction()) {
    // Covers a tower that was destroyed as well as one whose construction has ended.
    tower = nullptr;
    if (obj->activeSelf()) obj->SetActive(false);
    return;
  }
  SetBar(slider.get(), t->GetConstructionStatus());
  // The offset goes in as screen pixels and is scaled along with the position; being negative it
  // puts the bar below the tower's point.
  if (view.valid()) Place(obj, view.Local(t->GetPos(), eng::Vec2(0, -UIOverlayConstruct::kPixelsBelow)));
}

void UIOverlayConstruct::VisitFields(eng::FieldVisitor& v) {
  v("rootOverlayItem", rootOverlayItem);
}

void UIOverlayConstruct::Awake() {
  MakePool();
}

void UIOverlayConstruct::MakePool() {
  if (!overlayItemList.empty() || !rootOverlayItem) return;
  for (int i = 0; i < kPoolSize; ++i) {
    eng::GameObject* obj = PoolObject(rootOverlayItem.get(), i == 0);
    if (!obj) break;
    overlayItemList.emplace_back().Init(obj);
    obj->SetActive(false);
  }
}

void UIOverlayConstruct::OnEnable() {
  VORN::onTowerConstructingE.Subscribe(this, &UIOverlayConstruct::_AddTower);
}

void UIOverlayConstruct::OnDisable() {
  VORN::onTowerConstructingE.Unsubscribe(this, &UIOverlayConstruct::_AddTower);
}

void UIOverlayConstruct::_AddTower(UnitTower* tower) {
  if (!tower) return;
  MakePool();
  // An upgrade or a sale right after a build finished reuses the tower's item.
  UIConstructOverlayItem* item = nullptr;
  // The whole list is searched for the tower before a free item is taken, otherwise one tower
  // could end up with two bars.
  for (UIConstructOverlayItem& it : overlayItemList)
    if (it.tower == tower) item = &it;
  if (!item)
    for (UIConstructOverlayItem& it : overlayItemList)
      if (!it.tower && it.thisObj) {
        item = &it;
        break;
      }
  if (!item) {
    if (!rootOverlayItem) return;
    eng::GameObject* obj = UI::Clone(rootOverlayItem.get());
    if (!obj) return;
    item = &overlayItemList.emplace_back();
    item->Init(obj);
  }
  item->tower = tower;
  item->Step(OverlayView::Current());
  // Step has dropped the tower again if it is not under construction, and then the item stays
  // hidden.
  if (item->tower) item->thisObj->SetActive(true);
}

void UIOverlayConstruct::LateUpdate() {
  const OverlayView view = OverlayView::Current();
  for (UIConstructOverlayItem& item : overlayItemList) {
    // A tower destroyed since the last frame leaves the reference empty while the bar is still
    // active, so the other branch hides it.
    if (item.tower)
      item.Step(view);
    else if (item.thisObj && item.thisObj->activeSelf())
      item.thisObj->SetActive(false);
  }
}

// --- drag-and-drop label ------------------------------------------------------------------------

void UIDnDStatusOverlay::VisitFields(eng::FieldVisitor& v) {
  v("dndLabel", dndLabel);
}

void UIDnDStatusOverlay::Start() {
  if (!UIControl::UseDragNDropMode() || !dndLabel) {
    gameObject()->SetActive(false);
    return;
  }
  // Set only here; until then LateUpdate finds no object and returns.
  dndLabelObj = dndLabel->gameObject();
  dndLabelRectT = eng::RectTransform::Of(dndLabelObj.get());
}

void UIDnDStatusOverlay::LateUpdate() {
  eng::Text* label = dndLabel.get();
  eng::GameObject* obj = dndLabelObj.get();
  if (!label || !obj) return;
  if (!TowerManager::InDragNDropPhase()) {
    if (obj->activeSelf()) obj->SetActive(false);
    return;
  }
  UnitTower* tower = TowerManager::GetDragNDropTower();
  if (!tower) {
    label->text.clear();
    return;
  }
  const OverlayView view = OverlayView::Current();
  // Placed even while the position is valid and the label empty, so it is already by the tower
  // when the text appears. The offset is added after Local and so is not scaled.
  if (view.valid()) Place(obj, view.Local(tower->GetPos()) + eng::Vec3(0, kPixelsAbove, 0));
  if (TowerManager::DnDHasValidPos()) {
    // A valid spot clears the text and leaves the object's active state alone; the object is
    // switched off when the drag phase ends.
    label->text.clear();
  } else {
    obj->SetActive(true);
    label->text = "Invalid Pos";
  }
}

}  // namespace vorn
