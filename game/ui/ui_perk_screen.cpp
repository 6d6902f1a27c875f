/*
 * Builds the perk items, either from hand-placed ones or by cloning a template, and keeps the
 * selection, price and purchase button in step with PerkManager. Start sets up the cost items and
 * the layout first, because OnItem and UpdateList work on those lists. A click only moves the
 * selection through OnItem; a purchase goes through PerkManager and then refreshes both. Items
 * refer to perks by their index in PerkManager's list, so that order must hold after Start.
 */
#include "game/ui/ui_perk_screen.h"

#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/rsc_manager.h"
#include "game/perks/perk_db.h"
#include "game/perks/perk_manager.h"
#include "game/ui/ui_control.h"

namespace vorn {

namespace {

void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

// Looks at direct children only, and the first one with the name wins. Null when there is no root
// or no match.
eng::GameObject* FindChild(eng::GameObject* root, const char* name) {
  if (!root) return nullptr;
  eng::Transform* t = root->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (t->GetChild(i)->gameObject()->name() == name) return t->GetChild(i)->gameObject();
  return nullptr;
}

// Rounds to the nearest whole number with halves away from zero: 2.4 gives "2" and 2.5 gives "3".
std::string Whole(float v) {
  return std::to_string(static_cast<long long>(std::llround(v)));
}

}  // namespace

void UIPerkScreen::UIPerkItem::Init(bool findConnectors) {
  UIButton::Init();
  if (!findConnectors || !rootObj) return;
  connector = FindChild(rootObj.get(), "Connector");
  connectorB = FindChild(rootObj.get(), "ConnectorBase");
}

void UIPerkScreen::VisitFields(eng::FieldVisitor& v) {
  v("customLayout", customLayout)("itemList", itemList)("selectHighlightT", selectHighlightT)(
      "lbPerkCount", lbPerkCount)("lbPerkRsc", lbPerkRsc)("lbPerkName", lbPerkName)("lbPerkDesp", lbPerkDesp)(
      "lbPerkUnavailable", lbPerkUnavailable)("costItemList", costRoots_)(
      "buttonPurchase", buttonPurchase.rootObj)("buttonClose", buttonClose.rootObj)(
      "perkListParent", perkListParent)("perkItemPrefab", perkItemPrefab);
}

void UIPerkScreen::Awake() {
  UIScreen::Awake();
  instance = this;
  UIControl::hooks.showPerkScreen = [] { Show(); };
}

void UIPerkScreen::OnDestroy() {
  UIScreen::OnDestroy();
  // Only the registered screen clears the statics; once another screen's Awake has run they are
  // that one's.
  if (instance.get() != this) return;
  instance = nullptr;
  UIControl::hooks.showPerkScreen = nullptr;
}

void UIPerkScreen::Start() {
  // Nothing is set up without perks. _ShowPerks makes the same check, so the half-prepared screen
  // cannot be opened later through Show.
  if (!PerkManager::IsEnabled()) {
    _Hide(true);
    return;
  }
  SetupCostItems();
  if (customLayout)
    SetupCustomLayout();
  else
    SetupGeneratedLayout();

  buttonPurchase.Init();
  if (buttonPurchase.button) buttonPurchase.button->onClick.SetListener([this] { OnPurchaseButton(); });
  // In a level the screen waits hidden, unless it was already opened before this first Start. In
  // the perk menu it is shown without EnterModal and has no close button.
  if (UIControl::IsGameScene()) {
    buttonClose.Init();
    if (buttonClose.button) buttonClose.button->onClick.SetListener([] { Hide(); });
    if (!IsModalOpen()) _Hide(true);
  } else {
    if (buttonClose.rootObj) buttonClose.SetActive(false);
    _Show(true);
    // The refresh below may run before other components have finished their first frame; a second
    // one on the next frame picks up what they changed.
    StartRoutine(RefreshNextFrame());
  }
  OnItem(0);
  UpdateList();
}

eng::Routine UIPerkScreen::RefreshNextFrame() {
  co_await eng::NextFrame();
  UpdateList();
  OnItem(selectedIdx < 0 ? 0 : selectedIdx);
}

// Only the first authored cost item is used, and it is the template for the others. With three
// resources it becomes item 0 and two clones follow, so an item's index equals its resource's
// index, which ShowCost relies on. Perks priced in points need just the one item.
void UIPerkScreen::SetupCostItems() {
  costItemList.clear();
  for (const eng::Ref<eng::GameObject>& obj : costRoots_) costItemList.emplace_back(obj.get());
  if (costItemList.empty() || !costItemList[0].rootObj) return;
  // Further authored items only leave the list; their objects are not touched here.
  costItemList.resize(1);
  costItemList[0].Init();
  if (PerkManager::UseRscManagerForCost()) {
    eng::GameObject* first = costItemList[0].rootObj.get();
    const int count = RscManager::GetResourceCount();
    for (int i = 0; i < count; ++i) {
      if (i >= 1) {
        costItemList.push_back(UIObject::Clone(first));
        costItemList.back().Init();
      }
      costItemList[static_cast<std::size_t>(i)].SetIcon(RscManager::GetRscIcon(i));
    }
  } else {
    costItemList[0].SetIcon(Perk_DB::GetRscIcon());
  }
}

void UIPerkScreen::SetupCustomLayout() {
  std::vector<Perk>& perks = PerkManager::GetPerkList();
  for (std::size_t i = 0; i < itemList.size(); ++i) {
    UIPerkItem& item = itemList[i];
    item.Init(true);
    // The listener keeps the index, so itemList must not be reordered or shortened afterwards.
    if (item.button) item.button->onClick.SetListener([this, i] { OnItem(static_cast<int>(i)); });
    item.linkedPerkIdx = -1;
    // The search runs to the end of the list: if several perks share the prefabID, the last one is
    // linked.
    for (std::size_t k = 0; k < perks.size(); ++k)
      if (perks[k].prefabID == item.linkedPerkPID) item.linkedPerkIdx = static_cast<int>(k);
    if (item.linkedPerkIdx < 0) {
      eng::Log::Warning("No perk with matching prefab found");
      // An unmatched item is hidden but stays in itemList, so the indices held by the other
      // listeners still fit.
      item.SetActive(false);
      continue;
    }
    item.SetIcon(perks[static_cast<std::size_t>(item.linkedPerkIdx)].icon);
    // Connectors go behind every item: first siblings under the item's parent. They are laid
    // out from the item's centre, and the item from its parent's: the sum places them there.
    eng::Transform* parent = item.rootT ? item.rootT->parent() : nullptr;
    // Each connector is put at sibling index 0 in turn, so ConnectorBase, handled last, ends up
    // behind Connector.
    for (eng::GameObject* c : {item.connector.get(), item.connectorB.get()}) {
      if (!c || !parent) continue;
      auto* cr = c->GetComponent<eng::RectTransform>();
      // Worked out before the parent changes and written after it. An item at (100, 50) with its
      // connector at (0, -40) puts the connector at (100, 10) under the item's parent.
      const eng::Vec2 at =
          cr && item.rectT ? item.rectT->anchoredPosition() + cr->anchoredPosition() : eng::Vec2(0);
      c->transform()->SetParent(parent, false);
      if (cr && item.rectT) cr->SetAnchoredPosition(at);
      c->transform()->SetSiblingIndex(0);
    }
  }
}

void UIPerkScreen::SetupGeneratedLayout() {
  std::vector<Perk>& perks = PerkManager::GetPerkList();
  // Read before the list is cleared below, since the authored item serves both as perk 0 and as
  // the template when no prefab is set.
  eng::GameObject* first = itemList.empty() ? nullptr : itemList[0].rootObj.get();
  eng::GameObject* tmpl = perkItemPrefab ? perkItemPrefab.get() : first;
  itemList.clear();
  if (!tmpl) return;
  for (std::size_t i = 0; i < perks.size(); ++i) {
    // The authored item is reused for perk 0 even when there is a prefab. Without one authored,
    // perk 0 is a clone too, named "Item0".
    eng::GameObject* obj = i == 0 && first ? first : UI::Clone(tmpl, "Item" + std::to_string(i));
    if (perkListParent && obj->transform()->parent() != perkListParent.get())
      obj->transform()->SetParent(perkListParent.get(), false);
    UIPerkItem item(obj);
    item.Init(false);
    item.linkedPerkIdx = static_cast<int>(i);
    item.SetIcon(perks[i].icon);
    // Captures the index and not the item, which is a local that is copied into itemList and gone
    // after this pass.
    if (item.button) item.button->onClick.SetListener([this, i] { OnItem(static_cast<int>(i)); });
    item.SetActive(true);
    itemList.push_back(item);
  }
}

// Selects an item and fills in the details of its perk. An index out of range falls back to item
// 0, and an empty list leaves the selection as it was.
void UIPerkScreen::OnItem(int itemIdx) {
  if (itemIdx < 0 || itemIdx >= static_cast<int>(itemList.size())) itemIdx = 0;
  if (itemList.empty()) return;
  selectedIdx = itemIdx;
  UIPerkItem& item = itemList[static_cast<std::size_t>(itemIdx)];
  if (selectHighlightT && item.rectT) {
    // The highlight sits 35 units left of and above the item's position: an item at (100, 200)
    // puts it at (65, 235).
    const eng::Vec3 p = item.rectT->localPosition();
    selectHighlightT->SetAnchoredPosition(eng::Vec2(p.x - 35, p.y + 35));
  }
  Perk* perk = PerkManager::GetPerkFromList(item.linkedPerkIdx);
  if (!perk) return;
  const bool available = perk->IsAvailable();
  SetText(lbPerkName, perk->name);
  SetText(lbPerkDesp, perk->desp);
  SetText(lbPerkUnavailable, perk->GetDespUnavailable());
  ShowCost(item.linkedPerkIdx);
  // A bought perk has nothing left to pay.
  for (UIObject& c : costItemList)
    if (c.rootObj) c.rootObj->SetActive(!perk->IsPurchased());
  // The button is hidden, not just disabled, for a perk that is bought or not available.
  if (buttonPurchase.rootObj) buttonPurchase.SetActive(available && !perk->IsPurchased());
}

void UIPerkScreen::ShowCost(int perkIdx) {
  Perk* perk = PerkManager::GetPerkFromList(perkIdx);
  if (!perk || costItemList.empty()) return;
  if (PerkManager::UseRscManagerForCost()) {
    const std::vector<float> cost = perk->GetPurchaseCostRsc();
    // Resources the perk has no price for show "0": costs of 10 and 2.5 with three resources read
    // "10", "3" and "0".
    for (std::size_t i = 0; i < costItemList.size(); ++i)
      if (costItemList[i].lbMain) costItemList[i].lbMain->text = i < cost.size() ? Whole(cost[i]) : "0";
  } else if (costItemList[0].lbMain) {
    costItemList[0].lbMain->text = std::to_string(perk->GetPurchaseCost());
  }
}

void UIPerkScreen::UpdateList() {
  for (UIPerkItem& item : itemList) {
    Perk* perk = PerkManager::GetPerkFromList(item.linkedPerkIdx);
    if (!perk) continue;
    const bool bought = perk->IsPurchased();
    if (item.imgHighlight) item.imgHighlight->gameObject()->SetActive(bought);
    // A bought perk stays clickable so that its description can still be read; one that is neither
    // bought nor available cannot be selected by a click.
    if (item.button) item.button->interactable = bought || perk->IsAvailable();
    // Only connector follows the purchase; connectorB keeps the state it was authored with.
    if (item.connector) item.connector->SetActive(bought);
  }
  SetText(lbPerkCount, "Purchased Perk: " + std::to_string(PerkManager::GetPurchasedPerkCount()));
  // Perks priced in the level's resources leave this to the HUD's resource row.
  if (!PerkManager::UseRscManagerForCost()) SetText(lbPerkRsc, std::to_string(PerkManager::GetRsc()));
}

void UIPerkScreen::OnPurchaseButton() {
  if (selectedIdx < 0 || selectedIdx >= static_cast<int>(itemList.size())) return;
  // A refused purchase leaves the screen as it is.
  if (!PerkManager::PurchasePerk(itemList[static_cast<std::size_t>(selectedIdx)].linkedPerkIdx)) return;
  // The whole list is refreshed, not just this item, because a purchase can change whether other
  // perks are available. OnItem then hides the price of the bought one.
  UpdateList();
  OnItem(selectedIdx);
  if (buttonPurchase.rootObj) buttonPurchase.SetActive(false);
}

void UIPerkScreen::Show() {
  if (UIPerkScreen* s = instance.get()) s->_ShowPerks();
}

void UIPerkScreen::Hide() {
  if (UIPerkScreen* s = instance.get()) s->_HidePerks();
}

bool UIPerkScreen::IsActive() {
  return instance && instance->gameObject()->activeSelf() &&
         (instance->IsModalOpen() || !UIControl::IsGameScene());
}

bool UIPerkScreen::OnBack() {
  // Outside a level the screen was never entered as a modal, so there is nothing to leave and Back
  // is not taken.
  if (!UIControl::IsGameScene()) return false;
  _HidePerks();
  return true;
}

void UIPerkScreen::_ShowPerks() {
  if (IsModalOpen() || !PerkManager::IsEnabled()) return;
  EnterModal(true);
  // Perks may have changed while the screen was closed, so list and details are brought up to date
  // before it is shown. The selection is kept from the last time; it is still -1 when the screen
  // opens before its Start.
  UpdateList();
  OnItem(selectedIdx < 0 ? 0 : selectedIdx);
  _Show(false);
}

void UIPerkScreen::_HidePerks() {
  if (!IsModalOpen()) return;
  LeaveModal();
  _Hide(false);
}

}  // namespace vorn
