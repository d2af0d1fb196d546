/*
 * Runs bodies through whole simulation steps and compares their motion with values worked out by
 * hand. Most tests follow one path: place an object, give it a shape if it must collide, add a
 * body, push it, step the scene and read the result. Forces and moves take effect in the next
 * step, while impulses and velocity changes show at once, so whether a check stands before or
 * after Step matters. Later tests cover sleep, paused time, and values that are not finite or too
 * large.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/physics/physics.h"
#include "physics_support.h"

using namespace hl;
using namespace physics_test;

namespace {

// The time one Step() covers at time scale 1. Expected values are built from it, so it has to
// agree with the scene's own step.
constexpr float kStep = 1.f / 60.f;

// Adds no collider. A body that should land or rest needs a shape from the caller, on its object
// or on a child.
Rigidbody* AddBody(GameObject* object, float mass = 1.f) {
  auto* body = object->AddComponent<Rigidbody>();
  body->SetMass(mass);
  return body;
}

}  // namespace

TEST_CASE("gravity pulls a free body down at 9.81 per second each second") {
  Scene scene;
  GameObject* stone = Place(scene, "stone", {0.f, 10.f, 0.f});
  Rigidbody* body = AddBody(stone);
  // Sixty steps make one second. The close match of the speed also shows that a new body is not
  // slowed noticeably by drag.
  scene.Step(60);
  CHECK(body->velocity().y == doctest::Approx(-9.81f).epsilon(1e-4));
  // Velocity first, then position, each 1/60 s step: the fall is g·t²·(1 + 1/60)/2.
  CHECK(stone->transform().position().y == doctest::Approx(10.f - 9.81f * 0.5f * (61.f / 60.f)).epsilon(1e-4));
  body->SetUseGravity(false);
  const float y = stone->transform().position().y;
  scene.Step();
  // Turning gravity off keeps the speed already gained, so the stone drops another 9.81 / 60,
  // about 0.16, in this step.
  CHECK(stone->transform().position().y == doctest::Approx(y - 9.81f * kStep).epsilon(1e-4));
  CHECK(Physics::gravity().y == doctest::Approx(-9.81f));
}

TEST_CASE("each force mode changes the velocity as it says") {
  struct Case {
    ForceMode mode;
    float expected;
  };
  // A push of 6 along x on a body of mass 2, no gravity, over one step.
  const Case cases[] = {
      {ForceMode::Force, 6.f / 2.f * kStep},
      {ForceMode::Acceleration, 6.f * kStep},
      {ForceMode::Impulse, 6.f / 2.f},
      {ForceMode::VelocityChange, 6.f},
  };
  for (const Case& c : cases) {
    CAPTURE(static_cast<int>(c.mode));
    Scene scene;
    Rigidbody* body = AddBody(Place(scene, "b", {0.f, 0.f, 0.f}), 2.f);
    // Gravity would not alter x, but without it the push is the only thing acting on the body.
    body->SetUseGravity(false);
    body->AddForce({6.f, 0.f, 0.f}, c.mode);
    scene.Step();
    CHECK(body->velocity().x == doctest::Approx(c.expected));
    // The new speed already moves the body in the same step: the impulse gives 6 / 2 = 3, and so 3
    // / 60 = 0.05 of travel.
    CHECK(body->position().x == doctest::Approx(c.expected * kStep));
  }
}

TEST_CASE("an explosion pushes away from its centre, weaker with distance, nothing past its radius") {
  struct Case {
    const char* what;
    Vec3 body;
    float upwards;
    Vec3 expected;
  };
  // Strength 600 with radius 6 as an impulse on mass 2: 300 at the centre, linear to 0 at the edge.
  const float half = 150.f / std::sqrt(2.f);
  // At distance 3 of 6 half the strength is left, 300 * 0.5 = 150; at 5.4 a tenth is left, 30. The
  // lifted case points along (3, 3, 0) but keeps the full 150, split into two parts of about 106.
  // The falloff therefore uses the real distance 3 and not the longer, lifted one of about 4.24.
  const Case cases[] = {
      {"half way out along x", {3.f, 0.f, 0.f}, 0.f, {150.f, 0.f, 0.f}},
      {"half way out along -z", {0.f, 0.f, -3.f}, 0.f, {0.f, 0.f, -150.f}},
      {"near the edge", {0.f, 5.4f, 0.f}, 0.f, {0.f, 30.f, 0.f}},
      {"past the radius", {7.f, 0.f, 0.f}, 0.f, {0.f, 0.f, 0.f}},
      {"on the centre itself: straight up", {0.f, 0.f, 0.f}, 0.f, {0.f, 300.f, 0.f}},
      {"lifted by the upwards modifier", {3.f, 0.f, 0.f}, 3.f, {half, half, 0.f}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    Scene scene;
    Rigidbody* body = AddBody(Place(scene, "piece", c.body), 2.f);
    // No step follows. An impulse changes the velocity at once, and gravity has had no time to add
    // to it.
    body->AddExplosionForce(600.f, {0.f, 0.f, 0.f}, 6.f, c.upwards, ForceMode::Impulse);
    CHECK(body->velocity().x == doctest::Approx(c.expected.x).epsilon(1e-4));
    CHECK(body->velocity().y == doctest::Approx(c.expected.y).epsilon(1e-4));
    CHECK(body->velocity().z == doctest::Approx(c.expected.z).epsilon(1e-4));
  }
}

TEST_CASE("an explosion force on a product's own position pops it up over one step, then it lands") {
  Scene scene;
  AddGround(scene);
  GameObject* apple = Place(scene, "apple", {0.f, 0.25f, 0.f});
  AddSphere(apple, 0.25f);
  Rigidbody* body = AddBody(apple, 12.f);
  // The blast is centred on the body, so it acts straight up at full strength. The factor 12
  // cancels the mass and leaves an acceleration of 900.
  body->AddExplosionForce(12.f * 900.f, body->position(), 8.f);
  scene.Step();
  // That is 15 up less about 0.16 of gravity, since both act within the same step.
  CHECK(body->velocity().y == doctest::Approx(900.f * kStep - 9.81f * kStep).epsilon(1e-4));
  float highest = 0.f;
  // At nearly 15 up the flight lasts about 3 seconds, so 240 steps, or 4 seconds, leave time to
  // land and settle.
  for (int i = 0; i < 240; ++i) {
    scene.Step();
    highest = std::max(highest, apple->transform().position().y);
  }
  CHECK(highest > 5.f);
  CHECK(apple->transform().position().y == doctest::Approx(0.25f).epsilon(1e-3));
}

TEST_CASE("bodies of each shape land on a box, settle on a face or side and stay there without creeping") {
  struct Case {
    const char* what;
    std::function<void(GameObject*)> shape;
    float restY;
  };
  // The floor's top is at y = 0, so the resting height is half the crate's side or the radius of a
  // round shape. The upright capsule would balance with its centre at 1; resting at 0.5 proves
  // that it fell over.
  const Case cases[] = {
      {"ball", [](GameObject* o) { AddSphere(o, 0.5f); }, 0.5f},
      {"crate", [](GameObject* o) { AddBox(o, {1.f, 1.f, 1.f}); }, 0.5f},
      {"capsule dropped upright tips onto its side", [](GameObject* o) { AddCapsule(o, 0.5f, 2.f, 1); }, 0.5f},
      {"lying capsule", [](GameObject* o) { AddCapsule(o, 0.3f, 2.f, 2); }, 0.3f},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    Scene scene;
    GameObject* floor = Place(scene, "floor", {0.f, -0.5f, 0.f});
    AddBox(floor, {6.f, 1.f, 6.f});
    GameObject* piece = Place(scene, "piece", {0.5f, 3.f, -0.5f});
    c.shape(piece);
    Rigidbody* body = AddBody(piece, 3.f);
    // The sideways speed tests friction and rolling. The floor ends 3 from its middle, so a piece
    // that kept going at 1 per second for the 5 seconds below would drop off the edge.
    body->SetVelocity({1.f, 0.f, 0.5f});
    scene.Step(300);
    const Vec3 rest = piece->transform().position();
    CHECK(rest.y == doctest::Approx(c.restY).epsilon(1e-3));
    CHECK(glm::length(body->velocity()) < 1e-3f);
    CHECK(body->IsSleeping());
    scene.Step(120);
    // Two more seconds at rest. The limit is far tighter than the one for the height, to catch
    // slow drift.
    CHECK(glm::length(piece->transform().position() - rest) < 1e-5f);
  }
}

TEST_CASE("a fast body does not fall through thin ground") {
  Scene scene;
  GameObject* plank = Place(scene, "plank", {0.f, -0.05f, 0.f});
  AddBox(plank, {10.f, 0.1f, 10.f});
  GameObject* ball = Place(scene, "ball", {0.f, 20.f, 0.f});
  AddSphere(ball, 0.25f);
  Rigidbody* body = AddBody(ball);
  // At 80 per second the ball moves about 1.33 in a step, more than the 0.6 of plank and ball
  // together. Looking for contact only at the end of each step could miss the plank altogether.
  body->SetVelocity({0.f, -80.f, 0.f});
  scene.Step(90);
  CHECK(ball->transform().position().y == doctest::Approx(0.25f).epsilon(1e-3));
}

TEST_CASE("broken tree pieces thrown with force and torque land, stop turning and lie still") {
  Scene scene;
  AddGround(scene);
  Rng& rng = scene.random();
  for (int i = 0; i < 4; ++i) {
    GameObject* piece = Place(scene, "piece", {static_cast<float>(i), 1.5f + i, 0.f});
    AddBox(piece, {0.6f, 1.f, 0.6f});
    Rigidbody* body = AddBody(piece, 4.f);
    const float m = body->mass();
    // For a whole number k, 200k - 300 is never 0, so each piece gets a sideways push and a spin
    // of at least 100 per unit of mass about x and z.
    auto spread = [&] { return 200.f * static_cast<float>(rng.Range(0, 3)) - 300.f; };
    body->AddTorque(m * Vec3(spread(), 0.f, spread()));
    body->AddForce(m * Vec3(spread(), 300.f, spread()));
  }
  // One step turns the waiting forces into motion: 300 / 60 = 5 up, less about 0.16 of gravity,
  // hence the bound of 4.
  scene.Step();
  for (Rigidbody* body : scene.FindObjectsOfType<Rigidbody>()) {
    CHECK(glm::length(body->angularVelocity()) > 1.f);
    CHECK(body->velocity().y > 4.f);
  }
  scene.Step(600);
  std::vector<Vec3> rest;
  for (Rigidbody* body : scene.FindObjectsOfType<Rigidbody>()) {
    CHECK(glm::length(body->velocity()) < 1e-3f);
    CHECK(glm::length(body->angularVelocity()) < 1e-3f);
    // A piece lies with its centre at 0.3 on a long side or at 0.5 on an end. One lying flat on
    // another would be near 0.9, so the upper bound also rules out a pile.
    CHECK(body->position().y > 0.29f);
    CHECK(body->position().y < 0.6f);
    rest.push_back(body->position());
  }
  scene.Step(120);
  std::size_t k = 0;
  // Pairs bodies with saved positions by index, which relies on both searches listing them in the
  // same order.
  for (Rigidbody* body : scene.FindObjectsOfType<Rigidbody>()) CHECK(glm::length(body->position() - rest[k++]) < 1e-4f);
}

TEST_CASE("torque spins a body about its axis, no faster than its limit") {
  Scene scene;
  GameObject* wheel = Place(scene, "wheel", {0.f, 0.f, 0.f});
  AddSphere(wheel, 0.5f);
  Rigidbody* body = AddBody(wheel, 2.f);
  body->SetUseGravity(false);
  // Otherwise drag would slow the spin, and the angle after half a second would fall short of 0.5
  // radians.
  body->SetAngularDrag(0.f);
  // A ball of radius 0.5 and mass 2 has a moment of inertia of 0.2.
  body->AddTorque({0.f, 0.2f, 0.f}, ForceMode::Impulse);
  // An impulse of 0.2 over an inertia of 0.2 gives 1 radian per second, visible before any step.
  CHECK(body->angularVelocity().y == doctest::Approx(1.f));
  scene.Step(30);
  CHECK(glm::degrees(glm::angle(wheel->transform().rotation())) == doctest::Approx(glm::degrees(0.5f)).epsilon(1e-3));
  // Added about another axis, so the limit has to apply to the length of the whole spin. The
  // expected value is read from the body and not repeated here.
  body->AddTorque({0.f, 0.f, 100.f}, ForceMode::VelocityChange);
  scene.Step();
  CHECK(glm::length(body->angularVelocity()) == doctest::Approx(body->maxAngularVelocity()));
}

TEST_CASE("a kinematic body ignores gravity and forces and goes only where it is moved") {
  Scene scene;
  GameObject* boat = Place(scene, "boat", {0.f, 1.f, 0.f});
  AddSphere(boat, 0.5f);
  Rigidbody* body = AddBody(boat);
  body->SetVelocity({3.f, 0.f, 0.f});
  body->SetIsKinematic(true);
  // Becoming kinematic drops the speed the body had.
  CHECK(body->velocity() == Vec3(0.f));
  body->AddForce({100.f, 0.f, 0.f}, ForceMode::Impulse);
  body->AddExplosionForce(500.f, {0.f, 0.f, 0.f}, 5.f);
  // Half a second is enough for gravity or a stored push to show, and the position is compared
  // exactly.
  scene.Step(30);
  CHECK(boat->transform().position() == Vec3(0.f, 1.f, 0.f));
  body->MovePosition({2.f, 1.f, 0.f});
  body->MoveRotation(QuatFromEuler({0.f, 90.f, 0.f}));
  // The move is only requested so far; the transform changes in the next step.
  CHECK(boat->transform().position() == Vec3(0.f, 1.f, 0.f));
  scene.Step();
  CHECK(boat->transform().position() == Vec3(2.f, 1.f, 0.f));
  CHECK(boat->transform().eulerAngles().y == doctest::Approx(90.f));
  body->SetIsKinematic(false);
  body->SetUseGravity(false);
  // Once dynamic again, the body takes the requested move and its own velocity in one step: x goes
  // to 4 while z advances by 6 / 60 = 0.1.
  body->MovePosition({4.f, 1.f, 0.f});
  body->SetVelocity({0.f, 0.f, 6.f});
  scene.Step();
  CHECK(boat->transform().position().x == doctest::Approx(4.f));
  CHECK(boat->transform().position().z == doctest::Approx(6.f * kStep));
}

TEST_CASE("with the time scale at 0 bodies hold still and forces wait for time to run again") {
  Scene scene;
  GameObject* stone = Place(scene, "stone", {0.f, 5.f, 0.f});
  Rigidbody* body = AddBody(stone);
  scene.SetTimeScale(0.f);
  body->AddForce({60.f, 0.f, 0.f});
  scene.Step(10);
  CHECK(stone->transform().position() == Vec3(0.f, 5.f, 0.f));
  scene.SetTimeScale(1.f);
  scene.Step();
  // A push of 60 on mass 1 gives 1 in a single step. Losing it during the pause would leave 0, and
  // applying it in each paused step would give more.
  CHECK(body->velocity().x == doctest::Approx(1.f));
}

TEST_CASE("a body on a child collider lands by that collider; disabled bodies are left alone") {
  Scene scene;
  AddGround(scene);
  GameObject* cart = Place(scene, "cart", {0.f, 3.f, 0.f});
  Rigidbody* body = AddBody(cart);
  GameObject* wheel = scene.CreateGameObject("wheel", &cart->transform());
  wheel->transform().SetLocalPosition({0.f, -1.f, 0.f});
  AddSphere(wheel, 0.5f);
  scene.Step(180);
  // The wheel hangs 1 below the cart and has radius 0.5, so the cart, which has no shape of its
  // own, stops at 1.5.
  CHECK(cart->transform().position().y == doctest::Approx(1.5f).epsilon(1e-3));
  body->SetEnabled(false);
  cart->transform().SetPosition({0.f, 8.f, 0.f});
  // An enabled body would fall about 1.27 in these 30 steps.
  scene.Step(30);
  CHECK(cart->transform().position().y == doctest::Approx(8.f));
}

TEST_CASE("a resting body sleeps, and wakes when pushed, moved by hand or left without support") {
  Scene scene;
  GameObject* floor = AddGround(scene);
  GameObject* ball = Place(scene, "ball", {0.f, 0.5f, 0.f});
  AddSphere(ball, 0.5f);
  Rigidbody* body = AddBody(ball);
  scene.Step(40);
  REQUIRE(body->IsSleeping());

  body->AddForce({0.f, 5.f, 0.f}, ForceMode::VelocityChange);
  // The push wakes the body at once, before any step.
  CHECK_FALSE(body->IsSleeping());
  scene.Step(10);
  // The ball should be near 1.18: 0.5, plus 5 / 6 of climb, less about 0.15 lost to gravity.
  CHECK(ball->transform().position().y > 1.f);
  scene.Step(120);
  REQUIRE(body->IsSleeping());

  // Goes through the transform and not the body, so the sleeping body has to notice that its
  // object was moved.
  ball->transform().SetPosition({3.f, 2.f, 0.f});
  scene.Step(30);
  CHECK(ball->transform().position().y < 2.f);
  scene.Step(120);
  REQUIRE(body->IsSleeping());
  CHECK(ball->transform().position().y == doctest::Approx(0.5f).epsilon(1e-3));

  // Nothing touches the ball itself here; losing the floor it rests on must be enough to wake it.
  floor->SetActive(false);
  scene.Step(30);
  CHECK_FALSE(body->IsSleeping());
  CHECK(ball->transform().position().y < 0.f);
}

TEST_CASE("values that are not numbers leave a body as it was, with a log line") {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::function<void(Rigidbody&)> call;
  };
  // Each entry passes one bad value, and the call has to be refused as a whole. The zero
  // quaternions are finite but describe no rotation, since they cannot be normalised. The crate is
  // about 3.74 from the origin, inside the blast radius of 5, so an explosion that was not refused
  // would reach it.
  const Case cases[] = {
      {"velocity", [=](Rigidbody& b) { b.SetVelocity({nan, 0.f, 0.f}); }},
      {"spin", [=](Rigidbody& b) { b.SetAngularVelocity({0.f, inf, 0.f}); }},
      {"force", [=](Rigidbody& b) { b.AddForce({0.f, 0.f, nan}); }},
      {"impulse", [=](Rigidbody& b) { b.AddForce({inf, 0.f, 0.f}, ForceMode::Impulse); }},
      {"torque", [=](Rigidbody& b) { b.AddTorque({nan, 0.f, 0.f}, ForceMode::VelocityChange); }},
      {"explosion strength", [=](Rigidbody& b) { b.AddExplosionForce(nan, {0.f, 0.f, 0.f}, 5.f); }},
      {"explosion centre", [=](Rigidbody& b) { b.AddExplosionForce(100.f, {nan, 0.f, 0.f}, 5.f); }},
      {"explosion radius", [=](Rigidbody& b) { b.AddExplosionForce(100.f, {0.f, 0.f, 0.f}, nan); }},
      {"explosion lift", [=](Rigidbody& b) { b.AddExplosionForce(100.f, {0.f, 0.f, 0.f}, 5.f, inf); }},
      {"move to", [=](Rigidbody& b) { b.MovePosition({0.f, nan, 0.f}); }},
      {"turn to", [=](Rigidbody& b) { b.MoveRotation(Quat(nan, 0.f, 0.f, 0.f)); }},
      {"turn to no rotation at all", [=](Rigidbody& b) { b.MoveRotation(Quat(0.f, 0.f, 0.f, 0.f)); }},
      {"place", [=](Rigidbody& b) { b.SetPosition({inf, 0.f, 0.f}); }},
      {"turn", [=](Rigidbody& b) { b.SetRotation(Quat(0.f, 0.f, 0.f, 0.f)); }},
      {"mass", [=](Rigidbody& b) { b.SetMass(nan); }},
      {"drag", [=](Rigidbody& b) { b.SetDrag(nan); }},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    Scene scene;
    GameObject* crate = Place(scene, "crate", {1.f, 2.f, 3.f});
    AddBox(crate, {1.f, 1.f, 1.f});
    Rigidbody* body = AddBody(crate, 2.f);
    body->SetUseGravity(false);
    body->SetVelocity({1.f, 0.f, 0.f});
    // Set up right before the call, so that the line naming the crate belongs to the call under
    // test.
    LogCapture log;
    c.call(*body);
    CHECK(log.Contains("crate"));
    // A push of 120 on mass 2 adds 1 to the speed over the step.
    body->AddForce({120.f, 0.f, 0.f});
    scene.Step();
    // A good push must still work afterwards: 1 from before plus 1 from the push. A mass or drag
    // that had become NaN would spoil this sum.
    CHECK(body->velocity() == Vec3(2.f, 0.f, 0.f));
    CHECK(body->angularVelocity() == Vec3(0.f));
    CHECK(body->position().x == doctest::Approx(1.f + 2.f * kStep));
    CHECK(body->position().y == 2.f);
    CHECK(body->rotation() == Quat(1.f, 0.f, 0.f, 0.f));
  }
}

TEST_CASE("a body thrown at an absurd speed stops at the edge of the numbers instead of leaving them") {
  Scene scene;
  GameObject* stone = Place(scene, "stone", {0.f, 0.f, 0.f});
  AddSphere(stone, 0.5f);
  Rigidbody* body = AddBody(stone);
  // Each part fits in a float, but the combined speed of about 4.2e38 does not. At 3e38 per
  // second, two seconds would also carry the stone to 6e38, past the largest float of about
  // 3.4e38.
  body->SetVelocity({0.f, -3e38f, 3e38f});
  LogCapture log;
  scene.Step(120);
  const Vec3 at = stone->transform().position();
  CHECK(std::isfinite(at.y));
  CHECK(std::isfinite(at.z));
  // The stone must have gone far before stopping; putting it back at the origin would be finite
  // too.
  CHECK(at.z > 1e38f);
  CHECK(log.Contains("stone"));
  CHECK(std::isfinite(glm::length(body->velocity())));
}
