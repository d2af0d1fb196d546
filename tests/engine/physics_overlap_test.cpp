/*
 * Builds small scenes of colliders and checks which of them a sphere query returns, by shape,
 * state, layer and pose, with results in creation order. The query is given no scene, so each test
 * keeps a Scene alive in a local while it asks. Several tests share FourShapes, change something
 * about its colliders and compare the names that come back. One lattice of thousands of spheres is
 * compared with a brute-force count instead, and the last test feeds in numbers that cannot be
 * used.
 */
#include <doctest/doctest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "physics_support.h"

using namespace hl;
using namespace physics_test;

namespace {

// Four colliders made in the order a, b, c, d; d lies nearest the middle of the scene.
struct FourShapes {
  // Must stay the first member: the initialisers below place their objects in it, and members are
  // initialised in the order they are declared.
  Scene scene;
  GameObject* a = Place(scene, "a", {0.f, 0.f, 0.f});
  GameObject* b = Place(scene, "b", {3.f, 0.f, 0.f});
  GameObject* c = Place(scene, "c", {0.f, 0.f, 3.f});
  GameObject* d = Place(scene, "d", {1.2f, 0.f, 0.f});
  FourShapes() {
    AddSphere(a, 0.5f);
    AddBox(b, {2.f, 2.f, 2.f});
    AddCapsule(c, 0.5f, 2.f, 1);
    AddSphere(d, 0.5f, true);
  }
};

}  // namespace

TEST_CASE("OverlapSphere finds what the sphere touches, in creation order") {
  struct Case {
    const char* what;
    Vec3 center;
    float radius;
    std::vector<std::string> expected;
  };
  // The distances sit close to the limits. The box spans x from 2 to 4, so a sphere at 1.5 with
  // radius 0.6 reaches 2.1 and touches it, while "a" at distance 1.5 is beyond 0.5 + 0.6. The
  // capsule's tip is at y = 1, which 1.25 - 0.2 = 1.05 just misses. The box corner (4, 1, 1) is
  // about 0.866 from the query centre, more than 0.8, though each axis alone is within reach.
  const Case cases[] = {
      {"inside a sphere", {0.f, 0.f, 0.f}, 0.1f, {"a"}},
      {"a box face and a trigger", {1.5f, 0.f, 0.f}, 0.6f, {"b", "d"}},
      {"near the top of a capsule", {0.f, 1.1f, 3.f}, 0.2f, {"c"}},
      {"just above the capsule's tip", {0.f, 1.25f, 3.f}, 0.2f, {}},
      {"touching counts", {0.f, 0.f, -1.f}, 0.5f, {"a"}},
      {"inside a box", {3.f, 0.5f, 0.5f}, 0.01f, {"b"}},
      {"near a box corner but outside", {4.5f, 1.5f, 1.5f}, 0.8f, {}},
      {"nothing out there", {50.f, 0.f, 0.f}, 1.f, {}},
      {"everything, nearest last", {1.2f, 0.f, 0.f}, 5.f, {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    // Never named again, but it has to be in scope: it holds the colliders that the query below
    // finds.
    FourShapes world;
    CHECK(NamesOf(Physics::OverlapSphere(c.center, c.radius)) == c.expected);
  }
}

TEST_CASE("OverlapSphere leaves out inactive objects, disabled colliders and, when asked, triggers") {
  FourShapes world;
  const Vec3 middle{1.2f, 0.f, 0.f};
  world.a->SetActive(false);
  world.b->GetComponent<Collider>()->SetEnabled(false);
  CHECK(NamesOf(Physics::OverlapSphere(middle, 5.f)) == std::vector<std::string>{"c", "d"});
  // With "a" inactive and the box disabled, only "c" and the trigger "d" are left, so ignoring
  // triggers leaves "c" alone.
  CHECK(NamesOf(Physics::OverlapSphere(middle, 5.f, Physics::kAllLayers, QueryTriggers::Ignore)) ==
        std::vector<std::string>{"c"});
  world.a->SetActive(true);
  world.b->GetComponent<Collider>()->SetEnabled(true);
  CHECK(NamesOf(Physics::OverlapSphere(middle, 5.f)) == std::vector<std::string>{"a", "b", "c", "d"});
  Destroy(world.c);
  // The query comes after a step, so this test settles nothing about what is found between Destroy
  // and that step.
  world.scene.Step();
  CHECK(NamesOf(Physics::OverlapSphere(middle, 5.f)) == std::vector<std::string>{"a", "b", "d"});
}

TEST_CASE("a collider under an inactive parent is not found") {
  FourShapes world;
  world.d->transform().SetParent(&world.c->transform());
  world.c->SetActive(false);
  // "d" is active itself but drops out with its parent "c", which is why both are absent here.
  CHECK(NamesOf(Physics::OverlapSphere({1.2f, 0.f, 0.f}, 5.f)) == std::vector<std::string>{"a", "b"});
}

TEST_CASE("layer masks select objects by layer") {
  FourShapes world;
  world.b->SetLayer(11);
  // A mask holds one bit per layer, so layer 11 is bit 11 and its complement selects every other
  // layer.
  const int onlyEleven = 1 << 11;
  CHECK(NamesOf(Physics::OverlapSphere({1.2f, 0.f, 0.f}, 5.f, onlyEleven)) == std::vector<std::string>{"b"});
  CHECK(NamesOf(Physics::OverlapSphere({1.2f, 0.f, 0.f}, 5.f, ~onlyEleven)) ==
        std::vector<std::string>{"a", "c", "d"});
}

TEST_CASE("a collider is found where it is now, without waiting for a frame") {
  FourShapes world;
  GameObject* holder = Place(world.scene, "holder", {0.f, 0.f, 0.f});
  world.a->transform().SetParent(&holder->transform());
  // No step follows, so the queries must work from the current transforms, including a move made
  // only on the parent.
  holder->transform().SetPosition({40.f, 0.f, 40.f});
  CHECK(NamesOf(Physics::OverlapSphere({40.f, 0.f, 40.f}, 0.1f)) == std::vector<std::string>{"a"});
  CHECK(Physics::OverlapSphere({0.f, 0.f, 0.f}, 0.1f).empty());
  world.a->GetComponent<SphereCollider>()->SetRadius(3.f);
  // The query centre is 2.5 from the ball: within 3 + 0.1, but out of reach of the earlier radius
  // 0.5.
  CHECK(NamesOf(Physics::OverlapSphere({42.5f, 0.f, 40.f}, 0.1f)) == std::vector<std::string>{"a"});
}

TEST_CASE("collider shapes follow the object's rotation and scale") {
  Scene scene;
  GameObject* beam = Place(scene, "beam", {0.f, 0.f, 0.f});
  AddBox(beam, {1.f, 1.f, 1.f});
  beam->transform().SetLocalScale({4.f, 1.f, 1.f});
  beam->transform().SetEulerAngles({0.f, 90.f, 0.f});
  GameObject* parent = Place(scene, "parent", {10.f, 0.f, 0.f});
  parent->transform().SetLocalScale({3.f, 3.f, 3.f});
  GameObject* ball = scene.CreateGameObject("ball", &parent->transform());
  AddSphere(ball, 0.5f);
  GameObject* pole = Place(scene, "pole", {-10.f, 0.f, 0.f});
  AddCapsule(pole, 0.5f, 4.f, 0);
  pole->transform().SetEulerAngles({0.f, 0.f, 90.f});

  struct Case {
    Vec3 at;
    std::vector<std::string> expected;
  };
  // Each pair probes where the shape should be and where it would be if its transform were dropped
  // or overdone. The beam's half length is 0.5 * 4 = 2 and points along z after the turn, so z =
  // 1.9 hits and x = 1.9 does not. The ball ends at 10 + 1.5 = 11.5, between the two probes.
  const Case cases[] = {
      {{0.f, 0.f, 1.9f}, {"beam"}},   // the long side now runs along z
      {{1.9f, 0.f, 0.f}, {}},
      {{11.4f, 0.f, 0.f}, {"ball"}},  // radius 0.5 scaled by 3
      {{11.6f, 0.f, 0.f}, {}},
      {{-10.f, 1.9f, 0.f}, {"pole"}},  // a capsule along x turned to stand up
      {{-11.9f, 0.f, 0.f}, {}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.at);
    CHECK(NamesOf(Physics::OverlapSphere(c.at, 0.05f)) == c.expected);
  }
}

TEST_CASE("a collider's bounds and tag come from its object") {
  Scene scene;
  GameObject* node = Place(scene, "node", {2.f, 0.f, 0.f});
  node->SetTag("Stone");
  SphereCollider* sphere = AddSphere(node, 1.f);
  sphere->SetCenter({0.f, 1.f, 0.f});
  CHECK(sphere->tag() == "Stone");
  CHECK(sphere->CompareTag("Stone"));
  // The offset centre is (2, 1, 0) with radius 1, so x starts at 1 and y ends at 2.
  CHECK(sphere->bounds().min.x == doctest::Approx(1.f));
  CHECK(sphere->bounds().max.y == doctest::Approx(2.f));
  CHECK(sphere->attachedRigidbody() == nullptr);
  auto* body = node->AddComponent<Rigidbody>();
  CHECK(sphere->attachedRigidbody() == body);
}

TEST_CASE("in a large world OverlapSphere finds exactly what a one-by-one test finds") {
  Scene scene;
  AddGround(scene);
  std::vector<Vec3> centres;
  for (int x = -25; x <= 25; ++x) {
    for (int z = -25; z <= 25; ++z) {
      // The shift by row keeps the lattice from lining up along z; z % 4 is negative for negative
      // z, so rows shift both ways.
      const Vec3 c{x * 2.f + 0.37f * static_cast<float>(z % 4), 0.5f, z * 2.f};
      centres.push_back(c);
      AddSphere(Place(scene, "s", c), 0.5f);
    }
  }
  Rng& rng = scene.random();
  std::size_t total = 0;
  for (int i = 0; i < 300; ++i) {
    const Vec3 at{rng.Range(-55.f, 55.f), rng.Range(-1.f, 2.f), rng.Range(-55.f, 55.f)};
    const float radius = rng.Range(0.1f, 6.f);
    std::size_t expected = 0;
    for (const Vec3& c : centres) {
      if (glm::length(at - c) <= radius + 0.5f) ++expected;
    }
    const std::vector<Collider*> found = Physics::OverlapSphere(at, radius);
    std::size_t spheres = 0;
    for (std::size_t k = 0; k < found.size(); ++k) {
      // The ground can be found too, and the brute-force count knows only the spheres.
      if (found[k]->gameObject().name() == "s") ++spheres;
      // Strictly increasing order also rules out a collider being listed twice.
      if (k > 0) CHECK(found[k - 1]->creationOrder() < found[k]->creationOrder());
    }
    CAPTURE(i);
    CHECK(spheres == expected);
    total += expected;
  }
  // Guards against agreement by emptiness: queries that met no sphere would match an expected
  // count of 0.
  CHECK(total > 1000);
}

TEST_CASE("an overlap query with a centre or radius that is not a usable number finds nothing") {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Vec3 center;
    float radius;
  };
  // Apart from the bad value each query would reach the shapes. The negative radius matters
  // because squaring -5 would turn it into a working 5.
  const Case cases[] = {
      {"NaN centre", {nan, 0.f, 0.f}, 5.f},
      {"infinite centre", {0.f, -inf, 0.f}, 5.f},
      {"NaN radius", {1.2f, 0.f, 0.f}, nan},
      {"infinite radius", {1.2f, 0.f, 0.f}, inf},
      {"negative radius", {1.2f, 0.f, 0.f}, -5.f},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    FourShapes world;
    CHECK(Physics::OverlapSphere(c.center, c.radius).empty());
  }
}
