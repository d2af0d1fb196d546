/*
 * The local pose and the parent link are the truth here; world values are worked out when asked
 * for and cached in two ways. World rotation and scale carry stale flags that a change pushes down
 * to the children. World position, matrix and the last transformed point carry the change count
 * they were made at, checked by walking up the parents. Setters check the value, store it, mark
 * what went stale, and end in Touch, which also feeds the journal.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/log/debug.h"

namespace hl {

// Enters the owner once per drain: with epoch 1 the first change stores 1 and pushes the id, later
// ones return early, and after Drain makes it 2 the next is pushed again. Children are not
// entered, though their world poses move too.
void Transform::Touch() {
  Stamp();
  if (!journal_ || journalEpoch_ == journal_->epoch) return;
  journalEpoch_ = journal_->epoch;
  journal_->changed.push_back(owner_->id());
}

// The stamp is needed even when marking stops at once on a stale flag, because the count-based
// caches of this transform and those below lapse only through it.
void Transform::RotationChanged() {
  Stamp();
  MarkRotationStale();
}

void Transform::ScaleChanged() {
  Stamp();
  MarkScaleStale();
}

void Transform::MarkRotationStale() {
  if (rotationStale_) return;
  rotationStale_ = true;
  for (Transform* child : children_) child->MarkRotationStale();
}

void Transform::MarkScaleStale() {
  if (scaleStale_) return;
  scaleStale_ = true;
  for (Transform* child : children_) child->MarkScaleStale();
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  // A position worked out at count 7 lapses once this transform or an ancestor is stamped 8;
  // changes elsewhere in the scene leave it valid.
  if (positionAt_ == 0 || !UnchangedSince(positionAt_)) {
    worldPosition_ = parent_->TransformPoint(localPosition_);
    positionAt_ = changes_;
  }
  return worldPosition_;
}

void Transform::SetPosition(Vec3 world) {
  // Under an unrotated root parent at x 10 with scale 2, world x 14 is stored as local 2.
  const Vec3 local = parent_ ? parent_->InverseTransformPoint(world) : world;
  if (!Accepts(IsFinite(local), "position")) return;
  localPosition_ = local;
  Touch();
}

Quat Transform::rotation() const {
  // The parent is asked first and clears its own flag, so no fresh transform is left under a stale
  // one; MarkRotationStale's early return relies on that.
  if (rotationStale_) {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    rotationStale_ = false;
  }
  return worldRotation_;
}

void Transform::SetRotation(Quat world) {
  const Quat local = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
  if (!Accepts(IsFinite(local), "rotation")) return;
  localRotation_ = local;
  RotationChanged();
  Touch();
}

// Returns false so that Accepts can hand it straight on. One flag serves position, rotation and
// scale, so a bad rotation after a bad position is refused without a log line.
bool Transform::Refuse(const char* what) {
  if (!refusalSaid_) {
    refusalSaid_ = true;
    Debug::LogWarning(owner_->path() + ": a " + what +
                      " that is not a finite number is ignored; the transform keeps its pose");
  }
  return false;
}

Vec3 Transform::lossyScale() const {
  if (scaleStale_) {
    // Multiplies axis by axis and ignores rotations between the levels, so it only approximates
    // when a rotated child sits under an unevenly scaled parent.
    worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    scaleStale_ = false;
  }
  return worldScale_;
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
  const Vec3 direction = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, worldUp));
}

Mat4 Transform::localToWorldMatrix() const {
  if (matrixAt_ != 0 && UnchangedSince(matrixAt_)) return worldMatrix_;
  Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.f), localScale_);
  worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  matrixAt_ = changes_;
  return worldMatrix_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(Vec3 local) const {
  if (!parent_) return localPosition_ + localRotation_ * (localScale_ * local);
  // One remembered point, compared by its bits, so a NaN input can match itself while 0 and -0
  // count as different.
  if (pointAt_ != 0 && std::memcmp(&local, &pointIn_, sizeof local) == 0 && UnchangedSince(pointAt_))
    return pointOut_;
  pointOut_ = parent_->TransformPoint(localPosition_ + localRotation_ * (localScale_ * local));
  pointIn_ = local;
  pointAt_ = changes_;
  return pointOut_;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  // A zero scale has no inverse, so that axis gives 0 instead of infinity: scale (2, 0, 1) turns
  // (6, 5, 3) into (3, 0, 3).
  auto safe = [](float s) { return s == 0.f ? 0.f : 1.f / s; };
  return unrotated * Vec3(safe(localScale_.x), safe(localScale_.y), safe(localScale_.z));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf starts at the transform itself, so this also refuses a transform as its own parent.
  if (newParent && newParent->IsChildOf(*this)) return;
  if (newParent && &newParent->owner_->scene() != &owner_->scene()) {
    Debug::LogWarning(owner_->name() + " cannot be put under " + newParent->owner_->name() + ", which is in another scene");
    return;
  }
  // Read before detaching, since the old parent is needed to work these out.
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // DetachFromParent returns early for a former root, so the marking has to happen here as well.
  RotationChanged();
  ScaleChanged();
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.f);
    // World scale 3 under a parent of 2 gives local 1.5; under a parent of 0 the world number
    // itself is kept.
    auto ratio = [](float w, float p) { return p == 0.f ? w : w / p; };
    localScale_ = {ratio(worldScale.x, parentScale.x), ratio(worldScale.y, parentScale.y),
                   ratio(worldScale.z, parentScale.z)};
    ScaleChanged();
  }
  Touch();
  owner_->HierarchyChanged();
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  RotationChanged();
  ScaleChanged();
  Touch();
}

// Takes the first child of each name and never backtracks: with two children A, "A/B" searches
// only the first. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->owner_->name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

std::size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The index counts after removal: A moved to 1 in [A, B, C] gives [B, A, C], and an index past
  // the end puts it last.
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

}  // namespace hl
