#pragma once

#include "engine/core/math.h"

namespace game {

// The animals (chickens and pigs) implement this on the object that carries their collider.
class AnimalLink {
 public:
  virtual ~AnimalLink() = default;
  virtual bool wasDie() const = 0;
  virtual void SetIsPlayerFocus(bool focus) = 0;
  virtual void ShowAttackedEffect(bool byPlayer) = 0;
  virtual hl::Vec3 position() const = 0;
};

}  // namespace game
