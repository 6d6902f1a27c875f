#pragma once
// Fixture for tests that play a shipped level: the real assets, the scene loaded clean with its
// opening message closed as a player does with OK, and look-ups of the level's pieces by name
// and by place.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "game/building/tower_manager.h"
#include "game/paths/build_platform.h"
#include "game/paths/path.h"
#include "game/ui/ui_modal.h"
#include "game/units/unit_tower.h"
#include "tests/game/spawning/spawning_test.h"

namespace vorn::test {

class ShippedLevel : public SpawnWorld {
 protected:
  ShippedLevel() { UseRealAssets(); }

  void Load(const std::string& name) {
    LoadShippedScene(name);
    ASSERT_TRUE(UIModal::IsShown()) << name << " opens with its message";
    EXPECT_EQ(eng::Time::timeScale(), 0) << "the message holds the level";
    ASSERT_TRUE(UIModal::instance && UIModal::instance->button);
    UIModal::instance->button->Press();
  }

  static BuildPlatform* PlatformNamed(std::string_view name) {
    for (BuildPlatform* p : eng::FindObjectsOfType<BuildPlatform>())
      if (p->gameObject()->name() == name) return p;
    ADD_FAILURE() << "no platform " << name;
    return nullptr;
  }
  static Path* PathNamed(std::string_view name) {
    for (Path* p : eng::FindObjectsOfType<Path>())
      if (p->gameObject()->name() == name) return p;
    ADD_FAILURE() << "no path " << name;
    return nullptr;
  }
  // The node of the platform whose centre is nearest to (x, z).
  static int NodeAt(BuildPlatform* p, float x, float z) {
    NodeTD* n = p ? p->GetNearestNode(eng::Vec3(x, p->GetPos().y, z), 0) : nullptr;
    return n ? n->ID : -1;
  }
  static UnitTower* Buildable(int prefabID) {
    for (const eng::Ref<UnitTower>& t : TowerManager::GetBuildableList())
      if (t && t->prefabID == prefabID) return t.get();
    ADD_FAILURE() << "tower " << prefabID << " is not on the build list";
    return nullptr;
  }
};

}  // namespace vorn::test
