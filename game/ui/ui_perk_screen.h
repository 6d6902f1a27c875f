#pragma once
// The perk screen: the perks of the scene's perk manager, each an item to select; the
// selected perk's name, description, why it is not available and its price; a purchase
// button; in a level a close button. Items are generated from the perk list (one per perk,
// cloned from the template) or, with customLayout, hand-placed and linked by prefabID, with
// their connectors drawn behind every item and shown once the perk is bought.
//
// In a level it is a pausing modal opened from the HUD's perk button; in the perk menu (not a
// level) it is the whole scene and stays open.
//
// Authored fields: "customLayout", "itemList" (items: "rootObj" and, in a custom layout,
// "linkedPerkPID"), "selectHighlightT", "lbPerkCount", "lbPerkRsc" (optional: the perk points
// the player has, when perks are priced in them),
// "lbPerkName", "lbPerkDesp", "lbPerkUnavailable", "costItemList" (item 0 authored),
// "buttonPurchase", "buttonClose", "perkListParent", "perkItemPrefab".

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "game/ui/ui_object.h"
#include "game/ui/ui_screen.h"

namespace eng {
class RectTransform;
class Text;
class Transform;
}  // namespace eng

namespace vorn {

class UIPerkScreen : public UIScreen {
  ENG_COMPONENT(UIPerkScreen)

 public:
  class UIPerkItem : public UIButton {
   public:
    int linkedPerkIdx = -1;
    int linkedPerkPID = -1;
    eng::Ref<eng::GameObject> connector;
    eng::Ref<eng::GameObject> connectorB;

    UIPerkItem() = default;
    explicit UIPerkItem(eng::GameObject* obj) : UIButton(obj) {}
    using UIButton::Init;
    // The button parts, and in a custom layout the "Connector" and "ConnectorBase" children.
    void Init(bool findConnectors);
    // Authored in a custom layout: the item's object and the perk it stands for.
    void VisitFields(eng::FieldVisitor& v) { v("rootObj", rootObj)("linkedPerkPID", linkedPerkPID); }
  };

  bool customLayout = false;
  std::vector<UIPerkItem> itemList;
  eng::Ref<eng::RectTransform> selectHighlightT;
  eng::Ref<eng::Text> lbPerkCount;
  eng::Ref<eng::Text> lbPerkRsc;
  eng::Ref<eng::Text> lbPerkName;
  eng::Ref<eng::Text> lbPerkDesp;
  eng::Ref<eng::Text> lbPerkUnavailable;
  std::vector<UIObject> costItemList;
  UIButton buttonPurchase;
  UIButton buttonClose;
  eng::Ref<eng::Transform> perkListParent;
  eng::Ref<eng::GameObject> perkItemPrefab;
  int selectedIdx = -1;

  static inline eng::Ref<UIPerkScreen> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Show pauses (the list refreshed), Hide resumes; both do nothing without a screen.
  static void Show();
  static void Hide();
  static bool IsActive();
  static bool UseCustomLayout() { return instance && instance->customLayout; }

  void OnItem(int itemIdx);
  void UpdateList();
  void OnPurchaseButton();

  static void ResetStatics() { instance = nullptr; }

 protected:
  bool OnBack() override;

 private:
  void SetupCostItems();
  void SetupCustomLayout();
  void SetupGeneratedLayout();
  void ShowCost(int perkIdx);
  void _ShowPerks();
  void _HidePerks();
  eng::Routine RefreshNextFrame();

  std::vector<eng::Ref<eng::GameObject>> costRoots_;
};

}  // namespace vorn
