/*
 * Builds the two kinds of collider shape and answers questions about their bounds, thickness and
 * outermost points. A sphere is a capsule whose ends coincide, so the queries need only a capsule
 * case and a box case.
 */
#include "engine/physics/world_shape.h"

#include <algorithm>
#include <cmath>

namespace hl {

WorldShape WorldShape::Sphere(Vec3 center, float radius) { return Capsule(center, center, radius); }

WorldShape WorldShape::Capsule(Vec3 a, Vec3 b, float radius) {
  WorldShape shape;
  shape.kind = Kind::Capsule;
  shape.a = a;
  shape.b = b;
  shape.radius = radius;
  shape.center = (a + b) * 0.5f;
  return shape;
}

WorldShape WorldShape::CapsuleAlong(Vec3 center, Vec3 axis, float radius, float height) {
  // Half the length of the inner segment, never below zero: height 4 with radius 1 gives 2 - 1 =
  // 1, while height 1 with radius 2 gives 2 - 2 = 0, a ball.
  const float half = std::max(height * 0.5f, radius) - radius;
  return Capsule(center - axis * half, center + axis * half, radius);
}

WorldShape WorldShape::Box(Vec3 center, const glm::mat3& axes, Vec3 halfExtents) {
  WorldShape shape;
  shape.kind = Kind::Box;
  shape.center = center;
  shape.axes = axes;
  shape.halfExtents = halfExtents;
  return shape;
}

Aabb WorldShape::bounds() const {
  if (kind == Kind::Capsule) {
    const Vec3 r(radius);
    return {glm::min(a, b) - r, glm::max(a, b) + r};
  }
  Vec3 reach(0.f);
  // Absolute values add up the worst corner: a box with half extents of 1, turned 45 degrees about
  // z, reaches 0.71 + 0.71 = 1.41 along x.
  for (int i = 0; i < 3; ++i) reach += glm::abs(axes[i]) * halfExtents[i];
  return {center - reach, center + reach};
}

float WorldShape::thickness() const {
  if (kind == Kind::Capsule) return radius;
  return std::min({halfExtents.x, halfExtents.y, halfExtents.z});
}

WorldShape WorldShape::Moved(Vec3 offset) const {
  WorldShape moved = *this;
  moved.a += offset;
  moved.b += offset;
  moved.center += offset;
  return moved;
}

int WorldShape::FurthestPoints(Vec3 direction, float band, Vec3 (&out)[8]) const {
  Vec3 points[8];
  int count = 0;
  if (kind == Kind::Capsule) {
    points[count++] = a + direction * radius;
    // A ball's two ends are one point and must count once.
    if (b != a) points[count++] = b + direction * radius;
  } else {
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 p = center;
      // Each bit of the corner number picks a side on one axis: corner 5, binary 101, is plus,
      // minus, plus.
      for (int i = 0; i < 3; ++i) p += axes[i] * (((corner >> i) & 1) ? halfExtents[i] : -halfExtents[i]);
      points[count++] = p;
    }
  }
  float furthest = -INFINITY;
  for (int i = 0; i < count; ++i) furthest = std::max(furthest, glm::dot(points[i], direction));
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    if (glm::dot(points[i], direction) >= furthest - band) out[kept++] = points[i];
  }
  return kept;
}

}  // namespace hl
