#include <doctest/doctest.h>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/instantiate.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "physics_support.h"

using namespace hl;
using namespace physics_test;

// Scene files, templates and copies all go through the components' field lists, so a copy
// shows that every scene value of the physics components travels and takes effect.
TEST_CASE("a copied object carries its colliders', mover's and body's scene values") {
  RegisterEngineComponents(ComponentRegistry::Instance());
  Scene scene;
  GameObject* original = Place(scene, "boat", {0.f, 0.f, 0.f});
  SphereCollider* sphere = AddSphere(original, 0.75f, true);
  sphere->SetCenter({0.f, 0.5f, 0.f});
  AddBox(original, {1.f, 2.f, 3.f});
  AddCapsule(original, 0.25f, 3.f, 2);
  auto* mover = original->AddComponent<CharacterController>();
  mover->SetRadius(0.4f);
  mover->SetHeight(1.5f);
  mover->SetSkinWidth(0.02f);
  Rigidbody* body = original->AddComponent<Rigidbody>();
  body->SetMass(7.f);
  body->SetDrag(0.5f);
  body->SetAngularDrag(0.2f);
  body->SetMaxAngularVelocity(3.f);
  body->SetUseGravity(false);
  body->SetIsKinematic(true);

  GameObject* copy = Instantiate(original, {20.f, 0.f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f));
  REQUIRE(copy);
  const auto* s = copy->GetComponent<SphereCollider>();
  REQUIRE(s);
  CHECK(s->radius() == 0.75f);
  CHECK(s->isTrigger());
  CHECK(s->center() == Vec3(0.f, 0.5f, 0.f));
  REQUIRE(copy->GetComponent<BoxCollider>());
  CHECK(copy->GetComponent<BoxCollider>()->size() == Vec3(1.f, 2.f, 3.f));
  const auto* c = copy->GetComponent<CapsuleCollider>();
  REQUIRE(c);
  CHECK(c->radius() == 0.25f);
  CHECK(c->height() == 3.f);
  CHECK(c->direction() == 2);
  const auto* m = copy->GetComponent<CharacterController>();
  REQUIRE(m);
  CHECK(m->radius() == 0.4f);
  CHECK(m->height() == 1.5f);
  CHECK(m->skinWidth() == 0.02f);
  const auto* b = copy->GetComponent<Rigidbody>();
  REQUIRE(b);
  CHECK(b->mass() == 7.f);
  CHECK(b->drag() == 0.5f);
  CHECK(b->angularDrag() == 0.2f);
  CHECK(b->maxAngularVelocity() == 3.f);
  CHECK_FALSE(b->useGravity());
  CHECK(b->isKinematic());

  // Where the copy stands: its capsule runs along z to z = 1.5 (the box reaches 1.5 too);
  // at y = 0.9 only the raised trigger ball and the box reach.
  CHECK(Physics::OverlapSphere({20.f, 0.f, 1.45f}, 0.01f).size() == 2);
  CHECK(Physics::OverlapSphere({20.f, 0.9f, 0.f}, 0.01f).size() == 2);
  CHECK(Physics::OverlapSphere({20.f, 0.9f, 0.f}, 0.01f, Physics::kAllLayers, QueryTriggers::Ignore).size() == 1);
  CHECK(Physics::OverlapSphere({20.f, 0.f, 1.6f}, 0.01f).empty());
}
