#pragma once

#include "engine/core/math.h"

namespace hl {

class Collider;

// Where a ray met a collider: the point on its surface, the surface normal there and
// the distance from the ray's origin.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.f};
  Vec3 normal{0.f};
  float distance = 0.f;
};

// Whether queries report trigger colliders.
enum class QueryTriggers { Collide, Ignore };

}  // namespace hl
