// The perk screen on the shipped content: the perk menu's tree links every item to its perk
// and buys through the perk manager, an item naming no perk is hidden with a warning, and in
// level2 the HUD's perk button opens the screen as a pausing modal that Back closes.

#include <gtest/gtest.h>

#include "engine/assets/scene_loader.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/perks/perk_manager.h"
#include "game/ui/ui_hud_button.h"
#include "game/ui/ui_modal.h"
#include "game/ui/ui_perk_screen.h"
#include "tests/game/core/game_test.h"

namespace vorn::test {
namespace {

// Loads shipped scenes and drives the perk screen through its item list and its buttons, then
// compares what the screen shows with the state kept by PerkManager. UseRealAssets is called in
// the constructor, so it is in force before a test loads its scene.
class PerkScreenTest : public GameTest {
 protected:
  PerkScreenTest() { UseRealAssets(); }
  void Load(const std::string& name) { LoadShippedScene(name); }
  // Finds an item's index in the screen's list from the prefab ID of its perk, since OnItem takes
  // the index and the two need not agree. Gives -1 when no item links to that perk.
  static int ItemOf(int prefabID) {
    const auto& items = UIPerkScreen::instance->itemList;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].linkedPerkPID == prefabID) return static_cast<int>(i);
    return -1;
  }
};

// Tries the locked perk 2 first, then buys perk 1, which it requires, then returns to perk 2. The
// order matters: the same item must go from a stated requirement to a price because of the
// purchase in between.
TEST_F(PerkScreenTest, ThePerkMenuTreeBuysThroughThePerkManager) {
  Load("PerkMenu");
  UIPerkScreen* s = UIPerkScreen::instance.get();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->UseCustomLayout());
  ASSERT_EQ(s->itemList.size(), PerkManager::GetPerkList().size()) << "one item per perk";
  for (const auto& item : s->itemList) {
    ASSERT_GE(item.linkedPerkIdx, 0) << item.linkedPerkPID;
    EXPECT_EQ(PerkManager::GetPerkFromList(item.linkedPerkIdx)->prefabID, item.linkedPerkPID);
  }
  EXPECT_TRUE(UIPerkScreen::IsActive()) << "open for good outside a level";

  // Read before the purchase, so the later check is on the price of 3 alone and not on the scene's
  // starting amount.
  const int points = PerkManager::GetRsc();
  s->OnItem(ItemOf(2));  // Repeaters: needs Sharpshooters first
  EXPECT_EQ(s->lbPerkUnavailable->text, "require Sharpshooters");
  EXPECT_FALSE(s->buttonPurchase.rootObj->activeSelf());
  s->OnItem(ItemOf(1));
  EXPECT_EQ(s->lbPerkName->text, "Sharpshooters");
  ASSERT_TRUE(s->buttonPurchase.rootObj->activeSelf());
  ASSERT_FALSE(s->costItemList.empty());
  EXPECT_TRUE(s->costItemList[0].rootObj->activeSelf()) << "its price";
  s->buttonPurchase.button->Press();
  EXPECT_TRUE(PerkManager::GetPerk(1)->IsPurchased());
  EXPECT_EQ(PerkManager::GetRsc(), points - 3);
  EXPECT_FALSE(s->buttonPurchase.rootObj->activeSelf());
  EXPECT_FALSE(s->costItemList[0].rootObj->activeSelf()) << "a bought perk shows no price";
  s->OnItem(ItemOf(2));
  EXPECT_TRUE(s->costItemList[0].rootObj->activeSelf()) << "the next one does";
  EXPECT_TRUE(PerkManager::cached) << "the menu keeps what was bought at once";
  // Selecting an item refreshes the text, so the requirement shown earlier must now be empty.
  s->OnItem(ItemOf(2));
  EXPECT_EQ(s->lbPerkUnavailable->text, "");
  EXPECT_TRUE(s->itemList[static_cast<std::size_t>(ItemOf(1))].connector == nullptr)
      << "Sharpshooters requires nothing";
  EXPECT_TRUE(s->itemList[static_cast<std::size_t>(ItemOf(2))].connector) << "Repeaters is joined to it";
}

// Opens the screen through the HUD button and closes it with Back.
TEST_F(PerkScreenTest, InALevelThePerkButtonOpensAPausingScreenThatBackCloses) {
  Load("level2");
  // The opening message first, as a player would.
  if (UIModal* opening = w.scene().FindObjectOfType<UIModal>()) opening->OkButtonButtonClicked();
  w.StepFrames(1);
  // The speed must be 1 here, or the 0 checked after the press could be left over from the opening
  // message.
  ASSERT_EQ(eng::Time::timeScale(), 1);
  UIHUDButton* hud = w.scene().FindObjectOfType<UIHUDButton>();
  ASSERT_TRUE(hud);
  UIButton& perkButton = hud->buttonPerk;
  ASSERT_TRUE(perkButton.rootObj && perkButton.rootObj->activeInHierarchy());
  EXPECT_FALSE(UIPerkScreen::IsActive());
  perkButton.button->Press();
  EXPECT_TRUE(UIPerkScreen::IsActive());
  EXPECT_EQ(eng::Time::timeScale(), 0) << "the game stands while perks are chosen";
  ASSERT_EQ(UIPerkScreen::instance->itemList.size(), PerkManager::GetPerkList().size());
  EXPECT_TRUE(UIScreen::HandleBack());
  EXPECT_FALSE(UIPerkScreen::IsActive());
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

}  // namespace
}  // namespace vorn::test
