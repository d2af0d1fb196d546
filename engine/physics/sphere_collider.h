#pragma once

#include "engine/physics/collider.h"

namespace hl {

// A ball; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

  WorldShape ComputeWorldShape() const override;
  void Fields(FieldVisitor& fields) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace hl
