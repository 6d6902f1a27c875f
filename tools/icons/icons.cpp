/*
 * Draws the game's icons and tiles in code, with no source artwork. Shapes are functions giving
 * the distance to an edge; Union, Clip, Cut and Turned combine them, and a Canvas turns them into
 * antialiased colour, one layer over the last, so the order of Draw and Flat calls decides what
 * hides what. Done converts the layers to bytes. Badges build on finished pictures or on picture
 * functions that share their canvas, while the tiles skip Canvas and compute their pixels from
 * formulas. Recipes pairs the resulting functions with output names and is the way in from
 * outside.
 */
#include "tools/icons/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vorn::icons {

namespace {

constexpr float kPi = 3.14159265f;

struct V {
  float x, y;
};
V operator-(V a, V b) {
  return {a.x - b.x, a.y - b.y};
}
V operator+(V a, V b) {
  return {a.x + b.x, a.y + b.y};
}
V operator*(V a, float s) {
  return {a.x * s, a.y * s};
}
float Dot(V a, V b) {
  return a.x * b.x + a.y * b.y;
}
float Len(V a) {
  return std::sqrt(Dot(a, a));
}

// Straight colour, not multiplied by alpha, with channels in 0..1. The default alpha makes a
// three-value list such as {1, 0.8f, 0.25f} opaque.
struct Col {
  float r, g, b, a = 1;
};
// Scales brightness and leaves alpha alone. Channels are capped at 1, so lightening a bright
// colour shifts its hue a little: gold {1, 0.8, 0.25} times 1.18 gives {1, 0.944, 0.295}. There is
// no lower cap, so k must not be negative.
Col Shade(Col c, float k) {
  return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a};
}

// Signed distance in pixels: negative inside. Pixel coordinates, y downwards.
using Sdf = std::function<float(V)>;

Sdf Circle(V c, float r) {
  return [=](V p) { return Len(p - c) - r; };
}
// `half` holds half the width and height, measured before turning. Positive degrees turn the box
// clockwise on screen, since y runs downwards. Rounding stays within the given size, so keep
// `round` no larger than the smaller half.
Sdf Box(V c, V half, float degrees = 0, float round = 0) {
  const float a = degrees * kPi / 180, cs = std::cos(a), sn = std::sin(a);
  return [=](V p) {
    V q = p - c;
    // Turns the point backwards into the box's own axes and folds the four quadrants into one. The
    // box is shrunk by `round` here and grown again by the final subtraction, which is what rounds
    // the corners.
    q = {std::fabs(q.x * cs + q.y * sn) - half.x + round, std::fabs(-q.x * sn + q.y * cs) - half.y + round};
    const V o{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    // The first term is the distance outside, the second the depth inside; one of them is zero.
    // For half {21, 6} and round 2, a point 30 right of the centre gives q = {11, -4}, so 11 + 0 -
    // 2 = 9, which is 30 - 21.
    return Len(o) + std::min(std::max(q.x, q.y), 0.f) - round;
  };
}
// A line with round ends. Clamping h holds the nearest point between a and b, so the caps reach
// width / 2 beyond both ends. a and b must differ, or the division is 0 / 0.
Sdf Stroke(V a, V b, float width) {
  return [=](V p) {
    const V pa = p - a, ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.f, 1.f);
    return Len(pa - ba * h) - width * 0.5f;
  };
}
// Takes the corners in either winding direction and closes the last to the first. The list must
// not be empty, and neighbouring corners must differ because the edge length is a divisor. d stays
// squared through the loop, so one square root at the end is enough.
Sdf Polygon(std::vector<V> v) {
  return [v](V p) {
    float d = Dot(p - v[0], p - v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const V e = v[j] - v[i], w = p - v[i];
      const V b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
      d = std::min(d, Dot(b, b));
      // Counts the edges crossed by a ray running right from p; an odd count means inside. The
      // strict comparison at both ends counts a shared corner once and skips horizontal edges,
      // which would otherwise divide by zero.
      if ((v[i].y > p.y) != (v[j].y > p.y) &&
          p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    }
    return (inside ? -1.f : 1.f) * std::sqrt(d);
  };
}
// r is the radius of the band's middle line, so a Ring of 17 with width 2.5 covers radii 15.75 to
// 18.25.
Sdf Ring(V c, float r, float width) {
  return [=](V p) { return std::fabs(Len(p - c) - r) - width * 0.5f; };
}
// Alternates outer and inner corners, 180 / points degrees apart, starting with a tip at `turn`.
// With y downwards, -90 points the first tip up. For five points the next corner is an inner one
// at -54 degrees.
Sdf Star(V c, float outer, float inner, int points, float turn = -90) {
  std::vector<V> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = (turn + 180.f * i / points) * kPi / 180;
    const float r = i % 2 ? inner : outer;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(v);
}
// The captures copy both functions, so the result owns its parts and may outlive the arguments.
// Repeated unions in a loop nest, and a single sample evaluates the whole chain.
Sdf Union(Sdf a, Sdf b) {
  return [=](V p) { return std::min(a(p), b(p)); };
}
// Outside a corner the larger distance is less than the true one, so an outline there runs to a
// point instead of rounding off.
Sdf Clip(Sdf a, Sdf b) {  // a inside b
  return [=](V p) { return std::max(a(p), b(p)); };
}

// Slightly see-through, so a little of the layer below shows in an outline drawn over another
// shape.
const Col kOutline{0.08f, 0.07f, 0.09f, 0.9f};

// A kSize square picture built up in layers. Shape coordinates are plain pixels laid out around
// (32, 32), so a different kSize would crop or pad the pictures, not scale them.
class Canvas {
 public:
  Canvas() : px_(kSize * kSize * 4, 0) {}

  // Fill with a soft top-to-bottom light, and a dark outline of `outline` pixels around it.
  void Draw(const Sdf& s, Col fill, float outline = 2, bool shade = true) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Samples at the pixel's centre, which is what makes the half-pixel terms in the coverages
        // below a one-pixel soft edge.
        const float d = s({x + 0.5f, y + 0.5f});
        // Paints the outline under the whole shape as well as around it, then the fill covers the
        // inside. With outline 2, coverage is full up to d = 1.5, half at 2 and gone at 2.5. A
        // translucent fill therefore shows the dark beneath it unless drawn with Flat.
        if (outline > 0) Over(x, y, kOutline, std::clamp(outline + 0.5f - d, 0.f, 1.f));
        // The light follows the height on the canvas, not on the shape: 1.18 at the top, 1 halfway
        // and just above 0.82 in the last row. Separate shapes on one icon thus look lit together.
        const Col c = shade ? Shade(fill, 1.18f - 0.36f * y / kSize) : fill;
        Over(x, y, c, std::clamp(0.5f - d, 0.f, 1.f));
      }
  }
  // Plain colour with no outline, suited to glints and other translucent overlays, and to details
  // inside a shape already outlined.
  void Flat(const Sdf& s, Col fill) { Draw(s, fill, 0, false); }
  // Another icon shrunk by `scale` with its top left at `at`, sampled with a 2 x 2 box filter.
  void Paste(const Image& img, float scale, V at) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Colours are summed weighted by alpha, and divided by the summed alpha afterwards.
        // Without the weights, the black stored in clear pixels would darken the pasted edges.
        Col sum{0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
          // Maps a quarter-pixel sample back into the source. With scale 0.62 and at.x = 12, pixel
          // x = 32 reads source columns (32.25 - 12) / 0.62 = 32 and (32.75 - 12) / 0.62 = 33.
          const int sx = static_cast<int>((x + 0.25f + 0.5f * (k % 2) - at.x) / scale);
          const int sy = static_cast<int>((y + 0.25f + 0.5f * (k / 2) - at.y) / scale);
          if (sx < 0 || sy < 0 || sx >= img.width || sy >= img.height) continue;
          const unsigned char* q = &img.rgba[(static_cast<std::size_t>(sy) * img.width + sx) * 4];
          const float a = q[3] / 255.f;
          sum = {sum.r + q[0] / 255.f * a, sum.g + q[1] / 255.f * a, sum.b + q[2] / 255.f * a, sum.a + a};
        }
        // Nothing to paste, and the division below would be by zero. Samples that fell outside the
        // source still count in the / 4, which fades the border.
        if (sum.a <= 0) continue;
        Over(x, y, {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a}, sum.a / 4);
      }
  }

  // Rounds to the nearest byte instead of cutting off. Width and height are left as Image sets
  // them, so those defaults have to agree with kSize, because Paste uses them to find its pixels.
  Image Done() const {
    Image img;
    img.rgba.resize(px_.size());
    for (std::size_t i = 0; i < px_.size(); ++i)
      img.rgba[i] = static_cast<unsigned char>(std::lround(std::clamp(px_[i], 0.f, 1.f) * 255));
    return img;
  }

 private:
  // Lays one colour over a pixel with straight alpha, the later call on top. x and y must lie on
  // the canvas, as no bounds are checked.
  void Over(int x, int y, Col c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0) return;
    float* p = &px_[(static_cast<std::size_t>(y) * kSize + x) * 4];
    const float outA = a + p[3] * (1 - a);
    // Divides the alpha back out so the stored colour stays undimmed: white at a = 0.5 over an
    // empty pixel gives outA 0.5, k 2 and a channel of 1 * 0.5 * 2 = 1.
    const float k = outA > 0 ? 1 / outA : 0;
    p[0] = (c.r * a + p[0] * p[3] * (1 - a)) * k;
    p[1] = (c.g * a + p[1] * p[3] * (1 - a)) * k;
    p[2] = (c.b * a + p[2] * p[3] * (1 - a)) * k;
    p[3] = outA;
  }
  // Four floats a pixel, rows top first, starting clear. Floats keep the many thin layers from
  // adding up rounding errors before Done.
  std::vector<float> px_;
};

const Col kStone{0.62f, 0.6f, 0.57f};
const Col kDarkStone{0.4f, 0.39f, 0.38f};
const Col kWood{0.6f, 0.39f, 0.2f};
const Col kIron{0.26f, 0.27f, 0.31f};
const Col kGold{1, 0.8f, 0.25f};
const Col kWhiteGlint{1, 1, 1, 0.55f};

// The stone foot most tower icons stand on.
void Base(Canvas& c) {
  c.Draw(Box({32, 53}, {21, 6}, 0, 2), kStone);
}

Image Gold() {
  Canvas c;
  c.Draw(Circle({32, 32}, 24), kGold);
  c.Flat(Ring({32, 32}, 17, 2.5f), {0.8f, 0.55f, 0.1f});
  c.Flat(Circle({24, 23}, 5), kWhiteGlint);
  return c.Done();
}
Image Crystal() {
  Canvas c;
  c.Draw(Polygon({{32, 5}, {53, 24}, {32, 59}, {11, 24}}), {0.35f, 0.85f, 1});
  // A narrow translucent facet from the same top and bottom points as the body, so it reads as the
  // lit front of the gem.
  c.Flat(Polygon({{32, 5}, {40, 24}, {32, 59}, {24, 24}}), {0.75f, 0.97f, 1, 0.55f});
  c.Flat(Stroke({12, 24}, {52, 24}, 1.5f), {0.15f, 0.5f, 0.75f});
  return c.Done();
}
Image Life() {
  Canvas c;
  // At y = 29 the left circle reaches x = 22 - sqrt(13 * 13 - 5 * 5) = 10, so the triangle's
  // corner at 10.5 sits just inside it. One union gives one outline round the whole heart, with no
  // lines where the parts meet.
  c.Draw(
      Union(Union(Circle({22, 24}, 13), Circle({42, 24}, 13)), Polygon({{10.5f, 29}, {53.5f, 29}, {32, 56}})),
      {0.92f, 0.2f, 0.3f});
  c.Flat(Circle({20, 20}, 4.5f), kWhiteGlint);
  return c.Done();
}
Image WaveFlag() {
  Canvas c;
  c.Draw(Box({17, 33}, {2.5f, 26}), kWood);
  c.Draw(Polygon({{20, 8}, {54, 17}, {44, 22}, {54, 28}, {20, 34}}), {0.9f, 0.3f, 0.25f});
  return c.Done();
}
Image Energy() {
  Canvas c;
  c.Draw(Circle({32, 32}, 27), {0.16f, 0.33f, 0.68f});
  c.Draw(Polygon({{37, 7}, {18, 36}, {30, 36}, {25, 57}, {46, 26}, {34, 26}, {41, 7}}), {1, 0.9f, 0.3f},
         1.5f);
  return c.Done();
}
Image PerkStar() {
  Canvas c;
  c.Draw(Star({32, 34}, 28, 12, 5), {1, 0.85f, 0.3f});
  c.Flat(Circle({27, 27}, 4), kWhiteGlint);
  return c.Done();
}

Image Cannon() {
  Canvas c;
  Base(c);
  c.Draw(Circle({30, 40}, 11), kDarkStone);
  // Turned 28 degrees anticlockwise, the barrel's far end lies at about (36 + 16.8, 30 - 8.9) =
  // (52.8, 21.1), which is why the muzzle below is centred near there. Moving or turning one means
  // moving the other.
  c.Draw(Box({36, 30}, {19, 7.5f}, -28, 3), kIron);
  c.Draw(Circle({51, 21}, 6), {0.16f, 0.16f, 0.19f});
  return c.Done();
}
Image Electricity() {
  Canvas c;
  Base(c);
  c.Draw(Polygon({{22, 48}, {42, 48}, {36, 22}, {28, 22}}), {0.82f, 0.5f, 0.26f});
  // Bands at y = 42, 34 and 26 with half widths 8, 7 and 6, narrowing upwards with the column.
  for (int i = 0; i < 3; ++i) c.Flat(Box({32, 42.f - 8 * i}, {8.f - i, 1.2f}), {0.55f, 0.3f, 0.15f});
  c.Draw(Circle({32, 15}, 9), {0.55f, 0.85f, 1});
  c.Draw(Polygon({{46, 4}, {40, 14}, {45, 14}, {41, 22}, {52, 11}, {47, 11}, {50, 4}}), {1, 0.95f, 0.4f}, 1);
  return c.Done();
}
// The box keeps the ring above y = 34, leaving an arc whose middle line ends at x = 11.2 and 52.8.
// The strings in Crossbow and Repeater run from 11 to 53 to meet those ends.
Sdf Bow() {
  return Clip(Ring({32, 46}, 24, 5), Box({32, 18}, {30, 16}));
}
Image Crossbow() {
  Canvas c;
  c.Draw(Box({32, 38}, {4, 21}, 0, 2), kWood);
  c.Draw(Bow(), {0.45f, 0.28f, 0.14f});
  c.Flat(Stroke({11, 33}, {53, 33}, 1.5f), {0.9f, 0.9f, 0.85f});
  c.Draw(Union(Stroke({32, 50}, {32, 12}, 2.5f), Polygon({{32, 4}, {38, 14}, {26, 14}})),
         {0.85f, 0.85f, 0.9f}, 1.5f);
  return c.Done();
}
Image Repeater() {
  Canvas c;
  c.Draw(Box({32, 40}, {5, 19}, 0, 2), {0.45f, 0.3f, 0.16f});
  c.Draw(Bow(), kWood);
  c.Flat(Stroke({11, 33}, {53, 33}, 1.5f), {0.9f, 0.9f, 0.85f});
  // Three bolts at x = 23, 32 and 41, drawn after the bow and string so they lie on top.
  for (int i = -1; i <= 1; ++i) {
    const float x = 32.f + 9 * i;
    c.Draw(Union(Stroke({x, 48}, {x, 14}, 2.2f), Polygon({{x, 6}, {x + 5, 15}, {x - 5, 15}})),
           {0.85f, 0.85f, 0.9f}, 1.5f);
  }
  return c.Done();
}
Image SunLens() {
  Canvas c;
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4;
    c.Draw(Stroke({32 + 17 * std::cos(a), 32 + 17 * std::sin(a)},
                  {32 + 28 * std::cos(a), 32 + 28 * std::sin(a)}, 4),
           {1, 0.65f, 0.15f}, 1.5f);
  }
  // Drawn after the rays so that the disc and its outline, 16 pixels out, cover the rays' inner
  // ends, which round off at 15.
  c.Draw(Circle({32, 32}, 14), {1, 0.78f, 0.25f});
  c.Flat(Circle({27, 27}, 5), {1, 1, 0.85f, 0.7f});
  return c.Done();
}
// Frost towers: a snowflake, deeper blue and with more marks at each level.
Image Frost(int levelCount) {
  Canvas c;
  // Any count other than 1 or 2 gets the deepest blue.
  const Col ice = levelCount == 1   ? Col{0.7f, 0.92f, 1}
                  : levelCount == 2 ? Col{0.45f, 0.78f, 1}
                                    : Col{0.3f, 0.55f, 1};
  Sdf flake = Circle({32, 30}, 5);
  for (int i = 0; i < 3; ++i) {
    const float a = i * kPi / 3;
    // The strokes run from -d to +d, so three of them make the six arms.
    const V d{24 * std::cos(a), 24 * std::sin(a)};
    flake = Union(flake, Stroke(V{32, 30} - d, V{32, 30} + d, 4));
  }
  if (levelCount >= 2) flake = Union(flake, Ring({32, 30}, 14, 3));
  c.Draw(flake, ice);
  // Centres the row of dots under the flake: two fall at x = 27 and 37, three at 22, 32 and 42.
  for (int i = 0; i < levelCount; ++i)
    c.Draw(Circle({32.f + 10 * (i - (levelCount - 1) * 0.5f), 58}, 3.5f), ice, 1.5f);
  return c.Done();
}
// Fixes the level in a function without arguments, the form that PerkBadge takes as its subject.
Image Frost1() {
  return Frost(1);
}
Image Frost2() {
  return Frost(2);
}
Image Frost3() {
  return Frost(3);
}
Image Quake() {
  Canvas c;
  c.Draw(Box({32, 52}, {27, 8}, 0, 2), {0.5f, 0.36f, 0.22f});
  // Rings of radius 9, 18 and 27 about one point, cut off below y = 44 so that the upper arcs rise
  // from the ground.
  for (int i = 0; i < 3; ++i)
    c.Draw(Clip(Ring({32, 46}, 9.f + 9 * i, 3.5f), Box({32, 22}, {32, 22})), {0.85f, 0.7f, 0.45f}, 1.5f);
  c.Draw(Polygon({{30, 46}, {35, 52}, {31, 56}, {36, 62}, {29, 56}, {33, 52}}), {0.2f, 0.12f, 0.08f}, 0);
  return c.Done();
}
Image LandMine() {
  Canvas c;
  c.Draw(Box({32, 46}, {24, 7}, 0, 6), kDarkStone);
  c.Draw(Circle({32, 38}, 15), kIron);
  c.Draw(Circle({32, 30}, 5), {1, 0.25f, 0.2f});
  return c.Done();
}
Image WarDrum() {
  Canvas c;
  // The sticks come first so the drum skin, drawn later, hides their lower ends.
  c.Draw(Stroke({14, 8}, {34, 26}, 3), kWood);
  c.Draw(Stroke({50, 8}, {30, 26}, 3), kWood);
  c.Draw(Box({32, 42}, {19, 14}, 0, 3), {0.78f, 0.22f, 0.2f});
  c.Draw(Box({32, 28}, {19, 4}, 0, 4), {0.95f, 0.9f, 0.78f});
  for (int i = 0; i < 4; ++i)
    c.Flat(Stroke({16.f + 10 * i, 33}, {21.f + 10 * i, 53}, 2), {0.95f, 0.8f, 0.4f});
  return c.Done();
}
Image CrystalExtractor() {
  Canvas c;
  Base(c);
  c.Draw(Polygon({{32, 6}, {44, 22}, {38, 46}, {26, 46}, {20, 22}}), {0.7f, 0.4f, 0.95f});
  c.Flat(Polygon({{32, 6}, {36, 22}, {32, 46}, {28, 22}}), {0.92f, 0.8f, 1, 0.5f});
  c.Draw(Box({50, 36}, {4, 14}), kIron);
  c.Draw(Polygon({{46, 50}, {54, 50}, {50, 58}}), {0.7f, 0.7f, 0.75f}, 1.5f);
  return c.Done();
}
Image StoneWall() {
  Canvas c;
  for (int row = 0; row < 4; ++row)
    for (int k = -1; k < 3; ++k) {
      // Rows rise from y = 54 in steps of 11, odd ones shifted half a brick. Even rows have bricks
      // at 12, 32 and 52 and drop the one at -8; odd rows have 2, 22, 42 and 62, the outer two cut
      // by the canvas edge.
      const float x = 12.f + 20 * k + (row % 2 ? 10 : 0), y = 54.f - 11 * row;
      if (x < 0 || x > 64) continue;
      c.Draw(Box({x, y}, {9, 4.6f}, 0, 1.5f), row % 2 ? kStone : Shade(kStone, 0.9f), 1.5f);
    }
  return c.Done();
}
Image SniperNest() {
  Canvas c;
  const Col red{0.95f, 0.25f, 0.2f};
  c.Draw(Ring({32, 32}, 20, 4), red, 1.5f);
  c.Draw(Union(Union(Stroke({32, 4}, {32, 20}, 3.5f), Stroke({32, 44}, {32, 60}, 3.5f)),
               Union(Stroke({4, 32}, {20, 32}, 3.5f), Stroke({44, 32}, {60, 32}, 3.5f))),
         red, 1.5f);
  c.Draw(Circle({32, 32}, 4), red, 1.5f);
  return c.Done();
}

// Ability icons: a round medallion, a gold rim round a deep violet face (violet stands for
// abilities on the perk badges too), with the picture of the cast on it. Tower icons stand on
// nothing, so on the round buttons of the bottom bars an ability never reads as a tower.
// Pictures keep within 24 pixels of the centre, inside the face.
const V kFace{32, 32};

Sdf Cut(Sdf a, Sdf b) {  // a with b taken out
  // Negating b swaps its inside and outside, so this is Clip with everything that is not b.
  return [=](V p) { return std::max(a(p), -b(p)); };
}
// `s` turned by `degrees` (clockwise on screen) about `about`.
Sdf Turned(Sdf s, V about, float degrees) {
  const float a = degrees * kPi / 180, cs = std::cos(a), sn = std::sin(a);
  return [=](V p) {
    // Turns the sample point the opposite way, which makes the shape appear turned by `degrees`.
    // Distances are unchanged, so outlines keep their width.
    const V q = p - about;
    return s(V{q.x * cs + q.y * sn, -q.x * sn + q.y * cs} + about);
  };
}

// Draws the medallion, then hands the same canvas to `picture`, which paints straight on top.
// Nothing clips the picture to the face, so one that needs cutting must do it itself, as Cataclysm
// does.
Image AbilityBadge(void (*picture)(Canvas&)) {
  Canvas c;
  c.Draw(Circle(kFace, 30), {0.95f, 0.74f, 0.28f}, 1.5f);
  c.Draw(Circle(kFace, 26), {0.3f, 0.17f, 0.5f}, 1.5f);
  c.Flat(Clip(Circle(kFace, 25), Circle({32, 12}, 21)), {1, 1, 1, 0.1f});
  picture(c);
  return c.Done();
}

void Thunderstorm(Canvas& c) {
  const Col rain{0.55f, 0.8f, 1};
  for (float x : {17.f, 45.f}) c.Draw(Stroke({x + 2, 37}, {x - 2, 47}, 2.5f), rain, 1);
  c.Draw(Union(Union(Circle({22, 27}, 8), Circle({32, 21}, 10)),
               Union(Circle({43, 27}, 7), Box({32, 30}, {18, 5}, 0, 5))),
         {0.66f, 0.69f, 0.8f});
  c.Draw(Polygon({{34, 31}, {23, 45}, {30, 45}, {26, 55}, {41, 40}, {34, 40}, {39, 31}}), {1, 0.9f, 0.3f},
         1.5f);
}
void FrostNova(Canvas& c) {
  c.Draw(Star(kFace, 24, 15, 12), {0.4f, 0.7f, 1}, 1.5f);
  Sdf flake = Circle(kFace, 3.5f);
  for (int i = 0; i < 6; ++i) {
    // The quarter turn back puts the first arm straight up. Two twigs leave each arm 9 pixels out,
    // 0.9 radians to either side.
    const float a = i * kPi / 3 - kPi / 2;
    const V d{std::cos(a), std::sin(a)}, mid = kFace + d * 9;
    flake = Union(flake, Stroke(kFace, kFace + d * 15, 3.5f));
    for (float side : {-1.f, 1.f}) {
      const float b = a + side * 0.9f;
      flake = Union(flake, Stroke(mid, mid + V{std::cos(b), std::sin(b)} * 5.5f, 2.5f));
    }
  }
  c.Draw(flake, {0.95f, 0.98f, 1}, 1.5f);
}
// A sword falling point first, hilt up and to the right, with a flash where it strikes. The
// top middle stays clear: the button writes the uses left there.
void Smite(Canvas& c) {
  // The parts are laid out as an upright sword, point down, and turned together about one pivot,
  // so they stay aligned. The point at (32, 51) lands near (17.6, 43) and the pommel at (32, 8.5)
  // near (53.6, 20.5). Add new parts in upright coordinates.
  auto turned = [](Sdf s) { return Turned(s, {32, 34}, 58); };
  c.Flat(turned(Stroke({38, 14}, {38, 24}, 2)), {1, 1, 1, 0.45f});
  c.Draw(turned(Star({32, 50}, 9, 4, 8)), {1, 0.8f, 0.25f}, 1.5f);
  c.Draw(turned(Polygon({{27, 22}, {37, 22}, {37, 42}, {32, 51}, {27, 42}})), {0.86f, 0.89f, 0.96f}, 1.5f);
  c.Flat(turned(Stroke({32, 24}, {32, 43}, 1.5f)), {0.55f, 0.6f, 0.7f});
  c.Draw(turned(Box({32, 14}, {2.3f, 4.5f})), kWood, 1.5f);
  c.Draw(turned(Union(Box({32, 20}, {10, 2.5f}, 0, 1), Circle({32, 8.5f}, 3.5f))), kGold, 1.5f);
}
void Repair(Canvas& c) {
  c.Draw(Union(Box({43, 43}, {9, 3}), Box({43, 43}, {3, 9})), {0.4f, 0.9f, 0.45f}, 1.5f);
  // The box, turned 45 degrees, cuts the jaw open towards the top right, in line with the handle.
  const Sdf head = Cut(Circle({40, 23}, 8.5f), Box({45, 18}, {3.5f, 8}, 45));
  const Sdf foot = Cut(Circle({18, 45}, 6), Circle({18, 45}, 2.5f));
  c.Draw(Union(Union(head, foot), Stroke({19, 44}, {38, 25}, 6.5f)), {0.72f, 0.75f, 0.8f}, 1.5f);
}
void Overclock(Canvas& c) {
  const V o{36, 32};
  for (int i = 0; i < 3; ++i) {
    // Speed lines, the middle one starting further left. They are drawn before the gear, whose
    // left tooth covers the end of the middle one.
    const float y = 23.f + 9 * i;
    c.Draw(Stroke({i == 1 ? 9.f : 12.f, y}, {20, y}, 3), {0.7f, 0.9f, 1}, 1);
  }
  Sdf gear = Circle(o, 13);
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4;
    // A tooth is turned by the same angle it is placed at, so it points outwards. It spans 12 to
    // 19 pixels from the centre and so overlaps the disc of radius 13, leaving no gap.
    gear = Union(gear, Box(o + V{std::cos(a), std::sin(a)} * 15.5f, {3.5f, 3.5f}, i * 45.f, 1));
  }
  c.Draw(Cut(gear, Circle(o, 5)), {1, 0.62f, 0.2f}, 1.5f);
  c.Flat(Ring(o, 9, 1.5f), {0.75f, 0.4f, 0.1f});
}
// Ground split open on fire, the rocks thrown up out of it.
void Cataclysm(Canvas& c) {
  // The ground polygons run out to the canvas edge, and clipping to this circle gives them the
  // round border of the face. The two slabs of earth come after the fire and cover its sides, so
  // their jagged inner edges form the crack.
  const Sdf face = Circle(kFace, 25.5f);
  const Col earth{0.62f, 0.42f, 0.24f}, stone{0.66f, 0.62f, 0.56f};
  c.Flat(Clip(Circle({32, 36}, 13), face), {1, 0.55f, 0.15f, 0.35f});
  c.Flat(Clip(Polygon({{23, 33}, {41, 33}, {38, 64}, {26, 64}}), face), {1, 0.78f, 0.25f});
  c.Draw(Clip(Polygon({{0, 39}, {28, 35}, {25, 43}, {29, 50}, {25, 57}, {27, 64}, {0, 64}}), face), earth,
         1.5f);
  c.Draw(Clip(Polygon({{64, 41}, {36, 36}, {34, 43}, {38, 50}, {34, 57}, {36, 64}, {64, 64}}), face), earth,
         1.5f);
  for (float x : {-1.f, 1.f}) c.Draw(Stroke({32 + 2 * x, 30}, {32 + 6 * x, 22}, 2.5f), {1, 0.62f, 0.15f}, 1);
  c.Draw(Polygon({{14, 21}, {22, 16}, {27, 24}, {19, 29}}), stone, 1.5f);
  c.Draw(Polygon({{38, 11}, {47, 12}, {47, 21}, {38, 20}}), stone, 1.5f);
  c.Draw(Polygon({{28, 7}, {34, 6}, {35, 12}, {29, 13}}), stone, 1.5f);
}
// A flare burning high up, the smoke of its climb curling down to the ground.
void SignalFlare(Canvas& c) {
  const V at{40, 22};
  // Puffs step from (35, 31) down and left to (17, 50.5), growing from radius 2.5 to 4.9.
  for (int i = 0; i < 4; ++i)
    c.Draw(Circle(V{35.f - 6 * i, 31.f + 6.5f * i}, 2.5f + 0.8f * i), {0.85f, 0.85f, 0.9f, 0.85f}, 1);
  c.Flat(Circle(at, 16), {1, 0.3f, 0.25f, 0.3f});
  // Tips are 45 degrees apart, so starting at -67.5 puts the top between two tips instead of on
  // one.
  c.Draw(Star(at, 13.5f, 5, 8, -67.5f), {1, 0.35f, 0.3f}, 1.5f);
  c.Flat(Circle(at, 4), {1, 0.95f, 0.6f});
}
// A burning rock falling from the top right.
void Meteor(Canvas& c) {
  const V rock{25, 39};
  // Flame, inner flame and rock share a centre with radii 13, 11.5 and 9.5, so a thin rim of the
  // earlier two stays visible round the rock.
  c.Draw(Union(Polygon({{16, 33}, {47, 14}, {31, 48}}), Circle(rock, 13)), {0.95f, 0.3f, 0.15f}, 1.5f);
  c.Flat(Union(Polygon({{18, 35}, {42, 19}, {29, 45}}), Circle(rock, 11.5f)), {1, 0.65f, 0.2f});
  c.Draw(Circle(rock, 9.5f), {0.42f, 0.3f, 0.26f}, 1.5f);
  c.Flat(Circle({22, 42}, 2.5f), {0.28f, 0.2f, 0.18f});
  c.Flat(Circle({28, 36}, 2), {0.28f, 0.2f, 0.18f});
}
// Wind curling in on itself, snow flying.
void Blizzard(Canvas& c) {
  const Sdf top = Box({32, 16}, {32, 16}), bottom = Box({32, 48}, {32, 16});
  // Half rings whose ends meet on y = 32 form a spiral. The middle lines run from x = 13 over the
  // top to 51, under to 21, over to 37 and under to 29. Changing one centre or radius breaks the
  // joins with its neighbours.
  Sdf swirl = Union(Clip(Ring({32, 32}, 19, 4), top), Clip(Ring({36, 32}, 15, 4), bottom));
  swirl = Union(swirl, Union(Clip(Ring({29, 32}, 8, 3.5f), top), Clip(Ring({33, 32}, 4, 3), bottom)));
  c.Draw(swirl, {0.7f, 0.9f, 1}, 1.5f);
  for (V at : {V{17, 45}, V{45, 48}, V{22, 14}}) c.Draw(Star(at, 5, 2, 6), {1, 1, 1}, 1);
}

// Wraps a picture that takes a Canvas& into a function without arguments, named by pasting Ability
// in front. That form can be listed in Recipes or be the subject of a perk badge.
#define VORN_ABILITY_ICON(name) \
  Image Ability##name() {       \
    return AbilityBadge(name);  \
  }
VORN_ABILITY_ICON(Thunderstorm)
VORN_ABILITY_ICON(FrostNova)
VORN_ABILITY_ICON(Smite)
VORN_ABILITY_ICON(Repair)
VORN_ABILITY_ICON(Overclock)
VORN_ABILITY_ICON(Cataclysm)
VORN_ABILITY_ICON(SignalFlare)
VORN_ABILITY_ICON(Meteor)
VORN_ABILITY_ICON(Blizzard)
#undef VORN_ABILITY_ICON

// Perk icons: a badge in the colour of what the perk changes, the picture of its subject
// shrunk onto it, and a corner mark for how: a plus for a grant, an arrow up or down for a
// boost or a saving, a circling arrow for regeneration, a flag for a cleared-wave bonus and a
// key for an unlock.
enum class Mark { New, Up, Down, Regen, Wave, Unlock };

const Col kBadgeTower{0.3f, 0.45f, 0.7f};
const Col kBadgeAbility{0.5f, 0.3f, 0.7f};
const Col kBadgeEffect{0.2f, 0.6f, 0.6f};
const Col kBadgeLife{0.75f, 0.3f, 0.38f};
const Col kBadgeGold{0.75f, 0.55f, 0.2f};
const Col kBadgeEnergy{0.25f, 0.3f, 0.65f};
const Col kBadgePerk{0.55f, 0.5f, 0.35f};

void DrawMark(Canvas& c, Mark m) {
  const V o{50, 50};
  const Col white{0.97f, 0.97f, 0.95f};
  // A dark disc without the top light, to set the mark off from the subject behind it. The switch
  // has no default, so a Mark added without a case would show just this disc.
  c.Draw(Circle(o, 11), {0.15f, 0.14f, 0.16f}, 1.5f, false);
  switch (m) {
    case Mark::New:
      c.Flat(Union(Box(o, {7, 2}), Box(o, {2, 7})), {0.5f, 1, 0.5f});
      break;
    case Mark::Up:
      c.Flat(Union(Polygon({{50, 41}, {57, 50}, {43, 50}}), Box({50, 54}, {2.5f, 5})), {0.5f, 1, 0.5f});
      break;
    case Mark::Down:
      c.Flat(Union(Polygon({{50, 59}, {57, 50}, {43, 50}}), Box({50, 46}, {2.5f, 5})), {1, 0.8f, 0.4f});
      break;
    case Mark::Regen:
      // The box cuts the ring off beyond x = 55, opening the right side where the arrowhead goes.
      c.Flat(Clip(Ring(o, 6, 3), Box({47, 50}, {8, 9})), white);
      c.Flat(Polygon({{51, 40}, {57, 44}, {51, 48}}), white);
      break;
    case Mark::Wave:
      c.Flat(Box({45, 50}, {1.2f, 7}), white);
      c.Flat(Polygon({{46, 43}, {57, 46}, {46, 50}}), {1, 0.4f, 0.35f});
      break;
    case Mark::Unlock:
      c.Flat(Ring({47, 47}, 3.5f, 2.5f), kGold);
      c.Flat(Union(Stroke({50, 50}, {57, 57}, 2.5f), Stroke({54, 54}, {57, 51}, 2)), kGold);
      break;
  }
}

// Draws the shield, a darker inner face, the subject and then the mark. `subject` renders a full
// icon of its own, so a change to that icon also changes the perks that use it.
Image PerkBadge(Col badge, Image (*subject)(), Mark mark) {
  Canvas c;
  c.Draw(Polygon({{32, 3}, {57, 12}, {54, 40}, {32, 61}, {10, 40}, {7, 12}}), badge);
  c.Flat(Polygon({{32, 8}, {52, 15}, {50, 38}, {32, 56}, {14, 38}, {12, 15}}), Shade(badge, 0.8f));
  // At 0.62 a 64 pixel icon becomes about 40 wide, reaching from x = 12 to 52. The mark's disc
  // starts at 39 and overlaps its lower right corner, so it has to be drawn afterwards.
  c.Paste(subject(), 0.62f, {12, 10});
  DrawMark(c, mark);
  return c.Done();
}

// Serves as the subject of perk 13 and has no entry of its own in Recipes.
Image Fireball() {
  Canvas c;
  c.Draw(Polygon({{54, 6}, {40, 30}, {30, 22}}), {1, 0.55f, 0.15f}, 1.5f);
  c.Draw(Circle({26, 38}, 16), {0.55f, 0.3f, 0.2f});
  c.Flat(Circle({22, 34}, 6), {1, 0.6f, 0.2f, 0.7f});
  return c.Done();
}

// The id becomes part of the function name, which Recipes pairs with the matching icons/perk_
// name. `mark` is written without its Mark:: prefix, and `subject` must take no arguments, hence
// AbilityMeteor and not Meteor.
#define VORN_PERK_ICON(id, badge, subject, mark)  \
  Image Perk##id() {                              \
    return PerkBadge(badge, subject, Mark::mark); \
  }
VORN_PERK_ICON(1, kBadgeTower, SniperNest, New)
VORN_PERK_ICON(2, kBadgeTower, Repeater, New)
VORN_PERK_ICON(3, kBadgeAbility, AbilityMeteor, New)
VORN_PERK_ICON(4, kBadgeAbility, AbilityBlizzard, New)
VORN_PERK_ICON(5, kBadgeTower, Crossbow, Up)
VORN_PERK_ICON(6, kBadgeTower, StoneWall, Up)
VORN_PERK_ICON(7, kBadgeTower, Cannon, Up)
VORN_PERK_ICON(8, kBadgeTower, Electricity, Up)
VORN_PERK_ICON(9, kBadgeTower, Quake, Up)
VORN_PERK_ICON(10, kBadgeAbility, Energy, Down)
VORN_PERK_ICON(11, kBadgeAbility, AbilitySmite, Up)
VORN_PERK_ICON(12, kBadgeEffect, Frost1, Up)
VORN_PERK_ICON(13, kBadgeEffect, Fireball, Up)
VORN_PERK_ICON(14, kBadgePerk, PerkStar, Down)
VORN_PERK_ICON(15, kBadgeLife, Life, New)
VORN_PERK_ICON(16, kBadgeLife, StoneWall, New)
VORN_PERK_ICON(17, kBadgeLife, Life, Regen)
VORN_PERK_ICON(18, kBadgeLife, Life, Wave)
VORN_PERK_ICON(19, kBadgeGold, Gold, New)
VORN_PERK_ICON(20, kBadgeGold, Gold, Regen)
VORN_PERK_ICON(21, kBadgeGold, Gold, Up)
VORN_PERK_ICON(22, kBadgeGold, SniperNest, Up)
VORN_PERK_ICON(23, kBadgeGold, Gold, Wave)
VORN_PERK_ICON(24, kBadgeGold, CrystalExtractor, Up)
VORN_PERK_ICON(25, kBadgeEnergy, Energy, Up)
VORN_PERK_ICON(26, kBadgeEnergy, Energy, Regen)
VORN_PERK_ICON(27, kBadgeEnergy, Energy, Wave)
VORN_PERK_ICON(28, kBadgeTower, Frost3, Unlock)
VORN_PERK_ICON(29, kBadgeTower, Crossbow, Unlock)
VORN_PERK_ICON(30, kBadgeTower, Gold, Down)
#undef VORN_PERK_ICON

// A terrace cell: worn stone with a darker seam round it; the platform repeats it once per
// cell, so the seams draw the grid.
Image TerraceTile() {
  Image img;
  img.rgba.resize(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // A hash of the position in place of a random generator, so the tile comes out the same on
      // each run. The arithmetic is unsigned because it is meant to wrap, which signed overflow
      // may not do.
      const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
      const float noise = static_cast<float>((h ^ (h >> 13)) % 1000) / 1000.f;
      // Distance to the nearest border, 0 in the outermost pixels. Two dark pixels and two lighter
      // ones line the tile, so neighbouring tiles meet in a dark seam four pixels wide.
      const int edge = std::min(std::min(x, y), std::min(kSize - 1 - x, kSize - 1 - y));
      float v = 0.86f + 0.08f * noise;
      if (edge < 2)
        v = 0.5f;
      else if (edge < 4)
        v = 0.7f;
      unsigned char* p = &img.rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
      p[0] = static_cast<unsigned char>(v * 255);
      p[1] = static_cast<unsigned char>(v * 0.96f * 255);
      p[2] = static_cast<unsigned char>(v * 0.9f * 255);
      p[3] = 255;
    }
  return img;
}

// Water: light ripples on a blue that tiles seamlessly (whole sine periods across the tile);
// the river scrolls it downstream.
Image WaterTile() {
  Image img;
  img.rgba.resize(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = 2 * kPi * x / kSize, v = 2 * kPi * y / kSize;
      // u and v appear with whole-number factors, which is what makes opposite edges match; keep
      // them whole when changing the pattern. The ripple stays in 0..1, so k runs from 0.78 to
      // 1.08 and blue, at up to 270, is the channel that needs the cap.
      const float ripple = 0.5f + 0.25f * std::sin(2 * v + std::sin(u)) + 0.25f * std::sin(3 * v - 2 * u);
      const float k = 0.78f + 0.3f * ripple;
      unsigned char* p = &img.rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
      p[0] = static_cast<unsigned char>(std::min(255.f, 200 * k));
      p[1] = static_cast<unsigned char>(std::min(255.f, 225 * k));
      p[2] = static_cast<unsigned char>(std::min(255.f, 250 * k));
      p[3] = 255;
    }
  return img;
}

// Results and creeps ----------------------------------------------------------------------------

Image RatingStar() {
  Canvas c;
  c.Draw(Star({32, 34}, 29, 12.5f, 5), kGold, 2.5f);
  c.Flat(Circle({26, 26}, 4.5f), kWhiteGlint);
  return c.Done();
}
Image Skull() {
  Canvas c;
  c.Draw(Union(Circle({32, 28}, 21), Box({32, 48}, {12, 9}, 0, 3)), {0.92f, 0.9f, 0.84f});
  c.Flat(Circle({24, 29}, 6), {0.12f, 0.1f, 0.12f});
  c.Flat(Circle({40, 29}, 6), {0.12f, 0.1f, 0.12f});
  c.Flat(Polygon({{32, 36}, {36, 43}, {28, 43}}), {0.12f, 0.1f, 0.12f});
  for (int i = 0; i < 3; ++i) c.Flat(Box({26.f + 6 * i, 52}, {1, 4}), {0.3f, 0.28f, 0.28f});
  return c.Done();
}

// The tutorials' arrow, pointing down at what to press; white, so that the image's colour tints it.
Image HintArrow() {
  Canvas c;
  // Shading is off because it would grey the lower part and make the tint uneven.
  c.Draw(Union(Box({32, 20}, {8, 15}), Polygon({{8, 32}, {56, 32}, {32, 58}})), {1, 1, 1}, 3, false);
  return c.Done();
}

// A creep's face: a body of its colour with eyes, and one feature of its kind.
enum class Feature { None, Horns, Wings, Shell, Shield, Hood, Legs, Glow };
// Layers run from back to front: wings, legs and glow behind the body, then shell, hood or horns,
// then the eyes so that nothing before covers them, and the shield last. `size` scales the body
// and what is measured from r; wings, legs and shield keep fixed places. At 1.2, r is 24 and the
// horn tips reach y = 0, the top of the canvas.
Image CreepFace(Col body, Feature feature, float size = 1, Col eye = {1, 0.9f, 0.3f}) {
  Canvas c;
  const float r = 20 * size;
  if (feature == Feature::Wings) {
    c.Draw(Polygon({{30, 30}, {4, 14}, {10, 30}, {4, 44}}), Shade(body, 0.8f));
    c.Draw(Polygon({{34, 30}, {60, 14}, {54, 30}, {60, 44}}), Shade(body, 0.8f));
  }
  if (feature == Feature::Legs)
    for (int i = 0; i < 3; ++i) {
      // Legs leave at y = 28, 36 and 44 and end at 36, 38 and 40, so the upper ones slope down and
      // the lowest slopes up.
      const float y = 28.f + 8 * i;
      c.Draw(Stroke({32, y}, {6, y + 8 - 6 * i}, 3), Shade(body, 0.7f), 1);
      c.Draw(Stroke({32, y}, {58, y + 8 - 6 * i}, 3), Shade(body, 0.7f), 1);
    }
  if (feature == Feature::Glow) c.Flat(Circle({32, 34}, r + 8), {body.r, body.g, body.b, 0.35f});
  c.Draw(Circle({32, 36}, r), body);
  if (feature == Feature::Shell)
    c.Draw(Clip(Circle({32, 36}, r), Box({32, 24}, {r, r * 0.55f})), Shade(body, 0.7f));
  if (feature == Feature::Hood)
    c.Draw(Polygon({{32, 36 - r - 10}, {32 + r, 34}, {32 - r, 34}}), Shade(body, 0.6f));
  if (feature == Feature::Horns) {
    c.Draw(
        Polygon(
            {{32 - r * 0.6f, 36 - r * 0.7f}, {32 - r * 0.9f, 36 - r - 12}, {32 - r * 0.2f, 36 - r * 0.9f}}),
        {0.9f, 0.85f, 0.7f});
    c.Draw(
        Polygon(
            {{32 + r * 0.6f, 36 - r * 0.7f}, {32 + r * 0.9f, 36 - r - 12}, {32 + r * 0.2f, 36 - r * 0.9f}}),
        {0.9f, 0.85f, 0.7f});
  }
  // The added pixel keeps small creeps' eyes readable: at size 0.6 the radius is 3.1 instead of
  // 2.1.
  c.Flat(Circle({32 - r * 0.35f, 34}, 3.5f * size + 1), eye);
  c.Flat(Circle({32 + r * 0.35f, 34}, 3.5f * size + 1), eye);
  if (feature == Feature::Shield) c.Draw(Box({18, 46}, {8, 11}, 0, 3), {0.5f, 0.55f, 0.68f});
  return c.Done();
}
Image Grunt() {
  return CreepFace({0.45f, 0.62f, 0.3f}, Feature::None);
}
Image Scorpion() {
  return CreepFace({0.78f, 0.5f, 0.22f}, Feature::Shell, 0.85f);
}
Image IronGolem() {
  return CreepFace({0.48f, 0.5f, 0.55f}, Feature::Horns, 1.1f, {0.4f, 0.85f, 1});
}
Image Bat() {
  return CreepFace({0.32f, 0.25f, 0.4f}, Feature::Wings, 0.7f, {1, 0.35f, 0.3f});
}
Image ShieldBearer() {
  return CreepFace({0.6f, 0.45f, 0.32f}, Feature::Shield);
}
Image Shaman() {
  return CreepFace({0.5f, 0.35f, 0.62f}, Feature::Hood, 0.9f, {0.5f, 1, 0.6f});
}
Image GoldenBeetle() {
  return CreepFace(kGold, Feature::Shell, 0.9f, {0.25f, 0.15f, 0.05f});
}
Image BroodMother() {
  return CreepFace({0.3f, 0.22f, 0.22f}, Feature::Legs, 1.0f, {1, 0.3f, 0.3f});
}
Image Spiderling() {
  return CreepFace({0.4f, 0.3f, 0.28f}, Feature::Legs, 0.6f, {1, 0.3f, 0.3f});
}
Image SiegeOgre() {
  return CreepFace({0.55f, 0.6f, 0.4f}, Feature::Horns, 1.15f);
}
Image Wisp() {
  return CreepFace({0.55f, 0.85f, 1}, Feature::Glow, 0.7f, {1, 1, 1});
}
Image DreadTitan() {
  return CreepFace({0.35f, 0.12f, 0.14f}, Feature::Horns, 1.2f, {1, 0.55f, 0.1f});
}

// The main menu and its level map ---------------------------------------------------------------

Image Lock() {
  Canvas c;
  // The ring is cut at y = 34 and the lock's body, drawn next, starts at 26, so the shackle's ends
  // vanish behind it.
  c.Draw(Clip(Ring({32, 26}, 13, 5), Box({32, 18}, {20, 16})), {0.7f, 0.7f, 0.74f});
  c.Draw(Box({32, 41}, {18, 15}, 0, 3), {0.85f, 0.68f, 0.25f});
  c.Flat(Circle({32, 38}, 4), {0.2f, 0.15f, 0.1f});
  c.Flat(Box({32, 45}, {1.6f, 5}), {0.2f, 0.15f, 0.1f});
  return c.Done();
}
Sdf Speaker() {
  return Union(Box({15, 32}, {7, 8}), Polygon({{18, 24}, {34, 10}, {34, 54}, {18, 40}}));
}
Image SoundOn() {
  Canvas c;
  c.Draw(Speaker(), {0.92f, 0.9f, 0.84f});
  for (int i = 0; i < 2; ++i)
    c.Draw(Clip(Ring({34, 32}, 10.f + 9 * i, 2.5f), Box({52, 32}, {16, 24})), {0.92f, 0.9f, 0.84f}, 1.5f);
  return c.Done();
}
Image SoundOff() {
  Canvas c;
  c.Draw(Speaker(), {0.62f, 0.6f, 0.58f});
  c.Draw(Union(Stroke({40, 22}, {58, 42}, 3.5f), Stroke({40, 42}, {58, 22}, 3.5f)), {0.9f, 0.25f, 0.2f},
         1.5f);
  return c.Done();
}
Image Home() {
  Canvas c;
  c.Draw(Polygon({{32, 8}, {58, 32}, {6, 32}}), {0.75f, 0.25f, 0.2f});
  c.Draw(Box({32, 44}, {17, 13}), {0.92f, 0.88f, 0.78f});
  c.Flat(Box({32, 50}, {5, 7}), {0.45f, 0.3f, 0.16f});
  return c.Done();
}
Image Hammer() {
  Canvas c;
  c.Draw(Stroke({20, 52}, {40, 22}, 4), kWood);
  c.Draw(Box({40, 20}, {14, 6}, 34, 2), kIron);
  return c.Done();
}
// A level's place on the map: a stone disc with a rim, lit from the top.
Image MapNode() {
  Canvas c;
  c.Draw(Circle({32, 33}, 28), {0.55f, 0.5f, 0.44f}, 2.5f);
  // Set two pixels above the rim's centre, so 8 pixels of rim show below and 4 above, which gives
  // the disc its thickness.
  c.Draw(Circle({32, 31}, 22), {0.82f, 0.76f, 0.64f}, 1.5f);
  c.Flat(Circle({25, 23}, 6), {1, 1, 1, 0.25f});
  return c.Done();
}
Image MapTree() {
  Canvas c;
  c.Draw(Box({32, 54}, {3, 7}), kWood);
  c.Draw(Polygon({{32, 6}, {52, 40}, {12, 40}}), {0.2f, 0.45f, 0.25f});
  c.Draw(Polygon({{32, 20}, {56, 52}, {8, 52}}), {0.18f, 0.42f, 0.22f});
  return c.Done();
}
Image MapHill() {
  Canvas c;
  c.Draw(Polygon({{4, 58}, {24, 22}, {34, 34}, {44, 16}, {60, 58}}), {0.52f, 0.5f, 0.44f});
  c.Flat(Polygon({{44, 16}, {50, 28}, {44, 26}, {39, 25}}), {0.95f, 0.95f, 0.95f});
  return c.Done();
}
Image MapCastle() {
  Canvas c;
  c.Draw(Box({32, 42}, {20, 14}), kStone);
  // Three towers at x = 14, 32 and 50; the roofs below use the same spacing and overhang them by
  // two pixels a side.
  for (int i = 0; i < 3; ++i) c.Draw(Box({14.f + 18 * i, 22}, {5, 12}), kStone);
  for (int i = 0; i < 3; ++i)
    c.Draw(Polygon({{14.f + 18 * i, 2}, {21.f + 18 * i, 12}, {7.f + 18 * i, 12}}), {0.7f, 0.2f, 0.16f});
  c.Flat(Box({32, 49}, {5, 7}, 0, 4), {0.3f, 0.2f, 0.12f});
  return c.Done();
}
// The map's ground: soft meadow patches that tile.
Image MapGround() {
  Image img;
  img.rgba.resize(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = 2 * kPi * x / kSize, v = 2 * kPi * y / kSize;
      // Whole-number factors of u and v again make the tile repeat without a seam. k stays between
      // 0.8 and 1, a gentle change in brightness.
      const float k = 0.9f + 0.06f * std::sin(u + 2 * std::sin(v)) + 0.04f * std::sin(3 * v - u);
      unsigned char* p = &img.rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
      p[0] = static_cast<unsigned char>(std::min(255.f, 140 * k));
      p[1] = static_cast<unsigned char>(std::min(255.f, 178 * k));
      p[2] = static_cast<unsigned char>(std::min(255.f, 100 * k));
      p[3] = 255;
    }
  return img;
}

// The title screen's backdrop ------------------------------------------------------------------

// Raw pixels from a function of the pixel's centre in 0..1 (rows top first).
template <class F>
Image Pixels(int w, int h, F colour) {
  Image img;
  // Set here because these pictures need not be kSize square. `colour` may return values outside
  // 0..1, as they are clamped before rounding.
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Col c = colour((x + 0.5f) / w, (y + 0.5f) / h);
      unsigned char* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      const float ch[4] = {c.r, c.g, c.b, c.a};
      for (int k = 0; k < 4; ++k)
        p[k] = static_cast<unsigned char>(std::lround(std::clamp(ch[k], 0.f, 1.f) * 255));
    }
  return img;
}

// Clouds: soft white puffs on nothing, seamless both ways (whole sine periods across the
// tile), so a scrolling sea of them never shows a seam.
Image CloudTile() {
  return Pixels(128, 128, [](float u, float v) {
    const float a = 2 * kPi * u, b = 2 * kPi * v;
    // The 0.8 sits inside a sine as a mere strength and the 1.3 is a shift, so neither breaks the
    // tiling; the factors of a and b themselves must stay whole.
    const float n = 0.5f * std::sin(a + 0.8f * std::sin(b)) + 0.35f * std::sin(2 * b - a + 1.3f) +
                    0.25f * std::sin(3 * a + 2 * b) + 0.15f * std::sin(5 * b - 2 * a);
    // Clear sky where n is at most -0.15, full cloud from 0.475 up. The alpha then goes through a
    // smooth step, so the puffs fade in without a hard rim.
    const float puff = std::clamp((n + 0.15f) * 1.6f, 0.f, 1.f);
    const float light = 0.9f + 0.1f * puff;
    return Col{light, light, std::min(1.f, light + 0.04f), puff * puff * (3 - 2 * puff)};
  });
}

// A waterfall's flip-book: 2 x 2 tiles, each the same falling streaks a quarter of their
// length further on, read tile by tile along the rows. A tile's top row shows at the bottom of
// a quad, so "further on" is up the picture. Each tile is seamless on its own: its edges bleed
// into no other frame.
Image WaterfallSheet() {
  constexpr int kTile = 64;
  return Pixels(2 * kTile, 2 * kTile, [](float u, float v) {
    // Frames count 0 and 1 along the top, 2 and 3 along the bottom. Pixel centres never land
    // exactly on the halves, so no pixel is shared between frames.
    const int frame = (v < 0.5f ? 0 : 2) + (u < 0.5f ? 0 : 1);
    // fmod restarts the pattern inside each tile, and the frame moves it on by a quarter. A fifth
    // frame would add a full period and equal frame 0, so the loop closes without a jump. At u =
    // 0.75, v = 0.25 the frame is 1, x is half a turn and y three quarters.
    const float x = 2 * kPi * std::fmod(u * 2, 1.f), y = 2 * kPi * (std::fmod(v * 2, 1.f) + frame * 0.25f);
    const float streak =
        0.5f + 0.3f * std::sin(3 * x + std::sin(y)) + 0.2f * std::sin(7 * x - 2 * std::sin(2 * y));
    const float foam = std::clamp(0.5f + 0.5f * std::sin(y + 2 * std::sin(2 * x)), 0.f, 1.f) * 0.35f;
    const float k = std::clamp(streak * 0.7f + foam, 0.f, 1.f);
    return Col{0.55f + 0.45f * k, 0.75f + 0.25f * k, 0.95f + 0.05f * k, 0.55f + 0.4f * k};
  });
}

// Shade behind the title and the buttons: dark at the top and the bottom of the screen, clear
// in the middle where the scenery shows. The top stays dark down past the title's second line
// (a quarter of the screen), which sits on the bright horizon; the bottom is darkest under
// Play, where the flashing line is.
Image MenuVignette() {
  // Four columns are enough because the colour does not depend on u.
  return Pixels(4, 64, [](float, float v) {
    auto smooth = [](float t) {
      t = std::clamp(t, 0.f, 1.f);
      return t * t * (3 - 2 * t);
    };
    // The top shade holds to v = 0.22 and is gone at 0.44; the bottom one starts at 0.6 and is
    // full, at 0.85, from 0.88. At v = 0.25 the smooth step gives about 0.95, times 0.78, an alpha
    // of 0.74.
    const float top = smooth((0.44f - v) / 0.22f) * (0.88f - 0.4f * v),
                bottom = smooth((v - 0.6f) / 0.28f) * 0.85f;
    return Col{0.02f, 0.03f, 0.06f, std::max(top, bottom)};
  });
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// good. It names the functions without calling them, so nothing is drawn here. The drawing
// functions are private to this source, so a new picture needs an entry to be reachable by name.
const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> all = {
      {"icons/gold", Gold},
      {"icons/crystal", Crystal},
      {"icons/life", Life},
      {"icons/wave", WaveFlag},
      {"icons/energy", Energy},
      {"icons/perk", PerkStar},
      {"icons/cannon", Cannon},
      {"icons/electricity", Electricity},
      {"icons/crossbow", Crossbow},
      {"icons/sun_lens", SunLens},
      {"icons/frost_slow1", Frost1},
      {"icons/frost_slow2", Frost2},
      {"icons/frost_slow3", Frost3},
      {"icons/quake", Quake},
      {"icons/land_mine", LandMine},
      {"icons/war_drum", WarDrum},
      {"icons/crystal_extractor", CrystalExtractor},
      {"icons/stone_wall", StoneWall},
      {"icons/sniper_nest", SniperNest},
      {"icons/repeater_crossbow", Repeater},
      {"icons/ability_thunderstorm", AbilityThunderstorm},
      {"icons/ability_frost_nova", AbilityFrostNova},
      {"icons/ability_smite", AbilitySmite},
      {"icons/ability_repair", AbilityRepair},
      {"icons/ability_overclock", AbilityOverclock},
      {"icons/ability_cataclysm", AbilityCataclysm},
      {"icons/ability_signal_flare", AbilitySignalFlare},
      {"icons/ability_meteor", AbilityMeteor},
      {"icons/ability_blizzard", AbilityBlizzard},
      {"icons/perk_1", Perk1},
      {"icons/perk_2", Perk2},
      {"icons/perk_3", Perk3},
      {"icons/perk_4", Perk4},
      {"icons/perk_5", Perk5},
      {"icons/perk_6", Perk6},
      {"icons/perk_7", Perk7},
      {"icons/perk_8", Perk8},
      {"icons/perk_9", Perk9},
      {"icons/perk_10", Perk10},
      {"icons/perk_11", Perk11},
      {"icons/perk_12", Perk12},
      {"icons/perk_13", Perk13},
      {"icons/perk_14", Perk14},
      {"icons/perk_15", Perk15},
      {"icons/perk_16", Perk16},
      {"icons/perk_17", Perk17},
      {"icons/perk_18", Perk18},
      {"icons/perk_19", Perk19},
      {"icons/perk_20", Perk20},
      {"icons/perk_21", Perk21},
      {"icons/perk_22", Perk22},
      {"icons/perk_23", Perk23},
      {"icons/perk_24", Perk24},
      {"icons/perk_25", Perk25},
      {"icons/perk_26", Perk26},
      {"icons/perk_27", Perk27},
      {"icons/perk_28", Perk28},
      {"icons/perk_29", Perk29},
      {"icons/perk_30", Perk30},
      {"icons/star", RatingStar},
      {"icons/skull", Skull},
      {"icons/hint_arrow", HintArrow},
      {"icons/grunt", Grunt},
      {"icons/scorpion", Scorpion},
      {"icons/iron_golem", IronGolem},
      {"icons/bat", Bat},
      {"icons/shield_bearer", ShieldBearer},
      {"icons/shaman", Shaman},
      {"icons/golden_beetle", GoldenBeetle},
      {"icons/brood_mother", BroodMother},
      {"icons/spiderling", Spiderling},
      {"icons/siege_ogre", SiegeOgre},
      {"icons/wisp", Wisp},
      {"icons/dread_titan", DreadTitan},
      {"tiles/terrace", TerraceTile},
      {"tiles/water", WaterTile},
      {"icons/lock", Lock},
      {"icons/sound_on", SoundOn},
      {"icons/sound_off", SoundOff},
      {"icons/home", Home},
      {"icons/hammer", Hammer},
      {"icons/map_node", MapNode},
      {"icons/map_tree", MapTree},
      {"icons/map_hill", MapHill},
      {"icons/map_castle", MapCastle},
      {"tiles/map_ground", MapGround},
      {"tiles/clouds", CloudTile},
      {"tiles/waterfall", WaterfallSheet},
      {"tiles/menu_vignette", MenuVignette},
  };
  return all;
}

}  // namespace vorn::icons
