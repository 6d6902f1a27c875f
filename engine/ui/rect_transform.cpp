/*
 * Converts between two records of an element's place: the anchored position held here and the
 * local position held by the Transform. Sync and SyncUnder decide which one is current by
 * comparing the Transform with applied_, the value last written, and ApplyUnder then writes the
 * result back. Setters of anchors, pivot and size sync first, so that a direct Transform move is
 * taken in before the geometry changes. World queries sync the chain of parent rectangles first.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/scene/game_object.h"

namespace eng {

std::span<const char* const> EnumNames(TextAnchor*) {
  static const char* const n[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  return n;
}

// Enumerators run in rows of three, so the remainder is the column and the quotient the row.
// MiddleRight is 5: 5 % 3 * 0.5 = 1 here, 5 / 3 * 0.5 = 0.5 below. Reordering TextAnchor breaks
// both.
float HorizontalAlignment(TextAnchor a) {
  return static_cast<int>(a) % 3 * 0.5f;
}
float VerticalAlignmentFromTop(TextAnchor a) {
  return static_cast<int>(a) / 3 * 0.5f;
}

RectTransform* RectTransform::Of(GameObject* go) {
  if (!go) return nullptr;
  if (auto* r = go->GetComponent<RectTransform>()) return r;
  return go->AddComponent<RectTransform>();
}

void RectTransform::VisitFields(FieldVisitor& v) {
  v("anchorMin", anchorMin_)("anchorMax", anchorMax_)("pivot", pivot_)("anchoredPosition", anchoredPosition_)(
      "sizeDelta", sizeDelta_);
}

// Looks at the direct parent only: a plain object in between ends the chain.
RectTransform* RectTransform::parentRect() const {
  Transform* p = transform() ? transform()->parent() : nullptr;
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::size() const {
  // Point anchors: the parent's size does not count, so skip the walk up (overlay parts and
  // their stretched children would otherwise climb to the canvas for every query).
  if (anchorMin_ == anchorMax_) return sizeDelta_;
  // With anchors 0 to 1 in a parent 800 wide, a sizeDelta of -20 gives 780.
  const RectTransform* p = parentRect();
  const Vec2 parentSize = p ? p->size() : Vec2(0, 0);
  return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  return Rect{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference(const RectTransform* parent) const {
  return AnchorReference(parent->rect());
}

// The result is in the parent's local space. For a parent spanning -400 to 400, anchors 0.25 to
// 0.75 and pivot 0, x is -400 + 800 * 0.25 = -200.
Vec2 RectTransform::AnchorReference(const Rect& pr) const {
  return pr.min() + pr.size() * glm::mix(anchorMin_, anchorMax_, pivot_);
}

namespace {
Rect RectOfSize(Vec2 pivot, Vec2 s) {
  return Rect{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}
}  // namespace

void RectTransform::Sync() {
  const RectTransform* p = parentRect();
  SyncUnder(p, p ? p->size() : Vec2(0, 0));
}

void RectTransform::SyncUnder(const RectTransform* p, Vec2 parentSize) {
  Transform* t = transform();
  if (!t) return;
  const Vec2 local(t->localPosition());
  if (!p) {
    anchoredPosition_ = local;
  } else if (hasApplied_ && local != applied_) {
    anchoredPosition_ = local - AnchorReference(RectOfSize(p->pivot_, parentSize));
  }
  ApplyUnder(p, parentSize);
}

void RectTransform::Apply() {
  const RectTransform* p = parentRect();
  ApplyUnder(p, p ? p->size() : Vec2(0, 0));
}

// anchoredPosition_ is the truth: write the local position from it.
void RectTransform::ApplyUnder(const RectTransform* p, Vec2 parentSize) {
  Transform* t = transform();
  if (!t) return;
  const Vec3 lp = t->localPosition();
  const Vec2 want =
      p ? AnchorReference(RectOfSize(p->pivot_, parentSize)) + anchoredPosition_ : anchoredPosition_;
  // Keeps z, which the layout does not own, and leaves an unchanged Transform alone.
  if (want != Vec2(lp)) t->SetLocalPosition(Vec3(want, lp.z));
  applied_ = want;
  hasApplied_ = true;
}

bool RectTransform::MovedByCode() const {
  const Transform* t = transform();
  return t && hasApplied_ && Vec2(t->localPosition()) != applied_;
}

void RectTransform::SyncUp() {
  std::vector<RectTransform*> chain;
  for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

void RectTransform::SetAnchorMin(Vec2 a) {
  SetAnchors(a, anchorMax_);
}
void RectTransform::SetAnchorMax(Vec2 a) {
  SetAnchors(anchorMin_, a);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Without this, Apply would overwrite a position that code had set on the Transform.
  Sync();
  if (min != anchorMin_ || max != anchorMax_) ++changes_;
  anchorMin_ = min;
  anchorMax_ = max;
  Apply();
}

void RectTransform::SetPivot(Vec2 p) {
  Sync();
  if (p != pivot_) ++changes_;
  pivot_ = p;
  Apply();
}

void RectTransform::SetSizeDelta(Vec2 s) {
  Sync();
  if (s != sizeDelta_) ++changes_;
  sizeDelta_ = s;
  Apply();
}

Vec2 RectTransform::anchoredPosition() {
  Sync();
  return anchoredPosition_;
}

// No Sync here, since the new value replaces a direct move anyway.
void RectTransform::SetAnchoredPosition(Vec2 p) {
  if (p != anchoredPosition_) ++changes_;
  anchoredPosition_ = p;
  Apply();
}

void RectTransform::SetSize(Vec2 s) {
  // Adding the difference avoids needing the parent's size: at size 780 with sizeDelta -20, asking
  // for 700 gives -100.
  SetSizeDelta(sizeDelta_ + (s - size()));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  Vec2 d = sizeDelta_;
  const int i = axis == Axis::Horizontal ? 0 : 1;
  d[i] += s - size()[i];
  SetSizeDelta(d);
}

Vec3 RectTransform::localPosition() {
  Sync();
  return transform()->localPosition();
}

void RectTransform::SetLocalPosition(const Vec3& p) {
  // Makes sure applied_ is set, so the second Sync sees the new position as a move and does not
  // overwrite it.
  Sync();
  transform()->SetLocalPosition(p);
  Sync();
}

Vec3 RectTransform::position() {
  SyncUp();
  return transform()->position();
}

void RectTransform::SetPosition(const Vec3& p) {
  // Ancestors must be in place before a world position is turned into a local one.
  SyncUp();
  transform()->SetPosition(p);
  Sync();
}

Vec3 RectTransform::localScale() const {
  return transform()->localScale();
}
void RectTransform::SetLocalScale(const Vec3& s) {
  transform()->SetLocalScale(s);
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vec3(r.x, r.y, 0), Vec3(r.x, r.y + r.height, 0), Vec3(r.x + r.width, r.y + r.height, 0),
          Vec3(r.x + r.width, r.y, 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() {
  SyncUp();
  std::array<Vec3, 4> c = GetLocalCorners();
  for (Vec3& p : c) p = transform()->TransformPoint(p);
  return c;
}

Vec2 RectTransform::WorldToLocal(const Vec3& world) {
  SyncUp();
  const Vec3 l = transform()->InverseTransformPoint(world);
  return Vec2(l.x, l.y);
}

}  // namespace eng
