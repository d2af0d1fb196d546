#pragma once

#include "engine/core/component.h"

namespace game {

// Marks the point at the hero's left where Edward waits while the hero is busy.
class LeftPoint : public hl::Component {};

// Marks the point at the hero's right where Elina waits while the hero is busy.
class RightPoint : public hl::Component {};

}  // namespace game
