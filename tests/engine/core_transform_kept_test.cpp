/*
 * Checks that world positions, matrices and collider shapes kept by a hierarchy are renewed when
 * something above them or in the collider changes. Build makes the same objects each time, and
 * Look reads every world value the test compares. One chain is read before and after a change, a
 * second chain only after it, and the two results must be equal. The second chain is the
 * yardstick, so no expected numbers are written down.
 */
#include <doctest/doctest.h>

#include <functional>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"

using namespace hl;

namespace {

// Three levels with a box and a controller at the bottom, turned and scaled at every level.
struct Chain {
  GameObject* top;
  GameObject* middle;
  GameObject* leaf;
  GameObject* other;
  BoxCollider* box;
  CharacterController* controller;
};

// The three levels turn about y, x and z in that order, so a product taken in the wrong order
// gives other numbers. Only Top sets a scale, which reaches the leaf through Middle.
Chain Build(Scene& scene) {
  Chain c{};
  c.top = scene.CreateGameObject("Top");
  c.top->transform().SetLocalPosition({1.f, 2.f, 3.f});
  c.top->transform().SetLocalEulerAngles({0.f, 30.f, 0.f});
  c.top->transform().SetLocalScale({2.f, 2.f, 2.f});
  c.middle = scene.CreateGameObject("Middle", &c.top->transform());
  c.middle->transform().SetLocalPosition({0.f, 1.f, 0.f});
  c.middle->transform().SetLocalEulerAngles({10.f, 0.f, 0.f});
  c.leaf = scene.CreateGameObject("Leaf", &c.middle->transform());
  c.leaf->transform().SetLocalPosition({0.5f, 0.f, 0.f});
  c.leaf->transform().SetLocalEulerAngles({0.f, 0.f, 20.f});
  c.box = c.leaf->AddComponent<BoxCollider>();
  c.box->SetSize({1.f, 2.f, 3.f});
  c.box->SetCenter({0.1f, 0.2f, 0.3f});
  c.controller = c.leaf->AddComponent<CharacterController>();
  // Has its own position and rotation, so moving Middle under it must change what the leaf works
  // out.
  c.other = scene.CreateGameObject("Other");
  c.other->transform().SetLocalPosition({-4.f, 0.f, 1.f});
  c.other->transform().SetLocalEulerAngles({0.f, -45.f, 5.f});
  return c;
}

struct Seen {
  Vec3 position;
  Vec3 point;
  Mat4 matrix;
  WorldShape box;
  WorldShape controller;
};

Seen Look(const Chain& c) {
  const Transform& t = c.leaf->transform();
  return {t.position(), t.TransformPoint({1.f, 1.f, 1.f}), t.localToWorldMatrix(), c.box->ComputeWorldShape(),
          c.controller->ComputeWorldShape()};
}

// Compares with == and no tolerance, because both sides must come from the same arithmetic on the
// same inputs.
void CheckSame(const WorldShape& kept, const WorldShape& fresh) {
  CHECK(kept.a == fresh.a);
  CHECK(kept.b == fresh.b);
  CHECK(kept.radius == fresh.radius);
  CHECK(kept.center == fresh.center);
  CHECK(kept.axes == fresh.axes);
  CHECK(kept.halfExtents == fresh.halfExtents);
}

}  // namespace

// World values kept from before a change must be the very numbers a chain that was never
// asked before works out after the same change.
TEST_CASE("A transform's kept world values follow every change from it up, to the bit") {
  // The changes reach the leaf from two levels up, from one, from its own pose, or from the
  // collider alone. Scaling Top by {0.5, 3, 1} is uneven above turned children, so the leaf's
  // matrix is sheared as well.
  const struct {
    const char* name;
    std::function<void(Chain&)> change;
  } cases[] = {
      {"top moved", [](Chain& c) { c.top->transform().SetLocalPosition({5.f, -1.f, 2.f}); }},
      {"middle turned", [](Chain& c) { c.middle->transform().SetLocalEulerAngles({0.f, 70.f, 15.f}); }},
      {"top scaled", [](Chain& c) { c.top->transform().SetLocalScale({0.5f, 3.f, 1.f}); }},
      {"leaf moved in the world", [](Chain& c) { c.leaf->transform().SetPosition({2.f, 2.f, 2.f}); }},
      {"middle put under another", [](Chain& c) { c.middle->transform().SetParent(&c.other->transform()); }},
      {"middle put under another, local pose kept",
       [](Chain& c) { c.middle->transform().SetParent(&c.other->transform(), false); }},
      {"middle taken out", [](Chain& c) { c.middle->transform().SetParent(nullptr); }},
      {"box resized", [](Chain& c) { c.box->SetSize({4.f, 1.f, 0.5f}); }},
      {"box centre moved", [](Chain& c) { c.box->SetCenter({-1.f, 0.f, 2.f}); }},
      {"controller resized", [](Chain& c) {
         c.controller->SetRadius(0.25f);
         c.controller->SetHeight(3.f);
       }},
  };
  for (const auto& test : cases) {
    CAPTURE(test.name);
    Scene warm;
    Chain asked = Build(warm);
    // The result is thrown away: the call is there to fill the kept values, so that the change has
    // something stale to leave behind.
    Look(asked);
    test.change(asked);
    const Seen kept = Look(asked);

    Scene cold;
    Chain fresh = Build(cold);
    // No Look before this change, so nothing read earlier can hide in the result.
    test.change(fresh);
    const Seen worked = Look(fresh);

    CHECK(kept.position == worked.position);
    CHECK(kept.point == worked.point);
    CHECK(kept.matrix == worked.matrix);
    CheckSame(kept.box, worked.box);
    CheckSame(kept.controller, worked.controller);
  }
}
