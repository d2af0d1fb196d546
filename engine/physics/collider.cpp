#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace hl {
namespace {
std::uint64_t NextCreationOrder() {
  static std::uint64_t counter = 0;
  return ++counter;
}
}  // namespace

Collider::Collider() : creationOrder_(NextCreationOrder()) {}

void Collider::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  ShapeChanged();
}

const std::string& Collider::tag() const { return gameObject().tag(); }

bool Collider::CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("isTrigger", isTrigger_);
  fields.Field("center", center_);
}

void Collider::OnEnable() { scene().System<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Collider::ShapeChanged() {
  if (world_) world_->ShapeChanged(*this);
}

}  // namespace hl
