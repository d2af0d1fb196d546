/*
 * The common part of every collider: it enters the scene's PhysicsWorld when enabled, leaves it
 * when disabled, and tells it about shape changes in between. Values that are not finite are
 * stopped in two ways: setters keep the old value, while field lists fall back to a default. Both
 * write a warning.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/physics/finite.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace hl {
namespace {
// Starts at 1 and only rises, so a number is not handed out again after its collider is gone.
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
  if (Refused(IsFinite(center), "center")) return;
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
  // ShapeChanged is left to the derived field lists, which call it once their own sizes are read
  // too.
  KeepFinite(center_, Vec3(0.f), "center");
}

void Collider::OnEnable() { scene().System<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  // world_ is null while the collider is not filed, so a disable without an enable does nothing.
  if (world_) world_->Remove(*this);
}

bool Collider::LogRefused(const char* what) const {
  Debug::LogWarning("Collider on \"" + gameObject().name() + "\": " + what +
                    " is not a finite number; it keeps its value");
  // The constant result lets Refused log and answer in one expression.
  return true;
}

void Collider::KeepFinite(float& value, float fallback, const char* what) const {
  if (IsFinite(value)) return;
  Debug::LogWarning("Collider on \"" + gameObject().name() + "\": scene value " + what +
                    " is not a finite number; it takes its default");
  value = fallback;
}

void Collider::KeepFinite(Vec3& value, Vec3 fallback, const char* what) const {
  if (IsFinite(value)) return;
  Debug::LogWarning("Collider on \"" + gameObject().name() + "\": scene value " + what +
                    " is not a finite number; it takes its default");
  value = fallback;
}

void Collider::ShapeChanged() {
  // Cleared even outside a world, because ComputeWorldShape can be called on a collider that is
  // not filed.
  keptAt_ = 0;
  if (world_) world_->ShapeChanged(*this);
}

}  // namespace hl
