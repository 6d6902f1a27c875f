/*
 * Stores the callbacks and clips a wrapper hands over and passes each pointer event on with this
 * object as argument, adding the pointer id for press and release.
 */
#include "game/ui/ui_item_callback.h"

namespace vorn {

void UIItemCallback::SetCallback(Callback enter, Callback exit, CallbackInputDependent down,
                                 CallbackInputDependent up) {
  enterCB = std::move(enter);
  exitCB = std::move(exit);
  downCB = std::move(down);
  upCB = std::move(up);
}

void UIItemCallback::SetSound(eng::AssetRef<eng::AudioClip> enter, eng::AssetRef<eng::AudioClip> down) {
  // Set even when a clip passed in is empty.
  useCustomClip = true;
  enterClip = std::move(enter);
  downClip = std::move(down);
}

// Drops the chosen clips but leaves useCustomClip as it is; a later SetSound can supply clips
// again.
void UIItemCallback::DisableSound(bool disableHover, bool disablePress) {
  if (disableHover) enterClip = {};
  if (disablePress) downClip = {};
}

// The callback may destroy or rewire this object: copy it first.
void UIItemCallback::OnPointerEnter(const eng::PointerEventData&) {
  if (Callback cb = enterCB) cb(gameObject());
}
void UIItemCallback::OnPointerExit(const eng::PointerEventData&) {
  if (Callback cb = exitCB) cb(gameObject());
}
void UIItemCallback::OnPointerDown(const eng::PointerEventData& e) {
  if (CallbackInputDependent cb = downCB) cb(gameObject(), e.pointerId);
}
void UIItemCallback::OnPointerUp(const eng::PointerEventData& e) {
  if (CallbackInputDependent cb = upCB) cb(gameObject(), e.pointerId);
}

}  // namespace vorn
