#pragma once
// Fixture for game tests: the game's types registered, a fresh TestWorld (every program-run
// static reset), and the asset root on the game fixtures (tests/fixtures/game) unless a test
// picks the real assets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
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

  // A shipped scene (assets/scenes/NAME.json) made active, three frames in; every load error
  // fails the test.
  void LoadShippedScene(const std::string& name) {
    std::vector<std::string> errors;
    auto scene =
        eng::LoadSceneFile(eng::TestWorld::SourceDir() + "/assets/scenes/" + name + ".json", &errors);
    ASSERT_NE(scene, nullptr) << name;
    for (const std::string& e : errors) ADD_FAILURE() << e;
    w.Use(std::move(scene));
    w.StepFrames(3);
  }

  Registered registered_;
  eng::TestWorld w;

 private:
  std::unique_ptr<eng::Scene> pending_;
};

}  // namespace vorn::test
