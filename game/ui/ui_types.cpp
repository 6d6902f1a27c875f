/*
 * Makes the interface components known to the engine by name and ties their static state to its
 * reset. RegisterUITypes does both in one go, handing ResetUIStatics to eng::Statics as the
 * callback.
 */
#include "game/ui/ui_types.h"

#include "engine/scene/statics.h"
#include "engine/scene/type_registry.h"
#include "game/ui/camera_control.h"
#include "game/ui/ui.h"
#include "game/ui/ui_ability_button.h"
#include "game/ui/ui_build_button.h"
#include "game/ui/ui_control.h"
#include "game/ui/ui_hud.h"
#include "game/ui/ui_hud_button.h"
#include "game/ui/ui_item_callback.h"
#include "game/ui/ui_overlay.h"
#include "game/ui/ui_screen.h"
#include "game/ui/ui_tooltip.h"
#include "game/ui/ui_tower_info_tooltip.h"
#include "game/ui/ui_tower_select.h"

namespace vorn {

void RegisterUITypes() {
  // Repeated calls do nothing, so neither the types nor the callback are registered twice. The
  // reset leaves this flag alone.
  static bool done = false;
  if (done) return;
  done = true;
  eng::RegisterType<UI>("UI");
  eng::RegisterType<CameraControl>("CameraControl");
  eng::RegisterType<UIItemCallback>("UIItemCallback");
  eng::RegisterType<UIScreen>("UIScreen");
  eng::RegisterType<UITooltip>("UITooltip");
  eng::RegisterType<UIControl>("UIControl");
  eng::RegisterType<UIHUD>("UIHUD");
  eng::RegisterType<UIHUDButton>("UIHUDButton");
  eng::RegisterType<UIBuildButton>("UIBuildButton");
  eng::RegisterType<UIAbilityButton>("UIAbilityButton");
  eng::RegisterType<UITowerSelect>("UITowerSelect");
  eng::RegisterType<UITowerInfoTooltip>("UITowerInfoTooltip");
  eng::RegisterType<UIOverlayHP>("UIOverlayHP");
  eng::RegisterType<UIOverlayText>("UIOverlayText");
  eng::RegisterType<UIOverlayConstruct>("UIOverlayConstruct");
  eng::RegisterType<UIDnDStatusOverlay>("UIDnDStatusOverlay");
  eng::Statics::OnReset(&ResetUIStatics);
}

// Covers the classes that have a ResetStatics of their own; a component that gains static state
// needs a line here. UITowerSelect, for example, drops its instance, so Show does nothing until a
// panel's Awake sets it again.
void ResetUIStatics() {
  UI::ResetStatics();
  CameraControl::ResetStatics();
  UITooltip::ResetStatics();
  UIControl::ResetStatics();
  UIHUD::ResetStatics();
  UIBuildButton::ResetStatics();
  UIAbilityButton::ResetStatics();
  UITowerSelect::ResetStatics();
  UITowerInfoTooltip::ResetStatics();
}

}  // namespace vorn
