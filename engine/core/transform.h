#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hl {

class GameObject;

// Collects the objects whose transforms changed (pose or parent), each once until drained,
// for a cache of world poses such as the physics grid.
struct TransformJournal {
  std::vector<ObjectId> changed;
  std::uint64_t epoch = 1;

  // Hands over the changes so far and starts a fresh list.
  void Drain(std::vector<ObjectId>& out) {
    out.clear();
    out.swap(changed);
    ++epoch;
  }
};

// Position, rotation and scale of an object relative to its parent, and the hierarchy.
// Every object has exactly one; it lives and dies with its object.
class Transform {
 public:
  // A new transform is newer than anything worked out before it.
  explicit Transform(GameObject& owner) : owner_(&owner) { Stamp(); }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    if (!Accepts(IsFinite(p), "position")) return;
    localPosition_ = p;
    Touch();
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    const Quat unit = glm::normalize(q);
    if (!Accepts(IsFinite(unit), "rotation")) return;
    localRotation_ = unit;
    RotationChanged();
    Touch();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    if (!Accepts(IsFinite(s), "scale")) return;
    localScale_ = s;
    ScaleChanged();
    Touch();
  }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) {
    const Quat rotation = QuatFromEuler(degrees);
    if (!Accepts(IsFinite(rotation), "rotation")) return;
    localRotation_ = rotation;
    RotationChanged();
    Touch();
  }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * axis::kForward; }
  Vec3 right() const { return rotation() * axis::kRight; }
  Vec3 up() const { return rotation() * axis::kUp; }
  void SetForward(Vec3 direction) { SetRotation(LookRotation(direction)); }
  void LookAt(Vec3 worldPoint, Vec3 worldUp = axis::kUp);
  void Translate(Vec3 worldOffset) { SetPosition(position() + worldOffset); }
  void Rotate(Vec3 localEulerDegrees) { SetLocalRotation(localRotation_ * QuatFromEuler(localEulerDegrees)); }

  // Every change of a pose or a parent takes the next count of one counter, so what was worked
  // out from this transform's world pose at ChangeCount() still holds while UnchangedSince it.
  static std::uint64_t ChangeCount() { return changes_; }
  bool UnchangedSince(std::uint64_t count) const {
    for (const Transform* t = this; t; t = t->parent_) {
      if (t->changedAt_ > count) return false;
    }
    return true;
  }

  // Changes of this transform are entered in `journal` from now on; one journal per transform.
  void SetJournal(TransformJournal* journal) { journal_ = journal; }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

  Transform* parent() const { return parent_; }
  // Keeps the world position, rotation and scale unless told otherwise. Refuses cycles, and
  // a parent in another scene (with a log line): each scene deletes only its own objects.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // A child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  Transform* root();
  bool IsChildOf(const Transform& ancestor) const;
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);

 private:
  friend class Scene;
  void DetachFromParent();
  void Touch();
  // A pose that is not a number would stay for good and spread to every child; such a write is
  // ignored, said once per transform.
  bool Accepts(bool finite, const char* what) { return finite || Refuse(what); }
  bool Refuse(const char* what);
  // The world rotation and scale are kept until this transform or one above it changes; a
  // stale transform has only stale ones below it, so marking stops where they already are.
  void RotationChanged();
  void ScaleChanged();
  void MarkRotationStale();
  void MarkScaleStale();
  void Stamp() { changedAt_ = ++changes_; }

  GameObject* owner_;
  Vec3 localPosition_{0.f};
  Quat localRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 localScale_{1.f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  TransformJournal* journal_ = nullptr;
  std::uint64_t journalEpoch_ = 0;
  mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
  mutable Vec3 worldScale_{1.f};
  mutable bool rotationStale_ = true;
  mutable bool scaleStale_ = true;
  bool refusalSaid_ = false;
  static inline std::uint64_t changes_ = 1;
  std::uint64_t changedAt_ = 0;
  // The world position, the last point put through TransformPoint and the world matrix, with
  // the counts they were worked out at (0: never); the same numbers in give the same bits out.
  mutable Vec3 worldPosition_{0.f};
  mutable std::uint64_t positionAt_ = 0;
  mutable Vec3 pointIn_{0.f};
  mutable Vec3 pointOut_{0.f};
  mutable std::uint64_t pointAt_ = 0;
  mutable Mat4 worldMatrix_{1.f};
  mutable std::uint64_t matrixAt_ = 0;
};

}  // namespace hl
