#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/physics/world_shape.h"

namespace hl {

class PhysicsWorld;
class Rigidbody;

// A shape on a game object that the physics queries find and that triggers and bodies touch.
// The shape follows the object's transform: position, rotation and lossy scale.
// Only colliders on active objects that are enabled take part.
// Trigger hooks (OnTriggerEnter / Stay / Exit) fire for a touching pair when at least one side
// is a trigger and at least one side belongs to a Rigidbody or is a CharacterController.
class Collider : public Component {
 public:
  Collider();

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vec3 center() const { return center_; }
  // A centre that is not finite is refused with a log line, as are such sizes in every shape.
  void SetCenter(Vec3 center);

  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;
  // The nearest Rigidbody on this object or above it, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  Aabb bounds() const { return ComputeWorldShape().bounds(); }

  // Creation order of colliders; queries return colliders in this order.
  std::uint64_t creationOrder() const { return creationOrder_; }
  virtual WorldShape ComputeWorldShape() const = 0;
  // Controllers count as moving bodies for trigger contacts.
  virtual bool isController() const { return false; }

  void Fields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Every change of a shape's size goes through here so the world re-files the collider;
  // field lists call it after writing, since they write the values directly.
  void ShapeChanged();
  // Setters refuse sizes that are not finite: this logs it and says whether to refuse.
  bool Refused(bool finite, const char* what) const { return !finite && LogRefused(what); }
  // Scene files may hold numbers beyond float range; field lists put back the default then.
  void KeepFinite(float& value, float fallback, const char* what) const;
  void KeepFinite(Vec3& value, Vec3 fallback, const char* what) const;

  Vec3 center_{0.f};
  // The world shape as last worked out, while the transforms it came from stay as they were
  // and ShapeChanged is not called (0: none kept).
  mutable WorldShape keptShape_;
  mutable std::uint64_t keptAt_ = 0;

 private:
  friend class PhysicsWorld;

  bool LogRefused(const char* what) const;

  std::uint64_t creationOrder_;
  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;
  std::uint32_t slot_ = 0;
};

}  // namespace hl
