// Component lookups by type lineage: every class of a component's chain finds it, no other
// class does, and the answers are those of dynamic_cast; destroyed components are not found,
// and the RectTransform kept on the object follows adding and destroying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

class Marker {
 public:
  virtual ~Marker() = default;
};

class Shape : public Behaviour {
  ENG_COMPONENT_BASE(Shape)
 public:
  virtual int Corners() const = 0;
};

class Square final : public Shape, public Marker {
  ENG_COMPONENT(Square)
 public:
  int Corners() const override { return 4; }
};

class Polygon : public Shape {
  ENG_COMPONENT(Polygon)
 public:
  int Corners() const override { return 5; }
};

// Two levels below a concrete component, declared in a function body further down as well.
class Hexagon final : public Polygon {
  ENG_COMPONENT(Hexagon)
 public:
  int Corners() const override { return 6; }
};

class Plain final : public Behaviour {
  ENG_COMPONENT(Plain)
};

// Which classes find the component on `go`: S Shape, q Square, p Polygon, h Hexagon, n Plain,
// m Marker (an interface, found by dynamic_cast).
std::string Found(GameObject* go) {
  std::string out;
  if (go->GetComponent<Shape>()) out += "S";
  if (go->GetComponent<Square>()) out += "q";
  if (go->GetComponent<Polygon>()) out += "p";
  if (go->GetComponent<Hexagon>()) out += "h";
  if (go->GetComponent<Plain>()) out += "n";
  if (go->GetComponent<Marker>()) out += "m";
  return out;
}

TEST(ComponentLookup, EveryClassOfTheLineageFindsItAndNothingElseDoes) {
  TestWorld w;
  struct Octagon final : Polygon {
    ENG_COMPONENT(Octagon)
    int Corners() const override { return 8; }
  };
  struct Case {
    const char* kind;
    Component* (*add)(GameObject*);
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"Square", [](GameObject* g) -> Component* { return g->AddComponent<Square>(); }, "Sqm"},
      {"Polygon", [](GameObject* g) -> Component* { return g->AddComponent<Polygon>(); }, "Sp"},
      {"Hexagon", [](GameObject* g) -> Component* { return g->AddComponent<Hexagon>(); }, "Sph"},
      {"Octagon (local class)", [](GameObject* g) -> Component* { return g->AddComponent<Octagon>(); }, "Sp"},
      {"Plain", [](GameObject* g) -> Component* { return g->AddComponent<Plain>(); }, "n"},
  };
  for (bool byCast : {false, true}) {
    GameObject::lookupByCast = byCast;
    for (const Case& c : cases) {
      GameObject* go = w.scene().CreateObject(c.kind);
      Component* made = c.add(go);
      EXPECT_EQ(Found(go), c.expected) << c.kind << (byCast ? " by dynamic_cast" : " by type ids");
      EXPECT_EQ(go->GetComponent<Shape>(), ComponentCast<Shape>(made)) << c.kind;
      EXPECT_EQ(go->GetComponents<Component>(), (std::vector<Component*>{go->transform(), made})) << c.kind;
    }
  }
  GameObject::lookupByCast = false;
  EXPECT_EQ(detail::LinkedType<Hexagon>().lineage.size(), 4u) << "Component, Shape, Polygon, Hexagon";
  EXPECT_EQ(detail::LinkedType<Octagon>().lineage[2], &detail::LinkedType<Polygon>());
}

TEST(ComponentLookup, DestroyedComponentsAreNotFoundAndTheListKeepsAttachOrder) {
  TestWorld w;
  GameObject* go = w.scene().CreateObject("Go");
  Polygon* first = go->AddComponent<Polygon>();
  Hexagon* second = go->AddComponent<Hexagon>();
  EXPECT_EQ(go->GetComponent<Polygon>(), first);
  EXPECT_EQ(go->GetComponents<Polygon>(), (std::vector<Polygon*>{first, second}));
  w.scene().Destroy(first);
  EXPECT_EQ(go->GetComponent<Polygon>(), second)
      << "destroyed at the end of the frame, but not found from now";
  w.StepFrames(1);
  EXPECT_EQ(go->GetComponents<Shape>(), (std::vector<Shape*>{second}));
}

}  // namespace
}  // namespace eng
