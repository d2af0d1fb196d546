#pragma once

#include "engine/physics/rigidbody.h"

namespace game {

// Ships float at the height they were placed at. Whatever bumps one (a ramming ship, a wreck
// going down against its hull, a ship rising again where it lies) may push it about on the
// sea but never under it: pressed into the sea bed it would come out beneath it and stay
// there, where its rockets burst on the sea at once and rockets meant for it never reach it.
inline void HoldAfloat(hl::Rigidbody& body, float height) {
  hl::Vec3 at = body.position();
  if (at.y == height) return;
  at.y = height;
  body.SetPosition(at);
  hl::Vec3 velocity = body.velocity();
  velocity.y = 0.f;
  body.SetVelocity(velocity);
}

}  // namespace game
