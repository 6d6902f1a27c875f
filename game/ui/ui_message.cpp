/*
 * Turns message strings into pooled text items that grow, settle and fade out. The static
 * DisplayMessage and the hub event both lead to _DisplayMessage, which takes an inactive item or
 * clones one and starts a routine for it. An item is free while its object is inactive, so the
 * active flag is the pool's bookkeeping. Until Start has run, messages wait in
 * VORN::nextSceneMessages, the same list that carries messages over from the level before.
 */
#include "game/ui/ui_message.h"

#include <algorithm>

#include "engine/scene/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/vorn.h"
#include "game/ui/ui.h"

namespace vorn {

namespace {

// The parts of one notice item; its text is on the object itself or on a child "Text".
UIMessage::UIMsgItem ItemOf(eng::GameObject* go) {
  UIMessage::UIMsgItem item;
  item.rootObj = go;
  if (!go) return item;
  item.rectT = eng::RectTransform::Of(go);
  eng::CanvasGroup* cg = go->GetComponent<eng::CanvasGroup>();
  item.canvasG = cg ? cg : go->AddComponent<eng::CanvasGroup>();
  item.label = go->GetComponent<eng::Text>();
  if (!item.label)
    for (eng::Transform* c : go->transform()->children())
      if (c->gameObject()->name() == "Text") item.label = c->gameObject()->GetComponent<eng::Text>();
  go->SetActive(false);
  return item;
}

}  // namespace

void UIMessage::VisitFields(eng::FieldVisitor& v) {
  v("scale", scale)("scaleZoomed", scaleZoomed)("messageObj", messageObj);
}

void UIMessage::Awake() {
  instance = this;
  eng::CanvasGroup* cg = gameObject()->GetComponent<eng::CanvasGroup>();
  if (!cg) cg = gameObject()->AddComponent<eng::CanvasGroup>();
  cg->interactable = false;
  cg->blocksRaycasts = false;
  cg->alpha = 1;
  gameObject()->SetActive(true);
}

void UIMessage::OnDestroy() {
  // Another UIMessage may have taken the static in its own Awake by now; the check keeps that
  // newer reference.
  if (instance.get() == this) instance = nullptr;
}

void UIMessage::OnEnable() {
  VORN::onPopupMessageE.Subscribe(this, &UIMessage::OnPopupMessage);
}

void UIMessage::OnDisable() {
  VORN::onPopupMessageE.Unsubscribe(this, &UIMessage::OnPopupMessage);
}

void UIMessage::Start() {
  // Set before the pending messages are replayed: with the flag still false, _DisplayMessage would
  // push each one back on the list and show nothing.
  started_ = true;
  if (messageObj) {
    msgList.clear();
    msgList.push_back(ItemOf(messageObj.get()));
    while (static_cast<int>(msgList.size()) < kInitialItems) NewItem();
  }
  // Why the level restarted, told by the level that was left.
  std::vector<std::string> pending;
  // The swap empties the shared list, so the same messages are not replayed by a later Start.
  pending.swap(VORN::nextSceneMessages);
  for (const std::string& msg : pending) _DisplayMessage(msg);
}

UIMessage::UIMsgItem& UIMessage::NewItem() {
  // Numbers count from 1 and the template is item 1, so the first clone is "TextMessage2". ItemOf
  // deactivates the clone, whatever state the template was in. The returned reference is good only
  // until msgList grows again.
  msgList.push_back(ItemOf(UI::Clone(messageObj.get(), "TextMessage" + std::to_string(msgList.size() + 1))));
  return msgList.back();
}

void UIMessage::DisplayMessage(const std::string& msg) {
  if (UIMessage* m = instance.get()) m->_DisplayMessage(msg);
}

void UIMessage::OnPopupMessage(const std::string& msg) {
  _DisplayMessage(msg);
}

void UIMessage::_DisplayMessage(const std::string& msg) {
  // Raised before the first frame: shown once the items exist.
  if (!started_) {
    VORN::nextSceneMessages.push_back(msg);
    return;
  }
  if (!messageObj) return;
  UIMsgItem* item = nullptr;
  for (UIMsgItem& it : msgList)
    if (it.rootObj && !it.rootObj->activeSelf()) {
      item = &it;
      break;
    }
  if (!item) item = &NewItem();
  if (!item->rootObj) return;
  if (item->label) item->label->text = msg;
  // ShownMessages sorts by this sibling index to return the oldest first; the order in msgList
  // says nothing about age, because items are reused.
  item->rootObj->transform()->SetAsLastSibling();
  StartRoutine(ItemRoutine(item->rootObj, item->canvasG));
}

std::vector<std::string> UIMessage::ShownMessages() const {
  std::vector<const UIMsgItem*> shown;
  for (const UIMsgItem& it : msgList)
    if (it.rootObj && it.rootObj->activeSelf() && it.label) shown.push_back(&it);
  std::sort(shown.begin(), shown.end(), [](const UIMsgItem* a, const UIMsgItem* b) {
    return a->rootObj->transform()->GetSiblingIndex() < b->rootObj->transform()->GetSiblingIndex();
  });
  std::vector<std::string> texts;
  for (const UIMsgItem* it : shown) texts.push_back(it->label->text);
  return texts;
}

eng::Routine UIMessage::ItemRoutine(eng::Ref<eng::GameObject> obj, eng::Ref<eng::CanvasGroup> cg) {
  const eng::Vec3 zoomed = scale * scaleZoomed;
  UI::FadeIn(cg.get(), 0.1f, obj.get());
  StartRoutine(ScaleRoutine(obj, scale, zoomed, 0.1f));
  co_await eng::WaitRealSeconds(0.1);
  StartRoutine(ScaleRoutine(obj, zoomed, scale, 0.25f));
  co_await eng::WaitRealSeconds(2.25);
  UI::FadeOut(cg.get(), 1.0f, obj.get());
}

eng::Routine UIMessage::ScaleRoutine(eng::Ref<eng::GameObject> obj, eng::Vec3 from, eng::Vec3 to,
                                     float duration) {
  float p = 0;
  while (obj) {
    const float k = std::clamp(p, 0.f, 1.f);
    obj->transform()->SetLocalScale(from + (to - from) * k);
    if (p >= 1) co_return;
    // p is the elapsed share of the duration. With a duration of 0.1 and frames of 0.04 s it runs
    // 0, 0.4, 0.8, 1.2, and the clamp makes the last step land on the target scale.
    p += eng::Time::unscaledDeltaTime() / duration;
    co_await eng::NextFrame();
  }
}

}  // namespace vorn
