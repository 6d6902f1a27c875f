// Built-in meshes: size, unit normals and outward-facing triangles.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/mesh.h"

namespace eng {
namespace {

// Seven primitive shapes go through one parameterised check, which compares each mesh's bounds
// with the expected extents and then walks the index list three at a time. A triangle's winding is
// tested against its stored normals and, for solid shapes, against the mesh centre. A separate
// case pins which way the flat shapes face and that None yields no mesh.
struct Shape {
  PrimitiveType type;
  Vec3 size;
};

class Primitives : public ::testing::TestWithParam<Shape> {};

// At every level of detail; the full shape (level 0) also has its nominal size.
TEST_P(Primitives, SizeNormalsAndWinding) {
  for (int level = 0; level < Mesh::kDetailLevels; ++level) {
    SCOPED_TRACE(level);
    const Mesh* m = Mesh::PrimitiveDetail(GetParam().type, level);
    ASSERT_TRUE(m);
    ASSERT_GT(m->triangleCount(), 0);
    ASSERT_EQ(m->vertices.size(), m->normals.size());
    ASSERT_EQ(m->vertices.size(), m->uv.size());
    if (level == 0) {
      EXPECT_EQ(m, Mesh::Primitive(GetParam().type).get());
      EXPECT_TRUE(math::Approximately(m->bounds().size(), GetParam().size)) << m->name;
      EXPECT_TRUE(math::Approximately(m->bounds().center(), Vec3(0))) << m->name;
    }
    for (const Vec3& n : m->normals) ASSERT_NEAR(glm::length(n), 1, 1e-4f) << m->name;
    // Every triangle faces away from the centre (all shapes are convex or flat), so one cull
    // setting suits them all.
    const Vec3 c = m->bounds().center();
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      const Vec3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                 d = m->vertices[m->indices[i + 2]];
      const Vec3 face = glm::cross(b - a, d - a);
      const Vec3 normal =
          m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]];
      ASSERT_GT(glm::dot(face, normal), 0) << m->name << " triangle " << i / 3;
      if (GetParam().type != PrimitiveType::Quad && GetParam().type != PrimitiveType::Plane) {
        ASSERT_GE(glm::dot(face, (a + b + d) / 3.0f - c), -1e-6f) << m->name << " triangle " << i / 3;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, Primitives,
    ::testing::Values(Shape{PrimitiveType::Cube, {1, 1, 1}}, Shape{PrimitiveType::Sphere, {1, 1, 1}},
                      Shape{PrimitiveType::Cylinder, {1, 2, 1}}, Shape{PrimitiveType::Cone, {1, 1, 1}},
                      Shape{PrimitiveType::Capsule, {1, 2, 1}}, Shape{PrimitiveType::Quad, {1, 1, 0}},
                      Shape{PrimitiveType::Plane, {10, 0, 10}}));

TEST(Mesh, QuadFacesMinusZAndPlaneFacesUp) {
  EXPECT_TRUE(math::Approximately(Mesh::Primitive(PrimitiveType::Quad)->normals[0], Vec3(0, 0, -1)));
  EXPECT_TRUE(math::Approximately(Mesh::Primitive(PrimitiveType::Plane)->normals[0], Vec3(0, 1, 0)));
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::None), nullptr);
}

// How far the facets of m come inside a round surface of radius 0.5 around `core` (the
// nearest point of the shape's axis segment to each facet): the largest gap between the true
// surface and the drawn one, in the shape's units.
float Sag(const Mesh& m, float coreHalfLength) {
  float sag = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
               d = m.vertices[m.indices[i + 2]];
    const Vec3 n = glm::cross(b - a, d - a);
    if (glm::length(n) < 1e-9f) continue;
    const Vec3 mid = (a + b + d) / 3.0f;
    const Vec3 core(0, std::clamp(mid.y, -coreHalfLength, coreHalfLength), 0);
    sag = std::max(sag, 0.5f - std::abs(glm::dot(glm::normalize(n), a - core)));
  }
  return sag;
}

// The level chosen for a size on screen keeps the drawn surface within the error asked for,
// coarser levels are chosen as shapes get smaller, and each level has fewer triangles.
TEST(Mesh, DetailFitsTheSizeOnScreen) {
  struct Round {
    PrimitiveType type;
    float coreHalfLength;  // of the axis segment the surface is round about
  };
  for (const Round r : {Round{PrimitiveType::Sphere, 0}, Round{PrimitiveType::Capsule, 0.5f}}) {
    SCOPED_TRACE(static_cast<int>(r.type));
    int last = 0;
    for (float px : {400.0f, 60.0f, 20.0f, 10.0f, 5.0f, 2.0f, 0.5f}) {
      const int level = Mesh::DetailLevelFor(r.type, 2 * px, 0.5f);  // px: the radius
      EXPECT_GE(level, last) << px << " px";
      last = level;
      // Level 0 is the finest there is, whatever the size.
      const float errorPx = Sag(*Mesh::PrimitiveDetail(r.type, level), r.coreHalfLength) / 0.5f * px;
      if (level > 0) {
        EXPECT_LE(errorPx, 0.5f) << px << " px, level " << level;
      }
      // The next finer level would have been within the error too: no coarser one was skipped.
      if (level + 1 < Mesh::kDetailLevels) {
        const float coarserPx = Sag(*Mesh::PrimitiveDetail(r.type, level + 1), r.coreHalfLength) / 0.5f * px;
        EXPECT_GT(coarserPx, 0.5f * 0.9f) << px << " px: level " << level + 1 << " would do";
      }
    }
    EXPECT_EQ(Mesh::DetailLevelFor(r.type, 800, 0.5f), 0);
    EXPECT_EQ(Mesh::DetailLevelFor(r.type, 1, 0.5f), Mesh::kDetailLevels - 1);
  }
  for (PrimitiveType t : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                          PrimitiveType::Cone, PrimitiveType::Plane})
    for (int level = 1; level < Mesh::kDetailLevels; ++level)
      EXPECT_LE(Mesh::PrimitiveDetail(t, level)->triangleCount(),
                Mesh::PrimitiveDetail(t, level - 1)->triangleCount())
          << static_cast<int>(t) << " level " << level;
  EXPECT_EQ(Mesh::PrimitiveDetail(PrimitiveType::Plane, Mesh::DetailLevelFor(PrimitiveType::Plane, 5))
                ->triangleCount(),
            2)
      << "a small plane is one cell";
  EXPECT_EQ(Mesh::DetailLevelFor(PrimitiveType::Plane, 200), 0) << "a big plane keeps its cells";
  EXPECT_EQ(Mesh::PrimitiveDetail(PrimitiveType::Cube, 3), Mesh::Primitive(PrimitiveType::Cube).get());
  EXPECT_EQ(Mesh::PrimitiveDetail(PrimitiveType::None, 2), nullptr);
}

}  // namespace
}  // namespace eng
