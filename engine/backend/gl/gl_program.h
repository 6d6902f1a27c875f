#pragma once
// A linked GLSL program with cached uniform locations. Compile and link faults are logged with
// the driver's message and leave the program invalid (draws with it are skipped).

#include "engine/backend/gl/gl_api.h"

#include <string>
#include <unordered_map>

#include "engine/math/math.h"

namespace eng {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  ~GlProgram();

  bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
  bool valid() const { return id_ != 0; }
  void Use() const { glUseProgram(id_); }

  GLint Location(const char* uniform);
  void Set(const char* u, int v) { glUniform1i(Location(u), v); }
  void Set(const char* u, float v) { glUniform1f(Location(u), v); }
  void Set(const char* u, const Vec2& v) { glUniform2f(Location(u), v.x, v.y); }
  void Set(const char* u, const Vec3& v) { glUniform3f(Location(u), v.x, v.y, v.z); }
  void Set(const char* u, const Vec4& v) { glUniform4f(Location(u), v.x, v.y, v.z, v.w); }
  void Set(const char* u, const Color& c) { glUniform4f(Location(u), c.r, c.g, c.b, c.a); }
  void Set(const char* u, const Mat4& m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

// Sources of the renderer's programs (GLSL 330 core, written to port to 300 es).
namespace shaders {
extern const char* kLitVertex;
extern const char* kLitFragment;
extern const char* kDepthVertex;
extern const char* kDepthFragment;
extern const char* kEffectVertex;
extern const char* kEffectFragment;
extern const char* kSkyVertex;
extern const char* kSkyFragment;
extern const char* kUiVertex;
extern const char* kUiFragment;
}  // namespace shaders

}  // namespace eng
