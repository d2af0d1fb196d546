#pragma once

#include "engine/physics/collider.h"

namespace hl {

// A capsule along one local axis (`direction` 0 = x, 1 = y, 2 = z); `height` runs tip to tip.
// The radius scales with the larger of the two other axes of the object's scale.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

  WorldShape ComputeWorldShape() const override;
  void Fields(FieldVisitor& fields) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

}  // namespace hl
