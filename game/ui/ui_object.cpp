/*
 * Finds the parts of an interface object by child name and caches them in a wrapper. Both wrapper
 * kinds share FindMainParts, and a button adds its own parts in Init. Pointer callbacks and sounds
 * go through a UIItemCallback component that SetCallback puts on the object.
 */
#include "game/ui/ui_object.h"

#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/ui_item_callback.h"

namespace vorn {

namespace {

// The first direct child with that name carrying a T.
template <class T>
T* ChildPart(const eng::Transform* t, std::string_view name) {
  // Direct children only. A child with the right name but without a T is passed over, and the
  // search goes on to the next one.
  for (const eng::Transform* c : t->children())
    if (c->gameObject()->name() == name)
      if (T* p = c->gameObject()->GetComponent<T>()) return p;
  return nullptr;
}

}  // namespace

UIObject::UIObject(eng::GameObject* obj) : rootObj(obj) {
  UIObject::Init();
}

void UIObject::Init() {
  FindMainParts();
}

void UIObject::FindMainParts() {
  eng::GameObject* go = rootObj.get();
  if (!go) {
    eng::Log::Warning("Unassgined rootObj");
    return;
  }
  rootT = go->transform();
  rectT = go->GetComponent<eng::RectTransform>();
  imgMain = ChildPart<eng::Image>(go->transform(), "Image");
  lbMain = ChildPart<eng::Text>(go->transform(), "Text");
}

void UIObject::SetCallback(Callback enter, Callback exit, CallbackInputDependent down,
                           CallbackInputDependent up) {
  eng::GameObject* go = rootObj.get();
  if (!go) return;
  UIItemCallback* cb = go->GetComponent<UIItemCallback>();
  if (!cb) cb = go->AddComponent<UIItemCallback>();
  // Init does not look for an existing forwarder, so this is where the wrapper learns of it.
  // SetSound and DisableSound do nothing before this call, also on a second wrapper around the
  // same object.
  itemCallback = cb;
  cb->SetCallback(std::move(enter), std::move(exit), std::move(down), std::move(up));
}

void UIObject::SetActive(bool flag) {
  if (rootObj) rootObj->SetActive(flag);
}

void UIObject::SetIcon(const std::string& icon) {
  eng::Image* img = imgMain.get();
  if (!img) return;
  img->SetEnabled(!icon.empty());
  if (!icon.empty()) UI::SetSprite(img, icon);
}

void UIObject::SetSound(eng::AssetRef<eng::AudioClip> enterClip, eng::AssetRef<eng::AudioClip> downClip) {
  if (itemCallback) itemCallback->SetSound(std::move(enterClip), std::move(downClip));
}

void UIObject::DisableSound(bool disableHover, bool disablePress) {
  if (itemCallback) itemCallback->DisableSound(disableHover, disablePress);
}

UIObject UIObject::Clone(eng::GameObject* srcObj, const std::string& name, eng::Vec3 posOffset) {
  // If there is no clone to wrap, the constructor logs its warning and the result is a wrapper
  // without parts, not an error.
  return UIObject(UI::Clone(srcObj, name, posOffset));
}

UIButton::UIButton(eng::GameObject* obj) {
  rootObj = obj;
  // The base part was built by the default constructor, so the parts are searched once, here.
  // During construction a virtual call would not reach a further derived class anyway, and the
  // qualified name makes that plain.
  UIButton::Init();
}

void UIButton::Init() {
  FindMainParts();
  eng::GameObject* go = rootObj.get();
  if (!go) return;
  button = go->GetComponent<eng::Button>();
  canvasG = go->GetComponent<eng::CanvasGroup>();
  const eng::Transform* t = go->transform();
  lbAlt = ChildPart<eng::Text>(t, "TextAlt");
  lbAlt2 = ChildPart<eng::Text>(t, "TextAlt2");
  imgAlt = ChildPart<eng::Image>(t, "ImageAlt");
  imgHovered = ChildPart<eng::Image>(t, "Hovered");
  imgDisabled = ChildPart<eng::Image>(t, "Disabled");
  imgHighlight = ChildPart<eng::Image>(t, "Highlight");
}

UIButton UIButton::Clone(eng::GameObject* srcObj, const std::string& name, eng::Vec3 posOffset) {
  return UIButton(UI::Clone(srcObj, name, posOffset));
}

}  // namespace vorn
