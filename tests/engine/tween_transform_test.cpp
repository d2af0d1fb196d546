/*
 * Checks the tweens that write to a Transform: moves, scales, jumps, paths and rotations. Objects
 * are stepped at 60 frames per second, and their transforms are read back on chosen frames.
 * Parents with an offset, scale or rotation keep world and local space apart, so a tween writing
 * in the wrong one misses its expected value. Linear ease is set where values in mid-motion are
 * compared, because the default ease is not linear.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/tween/tween.h"

namespace {

using namespace hl;

// Compares by distance, so `tolerance` limits the combined error of the three components. The
// captures print the actual vector on failure, and a NaN component fails the check.
void CheckNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  CAPTURE(actual.x);
  CAPTURE(actual.y);
  CAPTURE(actual.z);
  CHECK(glm::length(actual - expected) <= tolerance);
}

// One sort of tween for the table below. `read` must return the property in the same space that
// `start` animates, as `end` is compared with its result.
struct Kind {
  std::string name;
  std::function<TweenHandle(Transform&)> start;
  std::function<Vec3(const Transform&)> read;
  Vec3 end;
};

}  // namespace

TEST_CASE("transform tweens land exactly on their end value on the frame their time runs out") {
  // All entries last 0.3 s, which is 18 frames; the stepping below depends on that.
  const std::vector<Kind> kinds = {
      {"move", [](Transform& t) { return Tween::Move(t, {3.f, -1.f, 2.f}, 0.3f); },
       [](const Transform& t) { return t.position(); }, {3.f, -1.f, 2.f}},
      {"local move", [](Transform& t) { return Tween::LocalMove(t, {1.f, 2.f, 3.f}, 0.3f); },
       [](const Transform& t) { return t.localPosition(); }, {1.f, 2.f, 3.f}},
      {"scale", [](Transform& t) { return Tween::Scale(t, {0.4f, 0.4f, 0.4f}, 0.3f); },
       [](const Transform& t) { return t.localScale(); }, {0.4f, 0.4f, 0.4f}},
      {"even scale", [](Transform& t) { return Tween::Scale(t, 0.f, 0.3f); },
       [](const Transform& t) { return t.localScale(); }, {0.f, 0.f, 0.f}},
      {"jump", [](Transform& t) { return Tween::Jump(t, {2.f, 0.f, -1.f}, 1.f, 2, 0.3f); },
       [](const Transform& t) { return t.position(); }, {2.f, 0.f, -1.f}},
      {"local jump", [](Transform& t) { return Tween::LocalJump(t, {0.f, 1.f, 0.f}, 3.f, 1, 0.3f); },
       [](const Transform& t) { return t.localPosition(); }, {0.f, 1.f, 0.f}},
      {"path", [](Transform& t) { return Tween::Path(t, {{0.f, 0.f, 0.f}, {1.f, 1.f, 0.f}, {2.f, 0.f, 5.f}}, 0.3f); },
       [](const Transform& t) { return t.position(); }, {2.f, 0.f, 5.f}},
      {"local path", [](Transform& t) { return Tween::LocalPath(t, {{1.f, 0.f, 0.f}, {0.f, 0.f, 4.f}}, 0.3f); },
       [](const Transform& t) { return t.localPosition(); }, {0.f, 0.f, 4.f}},
  };
  for (const Kind& kind : kinds) {
    CAPTURE(kind.name);
    Scene scene;
    GameObject* parent = scene.CreateGameObject("Parent");
    // With the parent moved and scaled, world and local positions of the child differ.
    parent->transform().SetPosition({10.f, 0.f, 0.f});
    parent->transform().SetLocalScale(Vec3{2.f});
    GameObject* go = scene.CreateGameObject("Mover", &parent->transform());
    const TweenHandle tween = kind.start(go->transform());
    scene.Step(17);
    CHECK(tween.isActive());
    // One frame before the end the default out-quad still has (1 / 18)^2, about 0.003, of the way
    // to go. For the shortest change, the scale from 1 to 0.4, that is a distance of about 0.0032,
    // still above the limit.
    CHECK(glm::length(kind.read(go->transform()) - kind.end) > 1e-3f);
    scene.Step();
    CHECK_FALSE(tween.isActive());
    CheckNear(kind.read(go->transform()), kind.end);
    // An ended tween must not write again.
    scene.Step(5);
    CheckNear(kind.read(go->transform()), kind.end);
  }
}

TEST_CASE("move writes world space and local move writes the parent's space") {
  Scene scene;
  GameObject* parent = scene.CreateGameObject("Parent");
  parent->transform().SetPosition({10.f, 0.f, 0.f});
  GameObject* a = scene.CreateGameObject("A", &parent->transform());
  GameObject* b = scene.CreateGameObject("B", &parent->transform());
  Tween::Move(a->transform(), {1.f, 0.f, 0.f}, 0.5f);
  Tween::LocalMove(b->transform(), {1.f, 0.f, 0.f}, 0.5f);
  scene.Step(30);
  CheckNear(a->transform().position(), {1.f, 0.f, 0.f});
  // World x = 1 under a parent at 10 is local x = 1 - 10 = -9. The local move adds the other way:
  // 10 + 1 = 11.
  CheckNear(a->transform().localPosition(), {-9.f, 0.f, 0.f});
  CheckNear(b->transform().position(), {11.f, 0.f, 0.f});
}

TEST_CASE("a linear move covers equal distances in equal times; the default ease starts fast") {
  Scene scene;
  GameObject* linear = scene.CreateGameObject("Linear");
  GameObject* eased = scene.CreateGameObject("Eased");
  Tween::Move(linear->transform(), {6.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
  Tween::Move(eased->transform(), {6.f, 0.f, 0.f}, 1.f);
  scene.Step(15);
  CHECK(linear->transform().position().x == doctest::Approx(1.5f).epsilon(1e-3));
  // Out-quad: 1 - (1 - 0.25)^2 = 0.4375 of the way after a quarter of the time.
  CHECK(eased->transform().position().x == doctest::Approx(6.f * 0.4375f).epsilon(1e-3));
  scene.Step(15);
  CHECK(linear->transform().position().x == doctest::Approx(3.f).epsilon(1e-3));
}

TEST_CASE("a delayed tween holds still, then starts from where the object is when the delay ends") {
  Scene scene;
  GameObject* go = scene.CreateGameObject();
  go->transform().SetPosition({1.f, 0.f, 0.f});
  // A list rather than a single number, so that a second start would be noticed.
  std::vector<std::uint64_t> started;
  Tween::Move(go->transform(), {5.f, 0.f, 0.f}, 0.5f)
      .SetDelay(0.5f)
      .SetEase(Ease::Linear)
      .OnStart([&] { started.push_back(scene.frameCount()); });
  scene.Step(20);
  CheckNear(go->transform().position(), {1.f, 0.f, 0.f});
  // Moved during the delay: the tween sets off from here.
  go->transform().SetPosition({3.f, 0.f, 0.f});
  // Ends on frame 30, the frame in which the delay runs out. The tween starts there with no time
  // used up yet, so the object has not moved from x = 3.
  scene.Step(10);
  CHECK(started == std::vector<std::uint64_t>{30});
  CheckNear(go->transform().position(), {3.f, 0.f, 0.f}, 1e-3f);
  scene.Step(15);
  // Halfway from 3 to 5; had the start been read when the tween was created, it would be halfway
  // from 1 to 5, at 3.
  CheckNear(go->transform().position(), {4.f, 0.f, 0.f}, 1e-3f);
  scene.Step(15);
  CheckNear(go->transform().position(), {5.f, 0.f, 0.f});
}

TEST_CASE("a jump hops the given number of parabolic arcs of the given power above the line") {
  struct Case {
    int jumps;
    float power;
    // Differs from `jumps` only for 0, which is treated as a single hop.
    int expectedJumps;
  };
  for (const Case c : {Case{1, 2.f, 1}, Case{2, 1.f, 2}, Case{3, 0.5f, 3}, Case{0, 1.f, 1}}) {
    CAPTURE(c.jumps);
    Scene scene;
    GameObject* go = scene.CreateGameObject();
    go->transform().SetPosition({0.f, 1.f, 0.f});
    // The landing is lower than the start: the hops ride on the sloping line between them.
    Tween::Jump(go->transform(), {6.f, 0.f, 0.f}, c.power, c.jumps, 1.f).SetEase(Ease::Linear);
    std::vector<float> heights;  // above the straight line
    for (int frame = 1; frame <= 60; ++frame) {
      scene.Step();
      const Vec3 p = go->transform().position();
      const float t = static_cast<float>(frame) / 60.f;
      CHECK(p.x == doctest::Approx(6.f * t).epsilon(1e-3));
      // The straight line falls from y = 1 to y = 0, so its height at t is 1 - t and the rest is
      // the hop.
      heights.push_back(p.y - (1.f - t));
    }
    int landings = 0;
    float peak = 0.f;
    for (std::size_t i = 0; i < heights.size(); ++i) {
      CHECK(heights[i] >= -1e-4f);
      peak = std::max(peak, heights[i]);
      // Three hops take 20 frames each and touch the line on frames 20, 40 and 60. The start is
      // not sampled, so landings and hops are equal in number.
      if (heights[i] < 1e-3f) ++landings;
    }
    CHECK(landings == c.expectedJumps);  // the touch-downs between hops and the final landing
    // The top of a hop falls on a sampled frame in these cases: frame 30 for one hop, 15 for two
    // and 10 for three.
    CHECK(peak == doctest::Approx(c.power).epsilon(0.01));
    CheckNear(go->transform().position(), {6.f, 0.f, 0.f});
  }
}

TEST_CASE("rotations turn the short way to a quaternion, or through every euler degree asked for") {
  Scene scene;
  GameObject* world = scene.CreateGameObject("World");
  GameObject* euler = scene.CreateGameObject("Euler");
  // A yaw of 90 degrees turns forward from +z to +x, so halfway it points between the two.
  Tween::Rotate(world->transform(), QuatFromEuler({0.f, 90.f, 0.f}), 1.f).SetEase(Ease::Linear);
  Tween::LocalRotateEuler(euler->transform(), {0.f, -360.f, 0.f}, 1.f).SetEase(Ease::Linear);
  scene.Step(30);
  CheckNear(world->transform().forward(), glm::normalize(Vec3{1.f, 0.f, 1.f}), 1e-3f);
  // Half of a full turn faces backwards; a quaternion tween to the same end would not move.
  CheckNear(euler->transform().forward(), {0.f, 0.f, -1.f}, 1e-3f);
  // Three quarters of -360 is -270 degrees, which faces the same way as +90.
  scene.Step(15);
  CheckNear(euler->transform().forward(), {1.f, 0.f, 0.f}, 1e-3f);
  scene.Step(15);
  CheckNear(world->transform().forward(), {1.f, 0.f, 0.f}, 1e-4f);
  CheckNear(euler->transform().forward(), {0.f, 0.f, 1.f}, 1e-4f);
}

TEST_CASE("a local rotation tween turns relative to the parent") {
  Scene scene;
  GameObject* parent = scene.CreateGameObject("Parent");
  parent->transform().SetEulerAngles({0.f, 90.f, 0.f});
  GameObject* child = scene.CreateGameObject("Child", &parent->transform());
  Tween::LocalRotate(child->transform(), QuatFromEuler({0.f, 90.f, 0.f}), 0.5f);
  scene.Step(30);
  // The parent's 90 degrees and the local 90 add up to 180, so the child faces backwards. A world
  // rotation would have left it facing +x.
  CheckNear(child->transform().forward(), {0.f, 0.f, -1.f}, 1e-4f);
}

TEST_CASE("positions are continuous unless snapping is asked for") {
  for (const bool snapping : {false, true}) {
    CAPTURE(snapping);
    Scene scene;
    GameObject* go = scene.CreateGameObject();
    Tween::Move(go->transform(), {7.f, 3.f, 0.f}, 1.f).SetEase(Ease::Linear).SetSnapping(snapping);
    int fractional = 0;
    for (int i = 0; i < 60; ++i) {
      scene.Step();
      const Vec3 p = go->transform().position();
      if (p.x != std::round(p.x) || p.y != std::round(p.y)) ++fractional;
    }
    if (snapping) {
      CHECK(fractional == 0);
    } else {
      // Without snapping, x = 7 * i / 60 is whole only on the last frame, so 59 frames are
      // fractional; the limit leaves some room.
      CHECK(fractional > 50);
    }
    CheckNear(go->transform().position(), {7.f, 3.f, 0.f});
  }
}
