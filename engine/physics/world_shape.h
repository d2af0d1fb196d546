#pragma once

#include "engine/core/math.h"

namespace hl {

// An axis-aligned box in world space.
struct Aabb {
  Vec3 min{0.f};
  Vec3 max{0.f};

  bool Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
           min.z <= other.max.z && max.z >= other.min.z;
  }
  Aabb Expanded(float margin) const { return {min - Vec3(margin), max + Vec3(margin)}; }
};

// A collider's shape placed in the world. Every collider reduces to one of two kinds:
// a capsule (the segment a-b swept by a radius; a sphere when a == b) or an oriented box.
struct WorldShape {
  enum class Kind { Capsule, Box };

  static WorldShape Sphere(Vec3 center, float radius);
  static WorldShape Capsule(Vec3 a, Vec3 b, float radius);
  // A capsule of tip-to-tip `height` along the unit `axis` through `center`.
  static WorldShape CapsuleAlong(Vec3 center, Vec3 axis, float radius, float height);
  // `axes` holds the box's unit axes as columns.
  static WorldShape Box(Vec3 center, const glm::mat3& axes, Vec3 halfExtents);

  Kind kind = Kind::Capsule;
  Vec3 a{0.f};
  Vec3 b{0.f};
  float radius = 0.f;
  Vec3 center{0.f};
  glm::mat3 axes{1.f};
  Vec3 halfExtents{0.f};

  Aabb bounds() const;
  // Whether every number in the shape and its bounds is finite; physics leaves out shapes that are not.
  bool finite() const { return finite(bounds()); }
  // The same, given the shape's bounds when they are at hand already. A box's bounds carry every
  // one of its numbers, a capsule's can drop a NaN end; and zero times a finite number is zero,
  // times a NaN or an infinity NaN, so one sum checks them without branches or overflow.
  bool finite(const Aabb& box) const {
    Vec3 sum = box.min * 0.f + box.max * 0.f;
    if (kind == Kind::Capsule) sum += a * 0.f + b * 0.f;
    return sum.x + sum.y + sum.z == 0.f;
  }
  // The smallest distance from the centre to the surface; moves longer than half of it can skip walls.
  float thickness() const;
  WorldShape Moved(Vec3 offset) const;
  // The shape's outermost points along unit `direction` (corners of a box, the ends of a capsule
  // pushed out by its radius) that lie within `band` of the furthest one: a face gives four,
  // an edge two, a corner or a ball one. Returns how many it wrote to `out`.
  int FurthestPoints(Vec3 direction, float band, Vec3 (&out)[8]) const;
};

}  // namespace hl
