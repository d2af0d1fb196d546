/*
 * Places a ball in the world from its object's transform, and reports a shape change after an
 * accepted radius or a pass over its fields.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/finite.h"

namespace hl {

void SphereCollider::SetRadius(float radius) {
  if (Refused(IsFinite(radius), "radius")) return;
  radius_ = radius;
  ShapeChanged();
}

WorldShape SphereCollider::ComputeWorldShape() const {
  const Transform& t = transform();
  const Vec3 scale = glm::abs(t.lossyScale());
  // Signs drop out: radius -0.5 under scale (1, -3, 2) gives 0.5 * 3 = 1.5.
  return WorldShape::Sphere(t.TransformPoint(center_), std::fabs(radius_) * std::max({scale.x, scale.y, scale.z}));
}

void SphereCollider::Fields(FieldVisitor& fields) {
  Collider::Fields(fields);
  fields.Field("radius", radius_);
  KeepFinite(radius_, 0.5f, "radius");
  ShapeChanged();
}

}  // namespace hl
