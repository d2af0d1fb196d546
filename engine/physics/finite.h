#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/math.h"

namespace hl {

// Checks and measures that stay sound for any float the game hands the physics: a NaN or an
// infinity never enters a shape or a body, and lengths of huge vectors do not overflow.

// The length of a finite vector, exact where glm::length would overflow (components past 1e19).
inline float SafeLength(Vec3 v) {
  const float length = glm::length(v);
  if (length < std::numeric_limits<float>::infinity()) return length;
  const float largest = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
  if (!(largest > 0.f)) return 0.f;
  return largest * glm::length(v / largest);
}

// `v` scaled to unit length, or `fallback` when it has no direction (zero or not finite).
inline Vec3 SafeNormalize(Vec3 v, Vec3 fallback) {
  if (!IsFinite(v)) return fallback;
  const float largest = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
  if (!(largest > 0.f)) return fallback;
  const Vec3 scaled = v / largest;
  return scaled / glm::length(scaled);
}

// ceil(ratio) as a step count in [1, limit]; a NaN, infinite or huge ratio gives the limit.
inline int StepCount(float ratio, int limit) {
  if (!(ratio < static_cast<float>(limit))) return limit;
  if (!(ratio > 1.f)) return 1;
  return static_cast<int>(std::ceil(ratio));
}

}  // namespace hl
