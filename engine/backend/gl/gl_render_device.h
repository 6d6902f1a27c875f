#pragma once
// OpenGL 3.3 core renderer. Each frame, through the main camera:
//   1. shadow map: depth of every shadow-casting mesh seen from the light, instanced by mesh;
//   2. background gradient, then opaque meshes grouped by (mesh, equal material), one instanced
//      call per group;
//   3. transparent pass, back to front within each sortingOrder: transparent meshes, lines,
//      trails, particles and sprites (camera-facing strips and quads built on the CPU); runs of
//      neighbours in that order with the same mesh (or effect) and an equal material are one call;
//   4. every canvas on top (images and text from the font atlas) in one batch per texture run.
// Built-in round shapes (spheres, capsules, cylinders, cones) are drawn with as many segments
// as their size on screen needs (Mesh::DetailLevelFor), planes with one cell; a unit 30 pixels
// tall needs a tenth of the full shapes' triangles.
// Drawing goes to an off-screen multisampled target, resolved into a single-sample one that is
// shown in the window and read back for screenshots.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/platform.h"
#include "engine/backend/gl/gl_program.h"
#include "engine/backend/gl/gl_textures.h"
#include "engine/math/math.h"
#include "engine/render/ribbon.h"

namespace eng {

class Camera;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class GlUiBatch;

struct GlRenderOptions {
  int msaaSamples = 4;  // 0 or 1 = off; capped by the driver
  int shadowMapSize = 2048;
  // Off: every shape at full detail and one call per transparent item (the render bench's
  // reference).
  bool fitDetail = true;
};

class GlRenderDevice final : public RenderDevice {
 public:
  // Needs a current OpenGL 3.3 context. nullptr with *error when a program does not build.
  static std::unique_ptr<GlRenderDevice> Create(const GlRenderOptions& options, std::string* error);
  ~GlRenderDevice() override;

  void Render(Scene& scene, int width, int height) override;
  bool SaveScreenshot(const std::string& pngPath) override;
  int lastDrawCalls() const override { return drawCalls_; }
  // Triangles submitted by the last frame, both passes (the interface not counted).
  std::int64_t lastTriangles() const { return triangles_; }
  void SetFitDetail(bool on) { options_.fitDetail = on; }

  // RGBA8 rows of the last frame, bottom row first; empty before the first frame.
  std::vector<unsigned char> ReadPixels(int* width, int* height);
  GlTextures& textures() { return *textures_; }

 private:
  struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t revision = 0;
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
  };
  struct Group;
  struct Transparent;
  struct Caster {
    const Mesh* mesh;
    const Mat4* matrix;  // the transform's cached world matrix, valid during the frame
  };
  void DrawInstanced(MeshBuffers& mb, size_t firstMatrix, size_t count);

  GlRenderDevice() = default;
  bool Init(const GlRenderOptions& options, std::string* error);
  MeshBuffers& Buffers(const Mesh& mesh);
  void EnsureTargets(int width, int height);
  void ReleaseTargets();
  void BindInstances(MeshBuffers& mb, size_t firstMatrix);
  void UploadInstances(const std::vector<Mat4>& matrices);
  void DrawShadows(const std::vector<Caster>& casters, const Mat4& lightViewProj);
  void SetMaterial(GlProgram& p, const Material& m);
  void DrawEffects(const std::vector<RibbonVertex>& verts, GLint first, GLsizei count);

  GlRenderOptions options_;
  std::unique_ptr<GlTextures> textures_;
  std::unique_ptr<GlUiBatch> ui_;
  GlProgram lit_, depth_, effect_, sky_;
  GLuint emptyVao_ = 0;
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint effectVao_ = 0, effectVbo_ = 0;
  size_t effectCapacity_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  Target msaa_, resolved_;
  int width_ = 0, height_ = 0, samples_ = 0;
  bool haveFrame_ = false;
  int drawCalls_ = 0;
  std::int64_t triangles_ = 0;
  std::unordered_map<const Mesh*, MeshBuffers> meshes_;
};

std::unique_ptr<RenderDevice> CreateGlRenderDevice();

}  // namespace eng
