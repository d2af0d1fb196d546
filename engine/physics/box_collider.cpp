#include "engine/physics/box_collider.h"

#include "engine/core/transform.h"

namespace hl {

void BoxCollider::SetSize(Vec3 size) {
  size_ = size;
  ShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
  const Transform& t = transform();
  return WorldShape::Box(t.TransformPoint(center_), glm::mat3_cast(t.rotation()),
                         glm::abs(size_ * t.lossyScale()) * 0.5f);
}

void BoxCollider::Fields(FieldVisitor& fields) {
  Collider::Fields(fields);
  fields.Field("size", size_);
  ShapeChanged();
}

}  // namespace hl
