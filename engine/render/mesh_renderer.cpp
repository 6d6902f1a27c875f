#include "engine/render/mesh_renderer.h"

#include "engine/scene/transform.h"

namespace eng {

std::shared_ptr<const Mesh> MeshRenderer::GetMesh() const {
  return custom_ ? custom_ : Mesh::Primitive(mesh);
}

Bounds MeshRenderer::worldBounds() const {
  const Mesh* m = meshPointer();
  const Mat4& w = transform()->localToWorldMatrix();
  if (!m) return Bounds{Vec3(w[3]), Vec3(w[3])};
  const Bounds& b = m->bounds();
  // Transform the box: centre plus the absolute-value matrix times the half extents.
  const Vec3 c = Vec3(w * Vec4(b.center(), 1));
  const Vec3 h = b.size() * 0.5f;
  Vec3 e(0);
  for (int i = 0; i < 3; ++i) e += glm::abs(Vec3(w[i])) * h[i];
  return Bounds{c - e, c + e};
}

}  // namespace eng
