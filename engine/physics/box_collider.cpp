/*
 * Turns a box's size and centre and its object's transform into a world-space box, which is kept
 * until one of them changes.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/transform.h"
#include "engine/physics/finite.h"

namespace hl {

void BoxCollider::SetSize(Vec3 size) {
  if (Refused(IsFinite(size), "size")) return;
  size_ = size;
  ShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
  const Transform& t = transform();
  if (keptAt_ != 0 && t.UnchangedSince(keptAt_)) return keptShape_;
  // Box takes half extents: size 2 under scale -3 gives |2 * -3| * 0.5 = 3, so mirroring never
  // makes them negative.
  keptShape_ = WorldShape::Box(t.TransformPoint(center_), glm::mat3_cast(t.rotation()),
                               glm::abs(size_ * t.lossyScale()) * 0.5f);
  keptAt_ = Transform::ChangeCount();
  return keptShape_;
}

void BoxCollider::Fields(FieldVisitor& fields) {
  Collider::Fields(fields);
  fields.Field("size", size_);
  KeepFinite(size_, Vec3(1.f), "size");
  ShapeChanged();
}

}  // namespace hl
