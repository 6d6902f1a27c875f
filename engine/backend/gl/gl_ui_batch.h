#pragma once
// Draws every canvas of a scene on top of the 3D image: images (colour or sprite, filled
// horizontally, vertically or radially) and text glyphs from the font's atlas, as screen-space
// quads in canvas draw order. A draw call binds up to kUnits textures and every vertex names
// the unit it samples, so consecutive quads share one call until a ninth distinct texture
// comes up: plain images (the white texture), the texts of a few fonts and a handful of icon
// sprites interleave freely in one call. Draw order is kept as it is; nothing is sorted.

#include "engine/backend/gl/gl_api.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/gl_program.h"
#include "engine/math/math.h"

namespace eng {

class Canvas;
class Font;
class GameObject;
class GlTextures;
class Image;
class Scene;
class Text;
class Transform;

class GlUiBatch {
 public:
  GlUiBatch() = default;
  GlUiBatch(const GlUiBatch&) = delete;
  ~GlUiBatch();

  bool Init(std::string* error);
  // Draws into the bound framebuffer; returns the number of draw calls.
  int Draw(Scene& scene, int width, int height, GlTextures& textures);

 private:
  static constexpr int kUnits = 8;  // the shader's sampler array; GL guarantees 16 units
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color;
    float unit;  // which of the run's textures
  };
  struct Run {
    GLuint textures[kUnits];
    int used;
    GLint first;
    GLsizei count;
  };
  // The unit of `texture` in the last run, opening a new run when that one is full.
  float UnitFor(GLuint texture);
  void Quad(GLuint texture, const Vec2 p[4], const Vec2 uv[4], const Color& c);
  void Polygon(GLuint texture, const std::vector<Vec2>& p, const std::vector<Vec2>& uv, const Color& c);
  void AddImage(Image& image, const Mat4& toScreen, float groupAlpha, GlTextures& textures);
  void AddText(Text& text, const Mat4& toScreen, float groupAlpha, GLuint atlas, bool rasterOnly);
  // The opacity of the canvas groups on go and above it (CanvasGroup::EffectiveAlpha's rule).
  // Only the objects above a canvas go through it; inside one, Collect carries the opacity
  // down, so thousands of overlay parts never walk their ancestors.
  float GroupAlpha(const GameObject* go);
  // Appends the drawn graphics of a root canvas in draw order, with the opacity of their
  // groups; aboveAlpha is that of the objects above the canvas.
  void Collect(const Canvas& canvas, float aboveAlpha, const Mat4& canvasToScreen);
  GLuint AtlasFor(Font& font, GlTextures& textures);

  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> verts_;
  std::vector<Run> runs_;
  std::unordered_map<const Font*, std::uint32_t> atlasVersions_;  // uploaded atlas versions
  struct Item {
    Image* image;
    Text* text;
    float alpha;
    Mat4 toScreen;
  };
  std::vector<Item> items_;    // this frame's, kept for its capacity
  std::vector<float> alphas_;  // per canvas node, likewise
};

}  // namespace eng
