#include "game/characters/fast_zone.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

void FastZone::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("forceValue", forceValue);
  f.Field("d0", d0);
  f.Field("d1", d1);
}

void FastZone::OnTriggerStay(hl::Collider& other) {
  // Movers without a body (the hero's controller) are not carried.
  hl::Rigidbody* body = other.attachedRigidbody();
  const hl::GameObject* from = d0.get();
  const hl::GameObject* to = d1.get();
  if (!body || !from || !to) return;
  const hl::Vec3 flow = to->transform().position() - from->transform().position();
  // Two markers on one spot give no direction: the zone leaves the body alone.
  if (glm::length(flow) < 1e-6f) return;
  body->SetVelocity(glm::normalize(flow) * forceValue);
}

}  // namespace game
