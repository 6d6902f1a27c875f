/*
 * Shows a tower's details, its sale value or an upgrade in one shared box, and keeps that box on
 * the screen. The static calls forward to the registered instance, whose variants write the labels
 * and end in Place, which sets the position and makes the box visible. The Beside calls then add
 * KeepBeside, which stores the rectangles so that Update can repeat the placement each frame.
 * Other interface code reaches the tooltip through the hooks in UIControl, set in Awake and
 * cleared in OnDestroy.
 */
#include "game/ui/ui_tower_info_tooltip.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/building/tower_manager.h"
#include "game/core/rsc_manager.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_placement.h"
#include "game/units/damage_table.h"
#include "game/units/unit_tower.h"

namespace vorn {

namespace {

constexpr const char* kBlank = "         ";  // nine spaces: keeps the line's height

// "60 Gold", "60 Gold, 2 Crystal": the non-zero amounts with their resource names.
std::string RscText(const std::vector<float>& list) {
  // Amounts are rounded before the zero test: 59.6 is written as 60, while 0.4 rounds to 0 and is
  // left out.
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (std::lround(list[i]) != 0)
      out += (out.empty() ? "" : ", ") + std::to_string(std::lround(list[i])) + " " +
             RscManager::GetRscName(static_cast<int>(i));
  return out.empty() ? "free" : out;
}

bool Contains(const std::string& s, const char* part) {
  return s.find(part) != std::string::npos;
}

void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

void ShowTooltipHook(UnitTower* tower, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset) {
  UITowerInfoTooltip::Show(tower, pos, pivotCorner, offset);
}

// Away from the box beside which it stands, in canvas units.
constexpr float kBesideGap = 12;

}  // namespace

void UITowerInfoTooltip::VisitFields(eng::FieldVisitor& v) {
  v("labelName", labelName)("labelDesp", labelDesp)("labelAttack", labelAttack)("labelType", labelType)(
      "labelRange", labelRange)("labelSpeed", labelSpeed)("minHeight", minHeight);
}

void UITowerInfoTooltip::Awake() {
  UIScreen::Awake();
  instance = this;
  UIControl::hooks.showTowerTooltip = &ShowTooltipHook;
  UIControl::hooks.showTowerTooltipBeside = &UITowerInfoTooltip::ShowBeside;
  UIControl::hooks.hideTowerTooltip = &UITowerInfoTooltip::Hide;
}

void UITowerInfoTooltip::OnDestroy() {
  // If another tooltip has registered since, the hooks serve that one. Clearing them here would
  // cut it off, so only the registered instance goes on.
  if (instance.get() != this) return;
  instance = nullptr;
  // Each hook is cleared only while it still holds the function set in Awake, so a function put
  // there by other code stays.
  if (UIControl::hooks.showTowerTooltip == &ShowTooltipHook) UIControl::hooks.showTowerTooltip = nullptr;
  if (UIControl::hooks.showTowerTooltipBeside == &UITowerInfoTooltip::ShowBeside)
    UIControl::hooks.showTowerTooltipBeside = nullptr;
  if (UIControl::hooks.hideTowerTooltip == &UITowerInfoTooltip::Hide)
    UIControl::hooks.hideTowerTooltip = nullptr;
}

void UITowerInfoTooltip::Start() {
  canvasGroup->alpha = 0;
  // The box can lie over buttons, so it must not take the pointer from them.
  canvasGroup->interactable = false;
  canvasGroup->blocksRaycasts = false;
}

// The height comes first because both placement steps measure the box. KeepOnScreen runs last and
// so has the final say over either kind of placement. A hidden box is still sized but not moved.
void UITowerInfoTooltip::Update() {
  FitHeight();
  if (canvasGroup->alpha <= 0) return;
  if (beside_) PlaceBeside();
  KeepOnScreen();
}

void UITowerInfoTooltip::FitHeight() {
  const float nameH = labelName ? labelName->preferredHeight() : 0;
  // The compact variants hide the description: it adds nothing then.
  const bool despShown = labelDesp && labelDesp->gameObject()->activeSelf();
  const float despH = despShown ? labelDesp->preferredHeight() : 0;
  const float content = nameH + 43 + despH;
  // A minimum of 0 or less means no minimum. The sell and upgrade variants set -1, so with the
  // description hidden and a name 20 high the box is 63 high instead of 120.
  rectT->SetHeight(minHeight <= 0 ? content : std::max(minHeight, content));
}

void UITowerInfoTooltip::PlaceBeside() {
  const eng::Rect box = UIPlacement::WorldRect(rectT.get());
  // The gap is in canvas units but Beside works in world units, so it is scaled by world width
  // over local width: 450 over 300 is 1.5, which turns 12 into 18. The lower limit of 1 avoids
  // dividing by zero when the box has no width.
  const float gap = kBesideGap * (box.width / std::max(1.0f, rectT->rect().width));
  const eng::Vec2 at = UIPlacement::Beside(box.size(), besideAround_, besideAvoid_,
                                           UIPlacement::ScreenRect(gameObject()), gap);
  // Beside returns a lower-left corner, so the pivot must be that corner before the position is
  // set. The depth is kept as it was.
  SetPivot(0);
  rectT->SetPosition(eng::Vec3(at.x, at.y, rectT->position().z));
}

// A button near the screen edge would put the box partly off the screen; it is moved back
// just enough (after the height is known, hence every frame).
void UITowerInfoTooltip::KeepOnScreen() {
  eng::Canvas* canvas = eng::Canvas::RootCanvasOf(gameObject());
  eng::RectTransform* area = canvas ? eng::RectTransform::Of(canvas->gameObject()) : nullptr;
  // Nothing is done without a root canvas, or when the tooltip's own rectangle is the canvas's, as
  // there is then no outer area to stay in.
  if (!area || area == rectT.get()) return;
  const auto bounds = area->GetWorldCorners();
  const auto box = rectT->GetWorldCorners();
  eng::Vec3 shift(0);
  // The upper limit is tested first and the lower one on the shifted box. On a screen from 0 to
  // 1000, a box from 900 to 1100 moves by -100. A box from -50 to 1100 can't fit: it first gets
  // -100, then the lower test replaces that with 50, so its left or bottom edge stays visible and
  // the rest runs over.
  for (int axis = 0; axis < 2; ++axis) {
    if (box[2][axis] > bounds[2][axis]) shift[axis] = bounds[2][axis] - box[2][axis];
    if (box[0][axis] + shift[axis] < bounds[0][axis]) shift[axis] = bounds[0][axis] - box[0][axis];
  }
  if (shift.x != 0 || shift.y != 0) rectT->SetPosition(rectT->position() + shift);
}

// --- static operations --------------------------------------------------------------------------

void UITowerInfoTooltip::Show(UnitTower* tower) {
  UITowerInfoTooltip* t = instance.get();
  if (!t) return;
  t->rectT->SetLocalPosition({10, 10, 0});
  t->_Show(tower, t->rectT->position(), 0, eng::Vec3(0));
}

void UITowerInfoTooltip::Show(UnitTower* tower, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset) {
  if (UITowerInfoTooltip* t = instance.get()) t->_Show(tower, pos, pivotCorner, offset);
}

void UITowerInfoTooltip::ShowBeside(UnitTower* tower, const eng::Rect& around,
                                    std::span<const eng::Rect> avoid) {
  UITowerInfoTooltip* t = instance.get();
  if (!t || !tower) return;
  t->_Show(tower, eng::Vec3(0), 0, eng::Vec3(0));
  // This has to follow _Show: Place, called in there, turns the beside mode off, and the zero
  // position passed above is only a filler that KeepBeside replaces at once.
  t->KeepBeside(around, avoid);
}

void UITowerInfoTooltip::ShowUpgradeBeside(UnitTower* tower, int uIdx, const eng::Rect& around,
                                           std::span<const eng::Rect> avoid) {
  UITowerInfoTooltip* t = instance.get();
  if (!t || !tower) return;
  t->_ShowUpgrade(tower, uIdx, eng::Vec3(0), 0, eng::Vec3(0));
  t->KeepBeside(around, avoid);
}

void UITowerInfoTooltip::ShowSellBeside(UnitTower* tower, const eng::Rect& around,
                                        std::span<const eng::Rect> avoid) {
  UITowerInfoTooltip* t = instance.get();
  if (!t || !tower) return;
  t->_ShowSell(tower, eng::Vec3(0), 0, eng::Vec3(0));
  t->KeepBeside(around, avoid);
}

void UITowerInfoTooltip::KeepBeside(const eng::Rect& around, std::span<const eng::Rect> avoid) {
  beside_ = true;
  besideAround_ = around;
  // The span doesn't own its rectangles and Update needs them in later frames, so they are copied.
  besideAvoid_.assign(avoid.begin(), avoid.end());
  // Sizing and placing now, not at the next Update, keeps the box from standing at the filler
  // position in the meantime. The height goes first because Beside needs the final size.
  FitHeight();
  PlaceBeside();
}

void UITowerInfoTooltip::ShowSell(UnitTower* tower, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset) {
  if (UITowerInfoTooltip* t = instance.get()) t->_ShowSell(tower, pos, pivotCorner, offset);
}

void UITowerInfoTooltip::ShowUpgrade(UnitTower* tower, int uIdx, eng::Vec3 pos, int pivotCorner,
                                     eng::Vec3 offset) {
  if (UITowerInfoTooltip* t = instance.get()) t->_ShowUpgrade(tower, uIdx, pos, pivotCorner, offset);
}

void UITowerInfoTooltip::Hide() {
  // Only the opacity changes. The stored rectangles and the beside mode remain, but Update stops
  // before using them while the opacity is 0, and the next Place resets the mode.
  if (UITowerInfoTooltip* t = instance.get(); t && t->canvasGroup) t->canvasGroup->alpha = 0;
}

// --- the variants -------------------------------------------------------------------------------

void UITowerInfoTooltip::_Show(UnitTower* tower, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset) {
  if (!tower) return;
  SetPivot(pivotCorner);
  // A tower of the build menu says what it costs; a standing one has been paid for.
  SetText(labelName,
          IsStanding(tower) ? tower->unitName : tower->unitName + "  -  " + RscText(tower->GetCost(-1)));
  SetText(labelDesp, tower->desp);
  SetDespShown(true);
  UpdateStats(tower);
  minHeight = 120;
  Place(pos, offset);
}

void UITowerInfoTooltip::_ShowSell(UnitTower* tower, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset) {
  if (!tower) return;
  SetPivot(pivotCorner);
  SetText(labelName, "Sell " + tower->unitName + " for " + RscText(tower->GetSellValue()));
  SetDespShown(false);
  minHeight = -1;
  Place(pos, offset);
}

void UITowerInfoTooltip::_ShowUpgrade(UnitTower* tower, int uIdx, eng::Vec3 pos, int pivotCorner,
                                      eng::Vec3 offset) {
  if (!tower) return;
  SetPivot(pivotCorner);
  const bool intoOther = tower->GetUpgradeType() != 0;
  // A level upgrade stays the same type, so its stats are this tower's type.
  UnitTower* target = intoOther ? tower->GetUpgradeTower(uIdx) : tower;
  if (!target) return;
  // A level upgrade names the level it leads to and shows that level's numbers.
  const int nextLevel = tower->level + 1;
  SetText(labelName,
          intoOther ? "Upgrade to " + target->unitName : "Upgrade to lvl-" + std::to_string(nextLevel + 1));
  SetDespShown(false);
  // -1 leaves the level alone, so a different tower is described at the level it has.
  UpdateStats(target, intoOther ? -1 : nextLevel);
  minHeight = -1;
  Place(pos, offset);
}

void UITowerInfoTooltip::SetPivot(int pivotCorner) {
  static constexpr eng::Vec2 kPivots[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // A corner outside 0 to 3 leaves the pivot as it is.
  if (pivotCorner >= 0 && pivotCorner <= 3) rectT->SetPivot(kPivots[pivotCorner]);
}

void UITowerInfoTooltip::Place(eng::Vec3 pos, eng::Vec3 offset) {
  // Every variant passes through here, so a plain call after a Beside one isn't pulled back to the
  // old rectangle by Update.
  beside_ = false;
  rectT->SetPosition(pos + offset);
  canvasGroup->alpha = 1;
  thisObj->SetActive(true);
}

void UITowerInfoTooltip::SetDespShown(bool shown) {
  if (labelDesp) labelDesp->gameObject()->SetActive(shown);
}

// --- stats --------------------------------------------------------------------------------------

bool UITowerInfoTooltip::IsStanding(const UnitTower* tower) {
  // A tower counts as standing only if this very object is in the active list; another tower of
  // the same type doesn't match, and no list means not standing.
  if (const auto* standing = TowerManager::GetActiveTowerList())
    for (const eng::Ref<UnitTower>& t : *standing)
      if (t.get() == tower) return true;
  return false;
}

// Picks the object whose numbers are read: a standing tower speaks for itself, any other is looked
// up by its prefabID, and the tower passed in is the fallback when no copy is found.
UnitTower* UITowerInfoTooltip::StatsSource(UnitTower* tower) {
  if (!tower) return nullptr;
  if (IsStanding(tower)) return tower;
  UnitTower* copy = TowerManager::FindFromInstantinatedTowers(tower->prefabID);
  return copy ? copy : tower;
}

// Recognises a slowing tower by its object name, in all lower or all upper case only. "slow2" sets
// the flag and returns the 45 text; "slow" without a number from 1 to 3 sets the flag but returns
// an empty string.
std::string UITowerInfoTooltip::SlowRateText(const std::string& objName, bool* isSlow) {
  *isSlow = Contains(objName, "slow") || Contains(objName, "SLOW");
  if (!*isSlow) return "";
  const std::string head = "<color=#E0AB45>Slow Rate</color>  ";
  if (Contains(objName, "slow1") || Contains(objName, "SLOW1")) return head + "%35";
  if (Contains(objName, "slow2") || Contains(objName, "SLOW2")) return head + "%45";
  if (Contains(objName, "slow3") || Contains(objName, "SLOW3")) return head + "%55";
  return "";
}

std::string UITowerInfoTooltip::SpeedWord(float cooldown) {
  // The limits are exclusive: a cooldown of exactly 2.5 is still "Avg", and 3 is "Slow".
  if (cooldown > 2.5f) return "Slow";
  if (cooldown > 1.4f) return "Avg";
  return "Fast";
}

void UITowerInfoTooltip::UpdateStats(UnitTower* tower, int level) {
  UnitTower* src = StatsSource(tower);
  if (!src) return;
  // The getters read the current level: the next level's numbers are read with the level
  // moved there for the moment of reading.
  const int current = src->level;
  // A level outside statsList, such as -1 or one past the last, isn't applied, and the current
  // level's numbers are shown.
  if (level >= 0 && level < static_cast<int>(src->statsList.size())) src->level = level;
  struct Restore {
    UnitTower* t;
    int level;
    // Runs on every way out, the early return for slowing towers included. The source may be a
    // tower standing in the level, which would otherwise keep the level set for reading.
    ~Restore() { t->level = level; }
  } restore{src, current};
  using eng::math::FormatGeneral;
  bool slow = false;
  const std::string slowRate = SlowRateText(src->GetObj()->name(), &slow);
  if (slow) {
    // With no rate text the attack label keeps what it had. The speed and type labels are blanked
    // below, since a slowing tower shows only its rate and range.
    if (!slowRate.empty()) SetText(labelAttack, slowRate);
    SetText(labelRange, "<color=#E0AB45>Range</color>  " + FormatGeneral(src->GetAttackRange()));
    SetText(labelSpeed, kBlank);
    SetText(labelType, kBlank);
    return;
  }
  SetText(labelAttack, "<color=#E0AB45>Attack</color> " + FormatGeneral(src->GetDamageMin()) + "-" +
                           FormatGeneral(src->GetDamageMax()));
  SetText(labelRange, "<color=#E0AB45>Range</color> " + FormatGeneral(src->GetAttackRange()));
  SetText(labelType, "<color=#E0AB45>Type</color> " + DamageTable::GetDamageName(src->GetDamageType()));
  SetText(labelSpeed, "<color=#E0AB45>Speed</color>  " + SpeedWord(src->GetCooldown()));
}

}  // namespace vorn
