/*
 * Turns the visible images and texts of a scene's canvases into one triangle list in screen
 * coordinates, split into runs that each become a single draw call. Draw leads: Collect fills
 * items_, a first AddText pass only requests glyphs, AtlasFor uploads the font atlases, and a
 * second pass builds geometry through AddImage and AddText. Both end in Polygon, which appends to
 * verts_ and lets UnitFor choose or open the run. The order of items_ is the paint order, so items
 * must not be reordered between the passes. Init has to succeed before Draw, with the same GL
 * context current.
 */
#include "engine/backend/gl/gl_ui_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include "engine/backend/gl/gl_textures.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace eng {

namespace {
// The w of 1 lets the translation apply. The result's z and w are dropped without a divide, so m
// has to be affine.
Vec2 ToScreen(const Mat4& m, Vec2 local) {
  return Vec2(m * Vec4(local, 0, 1));
}
}  // namespace

GlUiBatch::~GlUiBatch() {
  // Both names are still 0 when Init never ran or its shader failed, and then no GL call is made
  // here.
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlUiBatch::Init(std::string* error) {
  if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment)) {
    if (error) *error = "the interface shader failed to build (see the log)";
    return false;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // glVertexAttribPointer stores the currently bound array buffer in the bound vertex array, so
  // both binds come before the attribute setup. Locations 0 to 3 and their sizes must agree with
  // the inputs of kUiVertex and the layout of Vertex.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, unit)));
  glBindVertexArray(0);
  return true;
}

// Searches only the last run, because adding to an earlier one would paint the new polygon beneath
// later ones. A texture that an earlier run already holds therefore takes a slot again in the new
// run.
float GlUiBatch::UnitFor(GLuint texture) {
  if (!runs_.empty()) {
    Run& r = runs_.back();
    for (int u = 0; u < r.used; ++u)
      if (r.textures[u] == texture) return static_cast<float>(u);
    if (r.used < kUnits) {
      r.textures[r.used] = texture;
      return static_cast<float>(r.used++);
    }
  }
  Run r{};
  r.textures[0] = texture;
  r.used = 1;
  // The new run starts at the current end of verts_, so a caller must ask for the unit before it
  // pushes its vertices.
  r.first = static_cast<GLint>(verts_.size());
  runs_.push_back(r);
  return 0;
}

// Builds a fan around p[0], so the outline must be convex or at least wholly visible from that
// point. Four points give triangles 0-1-2 and 0-2-3, six vertices in all. uv needs an entry for
// each point.
void GlUiBatch::Polygon(GLuint texture, const std::vector<Vec2>& p, const std::vector<Vec2>& uv,
                        const Color& c) {
  // Leaving before UnitFor keeps a degenerate outline from opening a run with no vertices.
  if (p.size() < 3) return;
  const float unit = UnitFor(texture);
  for (size_t i = 1; i + 1 < p.size(); ++i) {
    verts_.push_back(Vertex{p[0], uv[0], c, unit});
    verts_.push_back(Vertex{p[i], uv[i], c, unit});
    verts_.push_back(Vertex{p[i + 1], uv[i + 1], c, unit});
    runs_.back().count += 3;
  }
}

// The corners must follow the outline, not zigzag. Either winding works, since Draw turns face
// culling off.
void GlUiBatch::Quad(GLuint texture, const Vec2 p[4], const Vec2 uv[4], const Color& c) {
  Polygon(texture, {p[0], p[1], p[2], p[3]}, {uv[0], uv[1], uv[2], uv[3]}, c);
}

namespace {
// The product of the enabled canvas groups on go, and whether one of them ignores the groups above.
float OwnGroupAlpha(const GameObject* go, bool& ignoreParents) {
  float a = 1;
  ignoreParents = false;
  for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    // A disabled group contributes neither its alpha nor its ignore flag.
    if (!g->enabled()) continue;
    a *= math::Clamp01(g->alpha);
    ignoreParents = ignoreParents || g->ignoreParentGroups;
  }
  return a;
}
}  // namespace

float GlUiBatch::GroupAlpha(const GameObject* go) {
  if (!go) return 1;
  bool stop = false;
  float a = OwnGroupAlpha(go, stop);
  const Transform* parent = go->transform()->parent();
  // An object that ignores its parents still applies its own alpha; only the climb ends there.
  // With 0.5 here and 0.8 on the parent the result is 0.4, and an alpha of 0 needs no further
  // ancestors.
  if (!stop && parent && a > 0) a *= GroupAlpha(parent->gameObject());
  return a;
}

void GlUiBatch::Collect(const Canvas& canvas, float aboveAlpha, const Mat4& canvasToScreen) {
  const CanvasTree& tree = canvas.Tree();
  tree.ForEachVisible(aboveAlpha, alphas_, [&](int i, float alpha) {
    const CanvasTree::Node& n = tree.nodes[i];
    if (alpha <= 0 || n.graphicCount == 0) return;
    // Computed once per node, after the early return, and shared by the graphics on that node.
    const Mat4 toScreen = canvasToScreen * n.object->transform()->localToWorldMatrix();
    for (int k = n.firstGraphic; k < n.firstGraphic + n.graphicCount; ++k) {
      Graphic* g = tree.graphics[k];
      if (g->color.a <= 0) continue;  // drawn by neither kind
      auto* img = ComponentCast<Image>(g);
      auto* txt = img ? nullptr : ComponentCast<Text>(g);
      // Items hold plain pointers, so the graphics must outlive the Draw call that collected them.
      if (img || txt) items_.push_back(Item{img, txt, alpha, toScreen});
    }
  });
}

void GlUiBatch::AddImage(Image& image, const Mat4& toScreen, float groupAlpha, GlTextures& textures) {
  Color c = image.color;
  c.a *= groupAlpha;
  if (c.a <= 0) return;
  // Without a sprite the white texture leaves the image's colour unchanged, and keeps such images
  // on the same texture slot.
  const GlTexture& texture = image.sprite.empty() ? textures.white() : textures.Get(image.sprite.texture);
  const GLuint tex = texture.id;
  // The sprite's rectangle in uv (a zero rectangle is the whole texture), then the filled part of it.
  Vec4 rectUv(0, 0, 1, 1);
  const Vec4 sr = image.sprite.rect;
  // The sprite rectangle is in texels. In a 128 x 64 texture, a rectangle at (64, 0) sized 32 x 32
  // becomes u 0.5 to 0.75 and v 0 to 0.5.
  if (!image.sprite.empty() && sr.z > 0 && sr.w > 0)
    rectUv = Vec4(sr.x / texture.width, sr.y / texture.height, (sr.x + sr.z) / texture.width,
                  (sr.y + sr.w) / texture.height);
  // The fractions narrow the uv range as FilledRect narrows the geometry, so a partial fill crops
  // the sprite instead of squeezing it. With u from 0.5 to 0.75, a fraction of 0 to 0.5 leaves 0.5
  // to 0.625.
  const Vec4 f = image.FilledFraction();
  const Vec4 uvr(rectUv.x + (rectUv.z - rectUv.x) * f.x, rectUv.y + (rectUv.w - rectUv.y) * f.y,
                 rectUv.x + (rectUv.z - rectUv.x) * f.z, rectUv.y + (rectUv.w - rectUv.y) * f.w);
  const Rect r = image.FilledRect();
  // uvAt divides by both sizes, so an empty rectangle must leave first.
  if (r.width <= 0 || r.height <= 0) return;
  auto uvAt = [&](Vec2 local) {
    const Vec2 t((local.x - r.x) / r.width, (local.y - r.y) / r.height);
    return Vec2(uvr.x + (uvr.z - uvr.x) * t.x, uvr.y + (uvr.w - uvr.y) * t.y);
  };
  // A full radial fill drops through to the plain quad, which covers the same area with two
  // triangles.
  if (image.imageType == ImageType::Filled && image.fillMethod == FillMethod::Radial360 &&
      image.fillAmount() < 1) {
    const float amount = image.fillAmount();
    if (amount <= 0) return;
    // A fan from the centre, sweeping from the origin side; points run along the rectangle edge.
    const float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    const float start = startAngles[std::clamp(image.fillOrigin, 0, 3)];
    // Angles grow anticlockwise with y up, so a clockwise sweep subtracts.
    const float dir = image.fillClockwise ? -1.0f : 1.0f;
    const Vec2 centre = r.center(), half = r.size() * 0.5f;
    std::vector<Vec2> pts{ToScreen(toScreen, centre)}, uvs{uvAt(centre)};
    // A full turn takes 64 steps and a quarter takes 16, giving 17 edge points plus the centre.
    // The minimum of 2 keeps a tiny fill from collapsing to a single triangle.
    const int steps = std::max(2, static_cast<int>(std::ceil(64 * amount)));
    for (int i = 0; i <= steps; ++i) {
      const float a = start + dir * 2 * kPi * amount * i / steps;
      const Vec2 d(std::cos(a), std::sin(a));
      // The nearer of the two edge distances along d is where the ray leaves the rectangle. For
      // half sizes 50 x 20 at 45 degrees they are about 70.7 and 28.3, so the point is (20, 20)
      // from the centre. The huge value rules out an axis the ray does not move along.
      const float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                               std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
      const Vec2 local = centre + d * t;
      pts.push_back(ToScreen(toScreen, local));
      uvs.push_back(uvAt(local));
    }
    Polygon(tex, pts, uvs, c);
    return;
  }
  const Vec2 corners[4] = {r.min(), Vec2(r.x + r.width, r.y), r.max(), Vec2(r.x, r.y + r.height)};
  Vec2 p[4], uv[4];
  for (int i = 0; i < 4; ++i) {
    p[i] = ToScreen(toScreen, corners[i]);
    uv[i] = uvAt(corners[i]);
  }
  Quad(tex, p, uv, c);
}

// Runs twice per text with the same matrix and alpha, so both passes request the same codepoint,
// pixel size and weight. The atlas name is not read when rasterOnly is set.
void GlUiBatch::AddText(Text& text, const Mat4& toScreen, float groupAlpha, GLuint atlas, bool rasterOnly) {
  // Hidden texts are skipped in both passes, so they do not grow the atlas either.
  if (text.text.empty() || groupAlpha <= 0) return;
  const TextLayout& layout = text.Layout();
  // The w of 0 leaves out the translation, so this is the length of the transformed x axis alone.
  Font& font = text.GetFont();
  // Screen pixels per local unit: glyphs are rasterised at the size they appear on screen.
  const float scale = glm::length(Vec2(toScreen * Vec4(1, 0, 0, 0)));
  if (scale <= 0) return;
  int lastGlyph = static_cast<int>(layout.glyphs.size());
  // Glyphs are stored line by line, so the end of the last visible line cuts off the rest. If that
  // line starts at glyph 10 and has 7, the loop stops before 17.
  if (layout.visibleLines < static_cast<int>(layout.lines.size()))
    lastGlyph = layout.visibleLines > 0 ? layout.lines[layout.visibleLines - 1].firstGlyph +
                                              layout.lines[layout.visibleLines - 1].glyphCount
                                        : 0;
  for (int i = 0; i < lastGlyph; ++i) {
    const TextGlyph& tg = layout.glyphs[i];
    const int px = std::max(1, static_cast<int>(std::lround(tg.style.size * scale)));
    // Requested ahead of the skip below, since the request itself is what the first pass is for.
    // Glyphs without pixels, such as spaces, produce no quad.
    const Font::Glyph& g = font.GetGlyph(tg.codepoint, px, tg.style.bold);
    if (rasterOnly || g.width == 0 || g.height == 0) continue;
    // Undoes the rounding of px. Size 10 at scale 1.26 is rasterised at 13 pixels, and k of about
    // 0.769 brings 13 glyph pixels back to 10 local units.
    const float k = tg.style.size / px;  // local units per glyph pixel
    const float x0 = tg.position.x + g.xoff * k, top = tg.position.y - g.yoff * k;
    const float x1 = x0 + g.width * k, bottom = top - g.height * k;
    const float slant = tg.style.italic ? 0.2f : 0.0f;  // synthetic italic: shear about the baseline
    // A point 10 units above the baseline moves 2 to the right, one below it moves left, and the
    // baseline stays put.
    auto at = [&](float x, float y) { return ToScreen(toScreen, Vec2(x + slant * (y - tg.position.y), y)); };
    const Vec2 p[4] = {at(x0, bottom), at(x1, bottom), at(x1, top), at(x0, top)};
    // uv.y belongs to the glyph's top edge and uv.w to its bottom, matching the corner order of p.
    const Vec2 uv[4] = {Vec2(g.uv.x, g.uv.w), Vec2(g.uv.z, g.uv.w), Vec2(g.uv.z, g.uv.y),
                        Vec2(g.uv.x, g.uv.y)};
    Color c = tg.style.color;
    c.a *= groupAlpha;
    if (c.a > 0) Quad(atlas, p, uv, c);
  }
}

// Uploads the atlas when the font is new here or its version has changed; otherwise the texture is
// found again under the same key. The font's address makes the key, so live fonts never share one.
GLuint GlUiBatch::AtlasFor(Font& font, GlTextures& textures) {
  auto& uploaded = atlasVersions_;
  const std::string key = "font-atlas:" + std::to_string(reinterpret_cast<std::uintptr_t>(&font));
  auto it = uploaded.find(&font);
  if (it == uploaded.end() || it->second != font.atlasVersion()) {
    uploaded[&font] = font.atlasVersion();
    return textures.UploadAlpha(key, font.atlasPixels().data(), font.atlasWidth(), font.atlasHeight()).id;
  }
  return textures.Get(key).id;
}

int GlUiBatch::Draw(Scene& scene, int width, int height, GlTextures& textures) {
  Canvas::RefreshCanvases();
  std::vector<Canvas*> canvases;
  for (Canvas* c : Canvas::ActiveCanvases())
    if (c->gameObject()->scene() == &scene) canvases.push_back(c);
  if (canvases.empty()) return 0;

  // Glyphs are rasterised on demand and the atlas may grow (which moves every uv), so every
  // glyph of the frame is requested first, the atlas uploaded, and then the quads are built.
  items_.clear();
  for (Canvas* c : canvases) {
    // Starts at the parent because Collect applies the groups from the canvas downwards; including
    // the canvas here would count its groups twice.
    const Transform* above = c->transform()->parent();
    Collect(*c, above ? GroupAlpha(above->gameObject()) : 1.0f, c->WorldToScreenMatrix());
  }
  std::unordered_map<Font*, GLuint> atlases;
  for (Item& it : items_)
    if (it.text) AddText(*it.text, it.toScreen, it.alpha, 0, true);
  // Waits until the glyph requests of all texts are done, as several texts may share a font, and
  // then handles each font once.
  for (Item& it : items_)
    if (it.text && !atlases.count(&it.text->GetFont()))
      atlases[&it.text->GetFont()] = AtlasFor(it.text->GetFont(), textures);

  verts_.clear();
  runs_.clear();
  for (Item& it : items_) {
    if (it.image) AddImage(*it.image, it.toScreen, it.alpha, textures);
    if (it.text) AddText(*it.text, it.toScreen, it.alpha, atlases[&it.text->GetFont()], false);
  }
  // With nothing to draw, the GL state is left untouched.
  if (verts_.empty()) return 0;

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses a source factor of 1 so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
  // 0.5 = 1, where a source alpha factor would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  program_.Set("uScreen", Vec2(static_cast<float>(width), static_cast<float>(height)));
  // Sampler i reads texture unit i, which makes a vertex's unit value an index into its run's
  // textures.
  static const GLint kUnitIds[kUnits] = {0, 1, 2, 3, 4, 5, 6, 7};
  glUniform1iv(program_.Location("uTex"), kUnits, kUnitIds);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)), verts_.data(),
               GL_STREAM_DRAW);
  // Units a run leaves unused keep the white texture, so nothing samples a stale or deleted one.
  GLuint bound[kUnits];
  for (int u = 0; u < kUnits; ++u) {
    glActiveTexture(GL_TEXTURE0 + u);
    glBindTexture(GL_TEXTURE_2D, bound[u] = textures.white().id);
  }
  for (const Run& r : runs_) {
    for (int u = 0; u < r.used; ++u) {
      // bound mirrors what each unit holds, so a texture kept in the same slot across runs is not
      // bound again.
      if (bound[u] == r.textures[u]) continue;
      glActiveTexture(GL_TEXTURE0 + u);
      glBindTexture(GL_TEXTURE_2D, bound[u] = r.textures[u]);
    }
    glDrawArrays(GL_TRIANGLES, r.first, r.count);
  }
  glActiveTexture(GL_TEXTURE0);  // the 3D pass binds on unit 0 without selecting it
  // Clearing the depth buffer obeys this mask, so leaving it off would stop later depth clears
  // from working.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return static_cast<int>(runs_.size());
}

}  // namespace eng
