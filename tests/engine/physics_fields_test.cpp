/*
 * Checks the physics components' field lists from two sides. One case sets unusual values on an
 * object, copies it with Instantiate and reads them back, both from the components and through
 * overlap queries where the copy stands. The other runs a visitor that writes infinite values into
 * the fields, then checks that the defaults took over and that moving, querying and stepping still
 * work.
 */
#include <doctest/doctest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/instantiate.h"
#include "engine/core/partial_field_visitor.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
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
  // The values set on the original are chosen to stand out, so that a field missing from a list
  // shows up as a wrong value on the copy.
  SphereCollider* sphere = AddSphere(original, 0.75f, true);
  sphere->SetCenter({0.f, 0.5f, 0.f});
  AddBox(original, {1.f, 2.f, 3.f});
  // Direction 2 lays the capsule along z; its height of 3 then reaches 1.5 to either side of the
  // centre.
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

  // The copy stands 20 units away along x, so queries around it do not touch the original's
  // colliders.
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
  // The ball is centred at y = 0.5 with radius 0.75 and so reaches 1.25, and the box reaches 1;
  // the capsule, lying along z, ends at 0.25.
  CHECK(Physics::OverlapSphere({20.f, 0.9f, 0.f}, 0.01f).size() == 2);
  // Leaving triggers out drops the ball, which shows that the trigger flag works in queries and is
  // not merely stored.
  CHECK(Physics::OverlapSphere({20.f, 0.9f, 0.f}, 0.01f, Physics::kAllLayers, QueryTriggers::Ignore).size() == 1);
  // The probe starts at z = 1.59, just past the 1.5 where box and capsule end.
  CHECK(Physics::OverlapSphere({20.f, 0.f, 1.6f}, 0.01f).empty());
}

namespace {

// What a damaged scene file can hand the field lists: every number past float range.
struct BeyondRange : PartialFieldVisitor {
  using PartialFieldVisitor::Field;
  // Floats get positive infinity and vectors negative infinity, so both signs are tried. The using
  // line above keeps the base's other overloads visible, which these two would otherwise hide.
  void Field(std::string_view, float& value) override { value = Physics::kInfinity; }
  void Field(std::string_view, Vec3& value) override { value = Vec3(-Physics::kInfinity); }
};

}  // namespace

TEST_CASE("scene values past float range fall back to the defaults, with a log line, and physics goes on") {
  Scene scene;
  AddGround(scene);
  GameObject* crate = Place(scene, "crate", {3.f, 0.5f, 0.f});
  // The sizes given here differ from the defaults, so the checks below can tell a fall back to the
  // default from a value that was simply kept: the radius goes from 0.2 to 0.5, not back to 0.2.
  AddSphere(crate, 0.2f);
  AddBox(crate, {0.5f, 0.5f, 0.5f});
  AddCapsule(crate, 0.1f, 0.4f, 1);
  GameObject* hero = Place(scene, "hero", {0.f, 1.f, 0.f});
  auto* mover = hero->AddComponent<CharacterController>();
  GameObject* stone = Place(scene, "stone", {0.f, 5.f, 5.f});
  auto* body = stone->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  // Capturing starts after the objects are set up, so the names found in the log come from what
  // follows.
  LogCapture log;
  BeyondRange damaged;
  for (GameObject* object : {crate, hero, stone}) {
    for (Component* component : object->GetComponents<Component>()) component->Fields(damaged);
  }
  CHECK(log.Contains("crate"));
  CHECK(log.Contains("hero"));
  CHECK(log.Contains("stone"));
  CHECK(crate->GetComponent<SphereCollider>()->radius() == 0.5f);
  CHECK(crate->GetComponent<BoxCollider>()->size() == Vec3(1.f));
  CHECK(crate->GetComponent<CapsuleCollider>()->height() == 2.f);
  CHECK(crate->GetComponent<Collider>()->center() == Vec3(0.f));
  CHECK(mover->radius() == 0.5f);
  CHECK(mover->skinWidth() == 0.08f);
  CHECK(body->mass() == 1.f);
  CHECK(body->drag() == 0.f);
  CHECK(body->maxAngularVelocity() == 7.f);

  mover->Move({1.f, 0.f, 0.f});
  CHECK(hero->transform().position().x == doctest::Approx(1.f));
  CHECK(hero->transform().position().y == doctest::Approx(1.f).epsilon(1e-3));
  // The probe sits at the crate's centre, where its sphere, box and capsule all reach, so the name
  // comes once for each collider.
  CHECK(NamesOf(Physics::OverlapSphere({3.f, 0.5f, 0.f}, 0.01f)) == std::vector<std::string>{"crate", "crate", "crate"});
  body->AddForce({0.f, 0.f, 60.f});
  scene.Step();
  // With mass back at 1 and drag at 0, a force of 60 over one step of 1/60 second gives 60 / 1 /
  // 60 = 1. Gravity was switched off, so y stays 0.
  CHECK(body->velocity() == Vec3(0.f, 0.f, 1.f));
}
