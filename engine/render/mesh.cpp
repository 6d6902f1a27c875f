/*
 * Generates the built-in shapes as indexed triangle lists and serves shared copies of them at
 * several levels of detail. The generators append vertices before triangles, since the winding
 * test reads normals already stored, then go through Finish for a name, bounds and a revision.
 * Primitive and PrimitiveDetail keep the results in function-local statics, filled on first use
 * and only read afterwards. DetailLevelFor picks the level to ask for by estimating how many
 * pixels the flat facets cut off the round outline.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng {

// Indexed by enumerator value, so the order must follow PrimitiveType. The pointer is never read;
// its type selects the overload.
std::span<const char* const> EnumNames(PrimitiveType*) {
  static const char* const names[] = {"None", "Cube",    "Sphere", "Cylinder",
                                      "Cone", "Capsule", "Quad",   "Plane"};
  return names;
}

namespace {

// The counter is atomic, so meshes made on different threads still get different numbers.
std::uint64_t NextRevision() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

void AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 t) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(t);
}

// Adds triangle (a, b, c) and flips it when needed so that it faces along its vertex normals;
// the generators below then need not track winding by hand.
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vec3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
  const Vec3 avg = m.normals[a] + m.normals[b] + m.normals[c];
  // A zero-area triangle gives 0 and keeps its order. The summed normals need no scaling, as the
  // sign alone decides.
  if (glm::dot(n, avg) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Corners must run around the outline, in either direction; the split follows the a-c diagonal.
void AddQuadFace(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

// Rings of vertices around y: ring r has `segments + 1` vertices (the seam is duplicated for uv).
void StitchRings(Mesh& m, std::uint32_t firstRing, int ringCount, int segments) {
  const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r + 1 < ringCount; ++r) {
    for (int s = 0; s < segments; ++s) {
      // With 24 segments the stride is 25, so r = 1, s = 2 gives a = 27, b = 28, c = 53 and d = 52
      // past firstRing.
      const std::uint32_t a = firstRing + r * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
      // Where a ring shrinks to a point, as at a cone's tip, a and b coincide and this half has no
      // area; dropping it leaves one triangle per segment there.
      if (glm::length(glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a])) > 1e-9f)
        AddTriangle(m, a, b, c);
      if (glm::length(glm::cross(m.vertices[c] - m.vertices[a], m.vertices[d] - m.vertices[a])) > 1e-9f)
        AddTriangle(m, a, c, d);
    }
  }
}

// A flat disc at height y facing +y (up) or -y.
void AddDisc(Mesh& m, float y, float radius, int segments, bool up) {
  const Vec3 n(0, up ? 1.0f : -1.0f, 0);
  // Read before the centre is added, so it is that vertex's index. The rim then needs segments + 1
  // vertices to keep centre + 2 + s in range for the last s.
  const std::uint32_t centre = static_cast<std::uint32_t>(m.vertices.size());
  AddVertex(m, Vec3(0, y, 0), n, Vec2(0.5f, 0.5f));
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * s / segments;
    AddVertex(m, Vec3(math::Cos(a) * radius, y, math::Sin(a) * radius), n,
              Vec2(0.5f + 0.5f * math::Cos(a), 0.5f + 0.5f * math::Sin(a)));
  }
  for (int s = 0; s < segments; ++s) AddTriangle(m, centre, centre + 1 + s, centre + 2 + s);
}

// Must come after the arrays are filled, because MarkChanged measures the vertices present at that
// moment.
Mesh Finish(Mesh m, const char* name) {
  m.name = name;
  m.MarkChanged();
  return m;
}

}  // namespace

Mesh::Mesh() : revision_(NextRevision()) {}

void Mesh::MarkChanged() {
  revision_ = NextRevision();
  if (vertices.empty()) {
    bounds_ = Bounds{};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  bounds_.min = bounds_.max = vertices[0];
  for (const Vec3& v : vertices) {
    bounds_.min = glm::min(bounds_.min, v);
    bounds_.max = glm::max(bounds_.max, v);
  }
}

Mesh Mesh::MakeCube() {
  Mesh m;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes spanning the face.
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : glm::normalize(glm::cross(Vec3(0, 1, 0), n));
    // On the +x face u is (0, 0, -1) and v is (0, 1, 0), so v points up on all four sides. The y
    // faces need the fixed u above because their cross product with the y axis would be zero.
    const Vec3 v = glm::cross(n, u);
    // Faces share no vertices, since a corner needs a different normal on each of its three faces:
    // 24 vertices in all.
    const std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
    const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const Vec2& c : corners) AddVertex(m, n * 0.5f + u * c.x + v * c.y, n, c + Vec2(0.5f));
    AddQuadFace(m, base, base + 1, base + 2, base + 3);
  }
  return Finish(std::move(m), "Cube");
}

// Both counts are divisors and must be at least 1. The defaults give 17 x 25 = 425 vertices.
Mesh Mesh::MakeSphere(int segments, int rings) {
  Mesh m;
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * r / rings;  // 0 at the top
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * s / segments;
      const Vec3 n(math::Sin(phi) * math::Cos(theta), math::Cos(phi), math::Sin(phi) * math::Sin(theta));
      AddVertex(m, n * 0.5f, n, Vec2(static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings));
    }
  }
  StitchRings(m, 0, rings + 1, segments);
  return Finish(std::move(m), "Sphere");
}

Mesh Mesh::MakeCylinder(int segments) {
  Mesh m;
  for (int r = 0; r < 2; ++r) {
    const float y = r == 0 ? 1.0f : -1.0f;
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * s / segments;
      const Vec3 n(math::Cos(a), 0, math::Sin(a));
      AddVertex(m, Vec3(n.x * 0.5f, y, n.z * 0.5f), n, Vec2(static_cast<float>(s) / segments, 1.0f - r));
    }
  }
  StitchRings(m, 0, 2, segments);
  // The caps bring their own rim vertices with vertical normals, so shading breaks sharply at the
  // edge instead of blending into the side.
  AddDisc(m, 1.0f, 0.5f, segments, true);
  AddDisc(m, -1.0f, 0.5f, segments, false);
  return Finish(std::move(m), "Cylinder");
}

Mesh Mesh::MakeCone(int segments) {
  Mesh m;
  const float radius = 0.5f, height = 1.0f;
  // The apex ring repeats the tip once per segment so each side keeps its own normal.
  for (int r = 0; r < 2; ++r) {
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * s / segments;
      // Perpendicular to the slanted side: that runs (radius, -height) outward and down, and its
      // dot product with (height, radius) is 0.
      const Vec3 n = glm::normalize(Vec3(math::Cos(a) * height, radius, math::Sin(a) * height));
      const Vec3 p = r == 0 ? Vec3(0, 0.5f, 0) : Vec3(math::Cos(a) * radius, -0.5f, math::Sin(a) * radius);
      AddVertex(m, p, n, Vec2(static_cast<float>(s) / segments, 1.0f - r));
    }
  }
  StitchRings(m, 0, 2, segments);
  AddDisc(m, -0.5f, radius, segments, false);
  return Finish(std::move(m), "Cone");
}

Mesh Mesh::MakeCapsule(int segments, int capRings) {
  Mesh m;
  // Top hemisphere rings then bottom ones; the straight middle joins the two equators.
  const int rings = 2 * capRings + 2;
  // With capRings = 8 there are 18 rings: r = 8 and r = 9 both get k = 8, the equator, at y = 0.5
  // and y = -0.5. Stitching those two makes the straight wall.
  for (int r = 0; r < rings; ++r) {
    const bool top = r <= capRings;
    const int k = top ? r : r - 1;  // repeat the equator once for the bottom half
    const float phi = kPi * 0.5f * k / capRings;
    const float yOffset = top ? 0.5f : -0.5f;
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * s / segments;
      const Vec3 n(math::Sin(phi) * math::Cos(theta), math::Cos(phi), math::Sin(phi) * math::Sin(theta));
      const Vec3 p = n * 0.5f + Vec3(0, yOffset, 0);
      AddVertex(m, p, n, Vec2(static_cast<float>(s) / segments, (p.y + 1.0f) * 0.5f));
    }
  }
  StitchRings(m, 0, rings, segments);
  return Finish(std::move(m), "Capsule");
}

Mesh Mesh::MakeQuad() {
  Mesh m;
  const Vec3 n(0, 0, -1);
  AddVertex(m, Vec3(-0.5f, -0.5f, 0), n, Vec2(0, 0));
  AddVertex(m, Vec3(0.5f, -0.5f, 0), n, Vec2(1, 0));
  AddVertex(m, Vec3(0.5f, 0.5f, 0), n, Vec2(1, 1));
  AddVertex(m, Vec3(-0.5f, 0.5f, 0), n, Vec2(0, 1));
  // These corners wind towards +z, so AddTriangle flips both halves to match the -z normal.
  AddQuadFace(m, 0, 1, 2, 3);
  return Finish(std::move(m), "Quad");
}

Mesh Mesh::MakePlane(int cells) {
  Mesh m;
  const Vec3 n(0, 1, 0);
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      const float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
      // Positions run from +5 down to -5 while uv runs from 0 to 1, so uv (0, 0) sits at x = 5, z
      // = 5.
      AddVertex(m, Vec3(5.0f - 10.0f * u, 0, 5.0f - 10.0f * v), n, Vec2(u, v));
    }
  const std::uint32_t stride = static_cast<std::uint32_t>(cells + 1);
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      const std::uint32_t a = z * stride + x;
      AddQuadFace(m, a, a + 1, a + stride + 1, a + stride);
    }
  return Finish(std::move(m), "Plane");
}

// The entries follow the enumerator order. The returned reference points into a static, so it
// outlives the call; a value outside the enum yields the null entry of None.
const std::shared_ptr<const Mesh>& Mesh::Primitive(PrimitiveType type) {
  static const std::shared_ptr<const Mesh> cache[] = {
      nullptr,
      std::make_shared<const Mesh>(MakeCube()),
      std::make_shared<const Mesh>(MakeSphere()),
      std::make_shared<const Mesh>(MakeCylinder()),
      std::make_shared<const Mesh>(MakeCone()),
      std::make_shared<const Mesh>(MakeCapsule()),
      std::make_shared<const Mesh>(MakeQuad()),
      std::make_shared<const Mesh>(MakePlane()),
  };
  const int i = static_cast<int>(type);
  return i >= 0 && i < static_cast<int>(std::size(cache)) ? cache[i] : cache[0];
}

namespace {

struct Detail {
  int segments;  // around y
  int rings;     // sphere: top to bottom
  int capRings;  // capsule: per cap
  int cells;     // plane
};
// One row per level, coarser downwards. Row 0 repeats the generators' default arguments and must
// stay equal to them, since level 0 is served by Primitive.
constexpr Detail kDetails[Mesh::kDetailLevels] = {{24, 16, 8, 10}, {16, 12, 6, 1}, {12, 8, 4, 1},
                                                  {8, 6, 3, 1},    {6, 4, 2, 1},   {4, 3, 1, 1}};

// How far the flat facets of a level come inside the round surface at most, as a fraction of
// its radius: a facet spans twice these half angles around and along the shape, and its
// middle lies cos(around) cos(along) of the radius from the centre.
float Deviation(PrimitiveType type, const Detail& d) {
  const float around = kPi / static_cast<float>(d.segments);
  float along = 0;
  switch (type) {
    case PrimitiveType::Sphere:
      // A band spans kPi / rings from top to bottom, half of which is this angle; a capsule's cap
      // covers a quarter turn in capRings bands.
      along = kPi / (2.0f * static_cast<float>(d.rings));
      break;
    case PrimitiveType::Capsule:
      along = kPi / (4.0f * static_cast<float>(d.capRings));
      break;
    case PrimitiveType::Cylinder:
    case PrimitiveType::Cone:
      break;
    default:
      return 0;
  }
  // A sphere at level 1 (16 segments, 12 rings) gives 1 - cos(11.25°) cos(7.5°), about 0.028.
  return 1 - std::cos(around) * std::cos(along);
}

// A plane deviates by 0 yet has a version with fewer cells, so it is named separately.
bool HasDetail(PrimitiveType type) {
  return type == PrimitiveType::Plane || Deviation(type, kDetails[0]) > 0;
}

Mesh MakeDetail(PrimitiveType type, const Detail& d) {
  switch (type) {
    case PrimitiveType::Sphere:
      return Mesh::MakeSphere(d.segments, d.rings);
    case PrimitiveType::Cylinder:
      return Mesh::MakeCylinder(d.segments);
    case PrimitiveType::Cone:
      return Mesh::MakeCone(d.segments);
    case PrimitiveType::Capsule:
      return Mesh::MakeCapsule(d.segments, d.capRings);
    case PrimitiveType::Plane:
      return Mesh::MakePlane(d.cells);
    default:
      return Mesh();
  }
}

}  // namespace

const Mesh* Mesh::PrimitiveDetail(PrimitiveType type, int level) {
  level = std::clamp(level, 0, kDetailLevels - 1);
  // Values outside the enum also leave here, because Deviation returns 0 for them; the index into
  // the cache below therefore stays in range.
  if (level == 0 || !HasDetail(type)) return Primitive(type).get();
  // The first request above level 0 builds the coarser meshes of all shapes at once. Slots are
  // type * 6 + level, so a sphere (2) at level 3 is slot 15; level 0 and shapes without detail
  // stay null.
  static const auto cache = [] {
    constexpr int kTypes = static_cast<int>(PrimitiveType::Plane) + 1;
    std::vector<std::unique_ptr<const Mesh>> c(kTypes * kDetailLevels);
    for (int t = 0; t < kTypes; ++t) {
      const auto shape = static_cast<PrimitiveType>(t);
      if (!HasDetail(shape)) continue;
      for (int l = 1; l < kDetailLevels; ++l)
        c[static_cast<std::size_t>(t * kDetailLevels + l)] =
            std::make_unique<const Mesh>(MakeDetail(shape, kDetails[l]));
    }
    return c;
  }();
  return cache[static_cast<std::size_t>(static_cast<int>(type) * kDetailLevels + level)].get();
}

int Mesh::DetailLevelFor(PrimitiveType type, float pxPerUnit, float maxErrorPx) {
  // 64 pixels from the plane's middle to its corner (7.07 units away).
  if (type == PrimitiveType::Plane) return pxPerUnit * 7.07f <= 64 ? kDetailLevels - 1 : 0;
  const float radiusPx = 0.5f * pxPerUnit;
  int level = 0;
  // Stopping at the first failure works because deviation grows with the level. A sphere at 40
  // pixels per unit has radiusPx 20: level 1 strays 0.55 pixels, level 2 about 1.05, so the
  // default limit gives level 1. A cube stops at once with level 0.
  for (int l = 1; l < kDetailLevels; ++l) {
    const float deviation = Deviation(type, kDetails[l]);
    if (deviation == 0 || radiusPx * deviation > maxErrorPx) break;
    level = l;
  }
  return level;
}

}  // namespace eng
