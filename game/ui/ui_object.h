#pragma once
// Light wrappers around one interface object: they find its parts by child name ("Image",
// "Text"; a button also "TextAlt", "TextAlt2", "ImageAlt", "Hovered", "Disabled",
// "Highlight") and attach pointer callbacks. Plain values, copied freely; the parts are held
// as references, so a wrapper of a destroyed object finds nothing.

#include <string>

#include "engine/assets/asset_ref.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/game_object.h"
#include "game/ui/ui.h"

namespace eng {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace vorn {

class UIItemCallback;

class UIObject {
 public:
  eng::Ref<eng::GameObject> rootObj;
  eng::Ref<eng::Transform> rootT;
  eng::Ref<eng::RectTransform> rectT;
  eng::Ref<eng::CanvasGroup> canvasG;  // taken by buttons
  eng::Ref<eng::Image> imgMain;
  eng::Ref<eng::Text> lbMain;
  eng::Ref<UIItemCallback> itemCallback;

  UIObject() = default;
  explicit UIObject(eng::GameObject* obj);
  virtual ~UIObject() = default;

  // Logs "Unassgined rootObj" and leaves the parts unset when there is no object.
  virtual void Init();
  // Gets or adds the forwarder on rootObj and replaces its four callbacks (empty clears one).
  virtual void SetCallback(Callback enter, Callback exit, CallbackInputDependent down,
                           CallbackInputDependent up);
  virtual void SetActive(bool flag);
  // The main image shows the texture at `icon`; an empty icon hides the image.
  void SetIcon(const std::string& icon);

  void SetSound(eng::AssetRef<eng::AudioClip> enterClip, eng::AssetRef<eng::AudioClip> downClip);
  void DisableSound(bool disableHover, bool disablePress);

  static UIObject Clone(eng::GameObject* srcObj, const std::string& name = "",
                        eng::Vec3 posOffset = eng::Vec3(0));

 protected:
  void FindMainParts();
};

class UIButton : public UIObject {
 public:
  eng::Ref<eng::Text> lbAlt;
  eng::Ref<eng::Text> lbAlt2;
  eng::Ref<eng::Image> imgAlt;
  eng::Ref<eng::Image> imgHovered;
  eng::Ref<eng::Image> imgDisabled;
  eng::Ref<eng::Image> imgHighlight;
  eng::Ref<eng::Button> button;

  UIButton() = default;
  explicit UIButton(eng::GameObject* obj);

  void Init() override;

  static UIButton Clone(eng::GameObject* srcObj, const std::string& name = "",
                        eng::Vec3 posOffset = eng::Vec3(0));
};

}  // namespace vorn
