#include "game/ui/ui_overlay.h"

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

// The screen point of `world` in interface units, as a local position (depth dropped).
eng::Vec3 ScreenPos(eng::Camera* cam, const eng::Vec3& world, float scale) {
  const eng::Vec3 s = cam->WorldToScreenPoint(world);
  return eng::Vec3(s.x * scale, s.y * scale, 0);
}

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
  eng::CanvasGroup* cg = obj->GetComponent<eng::CanvasGroup>();
  return cg ? cg : obj->AddComponent<eng::CanvasGroup>();
}

// The pool's item i: the authored object first, then clones beside it.
eng::GameObject* PoolObject(eng::GameObject* root, bool first) {
  return first ? root : UI::Clone(root);
}

}  // namespace

// --- health bars --------------------------------------------------------------------------------

void UIHPOverlayItem::Init(eng::GameObject* obj) {
  thisObj = obj;
  rectT = eng::RectTransform::Of(obj);
  canvasG = GroupOf(obj);
  slider = obj->GetComponent<eng::Slider>();
  eng::Transform* t = obj->transform();
  sliderSH = t->childCount() > 2 ? t->GetChild(2)->gameObject()->GetComponent<eng::Slider>() : nullptr;
}

void UIHPOverlayItem::SetUnit(Unit* u) {
  unit = u;
}

void UIHPOverlayItem::Step(eng::Camera* cam, float scale, bool alwaysShow) {
  Unit* u = unit.get();
  eng::GameObject* obj = thisObj.get();
  if (!obj) return;
  if (!u || u->GetHP() <= 0 || !u->GetObj()->activeInHierarchy()) {
    unit = nullptr;
    if (obj->activeSelf()) obj->SetActive(false);
    return;
  }
  if (cam) Place(obj, ScreenPos(cam, u->GetPos() + eng::Vec3(0, UIOverlayHP::kHeightOffset, 0), scale));
  const float hpRatio = u->GetHPRatio();
  const float shRatio = u->GetSHRatio();
  SetBar(slider.get(), hpRatio);
  SetBar(sliderSH.get(), shRatio);
  const bool full = hpRatio >= 1 && (shRatio <= 0 || shRatio >= 1);
  SetAlpha(canvasG.get(), !alwaysShow && full ? 0.0f : 1.0f);
}

void UIOverlayHP::VisitFields(eng::FieldVisitor& v) {
  v("rootOverlayItem", rootOverlayItem);
}

void UIOverlayHP::Awake() {
  MakePool();
}

void UIOverlayHP::MakePool() {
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
  for (UIHPOverlayItem& item : overlayItemList) {
    if (item.unit == unit) return &item;
    if (!free && item.IsFree() && item.thisObj) free = &item;
  }
  if (free) return free;
  if (!rootOverlayItem) return nullptr;
  eng::GameObject* obj = UI::Clone(rootOverlayItem.get());
  if (!obj) return nullptr;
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
  item->Step(CameraControl::GetMainCam(), UI::GetScaleFactor(), UIControl::AlwaysShowHPOverlay());
  // A unit announced already dead is not shown.
  if (!item->IsFree()) item->thisObj->SetActive(true);
}

void UIOverlayHP::LateUpdate() {
  eng::Camera* cam = CameraControl::GetMainCam();
  const float scale = UI::GetScaleFactor();
  const bool always = UIControl::AlwaysShowHPOverlay();
  // Also the free items still shown: the unit of one was destroyed since its last frame.
  for (UIHPOverlayItem& item : overlayItemList)
    if (!item.IsFree() || (item.thisObj && item.thisObj->activeSelf())) item.Step(cam, scale, always);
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
    if (name == "Text" && !label) label = c->gameObject()->GetComponent<eng::Text>();
    if (name == "Shadow" && !shadow) shadow = c->gameObject()->GetComponent<eng::Text>();
  }
}

bool UITextOverlayItem::IsActive() const {
  return thisObj && thisObj->activeSelf();
}

void UITextOverlayItem::Place(eng::Camera* cam, float scale) {
  if (cam) vorn::Place(thisObj.get(), ScreenPos(cam, targetPos, scale));
}

void UITextOverlayItem::Step(eng::Camera* cam, float scale, float dt) {
  targetPos.y += 0.4f * dt;
  Place(cam, scale);
  duration -= dt;
  const float alpha = duration > 0.25f ? 1.0f : 4 * duration;
  SetAlpha(canvasG.get(), alpha);
  if (alpha <= 0) thisObj->SetActive(false);
}

void UIOverlayText::VisitFields(eng::FieldVisitor& v) {
  v("rootOverlayItem", rootOverlayItem)("effectiveColor", effectiveColor)("notEffectiveColor", notEffectiveColor);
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
  item->Place(CameraControl::GetMainCam(), UI::GetScaleFactor());
  item->thisObj->SetActive(true);
}

void UIOverlayText::LateUpdate() {
  eng::Camera* cam = CameraControl::GetMainCam();
  const float scale = UI::GetScaleFactor();
  const float dt = eng::Time::deltaTime();
  for (UITextOverlayItem& item : overlayItemList)
    if (item.IsActive()) item.Step(cam, scale, dt);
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

void UIConstructOverlayItem::Step(eng::Camera* cam, float scale) {
  eng::GameObject* obj = thisObj.get();
  if (!obj) return;
  UnitTower* t = tower.get();
  if (!t || !t->InConstruction()) {
    tower = nullptr;
    if (obj->activeSelf()) obj->SetActive(false);
    return;
  }
  SetBar(slider.get(), t->GetConstructionStatus());
  if (cam) {
    const eng::Vec3 s = cam->WorldToScreenPoint(t->GetPos());
    Place(obj, eng::Vec3(s.x * scale, (s.y - UIOverlayConstruct::kPixelsBelow) * scale, 0));
  }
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
  item->Step(CameraControl::GetMainCam(), UI::GetScaleFactor());
  if (item->tower) item->thisObj->SetActive(true);
}

void UIOverlayConstruct::LateUpdate() {
  eng::Camera* cam = CameraControl::GetMainCam();
  const float scale = UI::GetScaleFactor();
  for (UIConstructOverlayItem& item : overlayItemList) {
    if (item.tower)
      item.Step(cam, scale);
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
  if (eng::Camera* cam = CameraControl::GetMainCam())
    Place(obj, ScreenPos(cam, tower->GetPos(), UI::GetScaleFactor()) + eng::Vec3(0, kPixelsAbove, 0));
  if (TowerManager::DnDHasValidPos()) {
    label->text.clear();
  } else {
    obj->SetActive(true);
    label->text = "Invalid Pos";
  }
}

}  // namespace vorn
