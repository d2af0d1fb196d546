/*
 * Checks that LookRotation copes with directions of extreme length and with vectors that are zero,
 * NaN or infinite.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/core/math.h"

namespace {

using hl::Quat;
using hl::Vec3;

bool Near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-5f; }

}  // namespace

TEST_CASE("a look rotation turns +z to the direction however long it is, up as close to up as it goes") {
  const Vec3 direction = glm::normalize(Vec3(3.f, -1.f, 2.f));
  // Squaring 1e20 gives 1e40, past the float maximum of about 3.4e38, so a length taken the plain
  // way would be infinite and the direction lost.
  for (const float length : {1e-2f, 1.f, 1e20f, 3e38f}) {
    CAPTURE(length);
    const Quat look = hl::LookRotation(direction * length);
    CHECK(Near(look * hl::axis::kForward, direction));
    // A right axis at right angles to the world's up means the look has no roll.
    CHECK(std::fabs(glm::dot(look * hl::axis::kRight, hl::axis::kUp)) < 1e-5f);
    CHECK(Near(hl::LookRotation(direction, hl::axis::kUp * length) * hl::axis::kForward, direction));
  }
}

TEST_CASE("a look rotation with no direction is no rotation; an up that is no direction is the world's up") {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Vec3 forward : {Vec3(0.f), Vec3(nan, 0.f, 1.f), Vec3(0.f, inf, 0.f)}) {
    const Quat look = hl::LookRotation(forward);
    // Compared exactly: the result is the identity itself, w first.
    CHECK(look == Quat(1.f, 0.f, 0.f, 0.f));
  }
  const Vec3 east(1.f, 0.f, 0.f);
  for (const Vec3 up : {Vec3(0.f), Vec3(nan, 1.f, 0.f), Vec3(0.f, -inf, 0.f)}) {
    const Quat look = hl::LookRotation(east, up);
    CHECK(Near(look * hl::axis::kForward, east));
    CHECK(Near(look * hl::axis::kUp, hl::axis::kUp));
  }
}
