#pragma once
// The tower panel: opens on the tower the player selects, with its name, description and
// three stat lines, up to three upgrade buttons with their costs (the next level, or the
// towers it may become), a sell button with the refund, and for turrets the targeting
// priority and, with a limited field of view, the targeting direction. In touch mode a first
// tap on an upgrade or the sell button only highlights it and shows its tooltip; a second tap
// on the same button acts. It installs itself as the input controller's tower panel.
//
// Authored fields (object references unless noted): "showTowerLevel" (bool), "lbTowerName",
// "lbTowerDesp", "labelAttack", "labelRange", "labelSpeed" (texts), "allowTargetModeSwitch"
// (bool), "targetModeObj", "buttonTargetMode" (its "Text" names the priority),
// "allowTargetDirSwitch" (bool), "targetDirObj", "sliderTargetDir" (0..360), "lbTargetDir",
// "upgradeButtons" (one template; cloned twice as "BuildButton2"/"BuildButton3"; children
// "Image" shown for a tower it becomes, "ImageAlt" for the next level, "Text" the cost,
// "Highlight"), "buttonSell" ("Text" the refund, "Highlight"), "buttonLocked".
//
// The panel closes by itself once its tower is gone (sold, replaced or brought down), and a
// press arriving meanwhile does nothing.

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_object.h"
#include "game/ui/ui_screen.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

namespace vorn {

class UnitTower;

class UITowerSelect : public UIScreen {
  ENG_COMPONENT(UITowerSelect)

 public:
  static constexpr int kUpgradeButtonCount = 3;

  bool showTowerLevel = false;
  eng::Ref<eng::Text> lbTowerName;
  eng::Ref<eng::Text> lbTowerDesp;
  eng::Ref<eng::Text> labelAttack;
  eng::Ref<eng::Text> labelRange;
  eng::Ref<eng::Text> labelSpeed;
  bool allowTargetModeSwitch = true;
  eng::Ref<eng::GameObject> targetModeObj;
  UIButton buttonTargetMode;
  bool allowTargetDirSwitch = true;
  eng::Ref<eng::GameObject> targetDirObj;
  eng::Ref<eng::Slider> sliderTargetDir;
  eng::Ref<eng::Text> lbTargetDir;
  std::vector<UIButton> upgradeButtons;  // three once set up
  eng::Ref<UnitTower> sTower;
  UIButton buttonSell;
  UIButton buttonLocked;
  int currentIdx = -1;   // upgrade button highlighted by a first tap, -1 when none
  bool selling = false;  // the sell button is highlighted by a first tap
  bool isConstructing = false;
  bool showing = false;

  static inline eng::Ref<UITowerSelect> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Each does nothing without a panel in the scene.
  static void Show(UnitTower* tower, bool instant = false);
  // Hides both tooltips and closes the panel (a fade unless instant).
  static void Hide(bool instant = false);
  static bool IsOpen();

  using UIScreen::_Show;
  void _Show(UnitTower* tower, bool instant);
  void UpdateDisplay();
  void UpdateUpgradeAndSellButtons();
  void UpdateStats(UnitTower* tower);

  void OnUpgradeButton(eng::GameObject* butObj);
  void OnHoverUpgradeButton(eng::GameObject* butObj);
  void OnExitUpgradeButton(eng::GameObject* butObj);
  void OnSellButton();
  void OnHoverSellButton();
  void OnExitSellButton();
  void OnTargetModeButton();
  void OnTargetDirChanged(float value);

  // "Nearest To Goal", "Nearest", "Strongest", "Weakest", "Random"; "" out of range.
  static std::string TargetModeLabel(int mode);

  static void ResetStatics() { instance = nullptr; }

 private:
  // The panel on the screen (canvas world space): the tooltips go beside it.
  eng::Rect PanelRect();
  void SetupButtons();
  // The tower shown, or nullptr once it is gone; the panel then closes.
  UnitTower* LiveTower();
  void SetHighlight(UIButton& b, bool on);
  void ClearTouchSelect();
  bool started_ = false;

  std::vector<eng::Ref<eng::GameObject>> authoredUpgradeButtons_;
};

}  // namespace vorn
