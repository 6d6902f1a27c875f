// The shipped ability catalogue: the abilities the levels and perks rely on, each with what it
// shows, loaded without errors, its effects and markers found.

#include <gtest/gtest.h>

#include "engine/audio/audio_types.h"
#include "engine/render/render_types.h"
#include "game/abilities/ability_db.h"
#include "game/units/effect_db.h"
#include "tests/game/core/game_test.h"

namespace vorn::test {
namespace {

// Loads the real ability catalogue and holds it against a table, row by row and in catalogue
// order. The fixture adds nothing of its own; the one test switches to the shipped assets, reads
// the list, checks the log for errors and then compares each entry. A few traits that single
// abilities depend on are checked last, by their index in the list.
class AbilityContentTest : public GameTest {};

TEST_F(AbilityContentTest, TheShippedAbilitiesAreThereWithTheirVisualsEffectsAndMarkers) {
  // Has to come before the catalogue is read, so that the list holds the shipped abilities.
  UseRealAssets();
  using T = Ability::_TargetType;
  struct Want {
    int prefabID;
    const char* name;
    T side;
    // In order: needs a spot to be picked, needs a unit under the pointer, stays out of play until
    // granted, brings its own marker instead of the default one.
    bool spot, unit, hidden, ownMarker;
  };
  // Row i is compared with entry i, so adding, removing or reordering abilities in the catalogue
  // means the same change here.
  const Want wants[] = {
      {1, "Thunderstorm", T::Hostile, false, false, false, false},
      {2, "Frost Nova", T::Hostile, true, false, false, true},
      {3, "Smite", T::Hostile, true, true, false, false},
      {4, "Repair", T::Friendly, true, false, false, false},
      {5, "Overclock", T::Friendly, false, false, false, false},
      {6, "Cataclysm", T::All, true, false, false, false},
      {7, "Signal Flare", T::Hostile, false, false, false, false},
      {8, "Meteor", T::Hostile, true, false, true, true},
      {9, "Blizzard", T::Hostile, true, false, true, true},
  };
  const std::vector<Ability>& list = Ability_DB::GetList();
  // Stops the test on a mismatch, because the loop below indexes the table with the catalogue's
  // positions.
  ASSERT_EQ(list.size(), std::size(wants));
  for (const auto& line : w.log().Lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
  EXPECT_FALSE(Ability_DB::GetRscIcon().empty());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Ability& a = list[i];
    const Want& want = wants[i];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(a.prefabID, want.prefabID);
    EXPECT_EQ(a.name, want.name);
    EXPECT_EQ(a.targetType, want.side);
    EXPECT_EQ(a.requireTargetSelection, want.spot);
    EXPECT_EQ(a.requireUnitAsTarget, want.unit);
    EXPECT_EQ(a.hideInInspector, want.hidden);
    EXPECT_EQ(a.tgtSelectIndicator.get() != nullptr, want.ownMarker);
    EXPECT_FALSE(a.icon.empty());
    EXPECT_FALSE(a.desp.empty());
    EXPECT_TRUE(a.soundOnActivate);
    EXPECT_NE(a.effectOnActivate.obj.get(), nullptr);
    EXPECT_NE(a.effectOnTarget.obj.get(), nullptr);
    EXPECT_GT(a.stats.cooldown, 0);
    EXPECT_EQ(a.stats.cost.size(), 2u) << "one entry per currency";
    // Abilities that strike the whole map need no radius, so none is demanded of them.
    if (want.spot) {
      EXPECT_GT(a.stats.aoeRange, 0);
    }
    for (int id : a.stats.effectOnHitIDList) EXPECT_NE(Effect_DB::GetPrefab(id), nullptr) << "effect " << id;
  }
  // Indexes follow the table: 0 is Thunderstorm, 2 Smite, 3 Repair and 6 Signal Flare.
  EXPECT_TRUE(list[0].doubleShoot);
  EXPECT_EQ(list[2].useLimit, 3);
  EXPECT_LT(list[3].stats.damageMax, 0) << "Repair heals";
  EXPECT_EQ(list[6].effectType, Ability::_EffectType::Custom);
}

}  // namespace
}  // namespace vorn::test
