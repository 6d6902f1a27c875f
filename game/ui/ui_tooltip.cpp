/*
 * Fills, places and sizes the ability tooltip through the one instance that Awake registers;
 * without it Show and AppendLine do nothing. Show writes the texts, the position and the opacity,
 * and Update refits the height to the texts every frame. Hide leaves the object active, so Update
 * goes on while the box is invisible. AppendLine adds to what the last Show wrote, so it has to
 * come after it.
 */
#include "game/ui/ui_tooltip.h"

#include <algorithm>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/abilities/ability_manager.h"
#include "game/core/rsc_manager.h"
#include "game/ui/ui_tower_info_tooltip.h"

namespace vorn {

void UITooltip::Awake() {
  UIScreen::Awake();
  instance = this;
}

void UITooltip::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void UITooltip::Start() {
  canvasGroup->alpha = 0;
  canvasGroup->interactable = false;
  canvasGroup->blocksRaycasts = false;
}

void UITooltip::Update() {
  const float nameH = labelName ? labelName->preferredHeight() : 0;
  const float despH = labelDesp ? labelDesp->preferredHeight() : 0;
  const float content = nameH + 43 + despH;
  // With a minimum of 120, a name of 20 and a description of 30 need 93, so the box stays at 120;
  // a description of 60 needs 123 and the box grows.
  rectT->SetHeight(minHeight <= 0 ? content : std::max(minHeight, content));
}

void UITooltip::Show(const Ability& ability) {
  UITooltip* t = instance.get();
  if (!t) return;
  t->rectT->SetLocalPosition({10, 10, 0});
  t->_Show(ability, t->rectT->position(), 0, eng::Vec3(0));
}

void UITooltip::Show(const Ability& ability, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset) {
  if (UITooltip* t = instance.get()) t->_Show(ability, pos, pivotCorner, offset);
}

std::string UITooltip::FactsLine(const Ability& ability) {
  using eng::math::FormatGeneral;
  // Zero amounts are skipped, so a list of only zeros leaves this empty and the line says "free".
  // An energy cost of 0 is still written as "0 energy".
  std::string cost;
  if (AbilityManager::UseRscManagerForCost()) {
    const std::vector<float> list = ability.GetCostRsc();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] != 0)
        cost += (cost.empty() ? "" : ", ") + FormatGeneral(list[i]) + " " +
                RscManager::GetRscName(static_cast<int>(i));
  } else {
    cost = std::to_string(ability.GetCost()) + " energy";
  }
  std::string line = "Cost " + (cost.empty() ? std::string("free") : cost) + "   Cooldown " +
                     FormatGeneral(ability.GetCooldown()) + "s";
  const float r = ability.GetAOERange();
  if (ability.requireTargetSelection && r > 0) line += "   Radius " + FormatGeneral(r);
  return line;
}

void UITooltip::_Show(const Ability& ability, eng::Vec3 pos, int pivotCorner, eng::Vec3 offset) {
  static constexpr eng::Vec2 kPivots[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // A corner outside 0 to 3 is taken to the nearest one: 5 becomes 3, bottom-right.
  rectT->SetPivot(kPivots[std::clamp(pivotCorner, 0, 3)]);
  if (labelName) labelName->text = ability.name;
  if (labelDesp) labelDesp->text = ability.desp + "\n" + FactsLine(ability);
  minHeight = 120;
  rectT->SetPosition(pos + offset);
  canvasGroup->alpha = 1;
  thisObj->SetActive(true);
}

void UITooltip::AppendLine(const std::string& line) {
  if (UITooltip* t = instance.get(); t && t->labelDesp) t->labelDesp->text += "\n" + line;
}

void UITooltip::Hide() {
  // Both tooltips share the hover spots (build, ability and panel buttons): one hide for both.
  if (UITooltip* t = instance.get()) t->canvasGroup->alpha = 0;
  UITowerInfoTooltip::Hide();
}

}  // namespace vorn
