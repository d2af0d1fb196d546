#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace hl {
namespace {

constexpr int kMaxSteps = 256;
constexpr int kContactPasses = 4;
// Contacts whose normal leans further up than this are ground, further down a ceiling.
constexpr float kFloorNormalY = 0.7f;

CollisionFlags SideOf(Vec3 normal) {
  if (normal.y > kFloorNormalY) return CollisionFlags::Below;
  if (normal.y < -kFloorNormalY) return CollisionFlags::Above;
  return CollisionFlags::Sides;
}

}  // namespace

void CharacterController::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

WorldShape CharacterController::ComputeWorldShape() const {
  const Transform& t = transform();
  const Vec3 scale = glm::abs(t.lossyScale());
  return WorldShape::CapsuleAlong(t.position() + center_ * scale, Vec3(0.f, 1.f, 0.f),
                                  std::fabs(radius_) * std::max(scale.x, scale.z), std::fabs(height_) * scale.y);
}

CollisionFlags CharacterController::Move(Vec3 motion) {
  if (!isActiveAndEnabled()) return CollisionFlags::None;
  PhysicsWorld& world = scene().System<PhysicsWorld>();
  world.Sync();
  Transform& t = transform();
  const float reach = std::max(ComputeWorldShape().radius * 0.5f, 1e-3f);
  const int steps = std::clamp(static_cast<int>(std::ceil(glm::length(motion) / reach)), 1, kMaxSteps);
  const Vec3 step = motion / static_cast<float>(steps);
  Vec3 position = t.position();
  CollisionFlags flags = CollisionFlags::None;
  for (int i = 0; i < steps; ++i) {
    position += step;
    t.SetPosition(position);
    for (int pass = 0; pass < kContactPasses; ++pass) {
      Contact deepest;
      for (const Contact& contact : world.Contacts(ComputeWorldShape(), t, false)) {
        if (contact.depth > deepest.depth) deepest = contact;
      }
      if (!deepest.collider) break;
      position += deepest.normal * deepest.depth;
      t.SetPosition(position);
      flags = flags | SideOf(deepest.normal);
    }
  }
  grounded_ = HasFlag(flags, CollisionFlags::Below);
  if (!grounded_ && skinWidth_ > 0.f) {
    const WorldShape lowered = ComputeWorldShape().Moved(Vec3(0.f, -skinWidth_, 0.f));
    for (const Contact& contact : world.Contacts(lowered, t, false)) {
      if (contact.normal.y > kFloorNormalY) grounded_ = true;
    }
  }
  flags_ = flags;
  return flags;
}

void CharacterController::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("center", center_);
  fields.Field("radius", radius_);
  fields.Field("height", height_);
  fields.Field("skinWidth", skinWidth_);
  ShapeChanged();
}

}  // namespace hl
