// The damage table: the factor of a damage type against an armour type, from the catalogue
// once, with 1 for everything the table does not cover.

#include "game/units/damage_table.h"

#include <gtest/gtest.h>

#include "game/content/damage_table_db.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

class DamageTableTest : public test::GameTest {};

// Test table: damage types Physical, Fire, Pure; armour Flesh [1, 1.5, 1], Plate [0.5],
// Shell [0.8, 1.2, 1, 3].
TEST_F(DamageTableTest, ModifiersByArmourAndDamageType) {
  // Plate as authored, with fewer modifiers than damage types (the catalogue fits the list
  // when it reads the file; the table does not rely on that).
  std::vector<float>& plate = DamageTable_DB::Init().armorTypeList[1].modifiers;
  plate = {0.5f};
  plate.shrink_to_fit();
  struct Case {
    int armour, damage;
    float want;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{0, 1, 1.5f}, Case{1, 0, 0.5f}, Case{2, 1, 1.2f},
                        Case{1, 1, 1},                      // past the armour's own list
                        Case{2, 3, 1},                      // past the damage types
                        Case{3, 0, 1}, Case{99, 99, 1},     // past the armour types
                        Case{-3, 1, 1.5f}, Case{0, -1, 1},  // negative ids count as 0
                        Case{-1, -1, 1}})
    EXPECT_FLOAT_EQ(DamageTable::GetModifier(c.armour, c.damage), c.want) << c.armour << "/" << c.damage;
  EXPECT_EQ(DamageTable::GetArmorName(2), "Shell");
  EXPECT_EQ(DamageTable::GetDamageName(1), "Fire");
  EXPECT_EQ(DamageTable::GetDamageName(7), "");
  EXPECT_EQ(DamageTable::GetAllArmorType().size(), 3u);
  EXPECT_EQ(DamageTable::GetAllDamageType().size(), 3u);
}

TEST_F(DamageTableTest, WithoutTheCatalogueEveryModifierIsOneAndTheFailureIsToldOnce) {
  eng::Resources::SetRoot(eng::TestWorld::FixturePath("game/broken"));
  EXPECT_TRUE(DamageTable::GetAllArmorType().empty()) << "nothing is loaded before first use";
  EXPECT_EQ(DamageTable::GetModifier(0, 1), 1);
  EXPECT_EQ(DamageTable::GetModifier(1, 0), 1);
  EXPECT_EQ(DamageTable::GetArmorName(0), "");
  EXPECT_EQ(w.log().Count("Loading Damage Table failed"), 1);
}

}  // namespace
}  // namespace vorn
