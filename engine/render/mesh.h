#pragma once
// Triangle meshes and the built-in shapes. Sizes follow the usual component-engine primitives:
// a unit cube, a sphere of diameter 1, cylinder and capsule 2 high and 1 wide, a cone 1 high
// with a base of diameter 1, a 1 x 1 quad in the xy plane facing -z, a 10 x 10 plane in the
// xz plane facing +y. Triangles wind clockwise seen from the front (left-handed space).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace eng {

enum class PrimitiveType { None, Cube, Sphere, Cylinder, Cone, Capsule, Quad, Plane };
std::span<const char* const> EnumNames(PrimitiveType*);

struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<std::uint32_t> indices;

  Mesh();
  // Call after editing the arrays: refreshes the bounds and tells GPU caches to re-upload.
  void MarkChanged();
  const Bounds& bounds() const { return bounds_; }
  // Distinct for every mesh and every change, so caches can key on it.
  std::uint64_t revision() const { return revision_; }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  // Shared, immutable instance of a built-in shape (nullptr for None).
  static const std::shared_ptr<const Mesh>& Primitive(PrimitiveType type);

  // Coarser versions of the built-in shapes, for renderers small on screen. Level 0 is
  // Primitive(type); each further level has fewer segments around the round shapes (24, 16,
  // 12, 8, 6, and 4 for specks of a pixel or two) and a plane one cell. Cubes and quads are
  // the same at every level.
  static constexpr int kDetailLevels = 6;
  static const Mesh* PrimitiveDetail(PrimitiveType type, int level);
  // The coarsest level whose outline strays at most maxErrorPx pixels from the full shape's,
  // for a shape of pxPerUnit pixels per unit of its own space on screen (its round part, of
  // radius 0.5, is half that). A plane is flat, so its cells never show in its outline; a
  // plane of a few dozen pixels gets one cell, a bigger one (a ground) keeps them: shadows on
  // a ground of two huge triangles came out patchy.
  static int DetailLevelFor(PrimitiveType type, float pxPerUnit, float maxErrorPx = 0.75f);
  static Mesh MakeCube();
  static Mesh MakeSphere(int segments = 24, int rings = 16);
  static Mesh MakeCylinder(int segments = 24);
  static Mesh MakeCone(int segments = 24);
  static Mesh MakeCapsule(int segments = 24, int capRings = 8);
  static Mesh MakeQuad();
  static Mesh MakePlane(int cells = 10);

 private:
  Bounds bounds_;
  std::uint64_t revision_;
};

}  // namespace eng
