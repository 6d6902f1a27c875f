#pragma once
// Short floating notices ("Insufficient Gold" and the like) raised through the hub's pop-up
// message event: each grows in, stays about two and a half seconds and fades, on real time so
// they also run while paused. Several can be on screen at once, each in its own item; five
// items are made at the start and more are cloned when all are in use. Never takes pointer
// hits.
//
// Authored field: "messageObj" (the item template: a text on "Text", or on the object
// itself; it is hidden and reused). The items stack under its parent, newest last.

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"

namespace eng {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace eng

namespace vorn {

class UIMessage : public eng::Behaviour {
  ENG_COMPONENT(UIMessage)

 public:
  struct UIMsgItem {
    eng::Ref<eng::GameObject> rootObj;
    eng::Ref<eng::RectTransform> rectT;
    eng::Ref<eng::CanvasGroup> canvasG;
    eng::Ref<eng::Text> label;
  };

  static constexpr int kInitialItems = 5;

  eng::Vec3 scale{1, 1, 1};
  float scaleZoomed = 1.15f;
  eng::Ref<eng::GameObject> messageObj;
  std::vector<UIMsgItem> msgList;

  static inline eng::Ref<UIMessage> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  static void DisplayMessage(const std::string& msg);
  static void DisplayMessageStack(const std::string& msg) { DisplayMessage(msg); }
  // The texts of the notices on screen now, oldest first.
  std::vector<std::string> ShownMessages() const;

  static void ResetStatics() { instance = nullptr; }

 private:
  void OnPopupMessage(const std::string& msg);
  void _DisplayMessage(const std::string& msg);
  UIMsgItem& NewItem();
  eng::Routine ItemRoutine(eng::Ref<eng::GameObject> obj, eng::Ref<eng::CanvasGroup> cg);
  eng::Routine ScaleRoutine(eng::Ref<eng::GameObject> obj, eng::Vec3 from, eng::Vec3 to, float duration);
  bool started_ = false;
};

}  // namespace vorn
