/*
 * Drives CharacterController::Move through walls, ceilings, other movers and extreme motions, and
 * checks where the mover ends up and which CollisionFlags come back. AddHero and AddWallAtX place
 * the shapes so that expected positions follow from simple sums: a mover of radius 0.5 stops half
 * a unit before a face. Move is called directly, without stepping the scene, so no gravity or
 * frame time enters the results. Positions after contact are compared with a small tolerance.
 */
#include <doctest/doctest.h>

#include <cfloat>
#include <limits>

#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/physics/physics.h"
#include "physics_support.h"

using namespace hl;
using namespace physics_test;

namespace {

// A hero-sized mover standing on the ground at (x, 0, z): radius 0.5, height 2, centre 1 up.
CharacterController* AddHero(Scene& scene, Vec3 feet) {
  GameObject* hero = Place(scene, "hero", feet);
  auto* controller = hero->AddComponent<CharacterController>();
  controller->SetCenter({0.f, 1.f, 0.f});
  return controller;
}

// A wall whose face towards -x lies at x = `face`.
GameObject* AddWallAtX(Scene& scene, float face, float thickness = 1.f) {
  // The box is centred on its object, so the centre lies half a thickness behind the face: face 2
  // and thickness 1 give a centre at 2.5 and a wall from 2 to 3.
  GameObject* wall = Place(scene, "wall", {face + thickness * 0.5f, 1.f, 0.f});
  AddBox(wall, {thickness, 4.f, 40.f});
  return wall;
}

}  // namespace

TEST_CASE("Move slides along a wall: the blocked part stops, the rest goes on") {
  Scene scene;
  AddGround(scene);
  AddWallAtX(scene, 2.f);
  CharacterController* hero = AddHero(scene, {0.f, 0.f, 0.f});
  const CollisionFlags flags = hero->Move({3.f, 0.f, 3.f});
  const Vec3 at = hero->transform().position();
  // The face at 2 less the radius 0.5 stops x at 1.5, while z covers its full 3.
  CHECK(at.x == doctest::Approx(1.5f).epsilon(1e-3));
  CHECK(at.z == doctest::Approx(3.f).epsilon(1e-3));
  CHECK(at.y == doctest::Approx(0.f).epsilon(1e-3));
  CHECK(HasFlag(flags, CollisionFlags::Sides));
  CHECK_FALSE(HasFlag(flags, CollisionFlags::Above));
  // The controller keeps the flags of its last Move, for callers that did not take the return
  // value.
  CHECK(hero->collisionFlags() == flags);
}

TEST_CASE("a mover never passes through a thin wall, in one long move or many short ones") {
  struct Case {
    const char* what;
    int moves;
    float each;
  };
  // The wall is 0.05 thick and the mover 1 wide, so a step of 1.4 could jump from clear on one
  // side to clear on the other if only end positions were tested. The 300 short moves reach the
  // wall after about 13 and then keep pushing, which would reveal any slow creep into it.
  const Case cases[] = {{"one long move", 1, 30.f},
                        {"a frame at a time", 300, 0.12f},
                        {"fast frames", 60, 1.4f},
                        {"a move longer than the steps can cover", 1, 1e4f},
                        {"a move too long to count in steps", 1, 1e12f},
                        {"the largest move there is", 1, FLT_MAX}};
  for (const Case& c : cases) {
    CAPTURE(c.what);
    Scene scene;
    AddWallAtX(scene, 2.f, 0.05f);
    CharacterController* hero = AddHero(scene, {0.f, 0.f, 0.f});
    for (int i = 0; i < c.moves; ++i) hero->Move({c.each, 0.f, 0.f});
    CHECK(hero->transform().position().x == doctest::Approx(1.5f).epsilon(1e-3));
  }
}

TEST_CASE("a mover stands on the ground, is grounded and bumps its head on a ceiling") {
  Scene scene;
  AddGround(scene);
  CharacterController* hero = AddHero(scene, {0.f, 0.f, 0.f});
  // The ground blocks the whole downward move, and this contact is what sets Below and grounds the
  // mover.
  CHECK(HasFlag(hero->Move({0.f, -1.f, 0.f}), CollisionFlags::Below));
  CHECK(hero->isGrounded());
  CHECK(hero->transform().position().y == doctest::Approx(0.f).epsilon(1e-3));

  // A purely level move must not lose the ground under the mover.
  hero->Move({2.f, 0.f, 0.f});
  CHECK(hero->isGrounded());
  CHECK(hero->transform().position().x == doctest::Approx(2.f));

  hero->Move({0.f, 1.f, 0.f});
  CHECK_FALSE(hero->isGrounded());

  GameObject* ceiling = Place(scene, "ceiling", {2.f, 4.5f, 0.f});
  AddBox(ceiling, {4.f, 1.f, 4.f});
  // The ceiling's underside is at y = 4 and the mover is 2 high, so its feet stop at 2. From y = 1
  // an unblocked move would have reached 4.
  CHECK(HasFlag(hero->Move({0.f, 3.f, 0.f}), CollisionFlags::Above));
  CHECK(hero->transform().position().y == doctest::Approx(2.f).epsilon(1e-3));
}

TEST_CASE("a disabled mover, or one on an inactive object, does not move and is not found") {
  Scene scene;
  CharacterController* hero = AddHero(scene, {0.f, 0.f, 0.f});
  hero->Move({0.f, 0.f, 1.f});
  REQUIRE(hero->transform().position().z == doctest::Approx(1.f));
  hero->SetEnabled(false);
  CHECK(hero->Move({0.f, 0.f, 5.f}) == CollisionFlags::None);
  CHECK(hero->transform().position().z == doctest::Approx(1.f));
  CHECK(Physics::OverlapSphere({0.f, 1.f, 1.f}, 0.2f).empty());
  // Enabled again before the object is deactivated, so that the second refusal comes from the
  // inactive object alone.
  hero->SetEnabled(true);
  hero->gameObject().SetActive(false);
  CHECK(hero->Move({0.f, 0.f, 5.f}) == CollisionFlags::None);
  hero->gameObject().SetActive(true);
  CHECK(NamesOf(Physics::OverlapSphere({0.f, 1.f, 1.f}, 0.2f)) == std::vector<std::string>{"hero"});
}

TEST_CASE("movers block each other; triggers and the mover's own children do not block it") {
  Scene scene;
  CharacterController* hero = AddHero(scene, {0.f, 0.f, 0.f});
  GameObject* sword = scene.CreateGameObject("sword", &hero->transform());
  sword->transform().SetLocalPosition({0.8f, 1.f, 0.f});
  AddBox(sword, {0.3f, 0.3f, 1.f});
  // The trigger ball lies across the path along z. If it were solid, the mover would stop near z =
  // 1.5 instead of reaching 6.
  AddSphere(Place(scene, "zone", {0.f, 1.f, 3.f}), 1.f, true);
  CharacterController* enemy = AddHero(scene, {3.f, 0.f, 6.f});
  enemy->gameObject().SetName("enemy");

  hero->Move({0.f, 0.f, 6.f});
  CHECK(hero->transform().position().z == doctest::Approx(6.f));
  hero->Move({3.f, 0.f, 0.f});
  // The enemy's near side is at x = 2.5, so the mover stops at 2. The sword then reaches x = 2.95,
  // inside the enemy, yet does not hold its owner back.
  CHECK(hero->transform().position().x == doctest::Approx(2.f).epsilon(1e-3));
}

TEST_CASE("the capsule of a mover stays upright and scales with its object") {
  Scene scene;
  CharacterController* hero = AddHero(scene, {0.f, 0.f, 0.f});
  // Tipped over by 90 degrees, a capsule that followed the rotation would lie along z. Bounds from
  // y = 0 to 2 show that the rotation is left out.
  hero->transform().SetEulerAngles({90.f, 0.f, 0.f});
  hero->transform().SetLocalScale({2.f, 1.f, 2.f});
  const Aabb box = hero->bounds();
  CHECK(box.min.y == doctest::Approx(0.f));
  CHECK(box.max.y == doctest::Approx(2.f));
  // The x and z scale of 2 doubles the radius to 1; the y scale of 1 leaves the height at 2.
  CHECK(box.max.x == doctest::Approx(1.f));
}

TEST_CASE("a huge move slides along one wall and stops flat against the next") {
  // A corridor wall with its face at x = 2 and an end wall with its face at z = 20.
  for (const float reach : {30.f, 1e4f, 1e12f, 1e30f}) {
    CAPTURE(reach);
    Scene scene;
    AddGround(scene);
    AddBox(Place(scene, "side", {2.5f, 1.f, 0.f}), {1.f, 4.f, 1000.f});
    AddBox(Place(scene, "end", {0.f, 1.f, 20.5f}), {10.f, 4.f, 1.f});
    CharacterController* hero = AddHero(scene, {0.f, 0.f, 0.f});
    // x stops at 1.5 and the rest of the motion must still carry z to 19.5. For 1e30 the squared
    // length exceeds float range, so a plain length computation would give infinity.
    const CollisionFlags flags = hero->Move({reach, 0.f, reach});
    const Vec3 at = hero->transform().position();
    CHECK(at.x == doctest::Approx(1.5f).epsilon(1e-3));
    CHECK(at.z == doctest::Approx(19.5f).epsilon(1e-3));
    CHECK(at.y == doctest::Approx(0.f).epsilon(1e-3));
    CHECK(HasFlag(flags, CollisionFlags::Sides));
    CHECK(hero->isGrounded());
  }
}

TEST_CASE("a move that is not a number is ignored with a log line, and the mover goes on from where it was") {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A drag of no length turned into a direction gives NaN, the way a stick at rest can.
  const Vec3 still = glm::normalize(Vec3(0.f)) * 0.1f;
  // One bad component is enough to refuse the whole motion, whichever axis it is on.
  const Vec3 motions[] = {{nan, 0.f, 0.f}, {0.f, 0.f, inf}, {-inf, inf, 0.f}, still};
  for (const Vec3& motion : motions) {
    CAPTURE(motion.x);
    Scene scene;
    AddGround(scene);
    CharacterController* hero = AddHero(scene, {1.f, 0.f, 2.f});
    // A short push down grounds the mover first, so the check after the refused move has a state
    // to compare with.
    hero->Move({0.f, -0.1f, 0.f});
    REQUIRE(hero->isGrounded());
    const Vec3 before = hero->transform().position();
    LogCapture log;
    CHECK(hero->Move(motion) == CollisionFlags::None);
    CHECK(log.Contains("not a finite motion"));
    // Compared exactly: an ignored move may not shift the mover even slightly, and its grounded
    // state stays as well.
    CHECK(hero->transform().position() == before);
    CHECK(hero->isGrounded());
    hero->Move({0.5f, 0.f, 0.f});
    CHECK(hero->transform().position().x == doctest::Approx(1.5f));
  }
}

TEST_CASE("a move that would carry the mover past the largest number is ignored") {
  Scene scene;
  CharacterController* hero = AddHero(scene, {3e38f, 0.f, 0.f});
  LogCapture log;
  // Position and motion are both finite, but their sum of 6e38 is past the largest float, about
  // 3.4e38. The check therefore has to look at the destination, and it logs a different message
  // from the one for NaN.
  CHECK(hero->Move({3e38f, 0.f, 0.f}) == CollisionFlags::None);
  CHECK(log.Contains("out of range"));
  CHECK(hero->transform().position().x == 3e38f);
}
