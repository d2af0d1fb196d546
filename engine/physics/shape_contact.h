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

// Closest points, exposed for the ray casts.
Vec3 ClosestPointOnSegment(Vec3 point, Vec3 a, Vec3 b);

}  // namespace hl
