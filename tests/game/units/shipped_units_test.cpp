// Every shipped creep and tower can be found by range queries: its collider lies close enough
// to its position for the broad phase's margin, from every side, at the edge of a short and a
// long range.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_tower.h"
#include "tests/game/units/combat_test.h"

namespace vorn {
namespace {

class ShippedUnitsTest : public test::CombatTest {
 protected:
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e :
         std::filesystem::directory_iterator(eng::TestWorld::SourceDir() + "/assets/" + folder))
      if (e.path().extension() == ".json") out.push_back(folder + "/" + e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Queries from points just inside range + radius all around the unit find it.
  template <class T>
  void ExpectFoundFromEverySide(const std::string& path, bool creep) {
    T* tmpl = eng::Resources::LoadTemplateComponent<T>(path);
    if (!tmpl) return;  // a part or a plain prop, not a unit
    ++checked_;
    const eng::Vec3 at(40.0f * static_cast<float>(checked_), 0, 0);
    eng::GameObject* go = eng::Instantiate(*tmpl->gameObject(), at, eng::math::Identity());
    T* unit = go->GetComponent<T>();
    unit->hp = 1;
    // A mine's reach (a quarter cell) and a turret's.
    for (float range : {0.25f, 3.0f})
      for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * 45 * eng::kDeg2Rad;
        const eng::Vec3 from =
            at + eng::Vec3(std::sin(a), 0, std::cos(a)) * (range + unit->GetRadius() - 0.01f);
        const std::vector<Unit*> found = creep ? Unit::CreepsWithinRange(from, range, Unit::_TargetGroup::All)
                                               : Unit::TowersWithinRange(from, range);
        EXPECT_NE(std::find(found.begin(), found.end(), unit), found.end())
            << path << " from " << k * 45 << " degrees, range " << range;
      }
  }

  int checked_ = 0;
};

TEST_F(ShippedUnitsTest, EveryCreepAndTowerIsFoundAtTheEdgeOfARange) {
  UseRealAssets();
  Level();
  Start(false);
  for (const std::string& p : Names("templates/creeps")) ExpectFoundFromEverySide<UnitCreep>(p, true);
  const int creeps = checked_;
  for (const std::string& p : Names("templates/towers")) ExpectFoundFromEverySide<UnitTower>(p, false);
  EXPECT_GE(creeps, 10);
  EXPECT_GE(checked_ - creeps, 10);
}

}  // namespace
}  // namespace vorn
