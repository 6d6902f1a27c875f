/*
 * Ties each concrete interface component to a string equal to its class name, and marks
 * RectTransform and Canvas as one per object.
 */
#include "engine/ui/register_ui_types.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace eng {

void RegisterUiTypes() {
  RegisterType<RectTransform>("RectTransform");
  OnePerObject<RectTransform>();
  RegisterType<Canvas>("Canvas");
  OnePerObject<Canvas>();
  RegisterType<CanvasGroup>("CanvasGroup");
  RegisterType<Image>("Image");
  RegisterType<Text>("Text");
  RegisterType<Button>("Button");
  RegisterType<Slider>("Slider");
  // The shared bases LayoutGroup and HorizontalOrVerticalLayoutGroup are not listed: they leave
  // SetLayout pure virtual, so they cannot be instantiated.
  RegisterType<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  RegisterType<VerticalLayoutGroup>("VerticalLayoutGroup");
  RegisterType<GridLayoutGroup>("GridLayoutGroup");
  RegisterType<EventSystem>("EventSystem");
}

}  // namespace eng
