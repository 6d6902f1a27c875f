/*
 * Lays out screen overlays and converts between screen pixels and world space. Canvases sit in a
 * static list while enabled, which ActiveCanvases filters down to roots and sorts. In LateUpdate a
 * root sets its own size and scale, then LayoutSubtree walks down from it, through nested canvases
 * too. The point conversions repeat SyncRoot first, so they follow the current screen size even
 * before the next layout.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {
// Enabled canvases (root or not) in the order they were enabled.
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> v;
  return v;
}
std::uint64_t g_nextSeq = 0;

// Parents first: `parent` is the RectTransform of t's parent (or nullptr) and `parentSize` its
// size, both final once the parent and its layout groups are done (a group only moves and
// sizes its children), so each element is placed without looking up its ancestors again.
void LayoutSubtree(Transform* t, const RectTransform* parent, Vec2 parentSize) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  auto* rt = go->GetComponent<RectTransform>();
  // The element is placed before its groups run, and the groups run before the recursion, because
  // they change the child rectangles that the recursion then reads.
  if (rt) rt->SyncUnder(parent, parentSize);
  for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
    if (g->enabled()) g->SetLayout();
  // Below an object without a RectTransform, children get a null parent and zero size, not the
  // measures of a higher ancestor.
  const Vec2 size = rt ? rt->SizeIn(parentSize) : Vec2(0, 0);
  for (Transform* c : t->children()) LayoutSubtree(c, rt, size);
}

void CollectGraphics(const Transform* t, std::vector<Graphic*>& out) {
  const GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  for (Graphic* g : go->GetComponents<Graphic>())
    if (g->enabled()) out.push_back(g);
  for (const Transform* c : t->children()) CollectGraphics(c, out);
}
}  // namespace

// enableSeq_ is not copied: the copy gets its number and its place in the list from its own
// OnEnable.
Canvas::Canvas(const Canvas& o)
    : Component(o),
      sortingOrder(o.sortingOrder),
      referenceWidth(o.referenceWidth),
      worldScale(o.worldScale) {}

Canvas::~Canvas() {
  // The list holds raw pointers, so a destroyed canvas must not stay in it.
  std::erase(Enabled(), this);
}

float Canvas::ScaleFactorFor(int screenWidth, float reference) {
  // With reference 1366, a screen 2732 wide gives 0.5, so 2732 x 1536 pixels make a canvas of 1366
  // x 768 units.
  return screenWidth > 0 ? reference / static_cast<float>(screenWidth) : 1.0f;
}

float Canvas::GetScaleFactor() const {
  return ScaleFactorFor(Input::screenWidth(), referenceWidth);
}

Vec2 Canvas::canvasSize() const {
  const float s = GetScaleFactor();
  return Vec2(static_cast<float>(Input::screenWidth()) * s, static_cast<float>(Input::screenHeight()) * s);
}

Canvas* Canvas::RootCanvasOf(const GameObject* go) {
  Canvas* found = nullptr;
  // The walk goes on to the top, so the last canvas found is the outermost; enabled() is not
  // checked here.
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

bool Canvas::isRootCanvas() const {
  return RootCanvasOf(gameObject()) == this;
}
Canvas* Canvas::rootCanvas() const {
  return RootCanvasOf(gameObject());
}

RectTransform* Canvas::rect() const {
  return RectTransform::Of(gameObject());
}

void Canvas::Awake() {
  rect();
}

void Canvas::OnEnable() {
  // Enabling again takes a new number, which puts the canvas in front of others with the same
  // sortingOrder.
  enableSeq_ = ++g_nextSeq;
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Canvas::OnDisable() {
  std::erase(Enabled(), this);
}

void Canvas::LateUpdate() {
  if (isRootCanvas()) UpdateCanvas();
}

void Canvas::SyncRoot() const {
  if (!isRootCanvas()) return;
  RectTransform* r = rect();
  const Vec2 size = canvasSize();
  if (r->sizeDelta() != size) r->SetSizeDelta(size);
  const Vec3 scale(worldScale);
  if (transform()->localScale() != scale) transform()->SetLocalScale(scale);
}

void Canvas::UpdateCanvas() {
  if (!isRootCanvas()) return;
  SyncRoot();
  const RectTransform* parent = rect()->parentRect();
  LayoutSubtree(transform(), parent, parent ? parent->size() : Vec2(0, 0));
}

void Canvas::ForceUpdateCanvases() {
  // ActiveCanvases returns a separate vector, so a canvas enabled or disabled during layout does
  // not disturb this loop.
  for (Canvas* c : ActiveCanvases()) c->UpdateCanvas();
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : Enabled())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSeq_ < b->enableSeq_;
  });
  return out;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  CollectGraphics(transform(), out);
  return out;
}

Vec3 Canvas::ScreenToWorldPoint(Vec2 screen) const {
  SyncRoot();
  rect()->SyncUp();
  const Rect r = rect()->rect();
  // On a 2732 x 1536 screen with a centred pivot, r.min() is (-683, -384); pixel (1366, 768) adds
  // (683, 384) and lands on the pivot.
  const Vec2 local = r.min() + screen * GetScaleFactor();
  return transform()->TransformPoint(Vec3(local, 0));
}

Vec2 Canvas::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 p = WorldToScreenMatrix() * Vec4(world, 1);
  return Vec2(p.x, p.y);
}

Mat4 Canvas::WorldToScreenMatrix() const {
  SyncRoot();
  rect()->SyncUp();
  const Rect r = rect()->rect();
  const float pixelsPerUnit = 1.0f / GetScaleFactor();
  // The product applies right to left: world to canvas-local, then a shift that puts the
  // bottom-left corner at the origin, then units to pixels. This inverts ScreenToWorldPoint, so
  // both must change together.
  Mat4 m = glm::scale(Mat4(1), Vec3(pixelsPerUnit, pixelsPerUnit, 1));
  m = glm::translate(m, Vec3(-r.min(), 0));
  return m * transform()->worldToLocalMatrix();
}

}  // namespace eng
