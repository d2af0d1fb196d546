#include "engine/core/math.h"

#include <cmath>

namespace hl {

Quat QuatFromEuler(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, axis::kRight);
  const Quat qy = glm::angleAxis(r.y, axis::kUp);
  const Quat qz = glm::angleAxis(r.z, axis::kForward);
  return qy * qx * qz;
}

namespace {
float WrapDegrees(float d) {
  d = std::fmod(d, 360.f);
  if (d < 0.f) d += 360.f;
  if (d >= 359.9995f) d = 0.f;
  return d;
}
}  // namespace

Vec3 EulerFromQuat(Quat q) {
  // Inverse of qy * qx * qz: the rotation matrix's third column and second row give the angles.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sinX = glm::clamp(-m[2][1], -1.f, 1.f);
  float x = std::asin(sinX);
  float y;
  float z;
  if (std::fabs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

namespace {
// A finite vector whose squared length overflows, scaled down so that its largest part is 1.
Vec3 Squarable(Vec3 v) {
  if (std::isfinite(glm::dot(v, v))) return v;
  return v / std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z)));
}
}  // namespace

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (!IsFinite(forward) || glm::dot(forward, forward) < 1e-12f) return Quat(1.f, 0.f, 0.f, 0.f);
  if (!IsFinite(up)) up = axis::kUp;
  const Vec3 f = glm::normalize(Squarable(forward));
  Vec3 r = glm::cross(Squarable(up), f);
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::fabs(f.y) < 0.9f ? axis::kUp : axis::kRight, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace hl
