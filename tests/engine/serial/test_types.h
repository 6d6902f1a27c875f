/*
 * Holds the component and data types the serialisation tests read and write, plus the one call
 * that makes them known to the engine. A reader or writer passes a FieldVisitor to VisitFields,
 * and each type hands over its fields by name in a fixed order, nested structs and lists included.
 * Call RegisterTestTypes before anything is loaded by type name; it also installs the Clip loader
 * and sets the shared g_clipLoads counter back to zero.
 */
#pragma once
// Component and data types shared by the serialisation tests, registered by each fixture.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

namespace eng::serial_test {

enum class Kind { Cannon, Laser, Mortar };
// The pointer only selects the overload by type and is not read. Names stand in enumerator order,
// so Kind::Laser, value 1, is "Laser"; a new enumerator needs its name at the same position.
inline std::span<const char* const> EnumNames(Kind*) {
  static const char* const n[] = {"Cannon", "Laser", "Mortar"};
  return n;
}
enum class Plain { A, B };  // no names: ints only

struct Clip {
  std::string path;
};
// Counts loader calls, failed ones too, so a test can tell a fresh load from a reused one.
inline int g_clipLoads = 0;

struct Stats {
  float damage = 1;
  int level = 0;
  Ref<Transform> anchor;
  void VisitFields(FieldVisitor& v) { v("damage", damage)("level", level)("anchor", anchor); }
};

class Turret;

// Every field kind.
struct AllKinds {
  bool flag = false;
  int count = 3;
  float speed = 1.5f;
  double time = 0.25;
  std::string label = "x";
  Kind kind = Kind::Cannon;
  Plain plain = Plain::A;
  Vec2 v2{0};
  Vec3 v3{0};
  Vec4 v4{0};
  Quat rot{1, 0, 0, 0};
  Color tint;
  std::vector<int> ids;
  std::vector<Stats> levels;
  Stats stats;
  AssetRef<Clip> clip;
  void VisitFields(FieldVisitor& v) {
    v("flag", flag)("count", count)("speed", speed)("time", time)("label", label)("kind", kind)(
        "plain", plain)("v2", v2)("v3", v3)("v4", v4)("rot", rot)("tint", tint)("ids", ids)("levels", levels)(
        "stats", stats)("clip", clip);
  }
};

class Turret : public Behaviour {
  ENG_COMPONENT(Turret)
 public:
  int life = 20;
  Kind kind = Kind::Cannon;
  Ref<Transform> pivot;
  Ref<GameObject> target;
  Ref<Turret> buddy;
  Ref<Turret> prefab;
  std::vector<Ref<Transform>> points;
  Stats stats;
  std::vector<Stats> levels;
  void VisitFields(FieldVisitor& v) override {
    v("life", life)("kind", kind)("pivot", pivot)("target", target)("buddy", buddy)("prefab", prefab)(
        "points", points)("stats", stats)("levels", levels);
  }
  // Awake only counts, so a test can see whether and how often it ran.
  void Awake() override { ++awakes; }
  int awakes = 0;
};

class Spinner : public Behaviour {
  ENG_COMPONENT(Spinner)
 public:
  float speed = 10;
  void VisitFields(FieldVisitor& v) override { v("speed", speed); }
};

struct TowerEntry {
  std::string name;
  Kind kind = Kind::Cannon;
  int cost = 0;
  Ref<Turret> prefab;
  AssetRef<Clip> sound;
  void VisitFields(FieldVisitor& v) {
    v("name", name)("kind", kind)("cost", cost)("prefab", prefab)("sound", sound);
  }
};

struct TestDB {
  std::vector<TowerEntry> towers;
  float scale = 1;
  void VisitFields(FieldVisitor& v) { v("towers", towers)("scale", scale); }
};

inline void RegisterTestTypes() {
  RegisterType<Turret>("Turret");
  OnePerObject<Turret>();
  RegisterType<Spinner>("Spinner");
  g_clipLoads = 0;
  Assets::RegisterLoader<Clip>([](const std::string& path, std::string* error) -> std::shared_ptr<Clip> {
    ++g_clipLoads;
    // The prefix alone decides: "sounds/x" gives a Clip holding that path without touching the
    // disk, anything else gives null and an error text.
    if (path.starts_with("sounds/")) return std::make_shared<Clip>(Clip{path});
    *error = "no such sound";
    return nullptr;
  });
}

}  // namespace eng::serial_test
