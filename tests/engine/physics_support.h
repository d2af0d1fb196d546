/*
 * Builders for physics tests: an object is created in a scene at a position, then a collider is
 * added and sized. They return raw pointers to what they made, so a test can go on configuring it
 * without owning it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

inline hl::GameObject* Place(hl::Scene& scene, const std::string& name, hl::Vec3 position) {
  hl::GameObject* object = scene.CreateGameObject(name);
  object->transform().SetPosition(position);
  return object;
}

inline hl::SphereCollider* AddSphere(hl::GameObject* object, float radius, bool trigger = false) {
  auto* sphere = object->AddComponent<hl::SphereCollider>();
  sphere->SetRadius(radius);
  sphere->SetIsTrigger(trigger);
  return sphere;
}

inline hl::BoxCollider* AddBox(hl::GameObject* object, hl::Vec3 size, bool trigger = false) {
  auto* box = object->AddComponent<hl::BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return box;
}

inline hl::CapsuleCollider* AddCapsule(hl::GameObject* object, float radius, float height, int direction) {
  auto* capsule = object->AddComponent<hl::CapsuleCollider>();
  capsule->SetRadius(radius);
  capsule->SetHeight(height);
  capsule->SetDirection(direction);
  return capsule;
}

// A wide solid floor whose top face lies at y = 0.
inline hl::GameObject* AddGround(hl::Scene& scene, float top = 0.f) {
  // The box is 1 high and placed by its centre, so the centre sits half a unit below the wanted
  // top: top = 0 gives y = -0.5 and faces at -1 and 0.
  hl::GameObject* ground = Place(scene, "Ground", {0.f, top - 0.5f, 0.f});
  AddBox(ground, {200.f, 1.f, 200.f});
  return ground;
}

// Keeps order and duplicates: an object with two listed colliders appears twice. Entries must not
// be null.
inline std::vector<std::string> NamesOf(const std::vector<hl::Collider*>& colliders) {
  std::vector<std::string> names;
  for (const hl::Collider* c : colliders) names.push_back(c->gameObject().name());
  return names;
}

}  // namespace physics_test
