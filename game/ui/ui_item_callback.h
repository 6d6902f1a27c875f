#pragma once
// Receives the interface's pointer events on one object and forwards them to the callbacks a
// wrapper set. The custom clips are kept for the button's owner; nothing here plays them.

#include "engine/assets/asset_ref.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"
#include "game/ui/ui.h"

namespace vorn {

class UIItemCallback : public eng::Behaviour,
                       public eng::IPointerEnterHandler,
                       public eng::IPointerExitHandler,
                       public eng::IPointerDownHandler,
                       public eng::IPointerUpHandler {
  ENG_COMPONENT(UIItemCallback)

 public:
  UIItemCallback() = default;
  // A copy starts without callbacks: they name the original's owner.
  UIItemCallback(const UIItemCallback& o)
      : eng::Behaviour(o), useCustomClip(o.useCustomClip), enterClip(o.enterClip), downClip(o.downClip) {}

  Callback enterCB;
  Callback exitCB;
  CallbackInputDependent downCB;
  CallbackInputDependent upCB;

  bool useCustomClip = false;
  eng::AssetRef<eng::AudioClip> enterClip;
  eng::AssetRef<eng::AudioClip> downClip;

  void VisitFields(eng::FieldVisitor& v) override {
    v("useCustomClip", useCustomClip)("enterClip", enterClip)("downClip", downClip);
  }

  void SetCallback(Callback enter, Callback exit, CallbackInputDependent down, CallbackInputDependent up);
  void SetSound(eng::AssetRef<eng::AudioClip> enter, eng::AssetRef<eng::AudioClip> down);
  void DisableSound(bool disableHover, bool disablePress);

  void OnPointerEnter(const eng::PointerEventData& e) override;
  void OnPointerExit(const eng::PointerEventData& e) override;
  void OnPointerDown(const eng::PointerEventData& e) override;
  void OnPointerUp(const eng::PointerEventData& e) override;
};

}  // namespace vorn
