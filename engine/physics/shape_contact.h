#pragma once

#include <optional>

#include "engine/physics/world_shape.h"

namespace hl {

// How far `moving` reaches into `fixed`: moving it by normal × depth separates the two.
struct Penetration {
  Vec3 normal{0.f, 1.f, 0.f};
  float depth = 0.f;
};

// Touching shapes overlap; shapes apart by any gap do not.
bool ShapesOverlap(const WorldShape& first, const WorldShape& second);
// Empty unless the shapes reach into each other by more than a hair.
std::optional<Penetration> Penetrate(const WorldShape& moving, const WorldShape& fixed);

// Where a capsule or ball moving along a unit direction first touches another shape.
struct SweepHit {
  float distance = 0.f;
  // Away from `fixed` at the touching point.
  Vec3 normal{0.f, 1.f, 0.f};
};

// How far `moving` (a capsule or ball) goes along unit `direction`, at most `maxDistance`, before
// it touches `fixed`; empty when it never does. A shape it already touches blocks it only when
// the motion leads further in; one its core has sunk into does not block it at all (pushing out
// of that is left to the contacts). Never reports a point beyond the first touch, so a sweep
// cannot pass through a shape, however long.
std::optional<SweepHit> SweepCapsule(const WorldShape& moving, Vec3 direction, float maxDistance,
                                     const WorldShape& fixed);

// Closest points, exposed for the ray casts.
Vec3 ClosestPointOnSegment(Vec3 point, Vec3 a, Vec3 b);

}  // namespace hl
