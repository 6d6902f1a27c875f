#pragma once
// Position, rotation and scale in a parent/child hierarchy. World values are cached and
// recomputed on demand: a change marks only this transform; a child sees that its parent's
// world changed by the parent's stamp when it is read, so moving an object costs the same
// however many children it has. Moves are reported to the physics world for every
// transform below that carries colliders.

#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace eng {

class Collider;

enum class Space { World, Self };

class Transform final : public Component {
  ENG_COMPONENT(Transform)

 public:
  Transform() = default;
  Transform(const Transform& o);
  ~Transform() override;

  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world pose; otherwise the local values are kept.
  void SetParent(Transform* p, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or nullptr.
  Transform* Find(std::string_view name) const;
  // Counts the changes below this transform that can make a path of child names find another
  // transform: an object leaving its parent (destruction included), a child renamed,
  // siblings reordered. A new child is added last, so it only finds paths that found nothing
  // before.
  std::uint32_t subtreeVersion() const { return subtreeVersion_; }
  // Counts a change of this transform's children for it and every ancestor.
  void NoteSubtreeChange();
  bool IsChildOf(const Transform* p) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::Euler(e)); }

  Vec3 position() const;
  Quat rotation() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(math::Euler(e)); }
  // Product of the local scales up to the root.
  Vec3 lossyScale() const;
  // The world matrix, rotation and scale from one walk of the ancestors (callers that need
  // more than one of them, like the colliders' shapes, ask once).
  struct WorldPose {
    const Mat4& matrix;
    const Quat& rotation;
    const Vec3& scale;
  };
  WorldPose worldPose() const {
    Recompute();
    return {world_, worldRotation_, worldScale_};
  }

  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  // Rotation only; not scaled.
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  // Rotation and scale.
  Vec3 TransformVector(const Vec3& v) const;

  void Translate(const Vec3& d, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

  // Physics hook: called for a transform flagged notifyMoves when its world pose changes,
  // once until the pose is read again.
  static void (*movedHook)(Transform*);
  bool notifyMoves() const { return notifyMoves_; }
  void SetNotifyMoves(bool on);

 private:
  friend class GameObject;
  friend class Scene;
  friend class PhysicsWorld;
  void MarkDirty();
  void ReportMove();
  void Recompute() const;
  void RecomputeSelf() const;
  void DetachFromParent();
  void AddNotifyingBelow(int delta);

  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable Mat4 world_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  mutable bool dirty_ = true;              // the local values changed since world_ was computed
  mutable bool moveReported_ = false;      // movedHook called since world_ was computed
  mutable std::uint64_t stamp_ = 0;        // unique to each computation of world_
  mutable std::uint64_t parentStamp_ = 0;  // the parent's stamp_ world_ was computed from
  bool notifyMoves_ = false;
  Collider* colliders_ = nullptr;  // the physics world's list of colliders following this transform
  int notifyingBelow_ = 0;         // transforms flagged notifyMoves in the subtree under this one
  std::uint32_t subtreeVersion_ = 0;
  static inline std::uint64_t lastStamp_ = 0;
};

}  // namespace eng
