/*
 * Sizes, lays out and hit tests screen overlays. A root canvas takes its rectangle from the screen
 * size, then a layout pass walks the flattened node list parents first. Raycasts walk the same
 * list to gather candidates and test them from the top down. The layout pass records the versions
 * and screen size it ended with, so a refresh can skip canvases where nothing changed. Raycasts do
 * not run the layout themselves, so a refresh has to come before them.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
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
// Grows with every enabling, so a canvas enabled again moves above its equals in sortingOrder.
std::uint64_t g_nextSeq = 0;

}  // namespace

// Only the settings are copied. The tree and scratch lists point at the source's objects, and the
// default layout key makes the copy lay out in full at first.
Canvas::Canvas(const Canvas& o)
    : Component(o),
      sortingOrder(o.sortingOrder),
      referenceWidth(o.referenceWidth),
      worldScale(o.worldScale) {}

Canvas::~Canvas() {
  std::erase(Enabled(), this);
}

// A reference of 1366 gives 0.5 on a screen 2732 wide and 2 on one 683 wide.
float Canvas::ScaleFactorFor(int screenWidth, float reference) {
  return screenWidth > 0 ? reference / static_cast<float>(screenWidth) : 1.0f;
}

float Canvas::GetScaleFactor() const {
  return ScaleFactorFor(Input::screenWidth(), referenceWidth);
}

// The width comes out as the reference width and the height follows the aspect ratio: 1920 x 1080
// gives 1366 x 768.375.
Vec2 Canvas::canvasSize() const {
  const float s = GetScaleFactor();
  return Vec2(static_cast<float>(Input::screenWidth()) * s, static_cast<float>(Input::screenHeight()) * s);
}

Canvas* Canvas::RootCanvasOf(const GameObject* go) {
  Canvas* found = nullptr;
  // Each canvas met on the way up replaces the last, so the outermost one remains.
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
  enableSeq_ = ++g_nextSeq;
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Canvas::OnDisable() {
  std::erase(Enabled(), this);
}

void Canvas::LateUpdate() {
  if (isRootCanvas() && NeedsLayout()) LayOut();
}

void Canvas::SyncRoot() const {
  if (!isRootCanvas()) return;
  RectTransform* r = rect();
  const Vec2 size = canvasSize();
  // Runs at every layout check, so values are written only when they differ. A needless write
  // could pass for a change and call for another layout.
  if (r->sizeDelta() != size) r->SetSizeDelta(size);
  const Vec3 scale(worldScale);
  if (transform()->localScale() != scale) transform()->SetLocalScale(scale);
}

void Canvas::UpdateCanvas() {
  if (!isRootCanvas()) return;
  LayOut();
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : ActiveCanvases()) c->UpdateCanvas();
}

void Canvas::RefreshCanvases() {
  for (Canvas* c : ActiveCanvases())
    if (c->NeedsLayout()) c->LayOut();
}

bool Canvas::NeedsLayout() const {
  SyncRoot();  // a new screen size or reference width shows as a RectTransform change
  // The key is compared first because hidden_ holds node indices, which mean nothing once the
  // hierarchy has changed.
  if (uncached || !(laidOut_ == CurrentKey())) return true;
  for (const RectTransform* r : tree_.placed)
    if (r->MovedByCode()) return true;
  // A group's alpha is a plain field that leaves the key untouched, so it is read live here.
  for (int i : hidden_)
    if (tree_.EffectOf(tree_.nodes[i]).alpha > 0) return true;
  return false;
}

Canvas::LayoutKey Canvas::CurrentKey() const {
  return LayoutKey{GameObject::structureVersion(), RectTransform::changeVersion(),
                   transform()->subtreeVersion(), Input::screenWidth(), Input::screenHeight()};
}

// Parents first, so each element is placed against its parent's final rectangle (a layout
// group only moves and sizes its children) and its own size is handed down in sizes_.
void Canvas::LayOut() {
  SyncRoot();
  const CanvasTree& tree = Tree();
  const RectTransform* above = rect()->parentRect();
  const Vec2 aboveSize = above ? above->size() : Vec2(0, 0);
  const Transform* parent = transform()->parent();
  // Groups above the canvas are not in its tree, so their opacity is worked out here and passed
  // in.
  const float aboveAlpha = parent ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.0f;
  sizes_.resize(tree.nodes.size());
  hidden_.clear();
  auto place = [&](int i, float) {
    const CanvasTree::Node& n = tree.nodes[i];
    const RectTransform* parentRect = n.parent < 0 ? above : tree.nodes[n.parent].rect;
    const Vec2 parentSize = n.parent < 0 ? aboveSize : sizes_[n.parent];
    if (n.rect) n.rect->SyncUnder(parentRect, parentSize);
    // Runs before the children are visited, so they are placed with the sizes their layout group
    // gave them.
    for (int k = n.firstLayout; k < n.firstLayout + n.layoutCount; ++k) tree.layouts[k]->SetLayout();
    // A node without a RectTransform hands down a zero size to its children.
    sizes_[i] = n.rect ? n.rect->SizeIn(parentSize) : Vec2(0, 0);
  };
  tree.ForEachVisible(aboveAlpha, alphas_, place, [&](int i) { hidden_.push_back(i); });
  // Taken last, so the changes this pass made itself do not ask for another layout.
  laidOut_ = CurrentKey();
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

const CanvasTree& Canvas::Tree() const {
  if (uncached || tree_.Stale(transform())) tree_.Build(transform());
  return tree_;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  return Tree().graphics;
}

Graphic* Canvas::RaycastTop(Vec2 screen) const {
  return Raycast(screen, nullptr);
}

void Canvas::RaycastAll(Vec2 screen, std::vector<Graphic*>& out) const {
  Raycast(screen, &out);
}

// With `all` null the search ends at the first hit. Otherwise hits are appended without clearing
// the list, which lets the event system join several canvases.
Graphic* Canvas::Raycast(Vec2 screen, std::vector<Graphic*>* all) const {
  const CanvasTree& tree = Tree();
  const Vec3 world = ScreenToWorldPoint(screen);
  const Transform* parent = transform()->parent();
  const float aboveAlpha = parent ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.0f;
  const bool aboveBlocks = !parent || CanvasGroup::BlocksRaycasts(parent->gameObject());
  // Forward, to carry the groups down; then the candidates from the top.
  std::vector<Graphic*>& candidates = candidates_;
  std::vector<char>& blocks = blocks_;
  candidates.clear();
  blocks.resize(tree.nodes.size());
  tree.ForEachVisible(aboveAlpha, alphas_, [&](int i, float alpha) {
    const CanvasTree::Node& n = tree.nodes[i];
    const CanvasTree::GroupEffect e = tree.EffectOf(n);
    // A parent's entry is always written before its children read it. A group that ignores its
    // parents can block again below one that does not.
    blocks[i] = e.blocks && (e.ignoreParents || (n.parent < 0 ? aboveBlocks : blocks[n.parent] != 0));
    // Leaves only after blocks[i] is stored, since children still need it. A node at opacity 0
    // gets here when a group below it might ignore its parents.
    if (!blocks[i] || alpha <= 0) return;
    for (int k = n.firstGraphic; k < n.firstGraphic + n.graphicCount; ++k)
      if (tree.graphics[k]->raycastTarget) candidates.push_back(tree.graphics[k]);
  });
  Graphic* top = nullptr;
  for (auto g = candidates.rbegin(); g != candidates.rend(); ++g) {
    RectTransform* rt = (*g)->rectTransform();
    // Tested in the element's own space, so rotation and scale are accounted for.
    if (!rt->rect().Contains(Vec2(rt->transform()->InverseTransformPoint(world)))) continue;
    if (!top) top = *g;
    if (!all) break;
    all->push_back(*g);
  }
  return top;
}

Vec3 Canvas::ScreenToWorldPoint(Vec2 screen) const {
  SyncRoot();
  rect()->SyncUp();
  const Rect r = rect()->rect();
  // With a centred pivot on a screen 1920 wide, r.min().x is -683, so pixel 960 lands at -683 +
  // 683 = 0.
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
  // The factors apply from right to left: world to canvas local, shift by the rectangle's minimum,
  // then scale to pixels. Local x 0 becomes 683, then pixel 960.
  Mat4 m = glm::scale(Mat4(1), Vec3(pixelsPerUnit, pixelsPerUnit, 1));
  m = glm::translate(m, Vec3(-r.min(), 0));
  return m * transform()->worldToLocalMatrix();
}

}  // namespace eng
