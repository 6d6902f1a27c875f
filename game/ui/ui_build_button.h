#pragma once
// The build menu: one button per buildable tower. In point-and-build mode it opens over the
// build spot the player pressed (a row, or a ring around the spot) and offers that spot's
// towers; in drag-and-drop mode it is a permanent bar, and a press starts a drag of a new
// tower. In touch mode a first tap on a point-and-build button only highlights it (tooltip and
// sample tower) and a second tap on the same button builds.
//
// Authored fields: "buttonLayoutGroup" (the row layout), "buildButtons" (one template button;
// it is hidden and cloned as "Button0", "Button1", ... under the same parent). The template's
// children: "Image" (tower icon), "Text" (cost, the first currency), "Highlight" (touch-mode
// first tap), optionally "Hovered" and "Disabled". The ring layout makes a child "PiePosDummy".
// Build platforms may carry a child "Banner", hidden while a tower of the menu is previewed.

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/building/select_info.h"
#include "game/ui/ui_object.h"
#include "game/ui/ui_screen.h"

namespace eng {
class Camera;
class HorizontalLayoutGroup;
class Transform;
}  // namespace eng

namespace vorn {

class BuildPlatform;
class UnitTower;

class UIBuildButton : public UIScreen {
  ENG_COMPONENT(UIBuildButton)

 public:
  static constexpr float kPieCutoff = 90;  // degrees of the ring left open
  static constexpr float kPieSize = 70;    // one or two buttons: their distance from the spot
  static constexpr float kPieGap = 6;      // between the ring's buttons

  eng::Ref<eng::HorizontalLayoutGroup> buttonLayoutGroup;
  std::vector<UIButton> buildButtons;
  eng::Ref<eng::GameObject> buttonPrefab;
  std::vector<eng::Ref<UnitTower>> buildableList;
  SelectInfoPtr sInfo;
  int touchModeButtonIdx = -1;
  eng::Ref<eng::Transform> piePosDummyT;
  double showTime = 0;
  float pieRadius = 0;  // of the ring as last laid out (interface units)
  float pieScale = 1;   // of its buttons, below 1 where a full-size ring would cover terraces

  static inline eng::Ref<UIBuildButton> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Each does nothing (answers false) without a menu in the scene.
  static void NewBuildable(UnitTower* tower);
  static void ReplaceBuildable(int idx, UnitTower* tower);
  static void Show(SelectInfoPtr info, bool instant);
  static void Hide(bool instant = false);
  static bool IsActive();

  using UIScreen::_Show;
  void _Show(SelectInfoPtr info, bool instant);
  // Shows each button the spot offers with that tower's icon and cost; hides the rest.
  void UpdateBuildableInfo();
  void AddBuildButton(int idx, const std::string& icon, const std::string& text);
  // Interactable exactly while one more tower of that kind may stand.
  // Greys the buttons of towers the stock does not pay for ("Disabled").
  void ShowAffordable();
  void UpdateBuildableLimit();

  void OnBuildButton(eng::GameObject* butObj, int pointerID);
  void OnHoverBuildButton(eng::GameObject* butObj);
  void OnExitBuildButton(eng::GameObject* butObj);
  void ClearTouchModeSelect();

  // Local positions of n ring buttons around the screen point centre (interface units); for
  // n > 2 on a circle of `radius` (interface units).
  // `turn` (degrees, counter-clockwise) turns the whole ring about the centre.
  std::vector<eng::Vec3> GetPieMenuPos(int n, eng::Vec3 centre, float cutoff, float size, float radius,
                                       float turn = 0);
  // The smallest radius, at least `floor`, of a ring of n boxes (laid as GetPieMenuPos lays
  // them) on which no two boxes overlap: a close ring keeps off the neighbouring terraces.
  static float PieRadius(int n, float cutoff, eng::Vec2 box, float floor, float turn = 0);
  // The ring's buttons shown, together (canvas world space).
  eng::Rect RingRect() const;
  // The spot's terrace on the screen (canvas world space); empty without a spot or camera.
  eng::Rect SpotTerraceRect() const;
  eng::Rect TerraceRect(const BuildPlatform* terrace) const;

  // The first currency of the tower's cost, rounded to a whole number.
  static std::string CostText(const UnitTower& tower);

  static void ResetStatics() { instance = nullptr; }

 private:
  void OnNewTower(UnitTower* tower);
  // A build button's size (interface units); 0 without buttons.
  eng::Vec2 ButtonSize() const;
  // The ring for n buttons round `centre`: out of the cell built on, and turned or opened to a
  // half ring so as to cover the least of the other terraces, the HUD and the screen's edge.
  std::vector<eng::Vec3> ChooseRing(int n, eng::Vec3 centre, eng::Camera& cam);
  std::vector<eng::Ref<BuildPlatform>> terraces_;  // the scene's, taken when the menu opens
  // Hidden while a tower of the menu is previewed on the spot.
  eng::GameObject* SpotBanner() const;
  bool PointNBuild() const;
  // The tower a button stands for: of the spot's list in point-and-build mode, of the
  // level's otherwise; nullptr out of range.
  UnitTower* TowerAt(int idx) const;

  std::vector<eng::Ref<eng::GameObject>> authoredButtons_;
};

}  // namespace vorn
