// Built-in meshes: size, unit normals and outward-facing triangles.
#include <gtest/gtest.h>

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

TEST_P(Primitives, SizeNormalsAndWinding) {
  auto m = Mesh::Primitive(GetParam().type);
  ASSERT_TRUE(m);
  ASSERT_GT(m->triangleCount(), 0);
  // The loop below looks up normals by vertex index, so a shorter array would be read out of
  // range.
  ASSERT_EQ(m->vertices.size(), m->normals.size());
  ASSERT_EQ(m->vertices.size(), m->uv.size());
  EXPECT_TRUE(math::Approximately(m->bounds().size(), GetParam().size)) << m->name;
  EXPECT_TRUE(math::Approximately(m->bounds().center(), Vec3(0))) << m->name;
  for (const Vec3& n : m->normals) ASSERT_NEAR(glm::length(n), 1, 1e-4f) << m->name;
  // Every triangle faces away from the centre (all shapes are convex or flat), so one cull
  // setting suits them all.
  const Vec3 c = m->bounds().center();
  for (size_t i = 0; i < m->indices.size(); i += 3) {
    const Vec3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
               d = m->vertices[m->indices[i + 2]];
    // Swapping two indices flips the sign of this cross product, and a triangle without area gives
    // zero, which fails the strict comparison below.
    const Vec3 face = glm::cross(b - a, d - a);
    const Vec3 normal =
        m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]];
    ASSERT_GT(glm::dot(face, normal), 0) << m->name << " triangle " << i / 3;
    // A flat shape contains its own centre, so the product would be about zero whichever way it
    // faced.
    if (GetParam().type != PrimitiveType::Quad && GetParam().type != PrimitiveType::Plane) {
      ASSERT_GE(glm::dot(face, (a + b + d) / 3.0f - c), -1e-6f) << m->name << " triangle " << i / 3;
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

}  // namespace
}  // namespace eng
