// Material access: a renderer's own instance versus the shared material, named texture offsets
// and scales, and equal materials compare equal (the device batches on it).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/serial/scene_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

// Checks which Material object a renderer uses: one shared with others, or a private copy. Reading
// through sharedMaterial() or drawMaterial() leaves the sharing as it is, while material() gives
// the renderer its own copy on the first call, so the order of these calls matters in the tests.
// The first tests start from two renderers on one material. The later ones cover values kept per
// texture name, the list of active renderers, and a scene read from JSON in which one template
// instance overrides its material.
struct Pair {
  MeshRenderer* a;
  MeshRenderer* b;
  std::shared_ptr<Material> shared;
};

// The renderers live in the world's scene, so the raw pointers are good only while w lives.
// Holding the shared_ptr as well lets a test inspect the original after a renderer has moved to
// its copy.
Pair TwoRenderersSharing(TestWorld& w) {
  auto shared = std::make_shared<Material>("Platform");
  shared->color = Color(0.2f, 0.4f, 0.6f, 1);
  auto* a = w.scene().CreateObject("a")->AddComponent<MeshRenderer>();
  auto* b = w.scene().CreateObject("b")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  return {a, b, shared};
}

TEST(Material, OwnInstanceIsAPrivateCopyNamedInstance) {
  TestWorld w;
  Pair p = TwoRenderersSharing(w);
  Material* own = p.a->material();
  EXPECT_EQ(own->name, "Platform (Instance)");
  EXPECT_EQ(p.a->material(), own) << "later calls return the same copy";
  own->SetMainTextureOffset(Vec2(0.5f, 0.5f));
  own->SetMainTextureScale(Vec2(2, 3));
  EXPECT_EQ(p.shared->mainTextureOffset(), Vec2(0, 0)) << "the shared material is untouched";
  EXPECT_EQ(p.b->sharedMaterial(), p.shared.get());
  EXPECT_EQ(p.a->sharedMaterial(), own) << "after the copy the renderer's shared material is its copy";
  EXPECT_EQ(own->color, p.shared->color);
}

TEST(Material, SharedMaterialChangesEveryUser) {
  TestWorld w;
  Pair p = TwoRenderersSharing(w);
  // Nobody has called material() here, so both renderers still point at one Material and a write
  // through a shows when b draws.
  p.a->sharedMaterial()->SetTextureOffset("_MainTex", Vec2(0.25f, 0));
  EXPECT_EQ(p.b->drawMaterial().GetTextureOffset("_MainTex"), Vec2(0.25f, 0));
}

TEST(Material, CloneSharesTheOriginalsMaterialUntilItMakesItsOwn) {
  TestWorld w;
  Pair p = TwoRenderersSharing(w);
  Material* own = p.a->material();
  auto* copy = Instantiate(*p.a, Vec3(1, 0, 0), math::Identity());
  EXPECT_EQ(copy->sharedMaterial(), own);
  // The clone points at a's copy without counting it as its own. This must be checked before
  // material() below, which gives the clone a separate one.
  EXPECT_FALSE(copy->hasMaterialInstance());
  EXPECT_EQ(Renderer::Active().size(), 3u) << "the copy is drawn too";
  EXPECT_EQ(copy->material()->name, "Platform (Instance) (Instance)");
  EXPECT_NE(copy->material(), own);
}

TEST(Material, NamedTexturePropertiesDefaultAndStaySeparate) {
  Material m;
  EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vec2(0, 0));
  EXPECT_EQ(m.GetTextureScale("_BumpMap"), Vec2(1, 1));
  EXPECT_FALSE(m.HasTexture("_MainTex"));
  m.SetTextureOffset("_BumpMap", Vec2(0.1f, 0.2f));
  m.SetTextureScale("_MainTex", Vec2(4, 1));
  EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vec2(0.1f, 0.2f));
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0, 0));
  EXPECT_EQ(m.mainTextureScale(), Vec2(4, 1));
  // Equality has to cover the named offsets too: n differs from m below only in the y of _BumpMap,
  // 0.3 against 0.2.
  Material n = m;
  EXPECT_EQ(n, m);
  n.SetTextureOffset("_BumpMap", Vec2(0.1f, 0.3f));
  EXPECT_NE(n, m);
}

TEST(Material, RendererWithoutMaterialDrawsTheDefaultAndCopiesItOnDemand) {
  TestWorld w;
  auto* r = w.scene().CreateObject("r")->AddComponent<MeshRenderer>();
  EXPECT_EQ(r->sharedMaterial(), nullptr);
  EXPECT_EQ(r->drawMaterial().name, "Default-Material");
  // With nothing assigned, the copy is made from the default that would be drawn, so the caller
  // gets a material to change rather than null.
  EXPECT_EQ(r->material()->name, "Default-Material (Instance)");
}

TEST(Renderer, ActiveListFollowsEnableAndActivation) {
  TestWorld w;
  auto* r = w.scene().CreateObject("r")->AddComponent<MeshRenderer>();
  auto has = [&] {
    for (Renderer* x : Renderer::Active())
      if (x == r) return true;
    return false;
  };
  EXPECT_TRUE(has());
  r->SetEnabled(false);
  EXPECT_FALSE(has());
  // Enabled again first, so that the object's activation alone decides the next result.
  r->SetEnabled(true);
  r->gameObject()->SetActive(false);
  EXPECT_FALSE(has());
  r->gameObject()->SetActive(true);
  EXPECT_TRUE(has());
  w.scene().DestroyImmediate(r->gameObject());
  EXPECT_TRUE(Renderer::Active().empty());
}

// A template instance that changes its renderer's material changes its own copy: the template
// and its other instances keep theirs, though a copy shares the template's material until then.
TEST(Material, AnInstanceOverridingItsMaterialLeavesTheTemplatesAlone) {
  TestWorld w;
  RegisterRenderTypes();
  test::TempDir tmp;
  tmp.Write("templates/post.json", R"({"name": "Post", "components": [{"type": "MeshRenderer",
      "material": {"name": "Stone", "color": [1, 0, 0]}}]})");
  // Template paths are relative to this root and leave out ".json".
  Resources::SetRoot(tmp.Path());
  std::vector<std::string> errors;
  ReadContext ctx{"level.json", [&errors](const std::string& line) { errors.push_back(line); }};
  Scene& s = w.scene();
  ReadSceneJson(Json::parse(R"({"objects": [
      {"template": "templates/post", "overrides": {"MeshRenderer": {"material": {"color": [0, 1, 0]}}}},
      {"template": "templates/post"}]})"),
                s, ctx);
  // The message is evaluated only on failure, so front() is never called on an empty vector.
  ASSERT_TRUE(errors.empty()) << errors.front();
  const Material* green = s.roots()[0]->GetComponent<MeshRenderer>()->sharedMaterial();
  const Material* plain = s.roots()[1]->GetComponent<MeshRenderer>()->sharedMaterial();
  const Material* tmpl =
      Resources::LoadTemplate("templates/post")->GetComponent<MeshRenderer>()->sharedMaterial();
  ASSERT_TRUE(green && plain && tmpl);
  EXPECT_EQ(green->color, Color(0, 1, 0, 1));
  EXPECT_EQ(green->name, "Stone");  // what the override leaves out stays the template's
  EXPECT_EQ(tmpl->color, Color(1, 0, 0, 1));
  // Same pointer, not just equal values: the instance without overrides still shares the
  // template's material.
  EXPECT_EQ(plain, tmpl);
}

}  // namespace
}  // namespace eng
