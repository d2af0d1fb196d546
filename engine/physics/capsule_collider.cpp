/*
 * Holds a capsule's radius, height and axis and works out the world-space capsule afresh on each
 * call; the setters and the field list report changes through ShapeChanged.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/finite.h"

namespace hl {

void CapsuleCollider::SetRadius(float radius) {
  if (Refused(IsFinite(radius), "radius")) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (Refused(IsFinite(height), "height")) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
  const Transform& t = transform();
  const Vec3 scale = glm::abs(t.lossyScale());
  const int axis = std::clamp(direction_, 0, 2);
  // The modulo picks the two other axes: for axis 1 they are 2 and 0, so scale (2, 5, 3) widens
  // the radius by 3.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  Vec3 local(0.f);
  local[axis] = 1.f;
  // The setters accept negative sizes, which count here by their magnitude.
  return WorldShape::CapsuleAlong(t.TransformPoint(center_), t.rotation() * local, std::fabs(radius_) * across,
                                  std::fabs(height_) * scale[axis]);
}

void CapsuleCollider::Fields(FieldVisitor& fields) {
  Collider::Fields(fields);
  fields.Field("radius", radius_);
  fields.Field("height", height_);
  fields.Field("direction", direction_);
  KeepFinite(radius_, 0.5f, "radius");
  KeepFinite(height_, 2.f, "height");
  // Scene data is written straight into the field, past the clamp in SetDirection.
  direction_ = std::clamp(direction_, 0, 2);
  ShapeChanged();
}

}  // namespace hl
