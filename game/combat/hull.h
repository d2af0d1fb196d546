#pragma once

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace game {

// A ship's hull seen from above: a capsule along the ship's heading, as long and as wide as
// the box collider on its object. Ships meet hull against hull, not as the boxes, so a ship
// turned across another slides along its side instead of catching on a corner.
struct Hull {
  hl::Vec2 bow, stern;  // the ends of the capsule's middle line, in world x and z
  float radius = 0.f;
};

// The hull of a ship object with a box collider, heading along `forward` (the model's way, as
// the object itself keeps its heading); nothing when the object has no box.
std::optional<Hull> HullOf(const hl::GameObject& ship, hl::Vec3 forward);

// How far, in world x and z, `moving` must go to stand clear of `fixed`; nothing when they do
// not overlap.
std::optional<hl::Vec2> PushOut(const Hull& moving, const Hull& fixed);

}  // namespace game
