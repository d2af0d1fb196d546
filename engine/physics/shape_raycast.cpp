/*
 * Finds where a ray first enters a box, ball or capsule from outside, and the surface normal
 * there. RaycastShape picks the routine by kind: a box is cut by its face planes, a round shape is
 * tested as a cylinder side plus a ball at either end, and the nearest hit wins. Directions must
 * be of unit length, because the solved ray parameter is returned as a distance.
 */
#include "engine/physics/shape_raycast.h"

#include <cmath>

#include "engine/physics/finite.h"
#include "engine/physics/shape_contact.h"

namespace hl {
namespace {

// Comparisons below are written so that a NaN anywhere means no hit.
std::optional<ShapeHit> RaySphere(Vec3 center, float radius, Vec3 origin, Vec3 direction) {
  const Vec3 m = origin - center;
  const float b = glm::dot(m, direction);
  const float c = glm::dot(m, m) - radius * radius;
  if (c > 0.f && b > 0.f) return std::nullopt;
  const float discriminant = b * b - c;
  if (!(discriminant >= 0.f)) return std::nullopt;
  // The smaller root is the entry point. From 5 units in front of a ball of radius 1, b is -5 and
  // c is 24, so t = 5 - 1 = 4; a start inside the ball gives a negative t and no hit.
  const float t = -b - std::sqrt(discriminant);
  if (!(t >= 0.f)) return std::nullopt;
  // On a ball too small for its surface to have a direction, the ray meets it head on.
  return ShapeHit{t, SafeNormalize(origin + direction * t - center, -direction)};
}

std::optional<ShapeHit> Nearer(std::optional<ShapeHit> first, std::optional<ShapeHit> second) {
  if (!first) return second;
  if (!second) return first;
  return second->distance < first->distance ? second : first;
}

std::optional<ShapeHit> RayCapsule(const WorldShape& capsule, Vec3 origin, Vec3 direction) {
  const Vec3 axis = capsule.b - capsule.a;
  const float length = glm::length(axis);
  if (length < 1e-6f) return RaySphere(capsule.a, capsule.radius, origin, direction);
  const Vec3 n = axis / length;
  const Vec3 m = origin - capsule.a;
  const Vec3 mAcross = m - n * glm::dot(m, n);
  const Vec3 dAcross = direction - n * glm::dot(direction, n);
  std::optional<ShapeHit> hit;
  const float qa = glm::dot(dAcross, dAcross);
  // A ray running along the axis has no part across it, so it can only meet the end balls.
  if (qa > 1e-12f) {
    const float qb = glm::dot(mAcross, dAcross);
    const float qc = glm::dot(mAcross, mAcross) - capsule.radius * capsule.radius;
    const float discriminant = qb * qb - qa * qc;
    if (discriminant >= 0.f) {
      const float t = (-qb - std::sqrt(discriminant)) / qa;
      const float along = glm::dot(m + direction * t, n);
      // Beyond either end the endless cylinder is not part of the capsule; the end balls cover
      // that.
      if (t >= 0.f && along >= 0.f && along <= length) {
        hit = ShapeHit{t, SafeNormalize(mAcross + dAcross * t, glm::normalize(-dAcross))};
      }
    }
  }
  hit = Nearer(hit, RaySphere(capsule.a, capsule.radius, origin, direction));
  return Nearer(hit, RaySphere(capsule.b, capsule.radius, origin, direction));
}

std::optional<ShapeHit> RayBox(const WorldShape& box, Vec3 origin, Vec3 direction, float maxDistance) {
  const glm::mat3 toLocal = glm::transpose(box.axes);
  const Vec3 o = toLocal * (origin - box.center);
  const Vec3 d = toLocal * direction;
  const Vec3 h = box.halfExtents;
  // The ray is inside the box between the last plane entered and the first one left. With half
  // extents of 1, a start at x = -5 heading along +x gets near 4 and far 6, so it enters at 4.
  float enter = -INFINITY;
  float exit = maxDistance;
  int enterAxis = -1;
  float enterSign = 0.f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > h[i]) return std::nullopt;
      continue;
    }
    float near = (-h[i] - o[i]) / d[i];
    float far = (h[i] - o[i]) / d[i];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      enterAxis = i;
      enterSign = d[i] > 0.f ? -1.f : 1.f;
    }
    exit = std::fmin(exit, far);
    if (enter > exit) return std::nullopt;
  }
  // A negative entry means the box lies behind the start or around it.
  if (enterAxis < 0 || enter < 0.f) return std::nullopt;
  return ShapeHit{enter, box.axes[enterAxis] * enterSign};
}

}  // namespace

std::optional<ShapeHit> RaycastShape(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance) {
  std::optional<ShapeHit> hit;
  if (shape.kind == WorldShape::Kind::Box) {
    hit = RayBox(shape, origin, direction, maxDistance);
  } else {
    // A ball or capsule of no radius is a point or a line: there is no surface to meet.
    if (!(shape.radius > 0.f)) return std::nullopt;
    const Vec3 nearest = ClosestPointOnSegment(origin, shape.a, shape.b);
    // RayCapsule relies on this: from inside the middle of a long capsule, a ray could meet the
    // inner side of an end ball and report a hit.
    if (glm::dot(origin - nearest, origin - nearest) < shape.radius * shape.radius) return std::nullopt;
    hit = RayCapsule(shape, origin, direction);
  }
  if (hit && !(hit->distance <= maxDistance)) return std::nullopt;
  return hit;
}

}  // namespace hl
