// The shipped tower and creep catalogues checked against what the game code relies on: one
// collider per unit on its root and on its layer, aiming and shooting set up for every unit
// that attacks, lists with one entry per resource type, armour and damage types and on-hit
// effects that exist, upgrades that are in the catalogue, and names the interface can show.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_types.h"
#include "game/content/creep_db.h"
#include "game/content/damage_table_db.h"
#include "game/content/rsc_db.h"
#include "game/content/tower_db.h"
#include "game/core/vorn.h"
#include "game/units/effect_db.h"
#include "game/units/shoot_object.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_tower.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

// Both tests below run each catalogue entry through CheckUnit first and then add what is
// particular to towers or creeps, so a rule that holds for both kinds belongs in CheckUnit.
class UnitCatalogueTest : public test::GameTest {
 protected:
  // The base constructor has already pointed the asset root at the test fixtures. This body runs
  // after it and switches to the shipped assets before a test body asks for a catalogue.
  UnitCatalogueTest() { UseRealAssets(); }

  // What every unit of either catalogue must satisfy; failures name the unit.
  void CheckUnit(const Unit& u, int layer) {
    const std::string who = u.gameObject()->name();
    EXPECT_EQ(u.gameObject()->layer(), layer) << who;
    // The search covers the whole hierarchy, so a second collider deep in a model breaks the
    // count. The check after it then pins the single one to the root.
    const auto colliders = u.gameObject()->GetComponentsInChildren<eng::Collider>(true);
    ASSERT_EQ(colliders.size(), 1u) << who << ": one collider, for placement and picking";
    EXPECT_EQ(colliders[0]->gameObject(), u.gameObject()) << who << ": the collider is on the root";
    // Entry 0 is read right below and again by both tests, so an empty list has to stop here.
    ASSERT_FALSE(u.statsList.empty()) << who;
    EXPECT_EQ(u.hp, u.statsList[0].hp) << who << ": the template starts at full hit points";

    // These sizes are the exclusive upper bounds for the indices in every level: with 4 armour
    // types, armorType may be 0 to 3.
    const int resources = Rsc_DB::GetCount();
    const int armours = static_cast<int>(DamageTable_DB::GetArmorList().size());
    const int damages = static_cast<int>(DamageTable_DB::GetDamageList().size());
    for (std::size_t lvl = 0; lvl < u.statsList.size(); ++lvl) {
      const Stats& s = u.statsList[lvl];
      const std::string at = who + " level " + std::to_string(lvl);
      EXPECT_EQ(static_cast<int>(s.rscGain.size()), resources) << at;
      EXPECT_GE(s.armorType, 0) << at;
      EXPECT_LT(s.armorType, armours) << at;
      EXPECT_GE(s.damageType, 0) << at;
      EXPECT_LT(s.damageType, damages) << at;
      EXPECT_LE(s.damageMin, s.damageMax) << at;
      EXPECT_LE(s.damageMin_AOE, s.damageMax_AOE) << at;
      // The four lists are walked through pointers to avoid copying them. An empty list passes,
      // but an ID without a prefab fails.
      for (const std::vector<int>* list : {&s.effectOnHitIDList, &s.effectOnHitIDList_AOE,
                                           &s.effectOnHitIDList_Mine, &s.effectOnHitIDList_Support})
        for (int id : *list) EXPECT_NE(Effect_DB::GetPrefab(id), nullptr) << at << ": effect " << id;
    }

    // Whatever is referenced from the unit lies inside its own template.
    for (const eng::Ref<eng::Transform>* t : {&u.targetPoint, &u.turretPivot, &u.barrelPivot, &u.animatorT})
      if (*t) {
        // These four references are optional at this point, so unset ones are skipped. The
        // animator is demanded separately further down.
        EXPECT_TRUE((*t)->IsChildOf(u.transform())) << who;
      }
    // Unlike the pivots, each muzzle entry must be set. It has to hang below the turret pivot, or
    // below the unit's root when the unit has no turret pivot.
    for (const eng::Ref<eng::Transform>& sp : u.shootPoint) {
      ASSERT_TRUE(sp) << who;
      EXPECT_TRUE(sp->IsChildOf(u.turretPivot ? u.turretPivot.get() : u.transform()))
          << who << ": muzzles turn with the turret";
    }
    if (u.barrelPivot) {
      EXPECT_TRUE(u.barrelPivot->IsChildOf(u.turretPivot.get())) << who;
    }
    EXPECT_TRUE(u.animatorT) << who;
    // The point is looked up by its name, so renaming that child in a template fails here.
    EXPECT_TRUE(u.gameObject()->transform()->Find("EffectPoint")) << who;

    if (u.IsTurret()) {
      ASSERT_TRUE(u.shootObject) << who << " attacks, so it needs a shot";
      ASSERT_FALSE(u.shootPoint.empty()) << who;
      // What a shot needs depends on its type: a beam its lines, lightning its renderers, a
      // projectile a speed above 0. A new type passes unchecked until it gets a branch of its own.
      const ShootObject& shot = *u.shootObject;
      if (shot.type == ShootObject::_Type::Beam) {
        EXPECT_FALSE(shot.lines.empty()) << who;
      }
      if (shot.type == ShootObject::_Type::Lightning) {
        EXPECT_FALSE(shot.lightningRenderers.empty()) << who;
      }
      if (shot.type == ShootObject::_Type::Projectile) {
        EXPECT_GT(shot.speed, 0) << who;
      }
    }
  }
};

TEST_F(UnitCatalogueTest, TowersAreBuildableFightingUnits) {
  const auto& towers = Tower_DB::GetList(false);
  // The list handed out must be as long as the database's own, so an entry dropped on the way
  // shows up here.
  ASSERT_EQ(towers.size(), Tower_DB::Init().objList.size());
  ASSERT_FALSE(towers.empty());
  std::set<int> ids;
  // Filled in a pass of its own before the checks, because an upgrade may point to a tower that
  // comes later in the list.
  std::set<const UnitTower*> inCatalogue;
  for (const auto& t : towers) inCatalogue.insert(t.get());
  for (const auto& ref : towers) {
    ASSERT_TRUE(ref);
    const UnitTower& t = *ref;
    const std::string who = t.gameObject()->name();
    CheckUnit(t, VORN::GetLayerTower());
    // insert reports false for a value already in the set, so the failure names the second tower
    // that uses an ID.
    EXPECT_TRUE(ids.insert(t.prefabID).second) << who << ": prefabIDs are unique";
    for (const std::vector<float>* list : {&t.statsList[0].cost, &t.statsList[0].sellValue})
      EXPECT_EQ(static_cast<int>(list->size()), Rsc_DB::GetCount()) << who;
    // Upgrades are compared by pointer: another object with the same prefabID does not count as
    // being in the catalogue. A tower without upgrades passes.
    for (const auto& up : t.upgradeTowerList) EXPECT_TRUE(inCatalogue.count(up.get())) << who << ": upgrade";
    // The slow-rate line of the panel is picked by these words in the name.
    const bool frost = t.unitName.find("Frost") != std::string::npos;
    // "Frost" is matched with its capital in unitName, but "slow" in any case in the object's
    // name. Both words or neither must be there: an object "TowerSlow" needs a unitName such as
    // "Frost Tower". The cast to unsigned char is needed because tolower is undefined for negative
    // values.
    std::string lower = who;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lower.find("slow") != std::string::npos, frost) << who;
    const bool kinds[] = {t.isTurret, t.isAOE, t.isSupport, t.isResource, t.isMine};
    // A tower with none of the flags passes too; two set flags give a count of 2 and fail.
    EXPECT_LE(std::count(std::begin(kinds), std::end(kinds), true), 1) << who << ": one role per tower";
  }
  // The build list opens with the towers a player can build from the start.
  EXPECT_FALSE(towers.front()->hideInInspector);
}

TEST_F(UnitCatalogueTest, CreepsWalkAndFightAsTheirRolesSay) {
  const auto& creeps = Creep_DB::GetList(false);
  ASSERT_EQ(creeps.size(), Creep_DB::Init().objList.size());
  ASSERT_FALSE(creeps.empty());
  std::set<int> ids;
  std::set<std::string> names;
  for (const auto& ref : creeps) {
    ASSERT_TRUE(ref);
    const UnitCreep& c = *ref;
    const std::string who = c.gameObject()->name();
    CheckUnit(c, VORN::GetLayerCreep());
    EXPECT_TRUE(ids.insert(c.prefabID).second) << who;
    EXPECT_TRUE(names.insert(c.unitName).second) << who << ": names are unique";
    EXPECT_EQ(c.unitName.find(','), std::string::npos) << who << ": the seen-enemy list is split at commas";
    EXPECT_EQ(static_cast<int>(c.rscGainOnDestroyed.size()), Rsc_DB::GetCount()) << who;
    EXPECT_GT(c.statsList[0].speed, 0) << who;
    // The role checks run one way: a spawner needs a prefab to spawn, but a prefab on a creep that
    // is no spawner is no failure. The support and stopToAttack checks work alike.
    if (c.isSpawner) {
      EXPECT_TRUE(c.spawnerPrefab) << who;
    }
    if (c.isSupport) {
      EXPECT_FALSE(c.statsList[0].effectOnHitIDList_Support.empty()) << who;
    }
    if (c.stopToAttack) {
      EXPECT_TRUE(c.isTurret) << who << ": only a creep that shoots stops to attack";
    }
  }
}

}  // namespace
}  // namespace vorn
