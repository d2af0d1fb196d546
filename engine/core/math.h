#pragma once

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace axis {
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
}  // namespace axis

// Zero times a finite number is zero, times a NaN or an infinity NaN: one sum checks a vector.
inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(Vec3 v) { return v.x * 0.f + v.y * 0.f + v.z * 0.f == 0.f; }
inline bool IsFinite(Quat q) { return q.x * 0.f + q.y * 0.f + q.z * 0.f + q.w * 0.f == 0.f; }

// Euler angles in degrees, applied about z, then x, then y (the order the scene files use).
Quat QuatFromEuler(Vec3 degrees);
Vec3 EulerFromQuat(Quat rotation);
// The rotation that turns +z to `forward` with +y as close to `up` as possible. A forward of
// almost no length or not finite gives no rotation; an up that is not finite is the world's up.
Quat LookRotation(Vec3 forward, Vec3 up = axis::kUp);

}  // namespace hl
