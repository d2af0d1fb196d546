#pragma once

#include "engine/physics/collider.h"

namespace hl {

// A box of `size` around `center`, turned and scaled with the object.
class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size);

  WorldShape ComputeWorldShape() const override;
  void Fields(FieldVisitor& fields) override;

 private:
  Vec3 size_{1.f};
};

}  // namespace hl
