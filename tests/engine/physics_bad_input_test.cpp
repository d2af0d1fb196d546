/*
 * Hands NaN and infinity to transforms, shape setters and gravity, and checks that the value is
 * refused with a log line while the world goes on working. Crossing builds a small world with a
 * crate in the hero's path; Found queries the crate and Walk runs the hero into it. Since both
 * depend on the crate's place and size, they show whether a bad value got through to the physics.
 */
#include <doctest/doctest.h>

#include <functional>
#include <limits>

#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/physics/physics.h"
#include "physics_support.h"

using namespace hl;
using namespace physics_test;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A crate in the way of everything: queries at the origin find it, a mover walking along x
// bumps into it, a body dropped on it lands on it, a zone around it hears the mover.
struct Crossing {
  // Declared first because the crate and its box are created in it by the initialisers below.
  Scene scene;
  GameObject* crate = Place(scene, "crate", {2.f, 1.f, 0.f});
  BoxCollider* box = AddBox(crate, {2.f, 2.f, 2.f});
  CharacterController* hero = nullptr;
  Crossing() {
    AddGround(scene);
    GameObject* walker = Place(scene, "hero", {-2.f, 0.f, 0.f});
    hero = walker->AddComponent<CharacterController>();
    // Lifts the capsule, 2 high by default, by half its height so that the object's position is at
    // the hero's feet.
    hero->SetCenter({0.f, 1.f, 0.f});
  }
  bool Found() {
    for (Collider* c : Physics::OverlapSphere({2.f, 1.f, 0.f}, 0.5f)) {
      // Compares with the box itself because some cases put further colliders on the crate. The
      // ray from above is tried only when the overlap does not list the box.
      if (c == box) return true;
    }
    RaycastHit hit;
    return Physics::Raycast({2.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, hit) && hit.collider == box;
  }
  // Walks the hero 6 along x from where he stands and says where he got to.
  float Walk() {
    // Unblocked he would get from -2 to 4. The crate spans x = 1 to 3 and his radius is 0.5, so he
    // stops at 0.5.
    hero->Move({6.f, 0.f, 0.f});
    return hero->transform().position().x;
  }
};

}  // namespace

TEST_CASE("a collider told to stand or grow where no number is keeps its place and size, and still blocks") {
  struct Case {
    const char* what;
    std::function<void(Transform&)> breakIt;
  };
  const Case cases[] = {
      {"NaN position", [](Transform& t) { t.SetPosition({kNaN, 1.f, 0.f}); }},
      {"infinite position", [](Transform& t) { t.SetPosition({2.f, kInf, 0.f}); }},
      {"infinite scale", [](Transform& t) { t.SetLocalScale({kInf, 1.f, 1.f}); }},
      {"NaN scale", [](Transform& t) { t.SetLocalScale({1.f, kNaN, 1.f}); }},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    Crossing world;
    REQUIRE(world.Found());
    // Capturing starts after the world is built, so the line looked for below comes from the bad
    // value and not from the setup.
    LogCapture log;
    c.breakIt(world.crate->transform());
    CHECK(log.Contains("crate"));
    CHECK(world.Found());
    // Stopping at 0.5 again shows that the crate kept its old face at x = 1, for the bad scales as
    // well as the bad positions.
    CHECK(world.Walk() == doctest::Approx(0.5f).epsilon(1e-3));
    CHECK(Finite(world.hero->transform().position()));
  }
}

TEST_CASE("shape sizes that are not numbers are refused with a log line; the shape keeps its size") {
  struct Case {
    const char* what;
    std::function<void(Crossing&)> set;
  };
  // The ball and capsule cases add a small shape that fits inside the crate's box, so it does not
  // change where the hero stops.
  const Case cases[] = {
      {"box size", [](Crossing& w) { w.box->SetSize({2.f, kNaN, 2.f}); }},
      {"box centre", [](Crossing& w) { w.box->SetCenter({kInf, 0.f, 0.f}); }},
      {"mover radius", [](Crossing& w) { w.hero->SetRadius(kNaN); }},
      {"mover height", [](Crossing& w) { w.hero->SetHeight(kInf); }},
      {"mover skin", [](Crossing& w) { w.hero->SetSkinWidth(kNaN); }},
      {"ball radius", [](Crossing& w) { AddSphere(w.crate, 0.1f)->SetRadius(kNaN); }},
      {"capsule height", [](Crossing& w) { AddCapsule(w.crate, 0.1f, 0.5f, 1)->SetHeight(kNaN); }},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    Crossing world;
    LogCapture log;
    c.set(world);
    CHECK(log.Contains("not a finite"));
    CHECK(world.Found());
    CHECK(world.box->size() == Vec3(2.f));
    CHECK(world.Walk() == doctest::Approx(0.5f).epsilon(1e-3));
    // The hero's sizes were never set in Crossing, so the values kept are the defaults, 0.5 and 2.
    CHECK(world.hero->radius() == 0.5f);
    CHECK(world.hero->height() == 2.f);
    CHECK(world.hero->isGrounded());
  }
}

TEST_CASE("a mover told to stand where no number is keeps its place and moves on from there") {
  Crossing world;
  LogCapture log;
  world.hero->transform().SetPosition({kNaN, 0.f, 0.f});
  CHECK(log.Contains("hero"));
  CHECK(Finite(world.hero->transform().position()));
  CHECK(world.Found());
  // Reaching 0.5 with a move of 6 shows that he set off from a usable position on the near side of
  // the crate.
  CHECK(world.Walk() == doctest::Approx(0.5f).epsilon(1e-3));
}

TEST_CASE("gravity that is not a number is refused") {
  Scene scene;
  LogCapture log;
  Physics::SetGravity({0.f, kNaN, 0.f});
  CHECK(log.Contains("gravity"));
  CHECK(Physics::gravity() == Vec3(0.f, -9.81f, 0.f));
  // A finite value is still accepted afterwards, so one refusal does not lock the setting.
  Physics::SetGravity({0.f, -20.f, 0.f});
  CHECK(Physics::gravity() == Vec3(0.f, -20.f, 0.f));
}
