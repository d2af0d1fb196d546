/*
 * Casts rays and line segments into small scenes and checks which colliders they enter, where, and
 * in what order. Expected values come from geometry worked out by hand, or, for the large lattice,
 * from solving the ray and sphere equation for each centre. A hit is the point where a ray enters
 * a shape from outside, so a shape that holds the origin is not reported. The later tests cover
 * unusable numbers, huge directions and shapes shrunk to nothing.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/physics/physics.h"
#include "physics_support.h"

using namespace hl;
using namespace physics_test;

namespace {

// Approx scales its tolerance by 1 plus the larger magnitude, so a component expected to be 0
// still gets a margin of about 1e-4.
void CheckVec(Vec3 actual, Vec3 expected) {
  CHECK(actual.x == doctest::Approx(expected.x).epsilon(1e-4));
  CHECK(actual.y == doctest::Approx(expected.y).epsilon(1e-4));
  CHECK(actual.z == doctest::Approx(expected.z).epsilon(1e-4));
}

// Keeps the order of the hits, since callers compare it, and reads the collider of each, so a hit
// without one may not be passed in.
std::vector<std::string> HitNames(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> names;
  for (const RaycastHit& hit : hits) names.push_back(hit.collider->gameObject().name());
  return names;
}

}  // namespace

TEST_CASE("a ray reports the point, normal and distance where it enters each kind of shape") {
  struct Case {
    const char* what;
    // A function rather than a ready object, because each case builds its shape in a new Scene
    // made inside the loop.
    std::function<void(Scene&)> build;
    Vec3 origin;
    Vec3 direction;
    float distance;
    Vec3 point;
    Vec3 normal;
  };
  // The cosine of 30 degrees, about 0.866. A face 1 from the box centre and tilted by that angle
  // is met 1 / 0.866 = 1.155 before the centre, so at z = 3.845.
  const float c30 = std::sqrt(3.f) * 0.5f;
  // Off centre by 0.6, a ray meets a unit sphere 0.8 before the middle of its chord, because 0.36
  // + 0.64 = 1, which gives 5 - 0.8 = 4.2. In the last case the direction has length 2 and the
  // distance is still 4, so distances are in world units and not in multiples of the direction.
  const Case cases[] = {
      {"sphere, head on", [](Scene& s) { AddSphere(Place(s, "shape", {0.f, 0.f, 5.f}), 1.f); },
       {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 4.f, {0.f, 0.f, 4.f}, {0.f, 0.f, -1.f}},
      {"sphere, off centre", [](Scene& s) { AddSphere(Place(s, "shape", {0.f, 0.f, 5.f}), 1.f); },
       {0.f, 0.6f, 0.f}, {0.f, 0.f, 1.f}, 4.2f, {0.f, 0.6f, 4.2f}, {0.f, 0.6f, -0.8f}},
      {"sphere scaled by its object",
       [](Scene& s) {
         // Radius 1 at scale 2 puts the near side at 5 - 2 = 3.
         GameObject* o = Place(s, "shape", {0.f, 0.f, 5.f});
         o->transform().SetLocalScale({2.f, 2.f, 2.f});
         AddSphere(o, 1.f);
       },
       {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 3.f, {0.f, 0.f, 3.f}, {0.f, 0.f, -1.f}},
      {"box face, ground from above", [](Scene& s) { AddGround(s); },
       {3.f, 10.f, 4.f}, {0.f, -1.f, 0.f}, 10.f, {3.f, 0.f, 4.f}, {0.f, 1.f, 0.f}},
      {"box turned 30 degrees",
       [](Scene& s) {
         GameObject* o = Place(s, "shape", {0.f, 0.f, 5.f});
         o->transform().SetEulerAngles({0.f, 30.f, 0.f});
         AddBox(o, {2.f, 2.f, 2.f});
       },
       {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 5.f - 1.f / c30, {0.f, 0.f, 5.f - 1.f / c30}, {-0.5f, 0.f, -c30}},
      {"box with a centre offset",
       [](Scene& s) {
         // The object itself stays at the origin. Without the offset the ray would start inside
         // the box, and the near face is at z = 4 only because of it.
         BoxCollider* box = AddBox(Place(s, "shape", {0.f, 0.f, 0.f}), {2.f, 2.f, 2.f});
         box->SetCenter({0.f, 0.f, 5.f});
       },
       {0.5f, 0.5f, 0.f}, {0.f, 0.f, 1.f}, 4.f, {0.5f, 0.5f, 4.f}, {0.f, 0.f, -1.f}},
      {"capsule side", [](Scene& s) { AddCapsule(Place(s, "shape", {0.f, 0.f, 5.f}), 0.5f, 3.f, 0); },
       {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 4.5f, {0.f, 0.f, 4.5f}, {0.f, 0.f, -1.f}},
      {"capsule end cap", [](Scene& s) { AddCapsule(Place(s, "shape", {0.f, 0.f, 5.f}), 0.5f, 3.f, 0); },
       {5.f, 0.f, 5.f}, {-1.f, 0.f, 0.f}, 3.5f, {1.5f, 0.f, 5.f}, {1.f, 0.f, 0.f}},
      {"capsule reached at a slant, direction not unit",
       [](Scene& s) { AddCapsule(Place(s, "shape", {0.f, 0.f, 0.f}), 1.f, 4.f, 1); },
       {-5.f, 1.f, 0.f}, {2.f, 0.f, 0.f}, 4.f, {-1.f, 1.f, 0.f}, {-1.f, 0.f, 0.f}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    Scene scene;
    c.build(scene);
    RaycastHit hit;
    // Stops the test on a miss, as the checks below read a hit that would not have been filled in.
    REQUIRE(Physics::Raycast(c.origin, c.direction, hit));
    CHECK(hit.distance == doctest::Approx(c.distance).epsilon(1e-4));
    CheckVec(hit.point, c.point);
    CheckVec(hit.normal, glm::normalize(c.normal));
  }
}

TEST_CASE("RaycastAll lists hits nearest first, equal distances in creation order") {
  Scene scene;
  AddSphere(Place(scene, "far", {0.f, 0.f, 9.f}), 1.f);
  // Created before "twin1" on purpose: sorting equal distances by name would put them the other
  // way round.
  AddSphere(Place(scene, "twin2", {0.f, 0.f, 5.f}), 1.f);
  AddSphere(Place(scene, "near", {0.f, 0.f, 2.f}), 0.5f);
  AddSphere(Place(scene, "twin1", {0.f, 0.f, 5.f}), 1.f);
  AddSphere(Place(scene, "aside", {3.f, 0.f, 5.f}), 1.f);
  CHECK(HitNames(Physics::RaycastAll({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f})) ==
        std::vector<std::string>{"near", "twin2", "twin1", "far"});
  // The limit applies to the entry point. The twins have their centres at 5 but are entered at 4,
  // so a reach of 4.5 includes them, while "far" is entered at 8.
  CHECK(HitNames(Physics::RaycastAll({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 4.5f)) ==
        std::vector<std::string>{"near", "twin2", "twin1"});
  RaycastHit hit;
  // The nearest sphere was created third, so returning the first collider found would fail here.
  REQUIRE(Physics::Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, hit));
  CHECK(hit.collider->gameObject().name() == "near");
  CHECK(Physics::RaycastAll({0.f, 0.f, 0.f}, {0.f, 0.f, -1.f}).empty());
  CHECK(Physics::RaycastAll({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}).empty());
}

TEST_CASE("a ray that starts inside a collider passes out of it and goes on") {
  Scene scene;
  AddBox(Place(scene, "room", {0.f, 0.f, 0.f}), {4.f, 4.f, 4.f});
  AddSphere(Place(scene, "beyond", {0.f, 0.f, 6.f}), 1.f);
  // The box reaches 2 from the origin on each side, so the ray leaves it at z = 2. Neither that
  // exit nor a hit at distance 0 is listed.
  CHECK(HitNames(Physics::RaycastAll({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f})) == std::vector<std::string>{"beyond"});
}

TEST_CASE("ray queries skip the ignore-raycast layer unless asked, and triggers when told") {
  Scene scene;
  GameObject* hidden = Place(scene, "hidden", {0.f, 0.f, 3.f});
  hidden->SetLayer(Physics::kIgnoreRaycastLayer);
  AddSphere(hidden, 1.f);
  AddSphere(Place(scene, "zone", {0.f, 0.f, 6.f}), 1.f, true);
  // "hidden" stands in front of "zone" yet neither appears nor blocks the ray. The same call shows
  // that triggers are hit by default.
  CHECK(HitNames(Physics::RaycastAll({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f})) == std::vector<std::string>{"zone"});
  CHECK(HitNames(Physics::RaycastAll({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, Physics::kInfinity, Physics::kAllLayers)) ==
        std::vector<std::string>{"hidden", "zone"});
  // The default mask drops "hidden" and the trigger setting drops "zone", so nothing remains.
  CHECK(Physics::RaycastAll({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                            QueryTriggers::Ignore)
            .empty());
}

TEST_CASE("a short vertical line cast finds the island under a point and nothing past its edge") {
  Scene scene;
  GameObject* island = Place(scene, "island", {0.f, -1.f, 0.f});
  island->SetTag("Island");
  AddBox(island, {10.f, 2.f, 10.f});
  // Covers half a unit above and below the point. The island's top is at -1 + 1 = 0, hence a hit
  // at distance 0.5.
  auto probe = [](Vec3 q, RaycastHit& hit) {
    return Physics::Linecast(q + Vec3(0.f, 0.5f, 0.f), q - Vec3(0.f, 0.5f, 0.f), hit);
  };
  RaycastHit hit;
  REQUIRE(probe({4.f, 0.f, 0.f}, hit));
  CHECK(hit.collider->tag() == "Island");
  CHECK(hit.distance == doctest::Approx(0.5f));
  // The island ends at x = 5, half a unit short of this probe.
  CHECK_FALSE(probe({5.5f, 0.f, 0.f}, hit));
  // This segment stops at y = 1, above the top, so a cast must not run on past its end point. The
  // next one has no length and therefore no direction.
  CHECK_FALSE(Physics::Linecast({4.f, 3.f, 0.f}, {4.f, 1.f, 0.f}));
  CHECK_FALSE(Physics::Linecast({4.f, 3.f, 0.f}, {4.f, 3.f, 0.f}));
  // From the top of the numbers to the bottom: longer than any float, still a line.
  REQUIRE(Physics::Linecast({4.f, 3e38f, 0.f}, {4.f, -3e38f, 0.f}, hit));
  CHECK(hit.collider->tag() == "Island");
}

TEST_CASE("rays find colliders far apart in a large world, exactly as a one-by-one test would") {
  Scene scene;
  AddGround(scene);
  std::vector<Vec3> centres;
  for (int x = -20; x <= 20; ++x) {
    for (int z = -20; z <= 20; ++z) {
      const Vec3 c{x * 5.f + 0.3f * static_cast<float>(z % 3), 1.f, z * 5.f};
      centres.push_back(c);
      AddSphere(Place(scene, "s", c), 0.7f);
    }
  }
  Rng& rng = scene.random();
  std::size_t total = 0;
  for (int i = 0; i < 200; ++i) {
    const Vec3 origin{rng.Range(-120.f, 120.f), rng.Range(0.5f, 3.f), rng.Range(-120.f, 120.f)};
    // The vertical part is small beside the other two ranges, which keeps most rays near the
    // height of the spheres.
    const Vec3 direction = glm::normalize(Vec3{rng.Range(-1.f, 1.f), rng.Range(-0.05f, 0.05f), rng.Range(-1.f, 1.f)});
    const float reach = rng.Range(5.f, 300.f);
    std::size_t expected = 0;
    for (const Vec3& c : centres) {
      // With a unit direction the ray meets the sphere at t = -b ± sqrt(disc), where 0.49 is 0.7
      // squared. The smaller root is the entry, which must lie between 0 and reach. An origin
      // inside the sphere is left out, to match the rule that such a shape is not hit.
      const Vec3 m = origin - c;
      const float b = glm::dot(m, direction);
      const float disc = b * b - (glm::dot(m, m) - 0.49f);
      if (glm::dot(m, m) > 0.49f && disc >= 0.f && -b - std::sqrt(disc) >= 0.f && -b - std::sqrt(disc) <= reach) {
        ++expected;
      }
    }
    std::size_t spheres = 0;
    for (const RaycastHit& hit : Physics::RaycastAll(origin, direction, reach)) {
      // Sloping rays may meet the ground as well, which the expected count leaves out.
      if (hit.collider->gameObject().name() == "s") ++spheres;
    }
    CAPTURE(i);
    CHECK(spheres == expected);
    total += expected;
  }
  // The rays must cross the lattice often enough for the comparison to mean something.
  CHECK(total > 100);
}

TEST_CASE("a ray with no usable origin, direction or length finds nothing; a huge direction is still a direction") {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    std::vector<std::string> expected;
  };
  // Squaring 1e30 overflows a float, so a plain length would be infinite and the scaled direction
  // zero. The largest direction falls at 45 degrees and passes about 3.5 from the ball's centre,
  // so it meets only the ground.
  const Case cases[] = {
      {"plain", {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, inf, {"ball"}},
      {"huge direction", {0.f, 0.f, 0.f}, {0.f, 0.f, 1e30f}, inf, {"ball"}},
      {"largest direction", {0.f, 0.f, 0.f}, {0.f, -3e38f, 3e38f}, inf, {"Ground"}},
      {"zero direction", {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, inf, {}},
      {"NaN direction", {0.f, 0.f, 0.f}, {0.f, nan, 1.f}, inf, {}},
      {"infinite direction", {0.f, 0.f, 0.f}, {0.f, 0.f, inf}, inf, {}},
      {"NaN origin", {nan, 0.f, 0.f}, {0.f, 0.f, 1.f}, inf, {}},
      {"infinite origin", {0.f, 0.f, -inf}, {0.f, 0.f, 1.f}, inf, {}},
      {"NaN length", {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, nan, {}},
      {"negative length", {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, -1.f, {}},
  };
  for (const Case& c : cases) {
    CAPTURE(std::string(c.what));
    Scene scene;
    // Lowered so that the level rays along y = 0 do not touch it.
    AddGround(scene, -2.f);
    AddSphere(Place(scene, "ball", {0.f, 0.f, 5.f}), 1.f);
    const std::vector<RaycastHit> hits = Physics::RaycastAll(c.origin, c.direction, c.maxDistance);
    CHECK(HitNames(hits) == c.expected);
    // A direction of any size must still give a unit normal; cases with no hits skip this loop.
    for (const RaycastHit& hit : hits) CHECK(glm::length(hit.normal) == doctest::Approx(1.f));
  }
}

TEST_CASE("a ray through a ball or capsule of no radius misses it; through a tiny ball it meets it head on") {
  struct Case {
    const char* what;
    std::function<void(GameObject*)> shape;
    bool hit;
  };
  // Every ray passes exactly through the shape's centre, the hardest spot for a shape without a
  // surface. For the tiny ball, 5 - 1e-20 rounds to 5, so the entry point equals the centre and
  // their difference gives no normal; the expected one faces back along the ray.
  const Case cases[] = {
      {"ball of radius 0", [](GameObject* o) { AddSphere(o, 0.f); }, false},
      {"capsule of radius 0, side on", [](GameObject* o) { AddCapsule(o, 0.f, 2.f, 0); }, false},
      {"capsule of radius 0, end on", [](GameObject* o) { AddCapsule(o, 0.f, 2.f, 2); }, false},
      {"ball scaled to nothing", [](GameObject* o) {
         o->transform().SetLocalScale(Vec3(0.f));
         AddSphere(o, 1.f);
       }, false},
      {"tiny ball", [](GameObject* o) { AddSphere(o, 1e-20f); }, true},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    Scene scene;
    c.shape(Place(scene, "shape", {0.f, 0.f, 5.f}));
    RaycastHit hit;
    REQUIRE(Physics::Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, hit) == c.hit);
    // On an expected miss there is nothing in hit to check.
    if (!c.hit) continue;
    CHECK(hit.distance == doctest::Approx(5.f));
    CheckVec(hit.normal, {0.f, 0.f, -1.f});
  }
}
