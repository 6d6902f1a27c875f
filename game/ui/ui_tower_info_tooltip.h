#pragma once
// The floating tower tooltip: over a build button it describes the tower (name, stats,
// description); over an upgrade button it names what the tower becomes and that tower's
// stats; over the sell button it only names the sale. Hidden by opacity only, so it stays
// active and never takes pointer hits. Placed where asked, but moved back onto the screen
// when the box would leave it. It installs itself as the input controller's tower tooltip.
//
// Stats come from the tower manager's preview copy of the tower's type (level 0, no perks);
// a type without a copy (a pre-placed tower the level does not offer, a perk-granted upgrade
// target) reads the tower it was given. A copy or tower named with "slow" shows a fixed slow
// rate instead of its damage.

#include <span>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_screen.h"

namespace eng {
class Text;
}

namespace vorn {

class UnitTower;

class UITowerInfoTooltip : public UIScreen {
  ENG_COMPONENT(UITowerInfoTooltip)

 public:
  eng::Ref<eng::Text> labelName;
  eng::Ref<eng::Text> labelDesp;
  eng::Ref<eng::Text> labelAttack;
  eng::Ref<eng::Text> labelType;
  eng::Ref<eng::Text> labelRange;
  eng::Ref<eng::Text> labelSpeed;
  float minHeight = 120;  // -1 for the compact sell and upgrade variants

  static inline eng::Ref<UITowerInfoTooltip> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Each does nothing without a tooltip in the scene. Pivot corners: 0 bottom-left,
  // 1 top-left, 2 top-right, 3 bottom-right; others keep the pivot.
  // At local position (10, 10, 0), pivot corner 0.
  static void Show(UnitTower* tower);
  static void Show(UnitTower* tower, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset);
  // As Show, beside `around` and clear of `avoid` (canvas world space): placed again every
  // frame as the box takes its height (UIPlacement::Beside).
  static void ShowBeside(UnitTower* tower, const eng::Rect& around, std::span<const eng::Rect> avoid);
  // "Sell <name>"; the stat lines keep what they showed last.
  static void ShowSell(UnitTower* tower, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset);
  // "Upgrade to <name>" with that tower's stats, or "Upgrade" for the next level.
  static void ShowUpgrade(UnitTower* tower, int uIdx, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset);
  // The compact variants beside `around` (the tower panel), as ShowBeside places the full one.
  static void ShowUpgradeBeside(UnitTower* tower, int uIdx, const eng::Rect& around,
                                std::span<const eng::Rect> avoid);
  static void ShowSellBeside(UnitTower* tower, const eng::Rect& around, std::span<const eng::Rect> avoid);
  static void Hide();

  using UIScreen::_Show;
  void _Show(UnitTower* tower, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset);
  void _ShowSell(UnitTower* tower, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset);
  void _ShowUpgrade(UnitTower* tower, int uIdx, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset);
  // The stat lines of the tower at `level` (-1: its current one).
  void UpdateStats(UnitTower* tower, int level = -1);

  // Shared with the tower panel.
  // The copy whose stats describe the tower: a standing tower itself (its own level, perks and
  // effects), else (a template of the build menu) its type's preview copy, else the tower.
  static UnitTower* StatsSource(UnitTower* tower);
  // Built (or being built) in the level, not a template or preview copy.
  static bool IsStanding(const UnitTower* tower);
  // "Slow Rate" text of a slowing copy ("slow1".."slow3" in its name), or "" when the name
  // has no "slow"/"SLOW"; `isSlow` tells the two cases with no number apart.
  static std::string SlowRateText(const std::string& objName, bool* isSlow);
  // "Slow" above 2.5 s, "Avg" above 1.4 s, else "Fast".
  static std::string SpeedWord(float cooldown);

  static void ResetStatics() { instance = nullptr; }

 private:
  void SetPivot(int pivotCorner);
  void Place(eng::Vec3 pos, eng::Vec3 offset);
  void FitHeight();
  void PlaceBeside();
  void KeepBeside(const eng::Rect& around, std::span<const eng::Rect> avoid);

  bool beside_ = false;
  eng::Rect besideAround_;
  std::vector<eng::Rect> besideAvoid_;
  void SetDespShown(bool shown);
  void KeepOnScreen();
};

}  // namespace vorn
