#pragma once

#include "engine/physics/collider.h"

namespace hl {

// Which sides a Move touched something on.
enum class CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
  return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) != 0;
}

// An upright capsule moved by explicit motions (no gravity of its own). Move slides along the
// solid colliders in its way instead of passing through them; it is also a solid collider that
// the queries find and that other movers bump into. Colliders on its own object and below it
// never block it. Triggers it overlaps get their enter / stay / exit hooks each frame.
// The capsule stays upright whatever the object's rotation; it scales with the object.
class CharacterController final : public Collider {
 public:
  // Moves by `motion` in world units, in steps short enough not to skip a wall (a move too long
  // for that sweeps each step and stops at the first wall, sliding on along it), and returns the
  // sides touched on the way. A disabled controller, or one on an inactive object, stays where it
  // is: Move returns None and leaves isGrounded and collisionFlags as they were. So does a motion
  // that is not finite, or one that would leave the range of float numbers, with a log line.
  CollisionFlags Move(Vec3 motion);
  // Whether the last Move ended standing on something: touching below, or a solid surface no
  // further than skinWidth beneath the capsule.
  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }

  // Sizes that are not finite are refused with a log line.
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  float skinWidth() const { return skinWidth_; }
  void SetSkinWidth(float width);

  WorldShape ComputeWorldShape() const override;
  bool isController() const override { return true; }
  // Scene values; a mover is always solid, so isTrigger is not among them.
  void Fields(FieldVisitor& fields) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  float skinWidth_ = 0.08f;
  bool grounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace hl
