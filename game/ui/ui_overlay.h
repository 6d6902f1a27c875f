#pragma once
// Interface items that follow things of the 3D world: health and shield bars over units,
// floating damage texts, construction bars over towers being built and the drop label of a
// dragged tower. Each manager clones its pool from one authored item (kept where it was
// authored: the clones share its parent) and reuses free items; a pool grows by one clone when
// every item is busy and never shrinks.
//
// Items are placed by writing the main camera's screen projection of their world point, times
// the interface scale, as the local position of their rectangle: the items' parent must fill
// the screen with its pivot at the bottom-left corner.
//
// Authored parts: a health item carries the health Slider on its root and the shield Slider on
// its child at index 2 (no shield bar without one) plus a CanvasGroup for its opacity (added
// when missing); a text item carries a Text on its root or on a child named "Text", and a
// CanvasGroup, and optionally a child Text named "Shadow" that repeats the text and size in its
// own colour; a construction item carries a Slider on its root.

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/units/unit.h"
#include "game/units/unit_tower.h"

namespace eng {
class Camera;
class CanvasGroup;
class RectTransform;
class Slider;
class Text;
}  // namespace eng

namespace vorn {

// The main camera's screen projection for one frame, times the interface scale: taken once per
// frame because the camera rebuilds both of its matrices on every WorldToScreenPoint. Follows
// that call's formula.
class OverlayView {
 public:
  // Without a camera nothing is placed.
  OverlayView(eng::Camera* cam, float scale);
  static OverlayView Current();
  bool valid() const { return valid_; }
  // The local position of an item over `world`, moved by `pixels` on screen before scaling.
  eng::Vec3 Local(const eng::Vec3& world, eng::Vec2 pixels = eng::Vec2(0)) const;

 private:
  bool valid_ = false;
  eng::Mat4 worldToClip_{1};
  eng::Vec2 screen_{0};
  float scale_ = 1;
};

class UIHPOverlayItem {
 public:
  eng::Ref<Unit> unit;  // none: free
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::GameObject> thisObj;
  eng::Ref<eng::RectTransform> rectT;
  eng::Ref<eng::CanvasGroup> canvasG;
  eng::Ref<eng::Slider> sliderSH;

  void Init(eng::GameObject* obj);
  void SetUnit(Unit* u);
  // Frees the item when its unit is gone, out of hit points or inactive; else places it.
  void Step(const OverlayView& view, bool alwaysShow);
  bool IsFree() const { return !unit; }
};

class UIOverlayHP : public eng::Behaviour {
  ENG_COMPONENT(UIOverlayHP)

 public:
  static constexpr int kPoolSize = 30;
  static constexpr float kHeightOffset = 0.5f;  // world units above the unit's position

  eng::Ref<eng::GameObject> rootOverlayItem;
  std::vector<UIHPOverlayItem> overlayItemList;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void AddUnit(Unit* unit);
  // Items following a unit (a test and bench view).
  int BusyCount() const;

 private:
  UIHPOverlayItem* FreeItem(Unit* unit);
  void MakePool();
};

class UITextOverlayItem {
 public:
  eng::Vec3 targetPos{0};
  // Interface units up from its point: where it would cover a text already shown.
  float stackLift = 0;
  float duration = 0;  // seconds left
  eng::Ref<eng::Text> label;
  eng::Ref<eng::Text> shadow;  // optional
  eng::Ref<eng::GameObject> thisObj;
  eng::Ref<eng::RectTransform> rectT;
  eng::Ref<eng::CanvasGroup> canvasG;
  eng::Color effectiveColor{0, 1, 0, 1};
  eng::Color notEffectiveColor{1, 1, 1, 1};

  void Init(eng::GameObject* obj);
  bool IsActive() const;
  // Rises, fades over the last quarter second and frees itself at opacity 0.
  void Step(const OverlayView& view, float dt);
  void Place(const OverlayView& view);
  // Its label's extent in interface units (width, line height).
  eng::Vec2 Extent() const;
};

class UIOverlayText : public eng::Behaviour {
  ENG_COMPONENT(UIOverlayText)

 public:
  static constexpr int kPoolSize = 30;

  eng::Ref<eng::GameObject> rootOverlayItem;
  eng::Color effectiveColor{0, 1, 0, 1};
  eng::Color notEffectiveColor{1, 1, 1, 1};
  std::vector<UITextOverlayItem> overlayItemList;

  void VisitFields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  // Switches the manager off unless the level shows floating texts.
  void Start() override;
  void LateUpdate() override;

  // A new text that would overlap texts still shown (several hits on one creep, creeps side by
  // side) is lifted above them, a line at a time, so every number stays readable.
  void Show(const std::string& text, eng::Vec3 pos, int attackType);
  static float GetDuration() { return 0.75f; }
  int ActiveCount() const;

 private:
  void MakePool();
  void Stack(UITextOverlayItem& item, const OverlayView& view) const;
  bool ready_ = false;
};

class UIConstructOverlayItem {
 public:
  eng::Ref<UnitTower> tower;  // none: free
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::GameObject> thisObj;
  eng::Ref<eng::RectTransform> rectT;

  void Init(eng::GameObject* obj);
  void Step(const OverlayView& view);
};

class UIOverlayConstruct : public eng::Behaviour {
  ENG_COMPONENT(UIOverlayConstruct)

 public:
  static constexpr int kPoolSize = 2;
  static constexpr float kPixelsBelow = 20;

  eng::Ref<eng::GameObject> rootOverlayItem;
  std::vector<UIConstructOverlayItem> overlayItemList;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void _AddTower(UnitTower* tower);

 private:
  void MakePool();
};

// "Invalid Pos" over a dragged tower while it cannot be dropped where it is.
class UIDnDStatusOverlay : public eng::Behaviour {
  ENG_COMPONENT(UIDnDStatusOverlay)

 public:
  static constexpr float kPixelsAbove = 50;

  eng::Ref<eng::Text> dndLabel;
  eng::Ref<eng::GameObject> dndLabelObj;
  eng::Ref<eng::RectTransform> dndLabelRectT;

  void VisitFields(eng::FieldVisitor& v) override;
  // Switches itself off outside drag-and-drop building.
  void Start() override;
  void LateUpdate() override;
};

}  // namespace vorn
