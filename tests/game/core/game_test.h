#pragma once
// Fixture for game tests: the game's types registered, a fresh TestWorld (every program-run
// static reset), and the asset root on the game fixtures (tests/fixtures/game) unless a test
// picks the real assets.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "engine/scene/scene.h"
#include "game/register_types.h"
#include "tests/support/test_world.h"

namespace vorn::test {

struct Registered {
  Registered() { RegisterGameTypes(); }
};

class GameTest : public ::testing::Test {
 protected:
  GameTest() { eng::Resources::SetRoot(eng::TestWorld::FixturePath("game")); }

  static void UseRealAssets() { eng::Resources::SetRoot(eng::TestWorld::SourceDir() + "/assets"); }

  // A scene that is not running yet: add objects and set fields, then Wake() it.
  eng::Scene& Building() {
    if (!pending_) pending_ = std::make_unique<eng::Scene>("test");
    return *pending_;
  }
  eng::Scene& Wake() { return w.Use(std::move(pending_)); }

  Registered registered_;
  eng::TestWorld w;

 private:
  std::unique_ptr<eng::Scene> pending_;
};

}  // namespace vorn::test
