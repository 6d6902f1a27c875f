// Materials as asset files: found by path, shared by every renderer given one, a missing file
// is quietly no material, a broken one is reported once with its file.
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/resources.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"
#include "engine/scene/game_object.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

class MaterialAssetTest : public ::testing::Test {
 protected:
  MaterialAssetTest() { Resources::SetRoot(TestWorld::FixturePath("building")); }
  TestWorld w;
};

TEST_F(MaterialAssetTest, AFileIsLoadedOnceAndShared) {
  std::shared_ptr<Material> m = Material::Find("materials/transparent_Stone");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "transparent_Stone") << "named after its file";
  EXPECT_EQ(m->blend, BlendMode::Transparent);
  EXPECT_FLOAT_EQ(m->color.a, 0.45f);
  EXPECT_TRUE(m->transparent());
  EXPECT_EQ(Material::Find("materials/transparent_Stone"), m);
  // Two renderers given it draw with the one material.
  Scene& s = w.scene();
  auto* a = s.CreateObject("a")->AddComponent<MeshRenderer>();
  auto* b = s.CreateObject("b")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(m);
  b->SetSharedMaterial(Material::Find("materials/transparent_Stone"));
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
  EXPECT_TRUE(Resources::Errors().empty());
}

TEST_F(MaterialAssetTest, MissingAndBrokenFiles) {
  EXPECT_EQ(Material::Find("materials/transparent_Glass"), nullptr);
  EXPECT_TRUE(Resources::Errors().empty()) << "no variant is no fault";
  // A value of the wrong kind keeps its default and names the file.
  std::shared_ptr<Material> broken = Material::Find("materials/broken");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->blend, BlendMode::Opaque);
  EXPECT_FLOAT_EQ(broken->color.a, 0.5f);
  ASSERT_EQ(Resources::Errors().size(), 1u);
  EXPECT_NE(Resources::Errors()[0].find("materials/broken.json"), std::string::npos)
      << Resources::Errors()[0];
  // Not JSON: no material, reported once however often it is asked for.
  EXPECT_EQ(Material::Find("materials/malformed"), nullptr);
  EXPECT_EQ(Material::Find("materials/malformed"), nullptr);
  ASSERT_EQ(Resources::Errors().size(), 2u);
  EXPECT_NE(Resources::Errors()[1].find("malformed.json"), std::string::npos) << Resources::Errors()[1];
}

TEST_F(MaterialAssetTest, TheRenderTypesRegisterTheLoader) {
  RegisterRenderTypes();
  std::string why;
  EXPECT_TRUE(Assets::Get<Material>("materials/transparent_Stone", &why)) << why;
  EXPECT_FALSE(Assets::Get<Material>("materials/none", &why));
  EXPECT_NE(why.find("no material file"), std::string::npos) << why;
}

}  // namespace
}  // namespace eng
