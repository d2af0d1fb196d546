/*
 * Moves an upright capsule through the world by a given motion and records what it touched. Move
 * cuts the motion into steps; after each step it asks PhysicsWorld for contacts and pushes the
 * capsule out of the deepest one, a few times over. Motions too long for the step limit sweep each
 * step first and slide along what they hit. The transform is written after each change of place,
 * because ComputeWorldShape reads it for the next query.
 */
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/physics/finite.h"
#include "engine/physics/physics_world.h"

namespace hl {
namespace {

// Bounds the work of one Move; past it the steps grow longer and are swept.
constexpr int kMaxSteps = 256;
constexpr int kContactPasses = 4;
// A swept step slides along at most this many surfaces; what is left after the last is dropped.
constexpr int kSlides = 4;
// Contacts whose normal leans further up than this are ground, further down a ceiling.
constexpr float kFloorNormalY = 0.7f;

// Normals point from the surface towards the capsule, so a floor has a normal with positive y.
CollisionFlags SideOf(Vec3 normal) {
  if (normal.y > kFloorNormalY) return CollisionFlags::Below;
  if (normal.y < -kFloorNormalY) return CollisionFlags::Above;
  return CollisionFlags::Sides;
}

}  // namespace

void CharacterController::SetRadius(float radius) {
  if (Refused(IsFinite(radius), "radius")) return;
  radius_ = radius;
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  if (Refused(IsFinite(height), "height")) return;
  height_ = height;
  ShapeChanged();
}

void CharacterController::SetSkinWidth(float width) {
  if (Refused(IsFinite(width), "skinWidth")) return;
  // A negative width counts as 0, which turns off the ground probe in Move.
  skinWidth_ = width < 0.f ? 0.f : width;
}

WorldShape CharacterController::ComputeWorldShape() const {
  const Transform& t = transform();
  if (keptAt_ != 0 && t.UnchangedSince(keptAt_)) return keptShape_;
  const Vec3 scale = glm::abs(t.lossyScale());
  // The object's rotation is left out of both the axis and the centre offset, so turning the
  // object does not shift the capsule.
  keptShape_ = WorldShape::CapsuleAlong(t.position() + center_ * scale, Vec3(0.f, 1.f, 0.f),
                                        std::fabs(radius_) * std::max(scale.x, scale.z), std::fabs(height_) * scale.y);
  keptAt_ = Transform::ChangeCount();
  return keptShape_;
}

CollisionFlags CharacterController::Move(Vec3 motion) {
  if (!isActiveAndEnabled()) return CollisionFlags::None;
  Transform& t = transform();
  auto refuse = [this](const char* why) {
    Debug::LogWarning("CharacterController on \"" + gameObject().name() + "\": " + why + "; it stays where it is");
    return CollisionFlags::None;
  };
  if (!IsFinite(motion)) return refuse("Move got not a finite motion");
  const WorldShape shape = ComputeWorldShape();
  if (!shape.finite()) return refuse("its place or size is not a finite number");
  Vec3 position = t.position();
  if (!IsFinite(position + motion)) return refuse("Move would take it out of range of the numbers");
  PhysicsWorld& world = scene().System<PhysicsWorld>();
  // Sweep and Contacts read the grid as it stands, so earlier moves must be filed before the first
  // of them.
  world.Sync();
  // Steps of at most half the radius cannot skip a wall and are all an ordinary move needs;
  // a move too long for that many steps sweeps each of its steps instead.
  const float reach = std::max(shape.radius * 0.5f, 1e-3f);
  // With radius 0.5 the reach is 0.25: a motion of 1 takes 4 plain steps, while one of 100 wants
  // 400 and gets 256 swept steps of about 0.39.
  const float stepsWanted = SafeLength(motion) / reach;
  const int steps = StepCount(stepsWanted, kMaxSteps);
  // Written as a negation so that a NaN ratio also chooses sweeping.
  const bool swept = !(stepsWanted <= static_cast<float>(kMaxSteps));
  const Vec3 step = motion / static_cast<float>(steps);
  CollisionFlags flags = CollisionFlags::None;
  std::vector<Contact> contacts;
  for (int i = 0; i < steps; ++i) {
    if (swept) {
      Vec3 left = step;
      for (int slide = 0; slide < kSlides; ++slide) {
        const float length = SafeLength(left);
        if (!(length > 0.f)) break;
        const Vec3 direction = left / length;
        const std::optional<SweepContact> hit = world.Sweep(ComputeWorldShape(), t, direction, length);
        if (!hit) {
          position += left;
          t.SetPosition(position);
          break;
        }
        position += direction * hit->distance;
        t.SetPosition(position);
        flags = flags | SideOf(hit->normal);
        // What is left goes on along the surface.
        left = direction * (length - hit->distance);
        // Removes only the part going into the surface: (0.3, -0.4, 0) against normal (0, 1, 0)
        // leaves (0.3, 0, 0). A remainder already leading away is left as it is.
        left -= hit->normal * std::min(glm::dot(left, hit->normal), 0.f);
      }
    } else {
      position += step;
      t.SetPosition(position);
    }
    // Leaving one collider can push the capsule into another, so the contacts are gathered anew
    // after each push.
    for (int pass = 0; pass < kContactPasses; ++pass) {
      Contact deepest;
      world.Contacts(ComputeWorldShape(), t, false, contacts);
      for (const Contact& contact : contacts) {
        // A NaN depth fails this comparison and is never chosen.
        if (contact.depth > deepest.depth) deepest = contact;
      }
      if (!deepest.collider) break;
      position += deepest.normal * deepest.depth;
      t.SetPosition(position);
      flags = flags | SideOf(deepest.normal);
    }
  }
  grounded_ = HasFlag(flags, CollisionFlags::Below);
  // Without ground contact on the way, the capsule is tested once more, lowered by the skin width;
  // the transform itself stays put.
  if (!grounded_ && skinWidth_ > 0.f) {
    const WorldShape lowered = ComputeWorldShape().Moved(Vec3(0.f, -skinWidth_, 0.f));
    world.Contacts(lowered, t, false, contacts);
    for (const Contact& contact : contacts) {
      if (contact.normal.y > kFloorNormalY) grounded_ = true;
    }
  }
  // What the probe found counts for grounded_ only, not for the reported sides.
  flags_ = flags;
  return flags;
}

void CharacterController::Fields(FieldVisitor& fields) {
  // Goes past Collider::Fields, which would list isTrigger, and so has to list and check center
  // itself.
  Component::Fields(fields);
  fields.Field("center", center_);
  fields.Field("radius", radius_);
  fields.Field("height", height_);
  fields.Field("skinWidth", skinWidth_);
  KeepFinite(center_, Vec3(0.f), "center");
  KeepFinite(radius_, 0.5f, "radius");
  KeepFinite(height_, 2.f, "height");
  KeepFinite(skinWidth_, 0.08f, "skinWidth");
  // Comes after KeepFinite, since std::max with a NaN as its first argument returns the NaN.
  skinWidth_ = std::max(skinWidth_, 0.f);
  ShapeChanged();
}

}  // namespace hl
