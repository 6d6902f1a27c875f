#include "engine/backend/gl/gl_program.h"

#include <vector>

#include "engine/log/log.h"

namespace eng {

namespace {
// The one version line of every shader. The sources keep to what GLSL 3.30 and GLSL ES 3.00
// share, so a WebGL2 build swaps only this line (and adds its precision statement). Each source
// starts with the newline that ends it.
#ifdef __EMSCRIPTEN__
constexpr const char* kGlslVersion =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;";
#else
constexpr const char* kGlslVersion = "#version 330 core";
#endif

GLuint Compile(const char* name, GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  const char* parts[] = {kGlslVersion, src};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    Log::Error(std::string("render: shader ") + name +
               (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile: " + log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vs, const char* fs) {
  GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
  GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string("render: shader ") + name + " does not link: " + log);
    glDeleteProgram(p);
    return false;
  }
  id_ = p;
  return true;
}

GLint GlProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const GLint loc = glGetUniformLocation(id_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

namespace shaders {

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUvST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  vWorld = world.xyz;
  // Cofactor matrix: the inverse transpose up to a scale, which the normalize removes.
  mat3 m = mat3(model);
  vNormal = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal;
  vUv = aUv * uUvST.xy + uUvST.zw;
  vLightPos = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// One directional light with a 3x3 filtered shadow map, hemisphere ambient and a soft
// highlight. Colours stay linear: what a material says is what an unshadowed face lit head-on
// shows (times the light), which keeps screenshots predictable.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform int uHasShadow;
uniform int uReceiveShadows;
uniform float uShadowStrength;
uniform vec2 uShadowBias;  // constant and slope parts, depth units
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform float uSmoothness;
uniform vec3 uEmission;
uniform int uLit;
out vec4 fragColor;

float ShadowTerm(vec3 n, vec3 l) {
  if (uHasShadow == 0 || uReceiveShadows == 0) return 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float ndl = clamp(dot(n, l), 0.05, 1.0);
  float bias = uShadowBias.x + uShadowBias.y * min(sqrt(1.0 - ndl * ndl) / ndl, 4.0);
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel * 1.25, p.z - bias));
  lit /= 9.0;
  return 1.0 - uShadowStrength * (1.0 - lit);
}

void main() {
  vec4 base = uColor * texture(uTex, vUv);
  if (uLit == 0) {
    fragColor = vec4(base.rgb + uEmission, base.a);
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
  float shadow = ShadowTerm(n, l);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 h = normalize(l + v);
  float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uSmoothness)) * uSmoothness * 0.6;
  vec3 direct = uLightColor * ndl * shadow;
  vec3 rgb = base.rgb * (ambient + direct) + direct * highlight + uEmission;
  fragColor = vec4(rgb, base.a);
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
}
)";

const char* kDepthFragment = R"(
void main() {}
)";

// Lines, trails, particles and sprites: world-space vertices built on the CPU.
const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uUvST;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv * uUvST.xy + uUvST.zw;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kEffectFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  fragColor = vColor * uColor * texture(uTex, vUv);
}
)";

// Background: a soft vertical gradient around the camera's background colour.
const char* kSkyVertex = R"(
out float vHeight;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vHeight = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
  fragColor = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0));
}
)";

// Interface: pixel positions (origin bottom-left). A draw call binds up to 8 textures (sprites,
// the white texture, font atlases) and each vertex names its unit; font atlases are
// single-channel textures swizzled to white with alpha, so text and images share the program.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aUnit;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vUnit;
void main() {
  vUv = aUv;
  vColor = aColor;
  vUnit = int(aUnit + 0.5);
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sampler arrays take only constant indices in ES 3.00, hence the chain; textureGrad with the
// derivatives taken outside it keeps mipmapped sprites right in the branches.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vUnit;
uniform sampler2D uTex[8];
out vec4 fragColor;
void main() {
  vec2 dx = dFdx(vUv), dy = dFdy(vUv);
  vec4 t;
  if (vUnit == 0) t = textureGrad(uTex[0], vUv, dx, dy);
  else if (vUnit == 1) t = textureGrad(uTex[1], vUv, dx, dy);
  else if (vUnit == 2) t = textureGrad(uTex[2], vUv, dx, dy);
  else if (vUnit == 3) t = textureGrad(uTex[3], vUv, dx, dy);
  else if (vUnit == 4) t = textureGrad(uTex[4], vUv, dx, dy);
  else if (vUnit == 5) t = textureGrad(uTex[5], vUv, dx, dy);
  else if (vUnit == 6) t = textureGrad(uTex[6], vUv, dx, dy);
  else t = textureGrad(uTex[7], vUv, dx, dy);
  fragColor = vColor * t;
}
)";

}  // namespace shaders

}  // namespace eng
