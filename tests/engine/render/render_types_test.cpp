// Every render component is registered by name and lists the fields a scene file sets.
#include <gtest/gtest.h>

#include "engine/render/render_types.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace eng {
namespace {

// Each component is created only through the registry, by the name a scene file would use, so a
// missing registration and a missing field both show up here.
TEST(RenderTypes, RegisteredWithTheirAuthoredFields) {
  RegisterRenderTypes();
  struct Expect {
    const char* type;
    std::vector<const char*> fields;
  } table[] = {
      {"Camera", {"orthographic", "fieldOfView", "orthographicSize", "backgroundColor"}},
      {"Light", {"color", "intensity", "shadows", "ambientColor"}},
      {"MeshRenderer", {"mesh", "material", "castShadows"}},
      {"LineRenderer", {"positions", "startWidth", "useWorldSpace", "material"}},
      {"TrailRenderer", {"time", "startWidth", "minVertexDistance"}},
      {"ParticleSystem", {"rateOverTime", "bursts", "startRotation", "sizeAtEnd", "colorAtEnd"}},
      {"SpriteRenderer", {"sprite", "color"}},
      {"Animator", {"controller", "overrides"}},
  };
  for (const auto& e : table) {
    const TypeInfo* t = TypeRegistry::Find(e.type);
    // A missing name or factory ends the test here, because the next step calls through both.
    ASSERT_TRUE(t && t->create) << e.type;
    auto c = t->create();
    EXPECT_EQ(c->Type().name, e.type);
    FieldList fl;
    c->VisitFields(fl);
    // Only presence is checked, so a component may list more fields than the table names without
    // failing.
    for (const char* f : e.fields) EXPECT_TRUE(fl.Find(f)) << e.type << "." << f;
  }
  // The material field is an inline object made on first write.
  auto mr = TypeRegistry::Find("MeshRenderer")->create();
  FieldList fl;
  mr->VisitFields(fl);
  const FieldRef* m = fl.Find("material");
  // The kind is checked first because the inner fields are reached through the type's visit
  // function, which gets the field's address and fills a second list.
  ASSERT_EQ(m->type->kind, FieldKind::kStruct);
  FieldList inner;
  m->type->visit(m->ptr, inner);
  EXPECT_TRUE(inner.Find("color"));
  EXPECT_TRUE(inner.Find("textures"));
}

}  // namespace
}  // namespace eng
