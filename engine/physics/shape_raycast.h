#pragma once

#include <optional>

#include "engine/physics/world_shape.h"

namespace hl {

struct ShapeHit {
  float distance = 0.f;
  Vec3 normal{0.f};
};

// Where a ray (unit `direction`) first enters the shape within `maxDistance`.
// A ray that starts inside a shape does not hit it.
std::optional<ShapeHit> RaycastShape(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance);

}  // namespace hl
