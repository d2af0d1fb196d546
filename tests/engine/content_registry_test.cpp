/*
 * Checks how a component registry turns names into components and back: creating by name, naming
 * an existing component, making another of the same type, and replacing a registration. Each case
 * builds its own local registry, so nothing registered in one case reaches the next. Created
 * components are tested with dynamic_cast, because they come back through a base pointer and only
 * the dynamic type shows that the right class was made.
 */
#include <doctest/doctest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/log/debug.h"
#include "tests/engine/content_support.h"

using content_test::Peer;
using content_test::Probe;
using content_test::Unlisted;

TEST_CASE("the registry makes components by the names they were registered under") {
  hl::ComponentRegistry registry;
  registry.Register<Probe>("Probe");
  // Registered without a name, the type goes under its class name, which is why "Peer" is found
  // below.
  registry.Register<Peer>();

  CHECK(registry.Contains("Probe"));
  CHECK(registry.Contains("Peer"));
  CHECK_FALSE(registry.Contains("Unlisted"));

  auto probe = registry.Create("Probe");
  CHECK(dynamic_cast<Probe*>(probe.get()) != nullptr);
  auto peer = registry.Create("Peer");
  CHECK(dynamic_cast<Peer*>(peer.get()) != nullptr);
  CHECK(registry.Create("Unlisted") == nullptr);
  CHECK(registry.Create("") == nullptr);
}

TEST_CASE("the registry names a component's type and makes another like it") {
  hl::ComponentRegistry registry;
  registry.Register<Probe>("ProbeAlias");
  Probe probe;
  Unlisted unlisted;

  // The lookup goes by the component's type, so the registered alias wins over the class name.
  CHECK(registry.NameOf(probe) == "ProbeAlias");
  // A type without a registration goes by its class name.
  CHECK(registry.NameOf(unlisted) == "Unlisted");

  auto like = registry.CreateLike(probe);
  CHECK(dynamic_cast<Probe*>(like.get()) != nullptr);
  CHECK(like.get() != &probe);
  CHECK(registry.CreateLike(unlisted) == nullptr);
}

TEST_CASE("registering a name again replaces it, with a warning when the type differs") {
  hl::ComponentRegistry registry;
  hl::LogCapture log;
  registry.Register<Probe>("Thing");
  // Repeating the same name with the same type has to stay silent, since shared setup code may
  // register its types many times in one process.
  registry.Register<Probe>("Thing");
  CHECK(log.entries().empty());

  registry.Register<Peer>("Thing");
  CHECK(log.Contains("Thing"));
  // The created component is a temporary that lives until the end of the full expression, long
  // enough for the cast to be tested.
  CHECK(dynamic_cast<Peer*>(registry.Create("Thing").get()) != nullptr);
  // Replacing must update both directions: "Thing" now makes a Peer, and a Peer is now named
  // "Thing".
  Peer peer;
  CHECK(registry.NameOf(peer) == "Thing");
}

TEST_CASE("the engine's own components are registered under their class names") {
  hl::ComponentRegistry registry;
  hl::RegisterEngineComponents(registry);
  CHECK(dynamic_cast<hl::AudioSource*>(registry.Create("AudioSource").get()) != nullptr);
  CHECK(dynamic_cast<hl::AudioListener*>(registry.Create("AudioListener").get()) != nullptr);
  CHECK(dynamic_cast<hl::BoxCollider*>(registry.Create("BoxCollider").get()) != nullptr);
  CHECK(dynamic_cast<hl::SphereCollider*>(registry.Create("SphereCollider").get()) != nullptr);
  CHECK(dynamic_cast<hl::CapsuleCollider*>(registry.Create("CapsuleCollider").get()) != nullptr);
  CHECK(dynamic_cast<hl::CharacterController*>(registry.Create("CharacterController").get()) != nullptr);
  CHECK(dynamic_cast<hl::Rigidbody*>(registry.Create("Rigidbody").get()) != nullptr);
}
