/*
 * Checks that the Transform setters refuse NaN and infinite input without touching the pose. Each
 * case writes through another setter to the child of a fresh scene, then compares the local pose
 * with the one saved before. The log must hold a single line naming the object by its path.
 */
#include <doctest/doctest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/core/scene.h"
#include "engine/log/debug.h"

using namespace hl;

TEST_CASE("a pose that is not a number is ignored, said once per object, and the transform keeps its pose") {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::function<void(Transform&)> write;
  };
  const Case cases[] = {
      {"local position", [&](Transform& t) { t.SetLocalPosition({nan, 0.f, 0.f}); }},
      {"world position", [&](Transform& t) { t.SetPosition({0.f, inf, 0.f}); }},
      {"local rotation", [&](Transform& t) { t.SetLocalRotation(Quat(nan, 0.f, 0.f, 0.f)); }},
      {"world rotation", [&](Transform& t) { t.SetRotation(Quat(1.f, inf, 0.f, 0.f)); }},
      {"local euler angles", [&](Transform& t) { t.SetLocalEulerAngles({0.f, nan, 0.f}); }},
      {"world euler angles", [&](Transform& t) { t.SetEulerAngles({inf, 0.f, 0.f}); }},
      {"scale", [&](Transform& t) { t.SetLocalScale({1.f, 1.f, -inf}); }},
      {"translation", [&](Transform& t) { t.Translate({nan, nan, nan}); }},
      {"rotation by euler angles", [&](Transform& t) { t.Rotate({0.f, 0.f, nan}); }},
  };
  for (const Case& c : cases) {
    const std::string what = c.what;
    CAPTURE(what);
    Scene scene;
    GameObject* parent = scene.CreateGameObject("Parent");
    GameObject* child = scene.CreateGameObject("Child", &parent->transform());
    Transform& t = child->transform();
    // A pose other than the default, so that a setter which reset the transform would not pass for
    // one that ignored the input.
    t.SetLocalPosition({1.f, 2.f, 3.f});
    t.SetLocalEulerAngles({0.f, 40.f, 0.f});
    const Vec3 position = t.localPosition();
    const Quat rotation = t.localRotation();
    const Vec3 scale = t.localScale();
    LogCapture log;
    c.write(t);
    // The second bad write must be ignored too, but adds no log line.
    c.write(t);
    CHECK(t.localPosition() == position);
    CHECK(t.localRotation() == rotation);
    CHECK(t.localScale() == scale);
    CHECK(IsFinite(t.position()));
    CHECK(log.entries().size() == 1);
    CHECK(log.Contains("Parent/Child"));
    // A refused write does not lock the transform: the next valid one takes effect.
    t.SetLocalPosition({4.f, 5.f, 6.f});
    CHECK(t.localPosition() == Vec3(4.f, 5.f, 6.f));
  }
}
