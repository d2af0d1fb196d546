#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/world_shape.h"

namespace hl {

class Collider;
class PhysicsWorld;

// How AddForce and AddTorque apply their vector.
enum class ForceMode {
  Force,           // over the next step, scaled by mass
  Acceleration,    // over the next step, whatever the mass
  Impulse,         // at once, scaled by mass
  VelocityChange,  // at once, whatever the mass
};

// A body moved by physics on the fixed step: gravity, forces, drag, and contact with solid
// colliders that are not themselves moving bodies (the ground, walls, kinematic bodies,
// character controllers). Contacts act where the shape meets the surface: they stop motion into
// it without bounce, rub off sliding and spin, and tip a piece landing on an edge onto a face.
// A body that has stayed almost still on a support for half a second sleeps: it holds exactly
// where it is until a force, a new velocity, a move or the loss of its support wakes it.
// Moving bodies do not push each other. A step that would carry a body beyond the range of
// float numbers leaves it where it was, stopped, with a log line.
// A kinematic body is moved only by MovePosition / MoveRotation (or its transform) and ignores
// forces. Steps follow scaled game time: with the time scale at 0 nothing moves and forces wait.
class Rigidbody : public Component {
 public:
  Rigidbody();

  // Every setter, force and move below refuses a value that is not finite (and MoveRotation
  // and SetRotation a rotation of no length) with a log line, and the body goes on as before.
  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float limit);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  // Turning kinematic drops the body's motion and any forces waiting to apply.
  void SetIsKinematic(bool kinematic);

  Vec3 velocity() const { return velocity_; }
  void SetVelocity(Vec3 velocity);
  // Radians per second about a world axis.
  Vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vec3 velocity);
  Vec3 position() const;
  void SetPosition(Vec3 position);
  Quat rotation() const;
  void SetRotation(Quat rotation);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // A push away from `explosionPosition` falling off linearly to nothing at `explosionRadius`
  // (no falloff when the radius is 0), measured to the body's position. The push points from
  // the explosion centre lowered by `upwardsModifier`, so positive values lift; a body sitting
  // exactly on the centre is thrown straight up.
  void AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);
  // Takes the body there at the next physics step, before it integrates.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);
  bool IsSleeping() const { return asleep_; }
  void WakeUp();

  std::uint64_t creationOrder() const { return creationOrder_; }

  void Fields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  // The inverse moment of inertia per unit torque, about the axes of the body's first collider.
  struct Inertia {
    glm::mat3 axes{1.f};
    Vec3 inverse{0.f};
    Vec3 Apply(Vec3 torque) const;
  };

  // Logs a refused value when `finite` is false and says whether to refuse it.
  bool Refused(bool finite, const char* what) const { return !finite && LogRefused(what); }
  bool LogRefused(const char* what) const;
  void ApplyPendingMoves();
  void Integrate(PhysicsWorld& world);
  Inertia ComputeInertia() const;
  void ApplyImpulse(Vec3 impulse, Vec3 arm, const Inertia& inertia);
  // Pushes the body out of the surface and brings the touching points to rest on it.
  void ResolveContact(const WorldShape& shape, Vec3 normal, float depth, float step, const Inertia& inertia);
  bool Supported(PhysicsWorld& world, const std::vector<Collider*>& solids) const;

  std::uint64_t creationOrder_;
  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  Vec3 velocity_{0.f};
  Vec3 angularVelocity_{0.f};
  Vec3 pendingAcceleration_{0.f};
  Vec3 pendingAngularAcceleration_{0.f};
  std::optional<Vec3> targetPosition_;
  std::optional<Quat> targetRotation_;
  PhysicsWorld* world_ = nullptr;
  bool asleep_ = false;
  bool touchedBelow_ = false;
  int stillSteps_ = 0;
};

}  // namespace hl
