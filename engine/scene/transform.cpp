/*
 * Keeps local values as the source of truth and derives the world matrix, rotation and scale from
 * them when read. Setters store a local value and call MarkDirty; readers go through Recompute,
 * which refreshes stale transforms from the root down. World-space setters first convert into the
 * parent's space. Separately, notifyingBelow_ counts the flagged transforms in each subtree so
 * that ReportMove descends only where someone listens; every change of flag or parent has to keep
 * these counts right.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace eng {

void (*Transform::movedHook)(Transform*) = nullptr;

// Copies the local values only. Parent, children, stamps and the notify flag start at their
// defaults, so the copy is detached and dirty.
Transform::Transform(const Transform& o)
    : Component(o),
      localPosition_(o.localPosition_),
      localRotation_(o.localRotation_),
      localScale_(o.localScale_) {}

Transform::~Transform() = default;

void Transform::MarkDirty() {
  dirty_ = true;
  ReportMove();
}

void Transform::ReportMove() {
  // RecomputeSelf clears moveReported_, so ten moves with no read between them call the hook once.
  if (notifyMoves_ && !moveReported_ && movedHook) {
    moveReported_ = true;
    movedHook(this);
  }
  if (notifyingBelow_ == 0) return;
  for (Transform* c : children_)
    if (c->notifyMoves_ || c->notifyingBelow_ > 0) c->ReportMove();
}

void Transform::SetNotifyMoves(bool on) {
  if (on == notifyMoves_) return;
  notifyMoves_ = on;
  // A transform's own flag isn't part of its own count, so the update starts at the parent.
  if (parent_) parent_->AddNotifyingBelow(on ? 1 : -1);
}

void Transform::AddNotifyingBelow(int delta) {
  for (Transform* t = this; t; t = t->parent_) t->notifyingBelow_ += delta;
}

// Ancestors first, by a walk rather than a recursion: a deep hierarchy must not run the stack
// out. Most chains are short and fit the array on the stack.
void Transform::Recompute() const {
  constexpr std::size_t kNear = 32;
  const Transform* near[kNear];
  std::vector<const Transform*> far;  // ancestors past the first kNear, nearest first
  std::size_t n = 0;
  for (const Transform* t = this; t; t = t->parent_) {
    if (n < kNear) {
      near[n++] = t;
    } else {
      far.push_back(t);
    }
  }
  // far holds the topmost ancestors, the root last, so it's read backwards and before near. In a
  // chain of 40, far has 8.
  for (auto it = far.rbegin(); it != far.rend(); ++it) (*it)->RecomputeSelf();
  while (n > 0) near[--n]->RecomputeSelf();
}

// The parent is up to date.
void Transform::RecomputeSelf() const {
  if (parent_) {
    // Stamps come from one counter shared by all transforms, so no two computations have the same
    // one. If the parent's stamp went from 7 to 12, a child still holding 7 recomputes although
    // its own values didn't change.
    if (!dirty_ && parentStamp_ == parent_->stamp_) return;
  } else if (!dirty_) {
    return;
  }
  // Works on a point from right to left: scale, then rotate, then move.
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1), localScale_);
  if (parent_) {
    world_ = parent_->world_ * local;
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    // Plain product per axis. With a rotated child under an unevenly scaled parent, world_ also
    // holds a shear that this value can't express.
    worldScale_ = parent_->worldScale_ * localScale_;
    parentStamp_ = parent_->stamp_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    parentStamp_ = 0;
  }
  stamp_ = ++lastStamp_;
  dirty_ = false;
  moveReported_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
  Recompute();
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
  // Column 3 of the matrix is the translation.
  return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
  Recompute();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  Recompute();
  return worldScale_;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  // Normalized so that rounding in repeated Rotate calls doesn't build up into a scaling
  // quaternion.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent times local, so the local one is the parent's inverse times the world
  // one.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetRotation(q);
  SetPosition(p);
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(worldToLocalMatrix() * Vec4(p, 1));
}
Vec3 Transform::TransformVector(const Vec3& v) const {
  return Vec3(localToWorldMatrix() * Vec4(v, 0));
}

void Transform::Translate(const Vec3& d, Space space) {
  // TransformDirection leaves scale out: (0, 0, 1) in Self space is one world unit forward,
  // however large the object is.
  SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vec3& e, Space space) {
  const Quat q = math::Euler(e);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  const Quat q = math::AngleAxis(degrees, axis);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  const Vec3 d = target - position();
  // A target at our own position gives no direction, so the rotation is kept.
  if (glm::length(d) < 1e-9f) return;
  SetRotation(math::LookRotation(d, up));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<std::size_t>(i)] : nullptr;
}

Transform* Transform::Find(std::string_view n) const {
  for (Transform* c : children_)
    if (c->gameObject()->name() == n) return c;
  return nullptr;
}

bool Transform::IsChildOf(const Transform* p) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == p) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  const auto& roots = gameObject()->scene()->roots();
  auto it = std::find(roots.begin(), roots.end(), gameObject());
  return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

template <class V, class T>
static void MoveTo(V& list, T item, int index) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  list.erase(it);
  const int n = static_cast<int>(list.size());
  // The index counts in the list without the item: moving A to 1 in [A, B, C] gives [B, A, C].
  // Clamping lets SetAsLastSibling pass a huge index.
  index = std::clamp(index, 0, n);
  list.insert(list.begin() + index, item);
}

void Transform::NoteSubtreeChange() {
  for (Transform* t = this; t; t = t->parent_) ++t->subtreeVersion_;
}

void Transform::SetSiblingIndex(int i) {
  if (parent_) {
    parent_->NoteSubtreeChange();
    MoveTo(parent_->children_, this, i);
  } else {
    MoveTo(gameObject()->scene()->roots_, gameObject(), i);
  }
}

// An item is listed once: stop at it and close the gap with one block move. A pool's object
// has thousands of children, and a wave of returns must not walk and shift them one by one.
template <class V, class T>
static void EraseFirst(V& list, T item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

void Transform::DetachFromParent() {
  if (parent_) {
    // The whole subtree leaves, so the ancestors lose its count plus this transform's own flag.
    // This must come before parent_ is cleared, since the walk starts there.
    const int notifying = notifyingBelow_ + (notifyMoves_ ? 1 : 0);
    if (notifying) parent_->AddNotifyingBelow(-notifying);
    parent_->NoteSubtreeChange();
    EraseFirst(parent_->children_, this);
    parent_ = nullptr;
  } else if (gameObject() && gameObject()->scene()) {
    EraseFirst(gameObject()->scene()->roots_, gameObject());
  }
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  if (p && p->IsChildOf(this)) return;  // would make a cycle
  // The world pose has to be read while the old parent is still linked.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  DetachFromParent();
  parent_ = p;
  if (p) {
    p->children_.push_back(this);
    const int notifying = notifyingBelow_ + (notifyMoves_ ? 1 : 0);
    if (notifying) p->AddNotifyingBelow(notifying);
  } else {
    gameObject()->scene()->roots_.push_back(gameObject());
  }
  if (worldPositionStays) {
    if (p) {
      localPosition_ = p->InverseTransformPoint(wp);
      localRotation_ = glm::normalize(glm::inverse(p->rotation()) * wr);
      const Vec3 ps = p->lossyScale();
      // World scale 6 under a parent scale of 2 gives local 3. An axis the parent flattens to 0
      // gets 0 instead of a division by zero.
      localScale_ =
          Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  // Needed even when the local values are kept, because the same values under another parent give
  // another world pose.
  MarkDirty();
  // Active state follows the new parent; a root counts as having an active one.
  gameObject()->RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

}  // namespace eng
