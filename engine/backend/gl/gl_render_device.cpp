/*
 * Draws one scene per frame with OpenGL into an offscreen target, lays the interface over it and
 * copies the result to the window. Render first sorts the scene's active renderers into instanced
 * opaque groups, shadow casters and a list of blended items, then runs the shadow, background,
 * opaque and transparent passes in that order. The passes share one instance buffer whose contents
 * each upload replaces, so a pass must issue its draws before the next upload. Mesh buffers are
 * cached between frames and refilled when a mesh's revision changes. ReadPixels and SaveScreenshot
 * read the finished frame back from the resolved target.
 */
#include "engine/backend/gl/gl_render_device.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/backend/gl/gl_ui_batch.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/clock.h"

namespace eng {

// Position, uv and colour are 3 + 2 + 4 floats, so 9 * 4 = 36 bytes. Init hard-codes the attribute
// offsets 0, 12 and 20 from this layout; padding or a new field would make the shader read wrong
// data.
static_assert(sizeof(RibbonVertex) == 36, "effect vertex layout");

namespace {

// Alpha gets its own factors so that blending over an opaque pixel keeps it opaque: source alpha
// 0.5 over 1 gives 0.5 * 1 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
void SetBlend(BlendMode b) {
  if (b == BlendMode::Additive) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

// Packed the way the vertex shaders unpack it: uv * xy + zw, scale first and then offset.
Vec4 UvST(const Material& m) {
  const Vec2 s = m.mainTextureScale(), o = m.mainTextureOffset();
  return Vec4(s.x, s.y, o.x, o.y);
}

Color Mix(const Color& a, const Color& b, float t) {
  return LerpColor(a, b, t);
}

// Light-space box around what the camera looks at, clipped to the scene's content. The depth
// range reaches back to the farthest caster towards the light (not further: depth precision is
// what the shadow bias is measured in). *depthRange gets that range in world units.
Mat4 ShadowMatrix(const Camera& cam, const Vec3& lightDir, float distance, const Bounds& content,
                  float* depthRange) {
  const Vec3 camPos = cam.transform()->position();
  const Vec3 fwd = cam.transform()->forward();
  // With no better guess, the shadowed volume is centred halfway along the shadow distance in
  // front of the camera.
  Vec3 focus = camPos + fwd * (distance * 0.5f);
  // The ground is taken as the plane y = 0. From height 10 with fwd.y = -0.5, t is 20, so the
  // focus lies 20 units along the view. A camera below the plane gives a negative t, and a shallow
  // view a t past 1.5 times the distance; both keep the default focus.
  if (fwd.y < -0.05f) {  // looking down: centre on the ground point under the view centre
    const float t = -camPos.y / fwd.y;
    if (t > 0 && t < distance * 1.5f) focus = camPos + fwd * t;
  }
  Bounds box{focus - Vec3(distance * 0.5f), focus + Vec3(distance * 0.5f)};
  const Bounds clipped{glm::max(box.min, content.min), glm::min(box.max, content.max)};
  // When the box misses the content on some axis, the clipped box is inside out, so the unclipped
  // one is kept.
  if (clipped.min.x <= clipped.max.x && clipped.min.y <= clipped.max.y && clipped.min.z <= clipped.max.z)
    box = clipped;
  // The margin also gives flat content some thickness: a floor clipped to zero height becomes 1
  // unit high, so the projection below does not divide by a zero extent.
  box.min -= Vec3(0.5f);
  box.max += Vec3(0.5f);
  const Vec3 centre = box.center();
  // Inverse of a pose at the box centre looking along the light, so light-space z grows away from
  // the light and a smaller z is nearer to it.
  const Mat4 view =
      glm::inverse(glm::translate(Mat4(1), centre) * glm::mat4_cast(math::LookRotation(lightDir)));
  auto extent = [&](const Bounds& b, Vec3& lo, Vec3& hi) {
    lo = Vec3(1e30f);
    hi = Vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
      // The low three bits of i choose min or max per axis: i = 5 (binary 101) is max x, min y,
      // max z.
      const Vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                        (i & 4) ? b.max.z : b.min.z);
      const Vec3 p = Vec3(view * Vec4(corner, 1));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  };
  Vec3 lo, hi, clo, chi;
  extent(box, lo, hi);
  extent(content, clo, chi);
  // The near plane takes in the whole content, since a caster outside the box can still throw its
  // shadow into it. The far plane needs just the box, because what lies behind it cannot shade it.
  // One unit of slack on both ends keeps surfaces off the clip planes.
  const float zNear = std::min(lo.z, clo.z) - 1.0f, zFar = hi.z + 1.0f;
  *depthRange = zFar - zNear;
  // The NO variant maps depth to -1..1, which is what the lit shader undoes with * 0.5 + 0.5.
  return glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, zNear, zFar) * view;
}

}  // namespace

// The opaque instances that go out in one draw call. Mesh and material are borrowed from the first
// renderer that opened the group and must stay alive until the frame is drawn; the matrices are
// copies.
struct GlRenderDevice::Group {
  const Mesh* mesh;
  const Material* material;
  bool receiveShadows;
  std::vector<Mat4> matrices;
};

// One blended item in the sorted list. A mesh item has mesh and world set and no vertices; an
// effect has its triangles in verts and a null mesh. first and count are filled in after sorting,
// once the vertices have their place in the shared buffer.
struct GlRenderDevice::Transparent {
  Transparent(Renderer* r, float d) : renderer(r), sortingOrder(r->sortingOrder), depth(d) {}
  Renderer* renderer;
  int sortingOrder;
  float depth;                  // view-space z, drawn far to near
  const Mesh* mesh = nullptr;   // meshes: at the detail drawn
  const Mat4* world = nullptr;  // meshes: the transform's cached world matrix
  GLint first = 0;              // effects: vertex range
  GLsizei count = 0;
  std::vector<RibbonVertex> verts;  // effects, before upload
};

namespace {

// Comparing addresses first skips the field comparison for shared materials; comparing values lets
// separate but equal materials share a draw call.
bool SameMaterial(const Material& a, const Material& b) {
  return &a == &b || a == b;
}

// Pixels per world unit at view depth 1 (perspective) or at any depth (orthographic), and the
// clip-space w row, so a sphere's radius on screen is radius * scale / w.
struct ScreenScale {
  float scale;
  Vec4 wRow;
  float RadiusPx(const Vec3& centre, float radius) const {
    // A centre level with or behind the camera has w near or below zero. It gets a huge radius
    // instead of a division by zero or a negative size. Otherwise, at scale 935 a radius of 1 at
    // depth 10 covers 93.5 pixels.
    const float w = glm::dot(wRow, Vec4(centre, 1));
    return w > 1e-4f ? radius * scale / w : 1e9f;
  }
};

// The built-in shape at the detail its size on screen needs; custom meshes as they are.
const Mesh* DetailMesh(const MeshRenderer& mr, const Mesh* full, const Mat4& world,
                       const ScreenScale& screen) {
  if (mr.hasCustomMesh()) return full;
  // The columns of the matrix are the scaled local axes, so the longest one gives the largest
  // scale whatever the rotation: scales 1, 3 and 2 give s2 = 9 and a radius of 3. Taking the
  // square root once, after the maximum, is enough.
  const float s2 =
      std::max({glm::dot(Vec3(world[0]), Vec3(world[0])), glm::dot(Vec3(world[1]), Vec3(world[1])),
                glm::dot(Vec3(world[2]), Vec3(world[2]))});
  const float pxPerUnit = screen.RadiusPx(Vec3(world[3]), std::sqrt(s2));
  return Mesh::PrimitiveDetail(mr.mesh, Mesh::DetailLevelFor(mr.mesh, pxPerUnit));
}

}  // namespace

// Returns nullptr when Init fails, with the reason in *error; the half-built device is destroyed
// on the way out. The GL context must already be current.
std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(const GlRenderOptions& options, std::string* error) {
  auto d = std::unique_ptr<GlRenderDevice>(new GlRenderDevice());
  if (!d->Init(options, error)) return nullptr;
  return d;
}

std::unique_ptr<RenderDevice> CreateGlRenderDevice() {
  GlRenderOptions o;
  // Text that is not a number reads as 0, which turns multisampling off. Init limits the value to
  // what the driver offers.
  if (const char* s = std::getenv("VORN_MSAA")) o.msaaSamples = std::atoi(s);
  std::string error;
  auto d = GlRenderDevice::Create(o, &error);
  if (!d) Log::Error("render: " + error);
  return d;
}

bool GlRenderDevice::Init(const GlRenderOptions& options, std::string* error) {
  options_ = options;
#ifndef __EMSCRIPTEN__  // a WebGL2 context is what the shaders need
  // epoxy reports the version as major * 10 + minor, so 33 stands for 3.3 and the message splits
  // 31 back into "3.1".
  if (epoxy_gl_version() < 33) {
    if (error)
      *error = "OpenGL 3.3 is needed, the context has " + std::to_string(epoxy_gl_version() / 10) + "." +
               std::to_string(epoxy_gl_version() % 10);
    return false;
  }
#endif
  // Building stops at the first program that fails. Build has already logged the driver's message,
  // so the error text just points to the log.
  if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment) ||
      !depth_.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment) ||
      !effect_.Build("effect", shaders::kEffectVertex, shaders::kEffectFragment) ||
      !sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment)) {
    if (error) *error = "shader programs failed to build (see the log)";
    return false;
  }
  textures_ = std::make_unique<GlTextures>();
  ui_ = std::make_unique<GlUiBatch>();
  if (!ui_->Init(error)) return false;

  // The core profile refuses to draw without a vertex array bound, even when the shader reads no
  // attributes. The background triangle uses this empty one.
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &effectVao_);
  glGenBuffers(1, &effectVbo_);
  glBindVertexArray(effectVao_);
  glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
  glEnableVertexAttribArray(0);
  // The vertex array records the buffer bound at this moment, so the effect buffer has to be bound
  // before the attribute pointers are set. Later uploads refill the same buffer and these pointers
  // stay valid.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), reinterpret_cast<void*>(20));
  glBindVertexArray(0);

  // Shadow map: depth texture compared in the shader; outside the map counts as lit.
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, options_.shadowMapSize, options_.shadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);  // the one type WebGL2 takes for it
  // With comparison on, linear filtering blends the results of neighbouring depth tests, which
  // softens shadow edges further than the shader's nine samples do alone.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The lit shader samples this texture through a sampler2DShadow, whose results are undefined
  // unless comparison is switched on. LEQUAL counts a point as lit when it is no farther from the
  // light than the stored depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment. Desktop GL 3.3 treats the framebuffer as incomplete if a draw
  // or read buffer still names one.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    if (error) *error = "the shadow map framebuffer is incomplete";
    return false;
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request for 8 samples on a driver that allows 4 becomes 4. One sample looks the same as
  // none, so it is turned into 0 to save the extra target and its resolve.
  samples_ = std::clamp(options_.msaaSamples, 0, maxSamples);
  if (samples_ == 1) samples_ = 0;
  return true;
}

// The GL context must still be current here, as the names are deleted through it.
GlRenderDevice::~GlRenderDevice() {
  for (auto& [m, b] : meshes_) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
    glDeleteBuffers(1, &b.ibo);
  }
  ReleaseTargets();
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &effectVbo_);
  glDeleteVertexArrays(1, &effectVao_);
  glDeleteVertexArrays(1, &emptyVao_);
}

// Clearing each target back to zero names matters as much as the deletion: EnsureTargets and
// Render take a zero fbo to mean that the target does not exist.
void GlRenderDevice::ReleaseTargets() {
  for (Target* t : {&msaa_, &resolved_}) {
    if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    if (t->color) glDeleteRenderbuffers(1, &t->color);
    if (t->depth) glDeleteRenderbuffers(1, &t->depth);
    *t = Target{};
  }
}

void GlRenderDevice::EnsureTargets(int width, int height) {
  // The check on resolved_.fbo forces creation on the first call and after a release, even if the
  // size matches.
  if (width == width_ && height == height_ && resolved_.fbo) return;
  ReleaseTargets();
  width_ = width;
  height_ = height;
  // New storage has undefined contents, so ReadPixels must return nothing until Render has
  // completed a frame at this size.
  haveFrame_ = false;
  auto make = [&](Target& t, int samples) {
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    // A sample count of 0 gives ordinary single-sample storage, so the same code builds both
    // targets. Colour and depth must use the same count or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("render: frame target of " + std::to_string(width) + "x" + std::to_string(height) +
                 " with " + std::to_string(samples) + " samples is incomplete");
      return false;
    }
    return true;
  };
  // If the multisampled target cannot be made, the device drops to none for good: samples_ stays
  // 0, so later resizes do not try again. The release frees the half-made target.
  if (samples_ > 0 && !make(msaa_, samples_)) {
    samples_ = 0;
    ReleaseTargets();
  }
  // Needed with or without multisampling, because glReadPixels cannot read from a multisampled
  // framebuffer.
  make(resolved_, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Finds the GPU copy of a mesh by its address, creating it on first use and refilling it when the
// mesh's revision differs from the one uploaded. Code that edits a mesh must therefore change its
// revision, or the old shape keeps being drawn.
GlRenderDevice::MeshBuffers& GlRenderDevice::Buffers(const Mesh& mesh) {
  MeshBuffers& b = meshes_[&mesh];
  if (b.vao && b.revision == mesh.revision()) return b;
  if (!b.vao) {
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
  }
  std::vector<float> data;
  data.reserve(mesh.vertices.size() * 8);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3 p = mesh.vertices[i];
    // Normals and uvs may be shorter than the vertex list; the gaps become an upward normal and uv
    // (0, 0), so that each vertex still fills its 8 floats.
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    const Vec2 t = i < mesh.uv.size() ? mesh.uv[i] : Vec2(0);
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
  }
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so it must be made while b.vao is
  // bound. That is also why the vertex array is unbound before returning: a later index buffer
  // bind would otherwise overwrite it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
  glBindVertexArray(0);
  b.indexCount = static_cast<GLsizei>(mesh.indices.size());
  b.revision = mesh.revision();
  return b;
}

// Replaces the whole instance buffer, so the firstMatrix values given to DrawInstanced refer to
// the latest upload. An empty list still allocates room for one matrix, leaving the buffer with
// real storage.
void GlRenderDevice::UploadInstances(const std::vector<Mat4>& matrices) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max<size_t>(1, matrices.size()) * sizeof(Mat4)),
               matrices.empty() ? nullptr : matrices.data(), GL_STREAM_DRAW);
}

// GL 3.3 and ES 3.0 have no draw call that starts at a given instance, so the attributes are
// pointed at the first matrix instead. This has to be repeated for every range, since the vertex
// array remembers the previous offset.
void GlRenderDevice::BindInstances(MeshBuffers& mb, size_t firstMatrix) {
  glBindVertexArray(mb.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(3 + i);
    // A mat4 input takes four vec4 slots, 3 to 6, matching iModel0 to iModel3. For matrix 3,
    // column 2 starts at byte 3 * 64 + 2 * 16 = 224. The divisor of 1 advances them per instance
    // rather than per vertex.
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<void*>(firstMatrix * sizeof(Mat4) + i * sizeof(Vec4)));
    glVertexAttribDivisor(3 + i, 1);
  }
}

void GlRenderDevice::DrawInstanced(MeshBuffers& mb, size_t firstMatrix, size_t count) {
  BindInstances(mb, firstMatrix);
  glDrawElementsInstanced(GL_TRIANGLES, mb.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++drawCalls_;
  // Widened before multiplying, so large instance counts do not overflow 32 bits.
  triangles_ += static_cast<std::int64_t>(mb.indexCount / 3) * static_cast<std::int64_t>(count);
}

// Fills the shadow map with depth seen from the light, one instanced call per mesh. It leaves the
// shadow framebuffer and its viewport bound, and the caller has to set its own again.
void GlRenderDevice::DrawShadows(const std::vector<Caster>& casters, const Mat4& lightViewProj) {
  // Group by mesh only: depth needs no material. Scenes have few distinct meshes, so a short
  // list beats a hash map here.
  std::vector<std::pair<const Mesh*, std::vector<Mat4>>> byMesh;
  for (const Caster& c : casters) {
    auto it = std::find_if(byMesh.begin(), byMesh.end(), [&](const auto& e) { return e.first == c.mesh; });
    if (it == byMesh.end()) it = byMesh.insert(byMesh.end(), {c.mesh, {}});
    it->second.push_back(*c.matrix);
  }
  std::vector<Mat4> all;
  all.reserve(casters.size());
  std::vector<std::pair<const Mesh*, size_t>> ranges;
  // Lays the lists end to end, with ranges[i] holding the start of byMesh[i]: meshes with 3 and 2
  // casters start at 0 and 3. The two vectors must keep the same order for the draw loop below.
  for (auto& [m, list] : byMesh) {
    ranges.emplace_back(m, all.size());
    all.insert(all.end(), list.begin(), list.end());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, options_.shadowMapSize, options_.shadowMapSize);
  // A depth clear obeys the depth mask, which Render has turned on before getting here.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Both sides are drawn, so a flat, single-sided mesh casts a shadow whichever way it faces the
  // light.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, more on steep slopes, so that lit
  // surfaces do not shade themselves. This adds to the bias in the lit shader.
  glPolygonOffset(2.0f, 4.0f);
  depth_.Use();
  depth_.Set("uLightViewProj", lightViewProj);
  UploadInstances(all);
  for (size_t i = 0; i < ranges.size(); ++i)
    DrawInstanced(Buffers(*ranges[i].first), ranges[i].second, byMesh[i].second.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// The program must be in use, since uniforms go to the current one. Texture unit 0 is left active,
// and the sprite branch of the transparent pass relies on that to swap the texture.
void GlRenderDevice::SetMaterial(GlProgram& p, const Material& m) {
  p.Set("uColor", m.color);
  p.Set("uUvST", UvST(m));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_->Get(m.mainTexture()).id);
}

void GlRenderDevice::Render(Scene& scene, int width, int height) {
  // Returns before touching the targets, so the last frame can still be read back.
  if (width <= 0 || height <= 0) return;
  EnsureTargets(width, height);
  drawCalls_ = 0;
  triangles_ = 0;
  const GLuint target = msaa_.fbo ? msaa_.fbo : resolved_.fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);

  Camera* cam = Camera::main();
  // A main camera that belongs to another scene counts as none. The frame then has just the clear
  // colour and the interface.
  if (cam && cam->gameObject()->scene() != &scene) cam = nullptr;
  const Color bg = cam ? cam->backgroundColor : Color(0.08f, 0.09f, 0.11f, 1);
  // Clearing depth has no effect while the depth mask is off, so it is set first, whatever earlier
  // drawing left behind.
  glDepthMask(GL_TRUE);
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (cam) {
    const Mat4 view = cam->worldToCameraMatrix();
    const Mat4 viewProj =
        cam->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * view;
    const Vec3 camPos = cam->transform()->position();
    const Vec3 camRight = cam->transform()->right(), camUp = cam->transform()->up();
    auto depthOf = [&](const Vec3& p) { return (view * Vec4(p, 1)).z; };
    const Mat4 proj = cam->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height));
    // Clip space is 2 units high, hence the half: a 60 degree vertical view gives proj[1][1] of
    // about 1.732, which at 1080 pixels makes the scale about 935. An orthographic projection has
    // w = 1 everywhere, so size does not depend on depth.
    const ScreenScale screen{std::abs(proj[1][1]) * 0.5f * static_cast<float>(height), glm::row(viewProj, 3)};

    // Gather.
    std::vector<Group> groups;
    std::unordered_map<const Mesh*, std::vector<size_t>> groupsByMesh;
    std::vector<Caster> casters;
    std::vector<Transparent> transparent;
    // Starts inside out so that the first mesh's bounds replace it through min and max.
    Bounds content{Vec3(1e30f), Vec3(-1e30f)};
    const double now = Time::time();
    for (Renderer* r : Renderer::Active()) {
      if (r->gameObject()->scene() != &scene) continue;
      const Material& mat = r->drawMaterial();
      if (r->kind() == RendererKind::Mesh) {
        auto* mr = static_cast<MeshRenderer*>(r);
        const Mesh* mesh = mr->meshPointer();
        if (!mesh || mesh->indices.empty()) continue;
        const Mat4& world = mr->transform()->localToWorldMatrix();
        const Bounds b = mr->worldBounds();
        if (options_.fitDetail) mesh = DetailMesh(*mr, mesh, world, screen);
        content.min = glm::min(content.min, b.min);
        content.max = glm::max(content.max, b.max);
        // This comes before the transparency test, so transparent meshes cast shadows too. The
        // caster points at the transform's cached matrix, so transforms must not change until the
        // frame is drawn.
        if (mr->castShadows) casters.push_back(Caster{mesh, &world});
        if (mat.transparent()) {
          Transparent t(r, depthOf(b.center()));
          t.mesh = mesh;
          t.world = &world;
          transparent.push_back(std::move(t));
          continue;
        }
        // One group per (mesh, equal material, receives shadows).
        std::vector<size_t>& candidates = groupsByMesh[mesh];
        Group* g = nullptr;
        for (size_t i : candidates) {
          Group& c = groups[i];
          if (c.receiveShadows == mr->receiveShadows && SameMaterial(*c.material, mat)) {
            g = &c;
            break;
          }
        }
        if (!g) {
          // Groups are remembered by index because push_back may move them in memory, which would
          // leave stored pointers dangling.
          candidates.push_back(groups.size());
          groups.push_back(Group{mesh, &mat, mr->receiveShadows, {}});
          g = &groups.back();
        }
        g->matrices.push_back(world);
        continue;
      }
      // Mesh renderers have all left the loop body by now, so the rest handles effects. A continue
      // inside the switch drops t and moves on to the next renderer.
      Transparent t(r, 0);
      switch (r->kind()) {
        case RendererKind::Line: {
          auto* line = static_cast<LineRenderer*>(r);
          auto pts = line->RibbonPoints();
          if (pts.size() < 2) continue;
          Vec3 c(0);
          for (auto& p : pts) c += p.position;
          // A line is sorted by the average of its points, whereas the trail below uses its first
          // point alone.
          t.depth = depthOf(c / static_cast<float>(pts.size()));
          const Vec3 normal = line->transform()->forward();
          BuildRibbon(pts, camPos, t.verts, line->alignment == LineAlignment::TransformZ ? &normal : nullptr);
          break;
        }
        case RendererKind::Trail: {
          auto pts = static_cast<TrailRenderer*>(r)->RibbonPoints(now);
          if (pts.size() < 2) continue;
          t.depth = depthOf(pts.front().position);
          BuildRibbon(pts, camPos, t.verts);
          break;
        }
        case RendererKind::Particles: {
          auto* ps = static_cast<ParticleSystem*>(r);
          if (ps->particleCount() == 0) continue;
          t.depth = depthOf(ps->transform()->position());
          t.verts.reserve(ps->particles().size() * 6);
          for (const Particle& p : ps->particles()) {
            const Vec3 c = ps->WorldPosition(p);
            const float h = ps->CurrentSize(p) * 0.5f;
            const Color col = ps->CurrentColor(p);
            // Turns the camera's right and up axes by the particle's angle in radians, so the quad
            // spins while facing the camera. With angle 0 and size 2, h is 1 and the quad reaches
            // one unit to each side of c.
            const float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
            const Vec3 rx = (camRight * cs + camUp * sn) * h, ry = (camUp * cs - camRight * sn) * h;
            const RibbonVertex a{c - rx - ry, Vec2(0, 0), col}, b{c + rx - ry, Vec2(1, 0), col};
            const RibbonVertex d{c + rx + ry, Vec2(1, 1), col}, e{c - rx + ry, Vec2(0, 1), col};
            t.verts.insert(t.verts.end(), {a, b, d, a, d, e});
          }
          break;
        }
        case RendererKind::Sprite: {
          auto* sr = static_cast<SpriteRenderer*>(r);
          if (sr->sprite.empty()) continue;
          const GlTexture& tex = textures_->Get(sr->sprite.texture);
          Vec4 rect = sr->sprite.rect;
          // A rectangle without a positive size means the whole texture. Pixels per unit of zero
          // or less fall back to 100, so a 64 x 32 rectangle becomes 0.64 x 0.32 local units.
          if (rect.z <= 0 || rect.w <= 0) rect = Vec4(0, 0, tex.width, tex.height);
          const float ppu = sr->sprite.pixelsPerUnit > 0 ? sr->sprite.pixelsPerUnit : 100;
          const Vec2 size(rect.z / ppu, rect.w / ppu);
          // The pivot is a fraction of the size: 0.5 on a width of 0.64 puts the edges at -0.32
          // and 0.32, centred on the object.
          const Vec2 lo = -sr->sprite.pivot * size, hi = lo + size;
          Vec2 u0(rect.x / tex.width, rect.y / tex.height),
              u1((rect.x + rect.z) / tex.width, (rect.y + rect.w) / tex.height);
          // Flipping swaps texture coordinates and leaves the corners alone, so the sprite stays
          // in place even with an off-centre pivot.
          if (sr->flipX) std::swap(u0.x, u1.x);
          if (sr->flipY) std::swap(u0.y, u1.y);
          const Mat4& m = sr->transform()->localToWorldMatrix();
          auto P = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
          const Color col = sr->color;
          const RibbonVertex a{P(lo.x, lo.y), Vec2(u0.x, u0.y), col}, b{P(hi.x, lo.y), Vec2(u1.x, u0.y), col};
          const RibbonVertex d{P(hi.x, hi.y), Vec2(u1.x, u1.y), col}, e{P(lo.x, hi.y), Vec2(u0.x, u1.y), col};
          t.verts.insert(t.verts.end(), {a, b, d, a, d, e});
          t.depth = depthOf(sr->transform()->position());
          break;
        }
        case RendererKind::Mesh:
          break;
      }
      transparent.push_back(std::move(t));
    }

    // Light and shadows.
    Light* light = Light::main();
    if (light && light->gameObject()->scene() != &scene) light = nullptr;
    // Without a light in this scene, these default fields supply colour and ambient, and the
    // direction is a fixed downward slant.
    const Light defaults;
    const Vec3 lightDir = light ? light->direction() : glm::normalize(Vec3(0.35f, -1.0f, 0.5f));
    const Light& ls = light ? *light : defaults;
    const Vec3 lightColor = Vec3(ls.color.r, ls.color.g, ls.color.b) * ls.intensity;
    // Requiring a caster also guarantees that content holds real bounds, which ShadowMatrix
    // depends on.
    const bool shadows = light && light->shadows && !casters.empty();
    Mat4 lightViewProj(1);
    float shadowDepthRange = 1;
    if (shadows) {
      lightViewProj =
          ShadowMatrix(*cam, lightDir, std::max(1.0f, light->shadowDistance), content, &shadowDepthRange);
      DrawShadows(casters, lightViewProj);
      glBindFramebuffer(GL_FRAMEBUFFER, target);
      glViewport(0, 0, width, height);
    }

    // Background.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky_.Use();
    sky_.Set("uTop", Mix(bg, Color(0, 0, 0, 1), 0.12f));
    sky_.Set("uBottom", Mix(bg, Color(1, 1, 1, 1), 0.3f));
    glBindVertexArray(emptyVao_);
    // The vertex shader makes one oversized triangle from the vertex index, with corners (-1, -1),
    // (3, -1) and (-1, 3), which covers the whole screen without a diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;

    // Opaque meshes, one instanced call per group.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // left-handed space: front faces wind clockwise on screen
    lit_.Use();
    lit_.Set("uViewProj", viewProj);
    lit_.Set("uLightViewProj", lightViewProj);
    lit_.Set("uLightDir", lightDir);
    lit_.Set("uLightColor", lightColor);
    lit_.Set("uAmbientSky", Vec3(ls.ambientColor.r, ls.ambientColor.g, ls.ambientColor.b));
    lit_.Set("uAmbientGround",
             Vec3(ls.ambientGroundColor.r, ls.ambientGroundColor.g, ls.ambientGroundColor.b));
    lit_.Set("uCameraPos", camPos);
    lit_.Set("uHasShadow", shadows ? 1 : 0);
    lit_.Set("uShadowStrength", ls.shadowStrength);
    // Bias in world units (2 cm, plus 1.5 cm per unit of slope, at most 6) over the depth range:
    // the depth texture holds 0..1 across it.
    lit_.Set("uShadowBias", Vec2(0.02f, 0.015f) / shadowDepthRange);
    lit_.Set("uTex", 0);
    // Set even when shadows are off: GL rejects a draw in which samplers of different types share
    // a texture unit, and both would otherwise default to unit 0.
    lit_.Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // Transparent order first: the matrices of the transparent meshes follow the opaque ones
    // in the order they are drawn, so a run of equal neighbours is one instanced range.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Transparent& a, const Transparent& b) {
      // Sorting order comes first; within it the larger view depth is drawn first, so nearer items
      // blend over farther ones. The stable sort keeps ties in gathering order, which avoids
      // flicker between frames.
      return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.depth > b.depth;
    });
    std::vector<Mat4> all;
    std::vector<size_t> firsts;
    for (const Group& g : groups) {
      firsts.push_back(all.size());
      all.insert(all.end(), g.matrices.begin(), g.matrices.end());
    }
    const size_t transparentBase = all.size();
    for (const Transparent& t : transparent)
      if (t.world) all.push_back(*t.world);
    // Overwrites the matrices of the shadow pass. Its draws have already been issued, and GL keeps
    // the old data for them.
    UploadInstances(all);
    auto setSurface = [&](const Material& m, bool receive) {
      SetMaterial(lit_, m);
      lit_.Set("uLit", m.lit ? 1 : 0);
      lit_.Set("uSmoothness", m.smoothness);
      lit_.Set("uEmission", Vec3(m.emission.r, m.emission.g, m.emission.b));
      lit_.Set("uReceiveShadows", receive ? 1 : 0);
    };
    for (size_t i = 0; i < groups.size(); ++i) {
      const Group& g = groups[i];
      setSurface(*g.material, g.receiveShadows);
      DrawInstanced(Buffers(*g.mesh), firsts[i], g.matrices.size());
    }

    // Transparent pass.
    std::vector<RibbonVertex> verts;
    for (Transparent& t : transparent) {
      // Vertices are appended in sorted order, so a joined run is one contiguous range: three
      // sprites get first = 0, 6 and 12, and together draw 18 vertices from 0.
      t.first = static_cast<GLint>(verts.size());
      t.count = static_cast<GLsizei>(t.verts.size());
      verts.insert(verts.end(), t.verts.begin(), t.verts.end());
    }
    if (!verts.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(RibbonVertex)),
                   verts.data(), GL_STREAM_DRAW);
    }
    // Neighbours drawn as one: meshes with the same mesh, material and shadow flag; effects with
    // an equal material (sprites also the same texture), whose vertices lie end to end.
    auto joins = [&](const Transparent& a, const Transparent& b) {
      // Turning fitDetail off disables this joining as well as the choice of mesh detail, so each
      // transparent item gets its own draw call.
      if (!options_.fitDetail || a.renderer->kind() != b.renderer->kind()) return false;
      if (!SameMaterial(a.renderer->drawMaterial(), b.renderer->drawMaterial())) return false;
      if (a.mesh || b.mesh)
        return a.mesh == b.mesh && static_cast<MeshRenderer*>(a.renderer)->receiveShadows ==
                                       static_cast<MeshRenderer*>(b.renderer)->receiveShadows;
      if (a.renderer->kind() == RendererKind::Sprite)
        return static_cast<SpriteRenderer*>(a.renderer)->sprite.texture ==
               static_cast<SpriteRenderer*>(b.renderer)->sprite.texture;
      return true;
    };
    glEnable(GL_BLEND);
    // Transparent items are still tested against opaque depth but do not write their own, so one
    // cannot cut holes in another drawn after it.
    glDepthMask(GL_FALSE);
    bool effectBound = false;
    // Walks the transparent matrices in the order they were appended. It must advance by exactly
    // the number of meshes drawn, or later meshes take on other objects' positions.
    size_t meshMatrix = transparentBase;
    for (size_t i = 0; i < transparent.size();) {
      const Transparent& t = transparent[i];
      size_t end = i + 1;
      GLsizei count = t.count;
      while (end < transparent.size() && joins(t, transparent[end])) count += transparent[end++].count;
      const Material& m = t.renderer->drawMaterial();
      SetBlend(m.blend);
      if (t.mesh) {
        auto* mr = static_cast<MeshRenderer*>(t.renderer);
        glEnable(GL_CULL_FACE);
        lit_.Use();
        // The lit program and a mesh's vertex array are now bound, so the next effect has to set
        // up its own state again.
        effectBound = false;
        setSurface(m, mr->receiveShadows);
        DrawInstanced(Buffers(*t.mesh), meshMatrix, end - i);
        meshMatrix += end - i;
        i = end;
        continue;
      }
      if (!effectBound) {
        glDisable(GL_CULL_FACE);
        effect_.Use();
        effect_.Set("uViewProj", viewProj);
        effect_.Set("uTex", 0);
        glBindVertexArray(effectVao_);
        effectBound = true;
      }
      SetMaterial(effect_, m);
      if (t.renderer->kind() == RendererKind::Sprite) {
        // The sprite's own texture; the material tints it.
        glBindTexture(GL_TEXTURE_2D,
                      textures_->Get(static_cast<SpriteRenderer*>(t.renderer)->sprite.texture).id);
        // Sprite uvs already address the final part of the texture, so the material's scale and
        // offset are cancelled. SetMaterial sets them afresh for the next effect.
        effect_.Set("uUvST", Vec4(1, 1, 0, 0));
      }
      glDrawArrays(GL_TRIANGLES, t.first, count);
      ++drawCalls_;
      triangles_ += count / 3;
      i = end;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
  }

  // Interface on top.
  drawCalls_ += ui_->Draw(scene, width, height, *textures_);

  // Resolve and show.
  if (msaa_.fbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
    // Resolves the samples into single pixels. A multisample blit needs source and destination
    // rectangles of equal size, which holds because EnsureTargets makes both targets together.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  haveFrame_ = true;
}

// Returns the last frame as RGBA rows, bottom row first. Before the first frame, or after a resize
// without a new one, the result is empty and *width and *height are left untouched.
std::vector<unsigned char> GlRenderDevice::ReadPixels(int* width, int* height) {
  std::vector<unsigned char> px;
  if (!haveFrame_) return px;
  px.resize(static_cast<size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (width) *width = width_;
  if (height) *height = height_;
  return px;
}

bool GlRenderDevice::SaveScreenshot(const std::string& pngPath) {
  int w = 0, h = 0;
  std::vector<unsigned char> px = ReadPixels(&w, &h);
  if (px.empty()) {
    Log::Error("screenshot " + pngPath + ": nothing has been rendered yet");
    return false;
  }
  // Opaque RGB: the frame's alpha is whatever blending left there.
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  // Copies the first 3 bytes of each 4-byte pixel: pixel 2 goes from offset 8 to offset 6.
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) std::memcpy(&rgb[i * 3], &px[i * 4], 3);
  // This setting is global to the library and stays on for later PNG writes elsewhere in the
  // program.
  stbi_flip_vertically_on_write(1);  // GL rows run bottom-up, PNG rows top-down
  if (!stbi_write_png(pngPath.c_str(), w, h, 3, rgb.data(), w * 3)) {
    Log::Error("screenshot " + pngPath + ": cannot write the file");
    return false;
  }
  return true;
}

}  // namespace eng
