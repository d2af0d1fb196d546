/*
 * Checks Catmull-Rom paths first as plain curves and then as the route of a tween. The curve cases
 * cover the ends, the points in between, even speed along the length and inputs with no length at
 * all. The tween cases step a scene at 60 frames per second and look at where the object stands on
 * the frames around a loop's end.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/tween/catmull_rom_path.h"
#include "engine/tween/tween.h"

namespace {

using namespace hl;

// The legs are 1, 5 and about 4.24 long. Such uneven spacing would show if progress were shared
// out per leg instead of by length.
const std::vector<Vec3> kWaypoints = {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {1.f, 0.f, 5.f}, {-2.f, 3.f, 5.f}};

// Smallest distance from `point` to 4001 evenly spaced samples of the path. It can only
// overestimate the true distance, so a small result proves that the path passes close by.
float DistanceToCurve(const CatmullRomPath& path, Vec3 point) {
  float best = 1e9f;
  for (int i = 0; i <= 4000; ++i) best = std::min(best, glm::length(path.PointAt(static_cast<float>(i) / 4000.f) - point));
  return best;
}

}  // namespace

TEST_CASE("a Catmull-Rom path starts on the first point, passes every point in order, ends on the last") {
  const CatmullRomPath path(kWaypoints);
  CHECK(path.PointAt(0.f) == kWaypoints.front());
  CHECK(path.PointAt(1.f) == kWaypoints.back());
  // Progress outside 0 to 1 is clamped to the end points.
  CHECK(path.PointAt(-1.f) == kWaypoints.front());
  CHECK(path.PointAt(2.f) == kWaypoints.back());
  for (const Vec3& p : kWaypoints) CHECK(DistanceToCurve(path, p) < 0.01f);
  // The curve is longer than the straight legs between the points.
  CHECK(path.length() >= 1.f + 5.f + glm::length(Vec3{-3.f, 3.f, 0.f}));
}

TEST_CASE("progress along a path is measured by length, so equal steps cover equal distances") {
  for (const int resolution : {10, 30}) {
    CAPTURE(resolution);
    const CatmullRomPath path(kWaypoints, resolution);
    std::vector<float> steps;
    for (int i = 1; i <= 100; ++i) {
      // This is the straight distance between two samples, which falls slightly short of the
      // length along a bend.
      steps.push_back(glm::length(path.PointAt(static_cast<float>(i) / 100.f) -
                                  path.PointAt(static_cast<float>(i - 1) / 100.f)));
    }
    const float expected = path.length() / 100.f;
    for (const float step : steps) CHECK(step == doctest::Approx(expected).epsilon(0.05));
  }
}

TEST_CASE("points in a straight even row make a straight path") {
  const CatmullRomPath path({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {3.f, 0.f, 0.f}});
  CHECK(path.length() == doctest::Approx(3.f));
  for (const float t : {0.1f, 0.5f, 0.77f}) {
    const Vec3 p = path.PointAt(t);
    CHECK(p.x == doctest::Approx(3.f * t).epsilon(1e-4));
    CHECK(p.y == doctest::Approx(0.f));
  }
}

TEST_CASE("degenerate paths stay on their points") {
  const CatmullRomPath single({{2.f, 1.f, 0.f}});
  CHECK(single.PointAt(0.5f) == Vec3{2.f, 1.f, 0.f});
  CHECK(single.length() == 0.f);
  // Two equal points give a path of zero length. Dividing by that length would yield NaN, which
  // fails the comparison.
  const CatmullRomPath still({{1.f, 1.f, 1.f}, {1.f, 1.f, 1.f}});
  CHECK(still.PointAt(0.5f) == Vec3{1.f, 1.f, 1.f});
}

TEST_CASE("a looping local path goes back to its first waypoint at the start of every loop") {
  Scene scene;
  GameObject* panel = scene.CreateGameObject("Panel");
  // The parent's offset keeps local and world positions apart, so a path written in world space
  // would be noticed at the end.
  panel->transform().SetPosition({100.f, 0.f, 0.f});
  GameObject* hand = scene.CreateGameObject("Hand", &panel->transform());
  // Away from the first waypoint, to show that the path does not set out from where the object
  // stands.
  hand->transform().SetLocalPosition({50.f, 50.f, 0.f});
  const std::vector<Vec3> waypoints = {{0.f, 0.f, 0.f}, {10.f, 20.f, 0.f}, {30.f, 20.f, 0.f}};
  const TweenHandle tween = Tween::LocalPath(hand->transform(), waypoints, 2.f).SetEase(Ease::Linear).SetLoops(-1);
  scene.Step();
  CHECK(glm::length(hand->transform().localPosition() - waypoints.front()) < 1.f);
  // A loop lasts 120 frames. Each round begins on its first frame, steps to frame 119, just short
  // of the last waypoint, then to frame 120, which already belongs to the next loop and sits on
  // the first waypoint. The closing step moves to the next loop's first frame.
  for (int loop = 0; loop < 3; ++loop) {
    CAPTURE(loop);
    scene.Step(118);
    CHECK(glm::length(hand->transform().localPosition() - waypoints.back()) < 1.f);
    scene.Step();
    CHECK(glm::length(hand->transform().localPosition() - waypoints.front()) < 0.01f);
    scene.Step();
  }
  CHECK(tween.isActive());
  CHECK(hand->transform().position().x > 99.f);
}

TEST_CASE("a path without points starts nothing and says so") {
  Scene scene;
  GameObject* go = scene.CreateGameObject("Hand");
  LogCapture log;
  const TweenHandle tween = Tween::Path(go->transform(), {}, 1.f);
  CHECK_FALSE(tween.isActive());
  // The log line has to name the object, so that the faulty call can be found.
  CHECK(log.Contains("Hand"));
  scene.Step(5);
  CHECK(go->transform().position() == Vec3{0.f});
}
